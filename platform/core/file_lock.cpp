#include "platform/core/file_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

ExclusiveFileLock::~ExclusiveFileLock() { Release(); }

ExclusiveFileLock::Result ExclusiveFileLock::TryAcquire(const std::string& path) {
    Release();
    for (int attempt = 0; attempt < 100; ++attempt) {
        // What is not a regular file is not opened at all (a pipe, a device).
        struct stat before {};
        const bool there = ::stat(path.c_str(), &before) == 0;
        if (there && !S_ISREG(before.st_mode)) return Result::Unusable;
        // Non-blocking: whatever took the name since is opened without
        // waiting, and refused below.
        const int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
        // Something under the name that cannot be opened is no lock of ours;
        // nothing there means that no file can be made in the folder.
        if (fd < 0) return ::lstat(path.c_str(), &before) == 0 ? Result::Unusable : Result::NotCreated;
        struct stat held {};
        if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
            ::close(fd);
            return Result::Unusable;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            return error == EWOULDBLOCK ? Result::HeldElsewhere : Result::Unusable;
        }
        // The holder before us may have removed the file between our open and
        // our lock: a lock on a file no longer under that name guards
        // nothing, so take it again on the file that is there now.
        struct stat named {};
        if (::stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
            fd_ = fd;
            path_ = path;
            return Result::Acquired;
        }
        ::close(fd);
    }
    return Result::Unusable;
}

void ExclusiveFileLock::Release() {
    if (fd_ < 0) return;
    // Removed while still held, so nobody can take a lock on the old file
    // after this one has let it go.
    ::unlink(path_.c_str());
    ::close(fd_);
    fd_ = -1;
    path_.clear();
}

}  // namespace plat
