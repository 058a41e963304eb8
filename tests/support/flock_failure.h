// A file system that keeps no locks, for the tests of what is locked
// (a network or FUSE mount without a lock service).
#pragma once

namespace kvtest {

// While one lives, every flock() of this test executable fails with `error`
// (ENOLCK, EOPNOTSUPP, EINTR, ...) instead of locking; with `times` >= 0
// only that many calls fail, and the later ones lock. The executable that
// uses it holds its own flock(), which the libraries' calls reach before the
// C library's; without a living guard it is the system call itself.
class FlockFails {
public:
    explicit FlockFails(int error, int times = -1);
    ~FlockFails();
    FlockFails(const FlockFails&) = delete;
    FlockFails& operator=(const FlockFails&) = delete;

    // The calls of flock() since this guard was made.
    static int Calls();
};

// A process of this test executable (the same program, as a lock's holder
// is) that runs while the guard lives: a lock file naming it names a holder
// that runs.
class RunningCopy {
public:
    RunningCopy();
    ~RunningCopy();
    RunningCopy(const RunningCopy&) = delete;
    RunningCopy& operator=(const RunningCopy&) = delete;
    int pid() const { return pid_; }

private:
    int pid_ = -1;
};

}  // namespace kvtest
