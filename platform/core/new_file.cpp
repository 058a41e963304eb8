#include "platform/core/new_file.h"

#include "platform/core/files.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace plat {

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

int CreateNewFile(const std::string& path, int access, mode_t mode) {
    return ::open(path.c_str(), access | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
}

bool RemoveMade(const std::string& path, const struct stat& made) {
    struct stat named {};
    if (::lstat(path.c_str(), &named) != 0 || !SameFile(made, named)) return true;
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

bool ClearName(const std::string& path) {
    RemoveNoCase(path);
    struct stat st {};
    return ::lstat(path.c_str(), &st) != 0;
}

namespace {

// A name that no longer reaches any file there: its folder is gone (renamed
// away, removed, a file or a loop of links in its place).
bool FolderGone(int error) { return error == ENOENT || error == ENOTDIR || error == ELOOP; }

}  // namespace

NewFile::Result NewFile::Create(const std::string& path, std::string_view bytes) {
    Close();
    path_ = path;
    const int fd = CreateNewFile(path, O_WRONLY);
    if (fd < 0) {
        const int error = errno;
        // Whatever stands under the name, a link whatever it leads to
        // included, fails the making with EEXIST; a file system may answer
        // ELOOP instead where a link stands there (O_NOFOLLOW weighed before
        // O_EXCL). A run makes its files through the folder it holds open
        // (HeldFolder: /proc/self/fd/N/name), a path with no link a user
        // could loop, so ELOOP comes from the name's last part: the name is
        // taken.
        if (error == EEXIST || error == ELOOP) return Result::NameTaken;
        if (FolderGone(error)) return Result::NameLost;
        return Result::Failed;
    }
    if (::fstat(fd, &made_) != 0) {  // not on a file just made
        ::close(fd);
        return Result::Failed;
    }
    fd_ = fd;
    return WriteMade(bytes);
}

NewFile::Result NewFile::Append(std::string_view bytes) {
    if (fd_ < 0) {
        errno = EBADF;
        return Result::Failed;
    }
    struct stat named {};
    if (::lstat(path_.c_str(), &named) != 0) return FolderGone(errno) ? Result::NameLost : Result::Failed;
    if (!S_ISREG(named.st_mode) || !SameFile(named, made_)) return Result::NameLost;
    return WriteMade(bytes);
}

NewFile::Result NewFile::WriteMade(std::string_view bytes) {
    int error = 0;
    if (!WriteAll(fd_, bytes, error)) return Result::Failed;
    // A network disk (NFS) may report a failed write only when a descriptor
    // of the file is closed: a second one is closed here, so the fault shows
    // with the bytes that met it while the file stays open.
    const int copy = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    if (copy < 0 || (::close(copy) != 0 && errno != EINTR)) return Result::Failed;
    return Result::Written;
}

void NewFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    made_ = {};
}

}  // namespace plat
