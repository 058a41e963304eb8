// The exclusive lock held through a file: what may stand under its name,
// and that taking it never waits.
#include "platform/core/file_lock.h"

#include "core_tempdir.h"
#include "tests/support/flock_failure.h"
#include "tests/support/hang_guard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Result = plat::ExclusiveFileLock::Result;

namespace {

// TryAcquire in a child process: a call that waits (on a named pipe without
// a writer) is ended after kvtest::kHangGuard and reported, instead of
// holding up the test for ever. Gives the result, or nothing when the call
// did not return. `obstacle`, when given, receives what the call found under
// the name. The child ends without letting a lock go, as a killed holder
// does.
std::optional<Result> TryAcquireInChild(const std::string& path,
                                        plat::ExclusiveFileLock::Obstacle* obstacle = nullptr) {
    const pid_t child = ::fork();
    if (child == 0) {
        plat::ExclusiveFileLock lock;
        const Result r = lock.TryAcquire(path);
        ::_exit(int(r) * 8 + int(lock.WhatStands()));
    }
    if (child < 0) return std::nullopt;
    for (int waited = 0; waited < kvtest::kHangGuardMs / 20; ++waited) {
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child) {
            if (!WIFEXITED(status)) return std::nullopt;
            if (obstacle) *obstacle = plat::ExclusiveFileLock::Obstacle(WEXITSTATUS(status) % 8);
            return Result(WEXITSTATUS(status) / 8);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return std::nullopt;
}

const char* Name(Result r) {
    switch (r) {
    case Result::Acquired: return "Acquired";
    case Result::HeldElsewhere: return "HeldElsewhere";
    case Result::NotCreated: return "NotCreated";
    case Result::Unusable: return "Unusable";
    case Result::HeldUnchecked: return "HeldUnchecked";
    }
    return "?";
}

// Every name below `dir` with its kind (links not followed).
std::vector<std::string> Listing(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        names.push_back(e.path().lexically_relative(dir).string() + " " +
                        std::to_string(int(fs::symlink_status(e.path()).type())));
    std::sort(names.begin(), names.end());
    return names;
}

TEST(CoreFileLock, WhatStandsUnderTheNameDecidesWithoutWaiting) {
    using Obstacle = plat::ExclusiveFileLock::Obstacle;
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> make;  // what stands under the name
        Result result;
        Obstacle obstacle = Obstacle::None;  // what the refusal names
        bool bindsOnlyUsers = false;  // file rights do not bind root
    };
    const Case cases[] = {
        {"nothing: the lock file is made", [](const std::string&) {}, Result::Acquired},
        // Its maker may run still (a full disk took its line): its user
        // removes it.
        {"an empty file, of a killed maker or one that runs", [](const std::string& p) { std::ofstream(p) << ""; },
         Result::HeldUnchecked},
        {"a folder", [](const std::string& p) { fs::create_directories(p + "/inside"); }, Result::Unusable,
         Obstacle::Folder},
        {"a named pipe without a writer", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         Result::Unusable, Obstacle::Special},
        {"a link to itself", [](const std::string& p) { fs::create_symlink(fs::path(p).filename(), p); },
         Result::Unusable, Obstacle::SymbolicLink},
        {"a link into a missing folder", [](const std::string& p) { fs::create_symlink("missing/task.lck", p); },
         Result::Unusable, Obstacle::SymbolicLink},
        {"a link to a missing file in another folder",
         [](const std::string& p) {
             fs::create_directories(fs::path(p).parent_path() / "elsewhere");
             fs::create_symlink("elsewhere/task.lck", p);
         },
         Result::Unusable, Obstacle::SymbolicLink},
        {"a link to a file",
         [](const std::string& p) {
             std::ofstream(fs::path(p).parent_path() / "other.lck") << "";
             fs::create_symlink("other.lck", p);
         },
         Result::Unusable, Obstacle::SymbolicLink},
        {"a file this user cannot open",
         [](const std::string& p) {
             std::ofstream(p) << "";
             ::chmod(p.c_str(), 0);
         },
         Result::Unusable, Obstacle::File, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.bindsOnlyUsers && ::geteuid() == 0) continue;
        coretest::TempDir dir;
        const std::string path = dir.Path("task.lck");
        c.make(path);
        const auto before = fs::symlink_status(path).type();
        const std::vector<std::string> listed = Listing(dir.Path());
        Obstacle found = Obstacle::None;
        const std::optional<Result> r = TryAcquireInChild(path, &found);
        ASSERT_TRUE(r.has_value()) << "TryAcquire waited or failed";
        EXPECT_EQ(*r, c.result) << Name(*r);
        EXPECT_EQ(found, c.obstacle) << int(found);
        // What stood there is left as it was, and nothing is made where a
        // link leads.
        if (c.result != Result::Acquired) {
            EXPECT_EQ(fs::symlink_status(path).type(), before);
            EXPECT_EQ(Listing(dir.Path()), listed);
        }
    }
}

TEST(CoreFileLock, AMissingFolderTakesNoLockAndMakesNothing) {
    coretest::TempDir dir;
    plat::ExclusiveFileLock lock;
    EXPECT_EQ(lock.TryAcquire(dir.Path("missing/task.lck")), Result::NotCreated);
    EXPECT_EQ(lock.WhyNotCreated(), plat::ExclusiveFileLock::Failure::FolderMissing);
    EXPECT_FALSE(lock.Held());
    EXPECT_FALSE(dir.Exists("missing"));
}

TEST(CoreFileLock, HeldUntilReleasedThenTheFileGoes) {
    coretest::TempDir dir;
    const std::string path = dir.Path("task.lck");
    plat::ExclusiveFileLock first, second;
    ASSERT_EQ(first.TryAcquire(path), Result::Acquired);
    EXPECT_TRUE(first.Held());
    EXPECT_EQ(second.TryAcquire(path), Result::HeldElsewhere);
    EXPECT_FALSE(second.Held());
    first.Release();
    EXPECT_FALSE(dir.Exists("task.lck"));
    EXPECT_EQ(second.TryAcquire(path), Result::Acquired);
}

using kvtest::EndedProcess;
using kvtest::ThisHost;

// A holder line; `flock` where its maker holds the system's lock on it.
std::string Line(const std::string& host, long long pid, long long start, bool flock = false) {
    return host + " " + std::to_string(pid) + " " + std::to_string(start) + (flock ? " flock" : "") + "\n";
}

// The line this process writes into the lock file it holds.
std::string OwnLinePrefix() { return ThisHost() + " " + std::to_string(::getpid()) + " "; }

// A taker of the lock on `path` in a child process, stopped in its removal
// of the stale file there until Go(): made, it has looked at the name and
// is about to remove that file. It holds what it got until the guard ends
// it, and lets nothing go itself, as a killed holder does.
class StoppedTaker {
public:
    explicit StoppedTaker(const std::string& path) {
        for (int* p : {reached_, go_, out_, done_})
            if (::pipe(p) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(go_[1]);
            ::close(done_[1]);
            const kvtest::UnlinkStops stop(path, reached_[1], go_[0]);
            plat::ExclusiveFileLock lock;
            const char r = char(lock.TryAcquire(path));
            (void)!::write(out_[1], &r, 1);
            char c = 0;
            (void)!::read(done_[0], &c, 1);
            ::_exit(0);
        }
        char c = 0;
        stopped_ = pid_ > 0 && ::read(reached_[0], &c, 1) == 1;
    }
    ~StoppedTaker() {
        Go();
        if (done_[1] >= 0) ::close(done_[1]);
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
        for (int fd : {reached_[0], reached_[1], go_[0], out_[0], out_[1], done_[0]})
            if (fd >= 0) ::close(fd);
    }
    StoppedTaker(const StoppedTaker&) = delete;
    StoppedTaker& operator=(const StoppedTaker&) = delete;
    bool stopped() const { return stopped_; }
    pid_t pid() const { return pid_; }
    // Lets it remove the stale file and go on.
    void Go() {
        if (go_[1] >= 0) ::close(std::exchange(go_[1], -1));
    }
    // What its taking answered (after Go()); Unusable where it gave nothing.
    Result Answer() {
        char r = char(Result::Unusable);
        return ::read(out_[0], &r, 1) == 1 ? Result(r) : Result::Unusable;
    }

private:
    int reached_[2] = {-1, -1}, go_[2] = {-1, -1}, out_[2] = {-1, -1}, done_[2] = {-1, -1};
    pid_t pid_ = -1;
    bool stopped_ = false;
};

// What TryAcquire on `path` answers in a child process of a user whom the
// files' rights bind (root runs it as nobody): its result, why it is
// unchecked, what stands there and why none was made. Nothing when the
// child gave no answer.
struct Answer {
    Result result;
    plat::ExclusiveFileLock::Unchecked why;
    plat::ExclusiveFileLock::Obstacle obstacle;
    plat::ExclusiveFileLock::Failure failure;
};
std::optional<Answer> TryAcquireAsNobody(const std::string& path) {
    int out[2];
    if (::pipe(out) != 0) return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 && ::setuid(65534) != 0) ::_exit(1);
        plat::ExclusiveFileLock lock;
        const char got[4] = {char(lock.TryAcquire(path)), char(lock.WhyUnchecked()), char(lock.WhatStands()),
                             char(lock.WhyNotCreated())};
        (void)!::write(out[1], got, sizeof got);
        ::_exit(0);
    }
    ::close(out[1]);
    char got[4] = {};
    const ssize_t n = child > 0 ? ::read(out[0], got, sizeof got) : 0;
    ::close(out[0]);
    if (child > 0) ::waitpid(child, nullptr, 0);
    if (n != 4) return std::nullopt;
    return Answer{Result(got[0]), plat::ExclusiveFileLock::Unchecked(got[1]), plat::ExclusiveFileLock::Obstacle(got[2]),
                  plat::ExclusiveFileLock::Failure(got[3])};
}

// One taker of the lock in a child process: it sets up its stand-ins (and
// waits, where it is to come later), then calls `take`, which takes the lock
// and holds what it got until every taker has tried; then the child ends
// without letting it go, as a killed holder does.
using Taker = std::function<void(const std::function<void()>& take)>;

// The takers on `path`, each in a child process of its own, let go together;
// `meanwhile` is called over and over while they try. Gives each taker's
// result in the takers' order (Unusable for one that gave none).
std::vector<Result> TakeInChildren(const std::string& path, const std::vector<Taker>& takers,
                                   const std::function<void()>& meanwhile = {}) {
    int start[2], results[2], done[2];
    if (::pipe(start) != 0 || ::pipe(results) != 0 || ::pipe(done) != 0) return {};
    std::vector<pid_t> children;
    for (size_t i = 0; i < takers.size(); ++i) {
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(start[1]);
            ::close(done[1]);
            char c = 0;
            (void)!::read(start[0], &c, 1);  // all go when the pipe closes
            takers[i]([&] {
                plat::ExclusiveFileLock lock;
                const char got[2] = {char(i), char(lock.TryAcquire(path))};
                (void)!::write(results[1], got, sizeof got);
                (void)!::read(done[0], &c, 1);  // held until every taker has tried
                ::_exit(0);
            });
            ::_exit(0);
        }
        if (child > 0) children.push_back(child);
    }
    ::close(start[0]);
    ::close(start[1]);
    std::vector<Result> got(takers.size(), Result::Unusable);
    size_t answered = 0;
    for (const auto until = std::chrono::steady_clock::now() + kvtest::kHangGuard;
         answered < children.size() && std::chrono::steady_clock::now() < until;) {
        if (meanwhile) meanwhile();
        pollfd p{results[0], POLLIN, 0};
        if (::poll(&p, 1, 1) != 1) continue;
        char r[2] = {};
        if (::read(results[0], r, 2) != 2) break;
        got[size_t(r[0])] = Result(r[1]);
        ++answered;
    }
    ::close(done[1]);
    for (const pid_t child : children) ::waitpid(child, nullptr, 0);
    for (int fd : {results[0], results[1], done[0]}) ::close(fd);
    return got;
}

// A flock that answers slowly but locks is asked again for a passing state
// only while that state's time since the look that found it lasts: a flock
// slower than that time is asked once, not once per look after it (here a
// run that ended, its file locked by another program: 1 s for a taker at
// work). Counted in calls, which a busy machine only makes fewer.
TEST(CoreFileLock, ASlowFlockIsAskedOnlyWhileAPassingStateLasts) {
    struct Case {
        int flockMs;
        int mostCalls;
    };
    for (const Case& c : {Case{1100, 1}, Case{600, 2}}) {
        SCOPED_TRACE(std::to_string(c.flockMs) + " ms a flock");
        coretest::TempDir dir;
        const std::string path = dir.Path("task.lck");
        dir.Write("task.lck", Line(ThisHost(), EndedProcess(), 1741772130, true));
        const int other = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(other, 0);
        ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
        {
            const kvtest::FlockWaits slow(c.flockMs);
            plat::ExclusiveFileLock lock;
            EXPECT_EQ(lock.TryAcquire(path), Result::HeldUnchecked);
            EXPECT_EQ(lock.WhyUnchecked(), plat::ExclusiveFileLock::Unchecked::EndedHolderLocked);
            EXPECT_LE(kvtest::FlockFails::Calls(), c.mostCalls);
        }
        ::close(other);
    }
}

// Where flock cannot lock (it fails for another reason than another holder,
// or is interrupted every time), the lock file made is the lock: it names
// its holder while held, a second taker is refused naming it, and releasing
// removes it. A flock interrupted every time is asked a bounded number of
// times (a child process with a deadline: one asked for ever would hold the
// test). One interrupted a few times locks as ever, and its line says so.
TEST(CoreFileLock, WhereFlockCannotLockTheFileMadeIsTheLock) {
    // A flock that fails only after a time-out (a lock service that does
    // not answer) is asked once in a taking, not at every look: over an
    // empty file (whose line is looked for a while), over nothing.
    for (const bool empty : {true, false}) {
        SCOPED_TRACE(empty ? "slow flock, an empty file" : "slow flock, nothing there");
        coretest::TempDir dir;
        if (empty) dir.Write("task.lck", "");
        const kvtest::FlockFails slow(ENOLCK, -1, 200);
        plat::ExclusiveFileLock lock;
        EXPECT_EQ(lock.TryAcquire(dir.Path("task.lck")), empty ? Result::HeldUnchecked : Result::Acquired);
        EXPECT_EQ(kvtest::FlockFails::Calls(), 1);
    }
    for (const int error : {ENOLCK, EOPNOTSUPP, ENOSYS, EINVAL, EINTR}) {
        SCOPED_TRACE(std::strerror(error));
        coretest::TempDir dir;
        const std::string path = dir.Path("task.lck");
        const kvtest::FlockFails noLocks(error);
        const std::optional<Result> inChild = TryAcquireInChild(path);
        ASSERT_TRUE(inChild.has_value()) << "TryAcquire did not end";
        EXPECT_EQ(*inChild, Result::Acquired) << Name(*inChild);
        ASSERT_TRUE(fs::remove(path));

        const long long before = std::time(nullptr);
        plat::ExclusiveFileLock first, second;
        ASSERT_EQ(first.TryAcquire(path), Result::Acquired);
        const std::string line = dir.Read("task.lck");
        const std::string host = ThisHost();
        ASSERT_EQ(line.rfind(OwnLinePrefix(), 0), 0u) << line;
        ASSERT_EQ(line.back(), '\n');
        const long long start = std::stoll(line.substr(line.rfind(' ') + 1));
        EXPECT_GE(start, before);
        EXPECT_LE(start, std::time(nullptr));
        EXPECT_EQ(line, Line(host, ::getpid(), start));  // no flock held
        EXPECT_LT(kvtest::FlockFails::Calls(), 1000) << "flock asked without bound";

        const int calls = kvtest::FlockFails::Calls();
        EXPECT_EQ(second.TryAcquire(path), Result::HeldElsewhere);
        ASSERT_TRUE(second.Holder().has_value());
        EXPECT_EQ(second.Holder()->host, host);
        EXPECT_TRUE(second.Holder()->thisComputer);
        EXPECT_EQ(second.Holder()->pid, ::getpid());
        EXPECT_EQ(second.Holder()->start, start);
        EXPECT_EQ(dir.Read("task.lck"), line);
        EXPECT_LT(kvtest::FlockFails::Calls() - calls, 1000) << "flock asked without bound";

        first.Release();
        EXPECT_FALSE(dir.Exists("task.lck"));
        EXPECT_EQ(second.TryAcquire(path), Result::Acquired);
        second.Release();
        EXPECT_EQ(Listing(dir.Path()), std::vector<std::string>{});
    }
    coretest::TempDir dir;
    const std::string path = dir.Path("task.lck");
    const kvtest::FlockFails interruptedTwice(EINTR, 2);
    plat::ExclusiveFileLock first, second;
    ASSERT_EQ(first.TryAcquire(path), Result::Acquired);
    const std::string line = dir.Read("task.lck");
    EXPECT_EQ(line.rfind(OwnLinePrefix(), 0), 0u) << line;
    EXPECT_EQ(line.substr(line.size() - 7), " flock\n") << line;
    EXPECT_EQ(second.TryAcquire(path), Result::HeldElsewhere);
    ASSERT_TRUE(second.Holder().has_value());
    EXPECT_TRUE(second.Holder()->flockHeld);
}

// What a lock file found on a file system without locks says of its holder
// decides, whether its maker held a flock or not: a process of this program
// on this computer that runs holds it; one that no longer runs (its number
// free, or another program's since) has left it, and it is taken over
// (nothing else is left in the folder); a process of another computer, or no
// holder at all (a file being written, or no holder line), may still run
// and nothing here can tell: the file is left as it stands.
TEST(CoreFileLock, ALockFileWithoutFlockIsDecidedByTheHolderItNames) {
    const std::string host = ThisHost();
    const pid_t ended = EndedProcess();
    const kvtest::RunningCopy running, renamed("solvar");
    ASSERT_GT(running.pid(), 0);
    ASSERT_GT(renamed.pid(), 0);
    struct Case {
        const char* what;
        std::string line;
        Result result;
        bool holderNamed;
    };
    const Case cases[] = {
        // Numbers come again (a container's processes get the same ones at
        // every start): this process did not make this file.
        {"this process's number, an earlier process's", Line(host, ::getpid(), 1741772130), Result::Acquired,
         false},
        {"another process of this computer", Line(host, running.pid(), 1741772130), Result::HeldElsewhere, true},
        // Started through a link of another name: the same program.
        {"another process of this computer under another name", Line(host, renamed.pid(), 1741772130),
         Result::HeldElsewhere, true},
        {"another process of this computer, locking", Line(host, running.pid(), 1741772130, true),
         Result::HeldElsewhere, true},
        {"a process of this computer that ended", Line(host, ended, 1741772130), Result::Acquired, false},
        {"a process of this computer that ended, locking", Line(host, ended, 1741772130, true), Result::Acquired,
         false},
        // Its number given since to another program (the one that started
        // this test): its holder has ended as well.
        {"its number now another program's", Line(host, ::getppid(), 1741772130), Result::Acquired, false},
        {"another computer", Line("jiny-pocitac", ::getpid(), 1741772130), Result::HeldUnchecked, true},
        {"another computer, locking", Line("jiny-pocitac", ::getpid(), 1741772130, true), Result::HeldUnchecked,
         true},
        {"another computer, its process ended", Line("jiny-pocitac", ended, 1741772130), Result::HeldUnchecked,
         true},
        {"empty: its holder is writing it", "", Result::HeldUnchecked, false},
        {"cut short", Line(host, ended, 1741772130).substr(0, host.size() + 3), Result::HeldUnchecked, false},
        {"its line feed to come", host + " " + std::to_string(ended) + " 1741772130", Result::HeldUnchecked, false},
        {"process 0 (this process group)", Line(host, 0, 1741772130), Result::HeldUnchecked, false},
        {"process -1 (every process)", Line(host, -1, 1741772130), Result::HeldUnchecked, false},
        {"a process number beyond any", Line(host, 99999999999LL, 1741772130), Result::HeldUnchecked, false},
        // A start no calendar holds: the message could give no date for it.
        {"a start before 1970", Line(host, ::getpid(), -5), Result::HeldUnchecked, false},
        {"a start beyond any date", Line("jiny-pocitac", ::getpid(), 999999999999999999LL), Result::HeldUnchecked,
         false},
        {"a fourth word that is not flock", host + " " + std::to_string(ended) + " 1741772130 zamek\n",
         Result::HeldUnchecked, false},
        {"a fifth word", host + " " + std::to_string(ended) + " 1741772130 flock flock\n", Result::HeldUnchecked,
         false},
        {"two blanks", host + "  " + std::to_string(ended) + " 1741772130\n", Result::HeldUnchecked, false},
        {"two lines", Line(host, ended, 1741772130) + Line(host, ended, 1741772130), Result::HeldUnchecked, false},
        {"a line before it", "zamek\n" + Line(host, ended, 1741772130), Result::HeldUnchecked, false},
        {"no holder line", "zamek\r\n", Result::HeldUnchecked, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        coretest::TempDir dir;
        const std::string path = dir.Path("task.lck");
        dir.Write("task.lck", c.line);
        const kvtest::FlockFails noLocks(ENOLCK);
        plat::ExclusiveFileLock lock;
        const Result r = lock.TryAcquire(path);
        EXPECT_EQ(r, c.result) << Name(r);
        EXPECT_EQ(lock.Held(), c.result == Result::Acquired);
        ASSERT_EQ(lock.Holder().has_value(), c.holderNamed);
        if (c.holderNamed) {
            const plat::LockHolder& h = *lock.Holder();
            EXPECT_EQ(Line(h.host, h.pid, h.start, h.flockHeld), c.line);
        }
        if (c.result == Result::HeldUnchecked) {
            EXPECT_EQ(lock.WhyUnchecked(), plat::ExclusiveFileLock::Unchecked::NoLocksHere);
        }
        if (c.result == Result::Acquired) {
            EXPECT_EQ(dir.Read("task.lck").rfind(OwnLinePrefix(), 0), 0u) << dir.Read("task.lck");
            EXPECT_EQ(Listing(dir.Path()), std::vector<std::string>{"task.lck 1"});
            lock.Release();
            EXPECT_FALSE(dir.Exists("task.lck"));
        } else {
            EXPECT_EQ(dir.Read("task.lck"), c.line);
            EXPECT_EQ(Listing(dir.Path()), std::vector<std::string>{"task.lck 1"});
        }
    }
}

// A stale lock file of a task whose name is nearly as long as a name may be
// (up to 255 bytes), whose claim and whose maker's own file would be longer,
// is taken over as any other, also where the name is of characters of two
// bytes, instead of the run going on unlocked beside it.
TEST(CoreFileLock, AStaleLockFileOfALongNameIsTakenOver) {
    std::string czech;
    for (int i = 0; i < 123; ++i) czech += "\u017e";  // "ž"
    for (const int flockError : {ENOLCK, 0}) {
        for (const std::string& name : {std::string(245, 'x') + ".lck", czech + ".lck"}) {
            SCOPED_TRACE(std::to_string(name.size()) + (flockError ? ", no locks" : ", locks"));
            coretest::TempDir dir;
            const std::string path = dir.Path(name);
            dir.Write(name, Line(ThisHost(), EndedProcess(), 1741772130));
            std::optional<kvtest::FlockFails> noLocks;
            if (flockError != 0) noLocks.emplace(flockError);
            plat::ExclusiveFileLock lock, second;
            const Result r = lock.TryAcquire(path);
            ASSERT_EQ(r, Result::Acquired) << Name(r);
            EXPECT_EQ(dir.Read(name).rfind(OwnLinePrefix(), 0), 0u);
            EXPECT_EQ(Listing(dir.Path()), std::vector<std::string>{name + " 1"});
            EXPECT_EQ(second.TryAcquire(path), Result::HeldElsewhere);
            lock.Release();
            EXPECT_EQ(Listing(dir.Path()), std::vector<std::string>{});
        }
    }
}

// Where flock locks, a found file whose flock this caller gets is decided by
// whether its maker held one: one of this computer that did held it until
// it ended, however it ended, so the file is taken over; one naming nobody
// is left to its maker, who may run (no room for its line), and to its
// user. One of another computer is left to its
// user even where its maker locked it: a share that keeps each computer's
// locks apart gives this computer the lock while that run goes on. One
// whose maker held none (another computer on the same share, without the
// lock service, never locks it) is decided by that holder, not taken beside
// a run that may still go on. The file taken over is replaced by this
// caller's, which names it and says that it locks.
TEST(CoreFileLock, WhereFlockLocksAFoundFileIsDecidedByItsMakersLock) {
    const std::string host = ThisHost();
    const kvtest::RunningCopy running;
    ASSERT_GT(running.pid(), 0);
    using Unchecked = plat::ExclusiveFileLock::Unchecked;
    struct Case {
        const char* what;
        std::string line;
        Result result;
        Unchecked why = Unchecked::None;
    };
    const Case cases[] = {
        {"a running process of this computer without flock", Line(host, running.pid(), 1741772130),
         Result::HeldElsewhere},
        {"another computer without flock", Line("jiny-pocitac", running.pid(), 1741772130), Result::HeldUnchecked,
         Unchecked::HolderLockless},
        {"a process of this computer that ended, without flock", Line(host, EndedProcess(), 1741772130),
         Result::Acquired},
        {"another computer whose run holds its flock there", Line("pc-kancelar", 4711, std::time(nullptr), true),
         Result::HeldUnchecked, Unchecked::LocksNotShared},
        {"this computer, its flock gone with its run", Line(host, running.pid(), 1741772130, true),
         Result::Acquired},
        {"this process's number, an earlier process's flock gone", Line(host, ::getpid(), 1741772130, true),
         Result::Acquired},
        // Its maker may run (its line still to come, or no room for it) or
        // have been killed while it made it: left to it and to its user.
        {"nobody: empty", "", Result::HeldUnchecked, Unchecked::HolderUnnamed},
        {"no holder line", "zamek\r\n", Result::HeldUnchecked, Unchecked::HolderUnnamed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        coretest::TempDir dir;
        const std::string path = dir.Path("task.lck");
        dir.Write("task.lck", c.line);
        plat::ExclusiveFileLock lock;
        const Result r = lock.TryAcquire(path);
        EXPECT_EQ(r, c.result) << Name(r);
        EXPECT_EQ(lock.Holder().has_value(), c.result != Result::Acquired && c.why != Unchecked::HolderUnnamed);
        EXPECT_EQ(lock.WhyUnchecked(), c.why);
        if (c.result == Result::Acquired) {
            const std::string line = dir.Read("task.lck");
            EXPECT_EQ(line.rfind(OwnLinePrefix(), 0), 0u) << line;
            EXPECT_EQ(line.substr(line.size() - 7), " flock\n") << line;
            // Held by flock: a later taker is refused naming it, and nothing
            // else is left.
            plat::ExclusiveFileLock second;
            EXPECT_EQ(second.TryAcquire(path), Result::HeldElsewhere);
            ASSERT_TRUE(second.Holder().has_value());
            EXPECT_EQ(second.Holder()->pid, ::getpid());
            EXPECT_EQ(Listing(dir.Path()), std::vector<std::string>{"task.lck 1"});
            lock.Release();
            EXPECT_FALSE(dir.Exists("task.lck"));
        } else {
            EXPECT_EQ(dir.Read("task.lck"), c.line);
            EXPECT_EQ(Listing(dir.Path()), std::vector<std::string>{"task.lck 1"});
        }
    }
}

// A found file whose flock another process holds is busy only where the run
// its line names still goes on, or may: a holder of this computer that has
// ended (or whose number is this process's, from an earlier process) is no
// holder, the lock being held by a caller taking the file over or by another
// program, and no answer says that it runs. The file is left as it stands.
TEST(CoreFileLock, AFileLockedByAnotherNamesOnlyAHolderThatRuns) {
    using Unchecked = plat::ExclusiveFileLock::Unchecked;
    const std::string host = ThisHost();
    const kvtest::RunningCopy running, renamed("solvar");
    ASSERT_GT(running.pid(), 0);
    ASSERT_GT(renamed.pid(), 0);
    const pid_t ended = EndedProcess();
    struct Case {
        const char* what;
        std::string line;
        Result result;
        Unchecked why = Unchecked::None;
        bool holderNamed = true;
    };
    const Case cases[] = {
        {"a run of this computer", Line(host, running.pid(), 1741772130, true), Result::HeldElsewhere},
        {"a run of this computer that ended", Line(host, ended, 1741772130, true), Result::HeldUnchecked,
         Unchecked::EndedHolderLocked},
        {"a run that ended, not locking", Line(host, ended, 1741772130), Result::HeldUnchecked,
         Unchecked::EndedHolderLocked},
        {"this process's number, an earlier process's", Line(host, ::getpid(), 1741772130, true),
         Result::HeldUnchecked, Unchecked::EndedHolderLocked},
        {"a run of another computer", Line("pc-kancelar", 4711, 1741772130, true), Result::HeldElsewhere},
        {"a run of another computer, not locking", Line("pc-kancelar", 4711, 1741772130), Result::HeldUnchecked,
         Unchecked::HolderLockless},
        // A run started through a link of another name is the same program.
        {"a run of this computer under another name", Line(host, renamed.pid(), 1741772130, true),
         Result::HeldElsewhere},
        // A taker waiting for its line, or its maker: nothing says which.
        {"nobody", "", Result::HeldUnchecked, Unchecked::HolderUnnamed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        coretest::TempDir dir;
        const std::string path = dir.Path("task.lck");
        dir.Write("task.lck", c.line);
        // Another program (or a taker) holds the file's flock.
        const int other = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(other, 0);
        ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
        plat::ExclusiveFileLock lock;
        const Result r = lock.TryAcquire(path);
        ::close(other);
        EXPECT_EQ(r, c.result) << Name(r);
        EXPECT_EQ(lock.WhyUnchecked(), c.why);
        ASSERT_EQ(lock.Holder().has_value(), c.holderNamed);
        if (c.holderNamed) {
            const plat::LockHolder& h = *lock.Holder();
            EXPECT_EQ(Line(h.host, h.pid, h.start, h.flockHeld), c.line);
        }
        EXPECT_EQ(dir.Read("task.lck"), c.line);
        EXPECT_EQ(Listing(dir.Path()), std::vector<std::string>{"task.lck 1"});
    }
}

// A run of this program whose file has been replaced since it started (a
// new build or an update renamed over it: the system then gives its file
// as "... (deleted)"), started through a link of another name, still runs
// this program for a caller that names the new file: by its file's name,
// not by the name it was started under. Another program under the number,
// and one whose file has only the link's name, are not this program.
TEST(CoreFileLock, ARunWhoseProgramFileWasReplacedStillRunsIt) {
    coretest::TempDir dir;
    const fs::path program = dir.Path("Solvar");
    fs::copy_file("/bin/sleep", program);
    fs::create_symlink("Solvar", dir.Path("solvar"));
    fs::copy_file("/bin/sleep", dir.Path("Other"));
    const pid_t holder = ::fork();
    if (holder == 0) {
        ::execl(dir.Path("solvar").c_str(), "solvar", "60", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ASSERT_GT(holder, 0);
    // Started once the system gives it the link's name.
    std::string started;
    for (int waited = 0; waited < 500 && started != "solvar\n"; ++waited) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream comm("/proc/" + std::to_string(holder) + "/comm");
        started.assign(std::istreambuf_iterator<char>(comm), {});
    }
    fs::copy_file("/bin/sleep", dir.Path("Solvar.new"));
    fs::rename(dir.Path("Solvar.new"), program);
    struct Case {
        const char* what;
        std::string program;  // the file the caller names
        bool runs;
    };
    const Case cases[] = {
        {"the new file under its own name", program.string(), true},
        {"the new file through the link", dir.Path("solvar"), true},
        {"another program", dir.Path("Other"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(started, "solvar\n");
        EXPECT_EQ(plat::RunsProgram(holder, c.program), c.runs);
    }
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
}

// A run of one user under the program's own name, and a caller of another
// user started through a link of another name, who may not look at the
// run's program file: the caller knows the run by its own file's name, so
// the run's lock is refused as busy, naming it, whether the disk keeps
// locks or not; it is never taken over, and the file stays as its holder
// made it. Needs two users other than root.
TEST(CoreFileLock, ARunOfAnotherUserIsKnownByTheProgramsOwnName) {
    if (::geteuid() != 0) GTEST_SKIP() << "two users are needed: run as root";
    struct Case {
        const char* what;
        int flockError;  // 0: the disk keeps locks
        bool flockHeld;  // the holder's line says it holds one
    };
    for (const Case& c : {Case{"a disk that keeps locks", 0, true}, Case{"a disk without locks", ENOLCK, false}}) {
        SCOPED_TRACE(c.what);
        coretest::TempDir dir;
        ASSERT_EQ(::chmod(dir.Path().c_str(), 0777), 0);
        const std::string path = dir.Path("task.lck");
        // The holder: nobody, under this program's own name.
        kvtest::RunningCopy holder(nullptr, path, c.flockError, 65534);
        ASSERT_EQ(holder.lockResult(), Result::Acquired);
        const std::string line = dir.Read("task.lck");
        // The caller: another user, started through a link named "solvar".
        int out[2];
        ASSERT_EQ(::pipe(out), 0);
        const pid_t caller = ::fork();
        if (caller == 0) {
            ::close(out[0]);
            if (::setuid(65533) != 0) ::_exit(1);
            ::prctl(PR_SET_NAME, "solvar");
            std::optional<kvtest::FlockFails> noLocks;
            if (c.flockError != 0) noLocks.emplace(c.flockError);
            plat::ExclusiveFileLock lock;
            const Result r = lock.TryAcquire(path);
            const long long named = lock.Holder() ? lock.Holder()->pid : 0;
            const char got[3] = {char(r), char(plat::RunsProgram(holder.pid())), char(named == holder.pid())};
            (void)!::write(out[1], got, sizeof got);
            ::_exit(0);
        }
        ::close(out[1]);
        char got[3] = {};
        const ssize_t n = ::read(out[0], got, sizeof got);
        ::close(out[0]);
        ::waitpid(caller, nullptr, 0);
        ASSERT_EQ(n, 3);
        EXPECT_EQ(Result(got[0]), Result::HeldElsewhere) << Name(Result(got[0]));
        EXPECT_TRUE(got[1]) << "the run counts as ended";
        EXPECT_TRUE(got[2]) << "the refusal names another holder";
        EXPECT_EQ(line.rfind(ThisHost() + " " + std::to_string(holder.pid()) + " ", 0), 0u) << line;
        EXPECT_EQ(line.find(" flock\n") != std::string::npos, c.flockHeld) << line;
        EXPECT_EQ(dir.Read("task.lck"), line);
    }
}

// A line naming this process's number on a file this process did not make
// is an earlier process's (numbers come again: a container gives its
// processes the same ones at every start): it is taken over on every kind of
// file system, whether its maker locked it or not. A file this process
// holds stays its own: a second taking in it is refused, naming it.
TEST(CoreFileLock, ThisProcessNumberOnAFileItDidNotMakeIsAnEarlierProcesss) {
    struct Kind {
        const char* what;
        int flockError;
        bool flockNeedsWrite;
    };
    const Kind kinds[] = {{"locks", 0, false}, {"NFS with its lock service", 0, true}, {"no locks", ENOLCK, false}};
    for (const Kind& k : kinds) {
        for (const bool locking : {true, false}) {
            SCOPED_TRACE(std::string(k.what) + (locking ? ", its maker locking" : ""));
            coretest::TempDir dir;
            const std::string path = dir.Path("task.lck");
            dir.Write("task.lck", Line(ThisHost(), ::getpid(), 1700000000, locking));
            std::optional<kvtest::FlockFails> noLocks;
            if (k.flockError != 0) noLocks.emplace(k.flockError);
            std::optional<kvtest::FlockNeedsWrite> nfs;
            if (k.flockNeedsWrite) nfs.emplace();
            plat::ExclusiveFileLock lock, second;
            const Result r = lock.TryAcquire(path);
            ASSERT_EQ(r, Result::Acquired) << Name(r);
            const std::string line = dir.Read("task.lck");
            EXPECT_EQ(line.rfind(OwnLinePrefix(), 0), 0u) << line;
            EXPECT_NE(line, Line(ThisHost(), ::getpid(), 1700000000, locking));
            EXPECT_EQ(second.TryAcquire(path), Result::HeldElsewhere);
            ASSERT_TRUE(second.Holder().has_value());
            EXPECT_EQ(second.Holder()->pid, ::getpid());
            lock.Release();
            EXPECT_EQ(Listing(dir.Path()), std::vector<std::string>{});
        }
    }
}

// A taker removing a stale file (stopped in its removal for a moment: a slow
// disk) is waited for: a run that finds the file meanwhile either names the
// taker, which holds the lock by then, instead of the run that ended, or
// takes the lock itself once the stale file is gone.
TEST(CoreFileLock, ATakerAtWorkIsWaitedForAndNamed) {
    for (const int flockError : {0, ENOLCK}) {
        SCOPED_TRACE(flockError ? "no locks" : "locks");
        coretest::TempDir dir;
        const std::string path = dir.Path("task.lck");
        const pid_t ended = EndedProcess();
        dir.Write("task.lck", Line(ThisHost(), ended, 1741772130, flockError == 0));
        std::optional<kvtest::FlockFails> noLocks;
        if (flockError != 0) noLocks.emplace(flockError);
        StoppedTaker taker(path);
        ASSERT_TRUE(taker.stopped());
        // The taker goes on 0.3 s into this run's look.
        std::thread slowDisk([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            taker.Go();
        });
        plat::ExclusiveFileLock lock;
        const Result r = lock.TryAcquire(path);
        slowDisk.join();
        const Result taken = taker.Answer();
        // Once the stale file is gone, either of them may make the lock
        // file first; the other is refused, naming it.
        EXPECT_EQ(int(taken == Result::Acquired) + int(r == Result::Acquired), 1) << Name(taken) << ", " << Name(r);
        if (r != Result::Acquired) {
            EXPECT_EQ(r, Result::HeldElsewhere) << Name(r);
            ASSERT_TRUE(lock.Holder().has_value());
            EXPECT_EQ(lock.Holder()->pid, taker.pid());
        }
    }
}

// A file that names nobody is its maker's: one made under its name (no hard
// links) whose line comes only after more than a second, or one left empty
// on a full disk whose maker holds no flock and runs. A finder whose flock
// locks finds it empty, and is refused (its maker may run) instead of
// removing it as the file of a killed run: that removal, here a slow
// unlink, would land after the maker had checked that the name still holds
// its file, and both would run. A finder that holds the new file's flock
// for a moment as its maker asks for it takes nothing either: the maker
// holds the name it made, without a flock, instead of giving it up to a
// finder that then refuses as well, leaving a file that keeps every run out.
TEST(CoreFileLock, AFileThatNamesNobodyIsLeftToItsMaker) {
    struct Case {
        const char* what;
        int lineDelayMs;  // its line comes this late
        bool noRoom;      // no room for its line: it never comes
        int finderAfterMs;
        int makerFlockMs = 0;    // the maker's flock locks, answering this late
        int finderFlocksMs = 0;  // the finder holds the new file's flock so long
    };
    const Case cases[] = {
        {"made in place, its line late", 1300, false, 50},
        {"made in place, its line late, the finder later", 1300, false, 250},
        {"a full disk", 0, true, 300},
        {"a full disk, a finder holding its flock as the maker asks", 0, true, 0, 400, 700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        coretest::TempDir dir;
        const std::string path = dir.Path("task.lck");
        const Taker maker = [&](const std::function<void()>& take) {
            const kvtest::LinkFails noLinks(EPERM);
            std::optional<kvtest::FlockFails> noLocks;
            std::optional<kvtest::FlockWaits> slowLocks;
            if (c.makerFlockMs > 0) slowLocks.emplace(c.makerFlockMs);
            else noLocks.emplace(ENOLCK);
            const kvtest::WriteFails line(c.noRoom ? "task.lck" : "/task.lck", c.noRoom ? ENOSPC : 0,
                                          c.lineDelayMs, !c.noRoom);
            take();
        };
        const Taker finder = [&](const std::function<void()>& take) {
            const kvtest::UnlinkWaits slowUnlink(path, 400);
            struct stat st {};
            for (int waited = 0; waited < 5000 && ::lstat(path.c_str(), &st) != 0; ++waited)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (c.finderFlocksMs > 0) {
                const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
                if (fd >= 0) (void)::flock(fd, LOCK_EX | LOCK_NB);
                std::this_thread::sleep_for(std::chrono::milliseconds(c.finderFlocksMs));
                if (fd >= 0) ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(c.finderAfterMs));
            take();
        };
        const std::vector<Result> got = TakeInChildren(path, {maker, finder});
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[0], Result::Acquired) << "maker: " << Name(got[0]);
        EXPECT_EQ(got[1], Result::HeldUnchecked) << "finder: " << Name(got[1]);
        // The maker's file stands as it made it (it was killed, as it were).
        const std::string left = dir.Read("task.lck");
        EXPECT_EQ(left.empty(), c.noRoom) << left;
        EXPECT_EQ(Listing(dir.Path()), std::vector<std::string>{"task.lck 1"});
    }
}

// The file systems a task folder may lie on, each with its own stand-in for
// the lock calls: a run there holds the lock, a second run is refused as
// busy naming the first (by flock where the disk locks, by the line where it
// does not), the file of a killed run is taken over, and nothing is left.
// On NFS with its lock service a file is locked only through a descriptor
// open for writing: a found file opened for reading would look like a disk
// without locks. Where hard links are missing, the file is made under its
// name. A link whose answer was lost (made, but reported as failed) holds.
TEST(CoreFileLock, EachKindOfFileSystemHoldsTheLock) {
    struct Kind {
        const char* what;
        int flockError;             // 0: flock locks
        bool flockNeedsWrite;       // NFS with its lock service
        int linkError;              // 0: link links
        bool linkMadeFirst;         // an answer lost on the network
        bool busyNamedByFlock;      // a second run is refused by flock
    };
    const Kind kinds[] = {
        {"a local disk", 0, false, 0, false, true},
        {"NFS with its lock service", 0, true, 0, false, true},
        {"NFS without its lock service", ENOLCK, false, 0, false, false},
        {"a disk without hard links", 0, false, EPERM, false, true},
        {"without hard links or locks", EOPNOTSUPP, false, EOPNOTSUPP, false, false},
        {"a link's answer lost", ENOLCK, false, EEXIST, true, false},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.what);
        coretest::TempDir dir;
        const std::string path = dir.Path("task.lck");
        std::optional<kvtest::FlockFails> noLocks;
        if (k.flockError != 0) noLocks.emplace(k.flockError);
        std::optional<kvtest::FlockNeedsWrite> nfs;
        if (k.flockNeedsWrite) nfs.emplace();
        std::optional<kvtest::LinkFails> noLinks;
        if (k.linkError != 0) noLinks.emplace(k.linkError, k.linkMadeFirst);

        // A run holds it; a second one is refused, naming it.
        {
            kvtest::RunningCopy first(nullptr, path, k.flockError);
            ASSERT_EQ(first.lockResult(), Result::Acquired);
            const std::string line = dir.Read("task.lck");
            EXPECT_EQ(line.rfind(ThisHost() + " " + std::to_string(first.pid()) + " ", 0), 0u) << line;
            EXPECT_EQ(line.back(), '\n');
            EXPECT_EQ(Listing(dir.Path()), std::vector<std::string>{"task.lck 1"});
            plat::ExclusiveFileLock second;
            EXPECT_EQ(second.TryAcquire(path), Result::HeldElsewhere);
            ASSERT_TRUE(second.Holder().has_value());
            EXPECT_EQ(second.Holder()->pid, first.pid());
            EXPECT_TRUE(second.Holder()->thisComputer);
            EXPECT_EQ(second.Holder()->flockHeld, k.busyNamedByFlock);
            // Killed, it leaves its file; the next run takes it over.
            first.Kill();
        }
        ASSERT_TRUE(dir.Exists("task.lck"));
        plat::ExclusiveFileLock next;
        EXPECT_EQ(next.TryAcquire(path), Result::Acquired);
        EXPECT_EQ(dir.Read("task.lck").rfind(OwnLinePrefix(), 0), 0u);
        EXPECT_EQ(Listing(dir.Path()), std::vector<std::string>{"task.lck 1"});
        next.Release();
        EXPECT_EQ(Listing(dir.Path()), std::vector<std::string>{});

        // An empty file (a run killed while it made it, or one on a full
        // disk that runs) is nobody's to take: its user removes it.
        dir.Write("task.lck", "");
        EXPECT_EQ(next.TryAcquire(path), Result::HeldUnchecked);
        EXPECT_EQ(Listing(dir.Path()), std::vector<std::string>{"task.lck 1"});
    }
}

// A stale file that cannot be taken over is refused naming why, and left as
// it stands: another taker's claim on it (at work, or stopped at work)
// leaves it to that taker; one that may not be removed (a folder where only
// a file's owner may remove it) is in the way of every run; on a disk that
// takes no change, nothing can be written either.
TEST(CoreFileLock, AStaleFileThatCannotBeTakenOverIsLeftNamingWhy) {
    using Obstacle = plat::ExclusiveFileLock::Obstacle;
    using Unchecked = plat::ExclusiveFileLock::Unchecked;
    const pid_t ended = EndedProcess();
    struct Case {
        const char* what;
        std::string line;
        bool claimed;
        int unlinkError;  // 0: removed
        Result result;
        Unchecked why = Unchecked::None;
        Obstacle obstacle = Obstacle::None;
    };
    const Case cases[] = {
        {"claimed by another taker", Line(ThisHost(), ended, 1741772130), true, 0, Result::HeldUnchecked,
         Unchecked::TakeOverPending},
        {"claimed, its maker locking", Line(ThisHost(), ended, 1741772130, true), true, 0, Result::HeldUnchecked,
         Unchecked::TakeOverPending},
        {"not to be removed", Line(ThisHost(), ended, 1741772130), false, EPERM, Result::Unusable, Unchecked::None,
         Obstacle::StaleFile},
        {"on a read-only disk", Line(ThisHost(), ended, 1741772130), false, EROFS, Result::NotCreated},
    };
    // A claim left by a killed taker with a flock that fails only after a
    // time-out: flock is not asked again once it has failed, so the wait for
    // the claim is all the wait there is.
    {
        coretest::TempDir dir;
        const std::string path = dir.Path("task.lck");
        dir.Write("task.lck", Line(ThisHost(), ended, 1741772130));
        dir.Write("task.lck." + std::to_string(ended) + "-1741772130", "");
        const kvtest::FlockFails slow(ENOLCK, -1, 200);
        plat::ExclusiveFileLock lock;
        EXPECT_EQ(lock.TryAcquire(path), Result::HeldUnchecked);
        EXPECT_EQ(lock.WhyUnchecked(), Unchecked::TakeOverPending);
        EXPECT_EQ(kvtest::FlockFails::Calls(), 1);
    }
    for (const int flockError : {ENOLCK, 0}) {
        for (const Case& c : cases) {
            // A claim is waited for a second: once with each kind of maker.
            if (c.claimed && (flockError == 0) != c.line.ends_with(" flock\n")) continue;
            SCOPED_TRACE(std::string(c.what) + (flockError ? ", no locks" : ", locks"));
            coretest::TempDir dir;
            const std::string path = dir.Path("task.lck");
            dir.Write("task.lck", c.line);
            const std::string claim = "task.lck." + std::to_string(ended) + "-1741772130";
            if (c.claimed) dir.Write(claim, "");
            const std::vector<std::string> listed = Listing(dir.Path());
            std::optional<kvtest::FlockFails> noLocks;
            if (flockError != 0) noLocks.emplace(flockError);
            std::optional<kvtest::UnlinkFails> kept;
            if (c.unlinkError != 0) kept.emplace(path, c.unlinkError);
            plat::ExclusiveFileLock lock;
            const Result r = lock.TryAcquire(path);
            EXPECT_EQ(r, c.result) << Name(r);
            EXPECT_EQ(lock.WhyUnchecked(), c.why);
            EXPECT_EQ(lock.WhatStands(), c.obstacle);
            EXPECT_FALSE(lock.Held());
            EXPECT_FALSE(lock.Holder().has_value()) << "a run that has ended named";
            EXPECT_EQ(Listing(dir.Path()), listed);
            EXPECT_EQ(dir.Read("task.lck"), c.line);
        }
    }
}

// A lock file this user may not write to, on NFS with its lock service
// (which locks a file only through a descriptor open for writing): its flock
// cannot be asked, so its line decides where it names a holder, and the
// refusal says why; one naming nobody cannot be decided at all. The user is
// another than the folder's and the file's owner (root runs the check as
// nobody).
TEST(CoreFileLock, ALockFileThisUserMayNotWriteToIsDecidedByItsLine) {
    using Obstacle = plat::ExclusiveFileLock::Obstacle;
    using Unchecked = plat::ExclusiveFileLock::Unchecked;
    const kvtest::RunningCopy running;
    struct Case {
        const char* what;
        std::string line;
        Result result;
        Unchecked why = Unchecked::None;
        Obstacle obstacle = Obstacle::None;
    };
    const Case cases[] = {
        {"another computer, locking", Line("jiny-pocitac", 4711, 1741772130, true), Result::HeldUnchecked,
         Unchecked::ReadOnly},
        {"another computer, not locking", Line("jiny-pocitac", 4711, 1741772130), Result::HeldUnchecked,
         Unchecked::HolderLockless},
        {"a running process of this computer", Line(ThisHost(), running.pid(), 1741772130, true),
         Result::HeldElsewhere},
        {"nobody", "", Result::Unusable, Unchecked::None, Obstacle::ReadOnlyFile},
    };
    const kvtest::FlockNeedsWrite nfs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        coretest::TempDir dir;
        const std::string path = dir.Path("task.lck");
        dir.Write("task.lck", c.line);
        ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
        ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
        const std::optional<Answer> got = TryAcquireAsNobody(path);
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->result, c.result) << Name(got->result);
        EXPECT_EQ(got->why, c.why);
        EXPECT_EQ(got->obstacle, c.obstacle);
        EXPECT_EQ(dir.Read("task.lck"), c.line);
        EXPECT_EQ(Listing(dir.Path()), std::vector<std::string>{"task.lck 1"});
    }
}

// Where the lock file cannot be made, nothing is held, nothing is left, and
// the answer says why, so that the run does not go on unguarded: a link or
// flush that fails (a failing disk, another device, too many links), a
// folder that takes no file. Where only the room for the holder line is
// missing (a full disk), the lock file is made empty under its name, and
// locked where flock works: a lone run still runs, and a second one is kept
// out, by the flock or, without locks, by the file that names nobody.
TEST(CoreFileLock, ALockFileThatCannotBeMadeIsNoneAndOneWithoutRoomIsEmpty) {
    using Failure = plat::ExclusiveFileLock::Failure;
    struct Case {
        const char* what;
        int linkError = 0, fsyncError = 0, writeError = 0;
        int flockError = 0;  // 0: flock locks
        Result result = Result::NotCreated;
        Failure why = Failure::None;
    };
    const Case cases[] = {
        {"link: another device", EXDEV, 0, 0, 0, Result::NotCreated, Failure::DiskError},
        {"link: a failing disk", EIO, 0, 0, 0, Result::NotCreated, Failure::DiskError},
        {"link: too many links", EMLINK, 0, 0, 0, Result::NotCreated, Failure::DiskError},
        {"flush: a failing disk", 0, EIO, 0, 0, Result::NotCreated, Failure::DiskError},
        {"write: a failing disk", 0, 0, EIO, 0, Result::NotCreated, Failure::DiskError},
        {"write: a full disk", 0, 0, ENOSPC, 0, Result::Acquired},
        {"write: over the quota", 0, 0, EDQUOT, 0, Result::Acquired},
        {"write: a full disk without locks", 0, 0, ENOSPC, ENOLCK, Result::Acquired},
        {"write: a full disk without hard links", EPERM, 0, ENOSPC, 0, Result::Acquired},
        {"link: no room for a second name", ENOSPC, 0, 0, 0, Result::Acquired},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        coretest::TempDir dir;
        const std::string path = dir.Path("task.lck");
        std::optional<kvtest::MakingFails> faults(std::in_place, c.linkError, c.fsyncError, c.writeError);
        std::optional<kvtest::FlockFails> noLocks;
        if (c.flockError != 0) noLocks.emplace(c.flockError);
        plat::ExclusiveFileLock lock;
        const Result r = lock.TryAcquire(path);
        EXPECT_EQ(r, c.result) << Name(r);
        EXPECT_EQ(lock.WhyNotCreated(), c.why);
        if (c.result == Result::NotCreated) {
            EXPECT_EQ(lock.FailureError(), c.linkError + c.fsyncError + c.writeError);
            EXPECT_FALSE(lock.Held());
            EXPECT_EQ(Listing(dir.Path()), std::vector<std::string>{});
            continue;
        }
        // Only the room for the line was missing.
        const bool lineWritten = c.writeError == 0;
        EXPECT_EQ(dir.Read("task.lck").empty(), !lineWritten) << dir.Read("task.lck");
        EXPECT_EQ(Listing(dir.Path()), std::vector<std::string>{"task.lck 1"});
        faults.reset();
        plat::ExclusiveFileLock second;
        const Result busy = second.TryAcquire(path);
        if (!lineWritten) {
            // Its maker runs, or may: nothing names it.
            EXPECT_EQ(busy, Result::HeldUnchecked) << Name(busy);
            EXPECT_EQ(second.WhyUnchecked(), c.flockError != 0 ? plat::ExclusiveFileLock::Unchecked::NoLocksHere
                                                                : plat::ExclusiveFileLock::Unchecked::HolderUnnamed);
        } else {
            EXPECT_EQ(busy, Result::HeldElsewhere) << Name(busy);
        }
        EXPECT_EQ(second.Holder().has_value(), lineWritten);
        lock.Release();
        EXPECT_EQ(Listing(dir.Path()), std::vector<std::string>{});
    }
}

// A folder this user may not write to takes no lock file; the answer says
// so (the check runs as nobody, whom the folder's rights bind).
TEST(CoreFileLock, AFolderThatTakesNoFileNamesWhy) {
    coretest::TempDir dir;
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0555), 0);
    const std::optional<Answer> got = TryAcquireAsNobody(dir.Path("task.lck"));
    ::chmod(dir.Path().c_str(), 0755);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->result, Result::NotCreated) << Name(got->result);
    EXPECT_EQ(got->failure, plat::ExclusiveFileLock::Failure::FolderReadOnly);
    EXPECT_EQ(Listing(dir.Path()), std::vector<std::string>{});
}

// Runs of both kinds on one file: one whose flock locks, one whose flock
// fails only after a time-out (an NFS client whose lock service does not
// answer), started together or one while the other waits for its flock.
// Exactly one holds the lock, and whenever the lock file stands under its
// name it holds its whole line: a run finding it empty would take it for the
// file of a killed run and go on beside its maker.
TEST(CoreFileLock, RunsWithAndWithoutLocksOnOneFileNeverBothHoldIt) {
    constexpr int kSlowMs = 150;
    struct Order {
        const char* what;
        int slowAfterMs, lockingAfterMs;
    };
    const Order orders[] = {
        {"together", 0, 0},
        {"the locking run while the other waits for its flock", 0, 50},
        {"the slow run first to find the file", 50, 0},
    };
    for (const Order& o : orders) {
        SCOPED_TRACE(o.what);
        coretest::TempDir dir;
        const std::string path = dir.Path("task.lck");
        const Taker slow = [&](const std::function<void()>& take) {
            const kvtest::FlockFails noLocks(ENOLCK, -1, kSlowMs);
            std::this_thread::sleep_for(std::chrono::milliseconds(o.slowAfterMs));
            take();
        };
        const Taker locking = [&](const std::function<void()>& take) {
            std::this_thread::sleep_for(std::chrono::milliseconds(o.lockingAfterMs));
            take();
        };
        // Whatever stands under the name while they try holds its line.
        std::vector<std::string> seen;
        const std::vector<Result> got = TakeInChildren(path, {slow, locking}, [&] {
            if (std::ifstream in{path, std::ios::binary}) {
                const std::string text{std::istreambuf_iterator<char>(in), {}};
                if (text.empty() || text.back() != '\n') seen.push_back(text);
            }
        });
        EXPECT_EQ(seen, std::vector<std::string>{}) << "a lock file without its whole line";
        EXPECT_EQ(std::count(got.begin(), got.end(), Result::Acquired), 1);
        EXPECT_EQ(std::count(got.begin(), got.end(), Result::HeldElsewhere), 1);
        // The killed holder's file is left; its own files are not.
        EXPECT_EQ(Listing(dir.Path()), std::vector<std::string>{"task.lck 1"});
    }
}

// The takers of a stale file agree on one: a taker that has looked at the
// name and is about to remove the stale file (stopped there) keeps every
// other taker from removing it, or else the other one would put its own
// file there, the stopped one would remove that, and both would hold the
// lock.
TEST(CoreFileLock, OneTakerRemovesAStaleFile) {
    for (const int flockError : {ENOLCK, 0}) {
        SCOPED_TRACE(flockError ? "no locks" : "locks");
        coretest::TempDir dir;
        const std::string path = dir.Path("task.lck");
        dir.Write("task.lck", Line(ThisHost(), EndedProcess(), 1741772130));
        std::optional<kvtest::FlockFails> noLocks;
        if (flockError != 0) noLocks.emplace(flockError);
        StoppedTaker stopped(path);
        ASSERT_TRUE(stopped.stopped());
        // Another taker, while the first is stopped.
        plat::ExclusiveFileLock other;
        const Result first = other.TryAcquire(path);
        stopped.Go();
        const Result second = stopped.Answer();
        EXPECT_NE(first, Result::Acquired) << Name(first);
        EXPECT_EQ(second, Result::Acquired) << Name(second);
    }
}

// Processes that take the lock at once: one of them holds it, the others are
// refused, whether they found no file or the file of a process that ended
// (with or without its flock), and whether their flock locks, fails, or
// locks for some and fails for others. An empty file (a run killed while it
// made it, or one on a full disk that runs) is left to its user: every
// taker is refused. Each round starts the takers together and ends them
// only after all have tried.
TEST(CoreFileLock, OfManyTakersAtOnceOneHoldsTheLock) {
    constexpr int kTakers = 8;
    enum class Locks { None, All, Half };
    enum class There { Nothing, Stale, StaleLocking, Empty };
    for (const Locks locks : {Locks::None, Locks::All, Locks::Half}) {
        for (const There there : {There::Nothing, There::Stale, There::StaleLocking, There::Empty}) {
            for (int round = 0; round < 3; ++round) {
                SCOPED_TRACE("locks " + std::to_string(int(locks)) + ", there " + std::to_string(int(there)) +
                             ", round " + std::to_string(round));
                coretest::TempDir dir;
                const std::string path = dir.Path("task.lck");
                if (there == There::Stale) dir.Write("task.lck", Line(ThisHost(), EndedProcess(), 1741772130));
                if (there == There::StaleLocking)
                    dir.Write("task.lck", Line(ThisHost(), EndedProcess(), 1741772130, true));
                if (there == There::Empty) dir.Write("task.lck", "");
                std::vector<Taker> takers;
                for (int i = 0; i < kTakers; ++i) {
                    const bool noLocks = locks == Locks::None || (locks == Locks::Half && i % 2 == 1);
                    takers.push_back([noLocks](const std::function<void()>& take) {
                        std::optional<kvtest::FlockFails> failing;
                        if (noLocks) failing.emplace(ENOLCK);
                        take();
                    });
                }
                const std::vector<Result> got = TakeInChildren(path, takers);
                if (there == There::Empty) {
                    EXPECT_EQ(std::count(got.begin(), got.end(), Result::HeldUnchecked), kTakers);
                    EXPECT_EQ(dir.Read("task.lck"), "");
                }
                EXPECT_EQ(std::count(got.begin(), got.end(), Result::Acquired), there == There::Empty ? 0 : 1);
                EXPECT_EQ(std::count(got.begin(), got.end(), Result::NotCreated), 0);
                EXPECT_EQ(std::count(got.begin(), got.end(), Result::Unusable), 0);
                // The holder's file only (it ends as a killed run): no claim,
                // no taker's own file.
                EXPECT_EQ(Listing(dir.Path()), std::vector<std::string>{"task.lck 1"});
            }
        }
    }
}

}  // namespace
