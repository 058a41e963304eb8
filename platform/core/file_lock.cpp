#include "platform/core/file_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

// The same file (not another one put under the name since).
bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Removes the file this process made under `path`, unless something else
// stands there by now.
void RemoveMade(const std::string& path, const struct stat& made) {
    struct stat named {};
    if (::lstat(path.c_str(), &named) == 0 && SameFile(made, named)) ::unlink(path.c_str());
}

}  // namespace

ExclusiveFileLock::~ExclusiveFileLock() { Release(); }

ExclusiveFileLock::Result ExclusiveFileLock::TryAcquire(const std::string& path) {
    Release();
    // Non-blocking: whatever took the name since the look below is opened
    // without waiting, and refused after. A link is never followed: what it
    // leads to may lie anywhere, and is no file of this folder.
    constexpr int kOpen = O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // What is not a regular file is not opened at all (a pipe, a device).
        struct stat before {};
        if (::lstat(path.c_str(), &before) == 0 && !S_ISREG(before.st_mode)) return Result::Unusable;
        // The file is made only where nothing stands under the name (O_EXCL
        // does not follow a link either, where O_CREAT alone would make the
        // file a dangling link leads to); a file there is opened as it is.
        bool made = true;
        int fd = ::open(path.c_str(), kOpen | O_CREAT | O_EXCL, 0644);
        if (fd < 0 && errno == EEXIST) {
            made = false;
            fd = ::open(path.c_str(), kOpen);
            if (fd < 0 && errno == ENOENT) continue;  // let go by its holder meanwhile
        }
        // Something under the name that cannot be opened is no lock of ours;
        // nothing there means that no file can be made in the folder.
        if (fd < 0) return ::lstat(path.c_str(), &before) == 0 ? Result::Unusable : Result::NotCreated;
        struct stat held {};
        if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
            ::close(fd);
            return Result::Unusable;
        }
        int locked = 0;
        do {
            locked = ::flock(fd, LOCK_EX | LOCK_NB);
        } while (locked != 0 && errno == EINTR);
        if (locked != 0) {
            const int error = errno;
            // Another process may have locked the file this call made: it
            // stays theirs. Any other failure is the file system's, which
            // keeps no locks: the file made for nothing goes.
            if (error != EWOULDBLOCK && made) RemoveMade(path, held);
            ::close(fd);
            return error == EWOULDBLOCK ? Result::HeldElsewhere : Result::NotSupported;
        }
        // The holder before us may have removed the file between our open and
        // our lock: a lock on a file no longer under that name guards
        // nothing, so take it again on the file that is there now.
        struct stat named {};
        if (::lstat(path.c_str(), &named) == 0 && SameFile(held, named)) {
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
