// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace pelorin::test {

// A test program linked with this library has its fsync, fdatasync, rename and renameat calls
// passed through here: renames are counted by whether the file renamed was flushed to the disk
// before, and can be made to fail, as on a disk that gives out between the two steps.
class FileCallRecorder {
public:
    // Forgets what was counted and lets renames through again.
    static void reset();
    // Every rename from now on fails with errorNumber (0: none fails).
    static void failRenames(int errorNumber);
    // Renames of a file whose content had been flushed with fsync or fdatasync before.
    static int syncedRenames();
    // Renames of a file never flushed.
    static int unsyncedRenames();
};

} // namespace pelorin::test
