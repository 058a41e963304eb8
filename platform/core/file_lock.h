// An exclusive lock held through a file beside the files it guards, for work
// that two processes must not do on the same files at once (two
// calculations of one task).
//
// The lock is the operating system's lock on the open file, so it ends with
// the process that holds it however that process ends (also when it is
// killed): a lock file left behind by a killed process is free and is taken
// over by the next one. Releasing removes the file.
#pragma once

#include <string>

namespace plat {

class ExclusiveFileLock {
public:
    enum class Result {
        Acquired,     // this object holds the lock
        HeldElsewhere,  // another open file (another process) holds it
        NotPossible,  // the lock file cannot be created or opened (a missing or
                      // read-only folder): nothing is held
    };

    ExclusiveFileLock() = default;
    ~ExclusiveFileLock();  // releases
    ExclusiveFileLock(const ExclusiveFileLock&) = delete;
    ExclusiveFileLock& operator=(const ExclusiveFileLock&) = delete;

    // Takes the lock on `path` (created when missing), without waiting.
    Result TryAcquire(const std::string& path);
    // Removes the lock file and lets the lock go; nothing when none is held.
    void Release();
    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
    std::string path_;
};

}  // namespace plat
