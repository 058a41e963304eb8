#include "tests/support/flock_failure.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

std::atomic<int> failWith{0};   // 0: flock locks
std::atomic<int> failsLeft{-1}; // < 0: every call fails
std::atomic<int> failDelayMs{0};
std::atomic<bool> needsWrite{false};
std::atomic<int> calls{0};

std::atomic<int> linkFailsWith{0};  // 0: link links
std::atomic<bool> linkMadeFirst{false};

std::mutex stopMutex;
std::string stopPath;  // empty: unlink removes at once
int stopReached = -1, stopGo = -1;
std::string failPath;  // empty: unlink removes
int failError = 0;

}  // namespace

// Defined in the test executable, these calls are the ones every call in it
// reaches, the platform's lock among them (a link-time stand-in for
// LD_PRELOAD). They live in this file alone, so only an executable that uses
// one of the guards has them; without a living guard each is the system's.
extern "C" int flock(int fd, int operation) {
    ++calls;
    if (const int error = failWith.load(); error != 0) {
        int left = failsLeft.load();
        while (left > 0 && !failsLeft.compare_exchange_weak(left, left - 1)) {
        }
        if (left != 0) {
            if (const int ms = failDelayMs.load(); ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            errno = error;
            return -1;
        }
    }
    if (needsWrite.load() && (operation & LOCK_EX) != 0 && (::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY) {
        errno = EBADF;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_flock, fd, operation));
}

extern "C" int link(const char* from, const char* to) {
    if (const int error = linkFailsWith.load(); error != 0) {
        if (linkMadeFirst.load()) ::linkat(AT_FDCWD, from, AT_FDCWD, to, 0);
        errno = error;
        return -1;
    }
    return ::linkat(AT_FDCWD, from, AT_FDCWD, to, 0);
}

extern "C" int unlink(const char* path) {
    int reached = -1, go = -1;
    {
        const std::lock_guard<std::mutex> lock(stopMutex);
        if (!stopPath.empty() && stopPath == path) {
            stopPath.clear();
            reached = stopReached;
            go = stopGo;
        }
        if (!failPath.empty() && failPath == path) {
            errno = failError;
            return -1;
        }
    }
    if (reached >= 0) {
        const char c = 1;
        char got = 0;
        (void)!::write(reached, &c, 1);
        (void)!::read(go, &got, 1);
    }
    return ::unlinkat(AT_FDCWD, path, 0);
}

namespace kvtest {

FlockFails::FlockFails(int error, int times, int delayMs) {
    calls = 0;
    failsLeft = times;
    failDelayMs = delayMs;
    failWith = error;
}
FlockFails::~FlockFails() {
    failWith = 0;
    failDelayMs = 0;
}

int FlockFails::Calls() { return calls.load(); }

FlockNeedsWrite::FlockNeedsWrite() { needsWrite = true; }
FlockNeedsWrite::~FlockNeedsWrite() { needsWrite = false; }

LinkFails::LinkFails(int error, bool madeFirst) {
    linkMadeFirst = madeFirst;
    linkFailsWith = error;
}
LinkFails::~LinkFails() { linkFailsWith = 0; }

UnlinkStops::UnlinkStops(const std::string& path, int reachedFd, int goFd) {
    const std::lock_guard<std::mutex> lock(stopMutex);
    stopPath = path;
    stopReached = reachedFd;
    stopGo = goFd;
}
UnlinkStops::~UnlinkStops() {
    const std::lock_guard<std::mutex> lock(stopMutex);
    stopPath.clear();
}

UnlinkFails::UnlinkFails(const std::string& path, int error) {
    const std::lock_guard<std::mutex> lock(stopMutex);
    failPath = path;
    failError = error;
}
UnlinkFails::~UnlinkFails() {
    const std::lock_guard<std::mutex> lock(stopMutex);
    failPath.clear();
}

}  // namespace kvtest

kvtest::RunningCopy::RunningCopy() : pid_(::fork()) {
    if (pid_ == 0) {
        for (;;) ::pause();  // until the guard ends it
    }
}

kvtest::RunningCopy::~RunningCopy() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
}
