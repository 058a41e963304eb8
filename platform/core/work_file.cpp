/*
 * A WorkFile makes its file by name with ClearName and CreateNewFile, then records the new file's
 * identity in made_. ReadBack and Remove use made_ to act only while the name still leads to that
 * very file. Make must come before Write and ReadBack, and Remove or Leave ends the work. The free
 * functions follow the same rule: GuardedPath first, lstat checks that never follow a link, then a
 * file made by the call alone or an identity compared before anything is written or truncated.
 */
#include "platform/core/work_file.h"

#include "platform/core/files.h"
#include "platform/core/new_file.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace plat {

bool WorkFile::Make(const std::string& path) {
    // Any file made earlier by this object is removed before the name is reused.
    Remove();
    path_ = path;
    ClearName(path);
    const int fd = CreateNewFile(path, O_RDWR);
    if (fd < 0) return false;
    // This identity is compared later to tell the made file from anything put in its place.
    if (::fstat(fd, &made_) != 0) {  // not on a file just made
        const int error = errno;
        ::close(fd);
        // close may change errno, so the fstat error is put back for the caller.
        errno = error;
        return false;
    }
    fd_ = fd;
    return true;
}

bool WorkFile::Write(std::string_view bytes) {
    if (fd_ < 0) {
        errno = EBADF;
        return false;
    }
    int error = 0;
    if (!WriteAll(fd_, bytes, error)) {
        errno = error;
        return false;
    }
    // The bytes reach the disk before true is returned. On failure, errno comes from fsync.
    return ::fsync(fd_) == 0;
}

bool WorkFile::ReadBack(std::string& bytes) const {
    bytes.clear();
    if (fd_ < 0) {
        errno = EBADF;
        return false;
    }
    struct stat named {};
    // lstat is used, not stat, so a link put under the name fails S_ISREG even when it leads to
    // the made file.
    if (::lstat(path_.c_str(), &named) != 0 || !S_ISREG(named.st_mode) || !SameFile(named, made_)) {
        errno = ENOENT;
        return false;
    }
    char buffer[65536];
    // Reading starts at offset 0 whatever the write position is, so Write and ReadBack may be
    // called in any order.
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd_, buffer, sizeof buffer, at);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return true;
        bytes.append(buffer, std::size_t(n));
        at += n;
    }
}

void WorkFile::Remove() {
    if (fd_ < 0) return;
    RemoveMade(path_, made_);
    Leave();
}

void WorkFile::Leave() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    // made_ is reset so that no stale identity stays behind, and the file itself is left on the
    // disk.
    made_ = {};
}

int CreateMissingFile(const std::string& given, int access) {
    std::string path;
    if (GuardedPath(given, path) != FileErrorKind::None) {
        errno = ENOENT;
        return -1;
    }
    struct stat named {}, target {};
    // Only a link whose target is missing is unlinked. A link to an existing file stays, and
    // CreateNewFile then fails with EEXIST.
    if (::lstat(path.c_str(), &named) == 0 && S_ISLNK(named.st_mode) && ::stat(path.c_str(), &target) != 0 &&
        (errno == ENOENT || errno == ENOTDIR))
        ::unlink(path.c_str());
    return CreateNewFile(path, access);
}

FileErrorKind MakeBackupCopy(const std::string& givenSource, const std::string& givenBackup) {
    std::string source, backup;
    source = givenSource;
    if (FileErrorKind k = GuardedPath(givenBackup, backup); k != FileErrorKind::None) return k;
    const auto from = ResolveNoCase(source);
    if (!from) return ClassifyPathErrno(ENOENT, ResolveForCreate(source));
    FileErrorKind kind = FileErrorKind::None;
    const int in = OpenRegularFile(*from, O_RDONLY, LinkRule::Refuse, kind);
    if (in < 0) return kind;
    struct stat original {};
    std::string bytes;
    int error = 0;
    const bool read = ::fstat(in, &original) == 0 && ReadAll(in, bytes, error);
    // ReadAll sets error itself; when fstat failed instead, errno supplies it.
    if (!read && error == 0) error = errno;
    ::close(in);
    if (!read) return ClassifyErrno(error);

    std::string to;
    if (kind = ResolveForWrite(backup, to); kind != FileErrorKind::None) return kind;
    ClearName(to);
    // Masking with 0666 drops the execute, set-id and sticky bits of the source's mode.
    const int out = CreateNewFile(to, O_WRONLY, original.st_mode & 0666);
    if (out < 0) {
        // Something stays under the name (a folder, what may not be removed,
        // or what was put there meanwhile): no file of this call's.
        if (errno == EEXIST || errno == ELOOP) return FileErrorKind::BadFileMode;
        return ClassifyPathErrno(errno, to);
    }
    struct stat made {};
    const bool written = ::fstat(out, &made) == 0 && WriteAll(out, bytes, error);
    if (!written && error == 0) error = errno;
    const bool closed = ::close(out) == 0;
    if (written && closed) return FileErrorKind::None;
    if (error == 0) error = errno;
    // made holds the identity of the file made by this call, so RemoveMade takes away only that
    // file.
    RemoveMade(to, made);
    return ClassifyErrno(error != 0 ? error : EIO);
}

bool EmptyOwnFile(const std::string& given) {
    std::string path;
    if (GuardedPath(given, path) != FileErrorKind::None) return false;
    // st_nlink == 1 refuses a file that also has another name.
    auto own = [](const struct stat& st) { return S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && st.st_nlink == 1; };
    struct stat named {};
    if (::lstat(path.c_str(), &named) != 0 || !own(named)) return false;
    // Without following a link, and without waiting on a pipe put there since.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat opened {};
    // The opened file must be the one seen by lstat and still this user's own before it is
    // truncated.
    const bool emptied = ::fstat(fd, &opened) == 0 && own(opened) && SameFile(opened, named) && ::ftruncate(fd, 0) == 0;
    ::close(fd);
    return emptied;
}

}  // namespace plat
