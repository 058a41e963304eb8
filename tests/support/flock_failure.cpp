#include "tests/support/flock_failure.h"

#include <atomic>
#include <cerrno>
#include <sys/file.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

std::atomic<int> failWith{0};  // 0: flock locks

}  // namespace

// Defined in the test executable, this flock() is the one every call in it
// reaches, the platform's lock among them (a link-time stand-in for
// LD_PRELOAD). It lives in this file alone, so only an executable that uses
// FlockFails has it.
extern "C" int flock(int fd, int operation) {
    if (const int error = failWith.load()) {
        errno = error;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_flock, fd, operation));
}

namespace kvtest {

FlockFails::FlockFails(int error) { failWith = error; }
FlockFails::~FlockFails() { failWith = 0; }

}  // namespace kvtest
