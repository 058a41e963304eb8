#include "tests/support/flock_failure.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <sys/file.h>
#include <sys/wait.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

std::atomic<int> failWith{0};   // 0: flock locks
std::atomic<int> failsLeft{-1}; // < 0: every call fails
std::atomic<int> calls{0};

}  // namespace

// Defined in the test executable, this flock() is the one every call in it
// reaches, the platform's lock among them (a link-time stand-in for
// LD_PRELOAD). It lives in this file alone, so only an executable that uses
// FlockFails has it.
extern "C" int flock(int fd, int operation) {
    ++calls;
    if (const int error = failWith.load(); error != 0) {
        int left = failsLeft.load();
        while (left > 0 && !failsLeft.compare_exchange_weak(left, left - 1)) {
        }
        if (left != 0) {
            errno = error;
            return -1;
        }
    }
    return static_cast<int>(::syscall(SYS_flock, fd, operation));
}

namespace kvtest {

FlockFails::FlockFails(int error, int times) {
    calls = 0;
    failsLeft = times;
    failWith = error;
}
FlockFails::~FlockFails() { failWith = 0; }

int FlockFails::Calls() { return calls.load(); }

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
