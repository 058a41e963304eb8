// An exclusive lock held through a file beside the files it guards, for work
// that two processes must not do on the same files at once (two
// calculations of one task).
//
// The lock is the operating system's lock on the open file, so it ends with
// the process that holds it however that process ends (also when it is
// killed): a lock file left behind by a killed process is free and is taken
// over by the next one. Releasing removes the file.
//
// Taking the lock never waits: not for another holder, and not for what
// stands under the lock's name (a named pipe is never opened for reading,
// which would wait for a writer). A symbolic link under the name is never
// followed. A file that taking the lock made and that ends up held by
// nobody is removed again: none is left behind.
#pragma once

#include <string>

namespace plat {

class ExclusiveFileLock {
public:
    enum class Result {
        Acquired,       // this object holds the lock
        HeldElsewhere,  // another open file (another process) holds it
        NotCreated,     // nothing stands under the name and no file can be
                        // made there (a missing or read-only folder): nothing
                        // is held, and nothing can be written there either
        Unusable,       // something stands under the name that is no lock
                        // this process can hold: a folder, a named pipe or
                        // device, a symbolic link, a file this user cannot
                        // open; nothing is held
        NotSupported,   // the file system keeps no locks (NFS without its
                        // lock service, some network or FUSE mounts): the
                        // file opens but cannot be locked; nothing is held,
                        // and a file this call made is gone again
    };

    ExclusiveFileLock() = default;
    ~ExclusiveFileLock();  // releases
    ExclusiveFileLock(const ExclusiveFileLock&) = delete;
    ExclusiveFileLock& operator=(const ExclusiveFileLock&) = delete;

    // Takes the lock on `path` (a regular file, created when nothing stands
    // under the name), without waiting.
    Result TryAcquire(const std::string& path);
    // Removes the lock file and lets the lock go; nothing when none is held.
    void Release();
    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
    std::string path_;
};

}  // namespace plat
