// The stand-in for open() below is defined here: the C library's checked
// inline open() (_FORTIFY_SOURCE) would stand in its way.
#undef _FORTIFY_SOURCE

#include "tests/support/flock_failure.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <climits>
#include <cstdlib>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

std::atomic<int> failWith{0};   // 0: flock locks
std::atomic<int> failsLeft{-1}; // < 0: every call fails
std::atomic<int> failDelayMs{0};
std::atomic<int> lockDelayMs{0};  // a flock that locks answers this late
std::atomic<bool> needsWrite{false};
std::atomic<int> calls{0};

std::atomic<int> linkFailsWith{0};  // 0: link links
std::atomic<bool> linkMadeFirst{false};

std::mutex stopMutex;
std::string stopPath;  // empty: unlink removes at once
int stopReached = -1, stopGo = -1;
std::string failPath;  // empty: unlink removes
int failError = 0;
std::string waitPath;  // empty: unlink removes at once
int waitMs = 0;

std::mutex writeMutex;
std::string writeNameHas;  // empty: write writes
int writeError = 0;
int writeDelayMs = 0;  // the first write waits this long
bool writeAtEnd = false;  // the path ends with writeNameHas
bool writeNothing = false;  // a write to such a file answers 0
bool writeFlushOnly = false;  // writes go on; only fsync() of such a file fails
std::atomic<bool> writeActive{false};
std::atomic<int> fsyncFailsWith{0};
std::atomic<bool> makingOverALinkLoops{false};
std::atomic<bool> noPathThroughDescriptors{false};

// Whether the open file `fd` is one the write stand-in acts on, in a flush
// (fsync) or a write; `error`, `delayMs` and `nothing` say how (the delay
// taken only once).
bool WriteStandInActs(int fd, bool flush, int& error, int& delayMs, bool* nothing = nullptr) {
    if (!writeActive.load()) return false;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[4096];
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    if (n <= 0) return false;
    target[n] = '\0';
    const std::lock_guard<std::mutex> lock(writeMutex);
    const std::string_view path(target, size_t(n));
    if (writeNameHas.empty() || (writeAtEnd ? !path.ends_with(writeNameHas)
                                            : path.find(writeNameHas) == std::string_view::npos))
        return false;
    if (writeFlushOnly && !flush) return false;
    error = writeError;
    delayMs = std::exchange(writeDelayMs, 0);
    if (nothing) *nothing = writeNothing;
    return true;
}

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
    if (const int ms = lockDelayMs.load(); ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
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

namespace {
enum class WriteGoes { On, Fails, WritesNothing };

// What a write stand-in does to a write to `fd`: waits its delay, then
// fails with its error (errno set) or writes nothing; else the write goes on.
WriteGoes WriteNow(int fd) {
    int error = 0, delayMs = 0;
    bool nothing = false;
    if (!WriteStandInActs(fd, false, error, delayMs, &nothing)) return WriteGoes::On;
    if (delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    if (nothing) return WriteGoes::WritesNothing;
    if (error == 0) return WriteGoes::On;
    errno = error;
    return WriteGoes::Fails;
}
}  // namespace

extern "C" ssize_t write(int fd, const void* bytes, size_t count) {
    switch (WriteNow(fd)) {
    case WriteGoes::Fails: return -1;
    case WriteGoes::WritesNothing: return 0;
    case WriteGoes::On: break;
    }
    return ::syscall(SYS_write, fd, bytes, count);
}

extern "C" ssize_t pwrite(int fd, const void* bytes, size_t count, off_t offset) {
    switch (WriteNow(fd)) {
    case WriteGoes::Fails: return -1;
    case WriteGoes::WritesNothing: return 0;
    case WriteGoes::On: break;
    }
    return ::syscall(SYS_pwrite64, fd, bytes, count, offset);
}

namespace {
// open() as the system answers it, but for a making over a link while a
// MakingOverALinkLoops lives.
int OpenStandIn(const char* path, int flags, va_list rest) {
    const bool withMode = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
    const mode_t mode = withMode ? mode_t(va_arg(rest, int)) : 0;
    constexpr int kMakingNoLink = O_CREAT | O_EXCL | O_NOFOLLOW;
    struct stat named {};
    if (makingOverALinkLoops.load() && (flags & kMakingNoLink) == kMakingNoLink && ::lstat(path, &named) == 0 &&
        S_ISLNK(named.st_mode)) {
        errno = ELOOP;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_openat, AT_FDCWD, path, flags, mode));
}
}  // namespace

extern "C" int open(const char* path, int flags, ...) {
    va_list rest;
    va_start(rest, flags);
    const int fd = OpenStandIn(path, flags, rest);
    va_end(rest);
    return fd;
}

// The same call under the name that code built for large files reaches.
extern "C" int open64(const char* path, int flags, ...) __attribute__((alias("open")));

extern "C" int fsync(int fd) {
    if (const int error = fsyncFailsWith.load(); error != 0) {
        errno = error;
        return -1;
    }
    int error = 0, delayMs = 0;
    if (WriteStandInActs(fd, true, error, delayMs) && error != 0) {
        errno = error;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace {
// Whether a stat() of `path` finds nothing while a NoPathThroughDescriptors
// lives (errno set).
bool LeadsNowhere(const char* path) {
    if (!noPathThroughDescriptors.load() || !std::string_view(path).starts_with("/proc/self/fd/")) return false;
    errno = ENOENT;
    return true;
}
}  // namespace

extern "C" int stat(const char* path, struct stat* found) {
    return LeadsNowhere(path) ? -1 : ::fstatat(AT_FDCWD, path, found, 0);
}

// The same call under the name that code built for large files reaches.
extern "C" int stat64(const char* path, struct stat64* found) {
    return LeadsNowhere(path) ? -1 : ::fstatat64(AT_FDCWD, path, found, 0);
}

namespace {

// A path with its folder part resolved: a file named through a folder that
// the program holds (/proc/self/fd/N/name) is the same file as by the
// folder's own path.
std::string Resolved(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return path;
    char real[PATH_MAX];
    const std::string folder = slash == 0 ? "/" : path.substr(0, slash);
    if (!::realpath(folder.c_str(), real)) return path;
    return std::string(real) + path.substr(slash);
}

bool SameName(const std::string& wanted, const std::string& path) {
    return !wanted.empty() && (wanted == path || Resolved(wanted) == Resolved(path));
}

}  // namespace

extern "C" int unlink(const char* path) {
    int reached = -1, go = -1, delayMs = 0;
    const std::string called(path);
    {
        const std::lock_guard<std::mutex> lock(stopMutex);
        if (SameName(waitPath, called)) delayMs = waitMs;
        if (SameName(stopPath, called)) {
            stopPath.clear();
            reached = stopReached;
            go = stopGo;
        }
        if (SameName(failPath, called)) {
            errno = failError;
            return -1;
        }
    }
    if (delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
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

FlockWaits::FlockWaits(int delayMs) {
    calls = 0;
    lockDelayMs = delayMs;
}
FlockWaits::~FlockWaits() { lockDelayMs = 0; }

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

namespace {
// Sets the write stand-in to act on the files of `nameHas` as given; an
// empty name leaves every write to the system.
void SetWriteStandIn(const std::string& nameHas, int error, int delayMs, bool atEnd, bool nothing,
                     bool flushOnly = false) {
    if (nameHas.empty()) writeActive = false;
    const std::lock_guard<std::mutex> lock(writeMutex);
    writeNameHas = nameHas;
    writeAtEnd = atEnd;
    writeError = error;
    writeDelayMs = delayMs;
    writeNothing = nothing;
    writeFlushOnly = flushOnly;
    if (!nameHas.empty()) writeActive = true;
}
}  // namespace

WriteFails::WriteFails(const std::string& nameHas, int error, int delayMs, bool atEnd) {
    SetWriteStandIn(nameHas, error, delayMs, atEnd, false);
}
WriteFails::~WriteFails() { SetWriteStandIn({}, 0, 0, false, false); }

FlushFails::FlushFails(const std::string& nameHas, int error) { SetWriteStandIn(nameHas, error, 0, false, false, true); }
FlushFails::~FlushFails() { SetWriteStandIn({}, 0, 0, false, false); }

WriteWritesNothing::WriteWritesNothing(const std::string& nameHas) { SetWriteStandIn(nameHas, 0, 0, false, true); }
WriteWritesNothing::~WriteWritesNothing() { SetWriteStandIn({}, 0, 0, false, false); }

MakingOverALinkLoops::MakingOverALinkLoops() { makingOverALinkLoops = true; }
MakingOverALinkLoops::~MakingOverALinkLoops() { makingOverALinkLoops = false; }

NoPathThroughDescriptors::NoPathThroughDescriptors() { noPathThroughDescriptors = true; }
NoPathThroughDescriptors::~NoPathThroughDescriptors() { noPathThroughDescriptors = false; }

FsyncFails::FsyncFails(int error) { fsyncFailsWith = error; }
FsyncFails::~FsyncFails() { fsyncFailsWith = 0; }

MakingFails::MakingFails(int linkError, int fsyncError, int writeError) {
    if (linkError != 0) link_.emplace(linkError);
    if (fsyncError != 0) fsync_.emplace(fsyncError);
    if (writeError != 0) write_.emplace("task.lck", writeError);
}

UnlinkWaits::UnlinkWaits(const std::string& path, int delayMs) {
    const std::lock_guard<std::mutex> lock(stopMutex);
    waitPath = path;
    waitMs = delayMs;
}
UnlinkWaits::~UnlinkWaits() {
    const std::lock_guard<std::mutex> lock(stopMutex);
    waitPath.clear();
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

std::string kvtest::ThisHost() {
    char name[256] = {};
    ::gethostname(name, sizeof name - 1);
    return name;
}

int kvtest::EndedProcess() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

kvtest::RunningCopy::RunningCopy(const char* name, const std::string& lockPath, int flockError, int user) {
    int ready[2] = {-1, -1};
    if (::pipe(ready) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(ready[0]);
        if (name) ::prctl(PR_SET_NAME, name);
        if (user >= 0 && ::setuid(uid_t(user)) != 0) ::_exit(1);  // gives no answer
        plat::ExclusiveFileLock lock;
        if (!lockPath.empty()) {
            std::optional<FlockFails> noLocks;
            if (flockError != 0) noLocks.emplace(flockError);
            const char got = char(lock.TryAcquire(lockPath));
            (void)!::write(ready[1], &got, 1);
        }
        ::close(ready[1]);  // ready: the parent goes on
        for (;;) ::pause();  // until the guard ends it
    }
    ::close(ready[1]);
    char got = 0;
    ssize_t n = -1;
    while (pid_ > 0 && (n = ::read(ready[0], &got, 1)) < 0 && errno == EINTR) {
    }
    if (n == 1) lockResult_ = plat::ExclusiveFileLock::Result(got);
    ::close(ready[0]);
}

void kvtest::RunningCopy::Kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}
