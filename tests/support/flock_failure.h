// Stand-ins for the lock calls of the file systems a task folder may lie
// on, for the tests of what is locked and of the matrix's spill file: a
// local disk (the system's calls), a network or FUSE mount without a lock
// service (flock fails, at once or after a time-out), NFS with its lock
// service (flock locks only through a descriptor open for writing), a file
// system without hard links (link fails), a full or failing disk (write,
// pwrite, fsync fail), a device that takes no bytes (write answers 0), a
// file system that answers the making of a file over a link with ELOOP, a
// slow disk or process (a write, an unlink that waits), a process stopped
// between two steps of taking a lock, and a system without /proc.
#pragma once

#include "platform/core/file_lock.h"

#include <optional>
#include <string>

namespace kvtest {

// While one lives, every flock() of this test executable fails with `error`
// (ENOLCK, EOPNOTSUPP, EINTR, ...) instead of locking, each after waiting
// `delayMs` (a lock service that does not answer); with `times` >= 0 only
// that many calls fail, and the later ones lock. The executable that uses
// it holds its own flock(), which the libraries' calls reach before the C
// library's; without a living guard it is the system call itself.
class FlockFails {
public:
    explicit FlockFails(int error, int times = -1, int delayMs = 0);
    ~FlockFails();
    FlockFails(const FlockFails&) = delete;
    FlockFails& operator=(const FlockFails&) = delete;

    // The calls of flock() since this guard was made.
    static int Calls();
};

// While one lives, every flock() of this test executable answers only after
// `delayMs`, and then as the system does (a slow lock service that works);
// FlockFails::Calls() counts its calls.
class FlockWaits {
public:
    explicit FlockWaits(int delayMs);
    ~FlockWaits();
    FlockWaits(const FlockWaits&) = delete;
    FlockWaits& operator=(const FlockWaits&) = delete;
};

// While one lives, flock() fails with EBADF on a descriptor open for
// reading only and locks otherwise, as NFS does where it emulates flock
// with a lock on the whole file.
class FlockNeedsWrite {
public:
    FlockNeedsWrite();
    ~FlockNeedsWrite();
    FlockNeedsWrite(const FlockNeedsWrite&) = delete;
    FlockNeedsWrite& operator=(const FlockNeedsWrite&) = delete;
};

// While one lives, link() fails with `error`; with `madeFirst` it makes the
// link and then reports the failure, as a reply lost on the network does
// (NFS, where the repeated call finds the name taken: EEXIST).
class LinkFails {
public:
    explicit LinkFails(int error, bool madeFirst = false);
    ~LinkFails();
    LinkFails(const LinkFails&) = delete;
    LinkFails& operator=(const LinkFails&) = delete;
};

// The unlink() stand-ins below take a file by its folder and name: the
// same file named through a folder the program holds (/proc/self/fd/N/name)
// is `path` too.
//
// While one lives, the first unlink() of `path` in this process stops
// before it removes anything: it writes a byte to `reachedFd`, then waits
// for a byte (or the end) on `goFd`, and only then removes the file.
class UnlinkStops {
public:
    UnlinkStops(const std::string& path, int reachedFd, int goFd);
    ~UnlinkStops();
    UnlinkStops(const UnlinkStops&) = delete;
    UnlinkStops& operator=(const UnlinkStops&) = delete;
};

// While one lives, every unlink() of `path` in this process fails with
// `error` (EPERM: a folder where only a file's owner may remove it).
class UnlinkFails {
public:
    UnlinkFails(const std::string& path, int error);
    ~UnlinkFails();
    UnlinkFails(const UnlinkFails&) = delete;
    UnlinkFails& operator=(const UnlinkFails&) = delete;
};

// While one lives, every write(), pwrite() and fsync() in this process to a
// file whose path contains `nameHas` (ends with it, with `atEnd`) fails with
// `error` (ENOSPC: a full disk, EIO: a failing one); with `delayMs` and no
// error, the first write to such a file waits that long first and then
// writes (a process slow to write).
class WriteFails {
public:
    WriteFails(const std::string& nameHas, int error, int delayMs = 0, bool atEnd = false);
    ~WriteFails();
    WriteFails(const WriteFails&) = delete;
    WriteFails& operator=(const WriteFails&) = delete;
};

// While one lives, every fsync() in this process of a file whose path
// contains `nameHas` fails with `error`, while its writes go on: a disk that
// tells it is full (ENOSPC) or failing (EIO) only once a file's bytes are
// flushed, as a network disk may. Uses the write stand-in: not beside a
// WriteFails or a WriteWritesNothing.
class FlushFails {
public:
    FlushFails(const std::string& nameHas, int error);
    ~FlushFails();
    FlushFails(const FlushFails&) = delete;
    FlushFails& operator=(const FlushFails&) = delete;
};

// While one lives, every write() and pwrite() in this process to a file
// whose path contains `nameHas` writes nothing and answers 0, as a device
// or a file system's driver at fault may.
class WriteWritesNothing {
public:
    explicit WriteWritesNothing(const std::string& nameHas);
    ~WriteWritesNothing();
    WriteWritesNothing(const WriteWritesNothing&) = delete;
    WriteWritesNothing& operator=(const WriteWritesNothing&) = delete;
};

// While one lives, an open() in this process that makes a file anew and
// never through a link (O_CREAT | O_EXCL | O_NOFOLLOW) where a symbolic link
// stands under the name fails with ELOOP, as a file system may answer that
// weighs O_NOFOLLOW before O_EXCL (Linux's own answer EEXIST).
class MakingOverALinkLoops {
public:
    MakingOverALinkLoops();
    ~MakingOverALinkLoops();
    MakingOverALinkLoops(const MakingOverALinkLoops&) = delete;
    MakingOverALinkLoops& operator=(const MakingOverALinkLoops&) = delete;
};

// While one lives, no path through an open descriptor of this process
// (/proc/self/fd/N) leads anywhere: stat() of one fails with ENOENT, as on
// a system where /proc is not mounted.
class NoPathThroughDescriptors {
public:
    NoPathThroughDescriptors();
    ~NoPathThroughDescriptors();
    NoPathThroughDescriptors(const NoPathThroughDescriptors&) = delete;
    NoPathThroughDescriptors& operator=(const NoPathThroughDescriptors&) = delete;
};

// While one lives, every fsync() in this process fails with `error`.
class FsyncFails {
public:
    explicit FsyncFails(int error);
    ~FsyncFails();
    FsyncFails(const FsyncFails&) = delete;
    FsyncFails& operator=(const FsyncFails&) = delete;
};

// The faults of a disk while a lock file is made, as one guard: link(),
// fsync() and the writes to files whose path contains "task.lck" fail with
// the errors given (0: that call works).
class MakingFails {
public:
    MakingFails(int linkError, int fsyncError, int writeError);
    MakingFails(const MakingFails&) = delete;
    MakingFails& operator=(const MakingFails&) = delete;

private:
    std::optional<LinkFails> link_;
    std::optional<FsyncFails> fsync_;
    std::optional<WriteFails> write_;
};

// While one lives, every unlink() of `path` in this process waits
// `delayMs` before it removes it (a slow disk).
class UnlinkWaits {
public:
    UnlinkWaits(const std::string& path, int delayMs);
    ~UnlinkWaits();
    UnlinkWaits(const UnlinkWaits&) = delete;
    UnlinkWaits& operator=(const UnlinkWaits&) = delete;
};

// This computer's name, as a lock file's holder line gives it.
std::string ThisHost();

// A process number that ran a moment ago and runs no more.
int EndedProcess();

// A process of this test executable (the same program, as a lock's holder
// is) that runs while the guard lives: a lock file naming it names a holder
// that runs. With `name`, the system knows it under that name, as a
// program started through a link of another name (its file is the same).
// With `lockPath`, it takes the lock there (its flock failing with
// `flockError`, 0: the system's) before the constructor returns, and holds
// it until it is killed, which lets nothing go, as a killed run does. With
// `user` (>= 0; only root may give one), it runs as that user.
class RunningCopy {
public:
    explicit RunningCopy(const char* name = nullptr, const std::string& lockPath = {}, int flockError = 0,
                         int user = -1);
    ~RunningCopy() { Kill(); }
    RunningCopy(const RunningCopy&) = delete;
    RunningCopy& operator=(const RunningCopy&) = delete;
    int pid() const { return pid_; }
    // What its taking of the lock answered; nothing without a lock path or
    // when the process did not start.
    std::optional<plat::ExclusiveFileLock::Result> lockResult() const { return lockResult_; }
    void Kill();

private:
    int pid_ = -1;
    std::optional<plat::ExclusiveFileLock::Result> lockResult_;
};

}  // namespace kvtest
