// An exclusive lock held through a file beside the files it guards, for work
// that two processes must not do on the same files at once (two
// calculations of one task).
//
// Where the file system keeps locks, the lock is the operating system's lock
// on the open file, so it ends with the process that holds it however that
// process ends (also when it is killed): a lock file left behind by a killed
// process is free and is taken over by the next one. A file that names its
// holder, though, was made by a run whose file system keeps no locks (another
// computer on the same share, without the lock service), which holds it
// without locking it: it is decided by its line as below.
//
// Where it keeps none (NFS without its lock service, some network or FUSE
// mounts: flock fails for another reason than another holder, or keeps
// being interrupted), the lock file itself is the lock: only the call that
// made it (O_EXCL decides between two that find no file) holds it, and it
// names its holder in one line, "<computer> <process number> <start in
// seconds since 1970>". A file whose holder is a process of this computer
// that no longer runs is taken over (by one caller only, however many find
// it at once), also where its number now belongs to another program; one of
// a running process of this program is held by it; one of another
// computer, or one naming no holder (empty, cut short, or no such line: a
// process number or a start, up to the year 9999, that none can be), is
// held by a process this computer cannot check, and only its user can tell
// that it is free.
//
// Either way releasing removes the file. Taking the lock never waits for
// another holder: only for a holder that is writing its line or taking over
// a stale file (a tenth of a second at most), and not for what stands under
// the lock's name (a named pipe is never opened for reading, which would
// wait for a writer). A symbolic link under the name is never followed. A
// file that taking the lock made and that ends up held by nobody is removed
// again: none is left behind.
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
};

class ExclusiveFileLock {
public:
    enum class Result {
        Acquired,       // this object holds the lock
        HeldElsewhere,  // another open file (another process, or another
                        // object of this one) holds it; Holder() names it
                        // where the lock file is the lock
        HeldUnchecked,  // the file system keeps no locks and the lock file
                        // names a holder on another computer, or none
                        // (Holder() is then empty): it may still run, and
                        // nothing here can tell; the file is left as it is
        NotCreated,     // nothing stands under the name and no file can be
                        // made there (a missing or read-only folder): nothing
                        // is held, and nothing can be written there either
        Unusable,       // something stands under the name that is no lock
                        // this process can hold (Obstacle() says what): a
                        // folder, a named pipe or device, a symbolic link, a
                        // file this user cannot open; nothing is held
    };
    // What stood under the name when the lock was Unusable.
    enum class Obstacle { None, Folder, SymbolicLink, Special, File };

    ExclusiveFileLock() = default;
    ~ExclusiveFileLock();  // releases
    ExclusiveFileLock(const ExclusiveFileLock&) = delete;
    ExclusiveFileLock& operator=(const ExclusiveFileLock&) = delete;

    // Takes the lock on `path` (a regular file, created when nothing stands
    // under the name), without waiting for another holder.
    Result TryAcquire(const std::string& path);
    // Removes the lock file and lets the lock go; nothing when none is held.
    void Release();
    bool Held() const { return fd_ >= 0; }
    // The holder that the lock file named when the last TryAcquire found it
    // held (HeldElsewhere, HeldUnchecked); empty otherwise.
    const std::optional<LockHolder>& Holder() const { return holder_; }
    Obstacle WhatStands() const { return obstacle_; }

private:
    int fd_ = -1;
    struct stat file_ {};  // the file held
    std::string path_;
    std::optional<LockHolder> holder_;
    Obstacle obstacle_ = Obstacle::None;
};

}  // namespace plat
