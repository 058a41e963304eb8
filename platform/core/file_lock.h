// An exclusive lock held through a file beside the files it guards, for work
// that two processes must not do on the same files at once (two
// calculations of one task).
//
// The lock file never stands under its name without its holder line,
// "<computer> <process number> <start in seconds since 1970>", followed by
// " flock" where its maker holds the operating system's lock on it: the
// line is written into a file of the caller's own beside it, flushed to the
// disk, locked where the file system keeps locks, and only then put under
// the name with link(), which fails when the name is taken, atomically also
// on NFS. A file system without hard links gets the file made under the
// name itself (O_EXCL), locked and given its line at once.
//
// A file found under the name is decided by flock where the file system
// keeps locks: held by another, it is busy. Got here, it is free where its
// maker held a flock (that run has ended, however it ended, also when it
// was killed) or where it names nobody (left by a killed run of an earlier
// build): it is taken over. A found file is opened for writing where the
// folder allows it, as NFS locks a file only through a descriptor open for
// writing.
//
// Where the file system keeps no locks (NFS without its lock service, some
// network or FUSE mounts: flock fails for another reason than another
// holder, or keeps being interrupted), and for a file whose maker held no
// flock (a computer on the same share without the lock service), the line
// decides: a process of this computer that no longer runs, also where its
// number now belongs to another program, has left it, and it is taken over
// (by one caller only, however many find it at once); one of a running
// process of this program holds it; one of another computer, or a file
// naming no holder (cut short, or no such line: a process number or a
// start, up to the year 9999, that none can be), is held by a process this
// computer cannot check, and only its user can tell that it is free.
//
// Either way releasing removes the file. Taking the lock never waits for
// another holder: only for a file that has not got its line yet (made under
// its name where hard links are missing), a caller taking over a stale
// file, or one holding for a moment the flock of a file whose maker holds
// none while it decides it (a tenth of a second at most); and not for what
// stands under the lock's name (a named pipe is never opened, which would
// wait for a writer). A symbolic link under the name is never followed. No
// file that taking the lock made is left behind when it ends up holding
// nothing.
#pragma once

#include <optional>
#include <string>
#include <sys/stat.h>

namespace plat {

// The holder a lock file names.
struct LockHolder {
    std::string host;      // the computer's name (gethostname)
    long long pid = 0;     // its process number there (> 0)
    long long start = 0;   // when it took the lock, seconds since 1970 (UTC)
    bool flockHeld = false;    // it holds the system's lock on the file
    bool thisComputer = false; // host is this computer
};

class ExclusiveFileLock {
public:
    enum class Result {
        Acquired,       // this object holds the lock
        HeldElsewhere,  // another process (or another object of this one)
                        // holds it; Holder() names it where the file does
        HeldUnchecked,  // the lock file names a holder that nothing here
                        // can check (Unchecked() says why; Holder() names
                        // it, or is empty for a file naming none): it may
                        // still run; the file is left as it is
        NotCreated,     // nothing that stands under the name can be locked
                        // and no file can be made or written in the folder
                        // (a missing, read-only or full folder, a failing
                        // disk): nothing is held, and nothing can be
                        // written there either
        Unusable,       // something stands under the name that is no lock
                        // this process can hold (WhatStands() says what): a
                        // folder, a named pipe or device, a symbolic link, a
                        // file this user cannot open, or cannot lock because
                        // it may not write to it, or the file of a run that
                        // has ended that this user may not remove; nothing
                        // is held
    };
    // What stood under the name when the lock was Unusable.
    enum class Obstacle { None, Folder, SymbolicLink, Special, File, ReadOnlyFile, StaleFile };
    // Why a lock HeldUnchecked cannot be checked from here.
    enum class Unchecked {
        None,
        NoLocksHere,     // this computer cannot lock files on that disk
        HolderLockless,  // its holder keeps no lock on it (its computer
                         // cannot lock files on that disk)
        ReadOnly,        // this user may not write to it, and that disk
                         // locks no file without that
        TakeOverPending, // its holder has ended, and another caller is
                         // taking it over (or was stopped while it did)
    };

    ExclusiveFileLock() = default;
    ~ExclusiveFileLock();  // releases
    ExclusiveFileLock(const ExclusiveFileLock&) = delete;
    ExclusiveFileLock& operator=(const ExclusiveFileLock&) = delete;

    // Takes the lock on `path` (a regular file, made when nothing stands
    // under the name), without waiting for another holder.
    Result TryAcquire(const std::string& path);
    // Removes the lock file and lets the lock go; nothing when none is held.
    void Release();
    bool Held() const { return fd_ >= 0; }
    // The holder that the lock file named when the last TryAcquire found it
    // held (HeldElsewhere, HeldUnchecked); empty otherwise.
    const std::optional<LockHolder>& Holder() const { return holder_; }
    Obstacle WhatStands() const { return obstacle_; }
    Unchecked WhyUnchecked() const { return unchecked_; }

private:
    enum class Step { Done, Again, AgainAfterPause };
    Step OpenOrMake(const std::string& path, Result& result);
    Step DecideByFlock(const std::string& path, int fd, const struct stat& found, bool writable, Result& result);
    Step DecideByLine(const std::string& path, const struct stat& found, const LockHolder& holder, Unchecked why,
                      Result& result);
    Step TakeOver(const std::string& path, const struct stat& stale, const std::optional<LockHolder>& holder,
                  Result& result);
    void Hold(int fd, const struct stat& file, const std::string& path);

    int fd_ = -1;
    struct stat file_ {};  // the file held
    std::string path_;
    std::optional<LockHolder> holder_;
    Obstacle obstacle_ = Obstacle::None;
    Unchecked unchecked_ = Unchecked::None;
};

}  // namespace plat
