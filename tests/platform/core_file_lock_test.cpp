// The exclusive lock held through a file: what may stand under its name,
// and that taking it never waits.
#include "platform/core/file_lock.h"

#include "core_tempdir.h"
#include "tests/support/flock_failure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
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
// a writer) is ended after `seconds` and reported, instead of holding up the
// test for ever. Gives the result, or nothing when the call did not return.
// `obstacle`, when given, receives what the call found under the name. The
// child ends without letting a lock go, as a killed holder does.
std::optional<Result> TryAcquireWithin(const std::string& path, int seconds,
                                       plat::ExclusiveFileLock::Obstacle* obstacle = nullptr) {
    const pid_t child = ::fork();
    if (child == 0) {
        plat::ExclusiveFileLock lock;
        const Result r = lock.TryAcquire(path);
        ::_exit(int(r) * 8 + int(lock.WhatStands()));
    }
    if (child < 0) return std::nullopt;
    for (int waited = 0; waited < seconds * 50; ++waited) {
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
        {"a file left by a holder that was killed", [](const std::string& p) { std::ofstream(p) << ""; },
         Result::Acquired},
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
        const std::optional<Result> r = TryAcquireWithin(path, 10, &found);
        ASSERT_TRUE(r.has_value()) << "TryAcquire waited or failed";
        EXPECT_EQ(*r, c.result) << Name(*r);
        EXPECT_EQ(found, c.obstacle) << int(found);
        // What stood there is left as it was, and nothing is made where a
        // link leads.
        if (c.result == Result::Unusable) {
            EXPECT_EQ(fs::symlink_status(path).type(), before);
            EXPECT_EQ(Listing(dir.Path()), listed);
        }
    }
}

TEST(CoreFileLock, AMissingFolderTakesNoLockAndMakesNothing) {
    coretest::TempDir dir;
    plat::ExclusiveFileLock lock;
    EXPECT_EQ(lock.TryAcquire(dir.Path("missing/task.lck")), Result::NotCreated);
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

std::string ThisHost() {
    char name[256] = {};
    ::gethostname(name, sizeof name - 1);
    return name;
}

// A process number that ran a moment ago and runs no more.
pid_t EndedProcess() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

std::string Line(const std::string& host, long long pid, long long start) {
    return host + " " + std::to_string(pid) + " " + std::to_string(start) + "\n";
}

// Where flock cannot lock (it fails for another reason than another holder,
// or is interrupted every time), the lock file made is the lock: it names
// its holder while held, a second taker is refused naming it, and releasing
// removes it. A flock interrupted every time is asked a bounded number of
// times (a child process with a deadline: one asked for ever would hold the
// test). One interrupted a few times locks as ever, and its file names
// nobody.
TEST(CoreFileLock, WhereFlockCannotLockTheFileMadeIsTheLock) {
    for (const int error : {ENOLCK, EOPNOTSUPP, ENOSYS, EINVAL, EINTR}) {
        SCOPED_TRACE(std::strerror(error));
        coretest::TempDir dir;
        const std::string path = dir.Path("task.lck");
        const kvtest::FlockFails noLocks(error);
        const std::optional<Result> inChild = TryAcquireWithin(path, 10);
        ASSERT_TRUE(inChild.has_value()) << "TryAcquire did not end";
        EXPECT_EQ(*inChild, Result::Acquired) << Name(*inChild);
        ASSERT_TRUE(fs::remove(path));

        const long long before = std::time(nullptr);
        plat::ExclusiveFileLock first, second;
        ASSERT_EQ(first.TryAcquire(path), Result::Acquired);
        const std::string line = dir.Read("task.lck");
        const std::string host = ThisHost();
        ASSERT_EQ(line.rfind(host + " " + std::to_string(::getpid()) + " ", 0), 0u) << line;
        ASSERT_EQ(line.back(), '\n');
        const long long start = std::stoll(line.substr(line.rfind(' ') + 1));
        EXPECT_GE(start, before);
        EXPECT_LE(start, std::time(nullptr));
        EXPECT_LT(kvtest::FlockFails::Calls(), 1000) << "flock asked without bound";

        const int calls = kvtest::FlockFails::Calls();
        EXPECT_EQ(second.TryAcquire(path), Result::HeldElsewhere);
        ASSERT_TRUE(second.Holder().has_value());
        EXPECT_EQ(second.Holder()->host, host);
        EXPECT_EQ(second.Holder()->pid, ::getpid());
        EXPECT_EQ(second.Holder()->start, start);
        EXPECT_EQ(dir.Read("task.lck"), line);
        EXPECT_LT(kvtest::FlockFails::Calls() - calls, 1000) << "flock asked without bound";

        first.Release();
        EXPECT_FALSE(dir.Exists("task.lck"));
        EXPECT_EQ(second.TryAcquire(path), Result::Acquired);
        second.Release();
        EXPECT_FALSE(dir.Exists("task.lck"));
    }
    coretest::TempDir dir;
    const std::string path = dir.Path("task.lck");
    const kvtest::FlockFails interruptedTwice(EINTR, 2);
    plat::ExclusiveFileLock first, second;
    ASSERT_EQ(first.TryAcquire(path), Result::Acquired);
    EXPECT_EQ(dir.Read("task.lck"), "");
    EXPECT_EQ(second.TryAcquire(path), Result::HeldElsewhere);
    EXPECT_FALSE(second.Holder().has_value());
}

// What a lock file found on a file system without locks says of its holder
// decides: a process of this program on this computer that runs holds it;
// one that no longer runs (its number free, or another program's since) has
// left it, and it is taken over (nothing else is left in the
// folder); a process of another computer, or no holder at all (a file being
// written, or no holder line), may still run and nothing here can tell: the
// file is left as it stands.
TEST(CoreFileLock, ALockFileWithoutFlockIsDecidedByTheHolderItNames) {
    const std::string host = ThisHost();
    const pid_t ended = EndedProcess();
    const kvtest::RunningCopy running;
    ASSERT_GT(running.pid(), 0);
    struct Case {
        const char* what;
        std::string line;
        Result result;
        bool holderNamed;
    };
    const Case cases[] = {
        {"this process", Line(host, ::getpid(), 1741772130), Result::HeldElsewhere, true},
        {"another process of this computer", Line(host, running.pid(), 1741772130), Result::HeldElsewhere, true},
        {"a process of this computer that ended", Line(host, ended, 1741772130), Result::Acquired, false},
        // Its number given since to another program (the one that started
        // this test): its holder has ended as well.
        {"its number now another program's", Line(host, ::getppid(), 1741772130), Result::Acquired, false},
        {"another computer", Line("jiny-pocitac", ::getpid(), 1741772130), Result::HeldUnchecked, true},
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
            EXPECT_EQ(Line(lock.Holder()->host, lock.Holder()->pid, lock.Holder()->start), c.line);
        }
        if (c.result == Result::Acquired) {
            EXPECT_EQ(dir.Read("task.lck").rfind(host + " " + std::to_string(::getpid()) + " ", 0), 0u)
                << dir.Read("task.lck");
            EXPECT_EQ(Listing(dir.Path()), std::vector<std::string>{"task.lck 1"});
            lock.Release();
            EXPECT_FALSE(dir.Exists("task.lck"));
        } else {
            EXPECT_EQ(dir.Read("task.lck"), c.line);
        }
    }
}

// A stale lock file of a task whose name is nearly as long as a name may be (up to 255 bytes)
// (its claim would be longer) is taken over as any other, also where the
// name is of characters of two bytes, instead of the run going on unlocked
// beside it.
TEST(CoreFileLock, AStaleLockFileOfALongNameIsTakenOver) {
    std::string czech;
    for (int i = 0; i < 123; ++i) czech += "\u017e";  // "ž"
    for (const std::string& name : {std::string(245, 'x') + ".lck", czech + ".lck"}) {
        SCOPED_TRACE(name.size());
        coretest::TempDir dir;
        const std::string path = dir.Path(name);
        dir.Write(name, Line(ThisHost(), EndedProcess(), 1741772130));
        const kvtest::FlockFails noLocks(ENOLCK);
        plat::ExclusiveFileLock lock, second;
        const Result r = lock.TryAcquire(path);
        ASSERT_EQ(r, Result::Acquired) << Name(r);
        EXPECT_EQ(dir.Read(name).rfind(ThisHost() + " " + std::to_string(::getpid()) + " ", 0), 0u);
        EXPECT_EQ(Listing(dir.Path()), std::vector<std::string>{name + " 1"});
        EXPECT_EQ(second.TryAcquire(path), Result::HeldElsewhere);
        lock.Release();
        EXPECT_EQ(Listing(dir.Path()), std::vector<std::string>{});
    }
}

// Where flock locks, a lock file found naming its holder was made by a run
// whose file system keeps no locks (another computer on the same share,
// without the lock service), which never locks it: the lock is decided by
// that holder as there, not taken beside a run that may still go on. A file
// naming nobody is what a killed holder leaves, and is taken as ever.
TEST(CoreFileLock, WhereFlockLocksALockFileNamingARunStillHoldsIt) {
    const std::string host = ThisHost();
    const kvtest::RunningCopy running;
    ASSERT_GT(running.pid(), 0);
    struct Case {
        const char* what;
        std::string line;
        Result result;
    };
    const Case cases[] = {
        {"a running process of this computer", Line(host, running.pid(), 1741772130), Result::HeldElsewhere},
        {"another computer", Line("jiny-pocitac", running.pid(), 1741772130), Result::HeldUnchecked},
        {"a process of this computer that ended", Line(host, EndedProcess(), 1741772130), Result::Acquired},
        {"nobody: left by a killed holder", "", Result::Acquired},
        {"no holder line", "zamek\r\n", Result::Acquired},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        coretest::TempDir dir;
        const std::string path = dir.Path("task.lck");
        dir.Write("task.lck", c.line);
        plat::ExclusiveFileLock lock;
        const Result r = lock.TryAcquire(path);
        EXPECT_EQ(r, c.result) << Name(r);
        EXPECT_EQ(lock.Holder().has_value(), c.result != Result::Acquired);
        if (c.result == Result::Acquired) {
            // Held by flock: a later taker is refused, and nothing is left.
            plat::ExclusiveFileLock second;
            EXPECT_EQ(second.TryAcquire(path), Result::HeldElsewhere);
            EXPECT_EQ(Listing(dir.Path()), std::vector<std::string>{"task.lck 1"});
            lock.Release();
            EXPECT_FALSE(dir.Exists("task.lck"));
        } else {
            EXPECT_EQ(dir.Read("task.lck"), c.line);
            EXPECT_EQ(Listing(dir.Path()), std::vector<std::string>{"task.lck 1"});
        }
    }
}

// Processes that take the lock at once on a file system without locks: one
// of them holds it, the others are refused naming it, whether they found no
// file (O_EXCL decides) or the file of a process that ended (one of them
// takes it over). Each round starts the takers together and lets them go
// only after all have tried.
TEST(CoreFileLock, OfManyTakersAtOnceOneHoldsTheLock) {
    constexpr int kTakers = 8;
    const kvtest::FlockFails noLocks(ENOLCK);
    for (const bool staleThere : {false, true}) {
        for (int round = 0; round < 10; ++round) {
            SCOPED_TRACE(std::string(staleThere ? "a stale file there" : "nothing there") + ", round " +
                         std::to_string(round));
            coretest::TempDir dir;
            const std::string path = dir.Path("task.lck");
            if (staleThere) dir.Write("task.lck", Line(ThisHost(), EndedProcess(), 1741772130));
            int start[2], results[2], done[2];
            ASSERT_EQ(::pipe(start), 0);
            ASSERT_EQ(::pipe(results), 0);
            ASSERT_EQ(::pipe(done), 0);
            std::vector<pid_t> takers;
            for (int i = 0; i < kTakers; ++i) {
                const pid_t child = ::fork();
                ASSERT_GE(child, 0);
                if (child == 0) {
                    ::close(start[1]);
                    ::close(done[1]);
                    char c = 0;
                    (void)!::read(start[0], &c, 1);  // all go when the pipe closes
                    plat::ExclusiveFileLock lock;
                    const char r = char(lock.TryAcquire(path));
                    (void)!::write(results[1], &r, 1);
                    (void)!::read(done[0], &c, 1);  // held until every taker has tried
                    lock.Release();
                    ::_exit(0);
                }
                takers.push_back(child);
            }
            ::close(start[0]);
            ::close(start[1]);
            std::vector<Result> got;
            for (int i = 0; i < kTakers; ++i) {
                char r = 0;
                ASSERT_EQ(::read(results[0], &r, 1), 1);
                got.push_back(Result(r));
            }
            ::close(done[1]);
            for (const pid_t child : takers) ::waitpid(child, nullptr, 0);
            for (int fd : {results[0], results[1], done[0]}) ::close(fd);
            EXPECT_EQ(std::count(got.begin(), got.end(), Result::Acquired), 1);
            EXPECT_EQ(std::count(got.begin(), got.end(), Result::HeldElsewhere), kTakers - 1);
            EXPECT_EQ(Listing(dir.Path()), std::vector<std::string>{});
        }
    }
}

}  // namespace
