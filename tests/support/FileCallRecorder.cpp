// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileCallRecorder.h"

#include <cerrno>
#include <dlfcn.h>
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

extern "C" int rename(const char *from, const char *to) {
    static const auto real = next<int (*)(const char *, const char *)>("rename");
    {
        const std::lock_guard<std::mutex> lock(guard);
        if (renameError != 0) {
            errno = renameError;
            return -1;
        }
        struct stat file {};
        if (lstat(from, &file) == 0)
            ++(syncedFiles.count({file.st_dev, file.st_ino}) ? synced : unsynced);
    }
    return real(from, to);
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
