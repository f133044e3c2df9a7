// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace pelorin::test {

// While it lives, file permissions bind this thread even when it runs as root: the
// capabilities that pass over them are taken out of the effective set and given back at
// the end. Nothing changes user, so the test's folders stay reachable wherever they lie
// (a 0700 home or TMPDIR) and no user name needs to exist. For other users it does
// nothing: permissions bind them already.
class FilePermissionsEnforced {
public:
    FilePermissionsEnforced() {
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        if (syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
        for (int capability : OverridingCapabilities)
            lowered[capability / 32].effective &= ~(1u << (capability % 32));
        m_lowered = syscall(SYS_capset, &m_header, lowered) == 0;
    }
    ~FilePermissionsEnforced() {
        if (m_lowered)
            syscall(SYS_capset, &m_header, m_saved);
    }
    FilePermissionsEnforced(const FilePermissionsEnforced &) = delete;
    FilePermissionsEnforced &operator=(const FilePermissionsEnforced &) = delete;

    // For a child process before it starts the program: the same capabilities leave the
    // bounding set, so that the program started does not get them back. False when that
    // is not possible while they would apply (root without CAP_SETPCAP).
    static bool dropForChild() {
        bool dropped = true;
        for (int capability : OverridingCapabilities) {
            if (prctl(PR_CAPBSET_DROP, capability, 0, 0, 0) != 0 &&
                prctl(PR_CAPBSET_READ, capability, 0, 0, 0) == 1)
                dropped = false;
        }
        return dropped || geteuid() != 0;
    }

private:
    static constexpr int OverridingCapabilities[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH,
                                                     CAP_FOWNER};

    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_saved[2]{};
    bool m_lowered = false;
};

} // namespace pelorin::test
