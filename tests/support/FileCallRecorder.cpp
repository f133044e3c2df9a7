// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileCallRecorder.h"

#include <cerrno>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <utility>

namespace {

std::mutex guard;
std::set<std::pair<dev_t, ino_t>> syncedFiles;
int renameError = 0;
int synced = 0;
int unsynced = 0;

template <typename Function> Function next(const char *name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

void noteSynced(int fd) {
    struct stat file {};
    if (fstat(fd, &file) != 0)
        return;
    const std::lock_guard<std::mutex> lock(guard);
    syncedFiles.insert({file.st_dev, file.st_ino});
}

} // namespace

extern "C" int fsync(int fd) {
    static const auto real = next<int (*)(int)>("fsync");
    noteSynced(fd);
    return real(fd);
}

extern "C" int fdatasync(int fd) {
    static const auto real = next<int (*)(int)>("fdatasync");
    noteSynced(fd);
    return real(fd);
}

// Counts a rename of the file at (folder, from); false when renames are to fail.
bool noteRename(int folder, const char *from) {
    const std::lock_guard<std::mutex> lock(guard);
    if (renameError != 0) {
        errno = renameError;
        return false;
    }
    struct stat file {};
    if (fstatat(folder, from, &file, AT_SYMLINK_NOFOLLOW) == 0)
        ++(syncedFiles.count({file.st_dev, file.st_ino}) ? synced : unsynced);
    return true;
}

extern "C" int rename(const char *from, const char *to) {
    static const auto real = next<int (*)(const char *, const char *)>("rename");
    return noteRename(AT_FDCWD, from) ? real(from, to) : -1;
}

extern "C" int renameat(int fromFolder, const char *from, int toFolder, const char *to) {
    static const auto real = next<int (*)(int, const char *, int, const char *)>("renameat");
    return noteRename(fromFolder, from) ? real(fromFolder, from, toFolder, to) : -1;
}

namespace pelorin::test {

void FileCallRecorder::reset() {
    const std::lock_guard<std::mutex> lock(guard);
    syncedFiles.clear();
    renameError = 0;
    synced = 0;
    unsynced = 0;
}

void FileCallRecorder::failRenames(int errorNumber) {
    const std::lock_guard<std::mutex> lock(guard);
    renameError = errorNumber;
}

int FileCallRecorder::syncedRenames() {
    const std::lock_guard<std::mutex> lock(guard);
    return synced;
}

int FileCallRecorder::unsyncedRenames() {
    const std::lock_guard<std::mutex> lock(guard);
    return unsynced;
}

} // namespace pelorin::test
