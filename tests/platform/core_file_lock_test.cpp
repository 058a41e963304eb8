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
std::optional<Result> TryAcquireWithin(const std::string& path, int seconds) {
    const pid_t child = ::fork();
    if (child == 0) {
        plat::ExclusiveFileLock lock;
        const Result r = lock.TryAcquire(path);
        ::_exit(int(r));
    }
    if (child < 0) return std::nullopt;
    for (int waited = 0; waited < seconds * 50; ++waited) {
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child)
            return WIFEXITED(status) ? std::optional<Result>(Result(WEXITSTATUS(status))) : std::nullopt;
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
    case Result::NotSupported: return "NotSupported";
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
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> make;  // what stands under the name
        Result result;
        bool bindsOnlyUsers = false;  // file rights do not bind root
    };
    const Case cases[] = {
        {"nothing: the lock file is made", [](const std::string&) {}, Result::Acquired},
        {"a file left by a holder that was killed", [](const std::string& p) { std::ofstream(p) << ""; },
         Result::Acquired},
        {"a folder", [](const std::string& p) { fs::create_directories(p + "/inside"); }, Result::Unusable},
        {"a named pipe without a writer", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         Result::Unusable},
        {"a link to itself", [](const std::string& p) { fs::create_symlink(fs::path(p).filename(), p); },
         Result::Unusable},
        {"a link into a missing folder", [](const std::string& p) { fs::create_symlink("missing/task.lck", p); },
         Result::Unusable},
        {"a link to a missing file in another folder",
         [](const std::string& p) {
             fs::create_directories(fs::path(p).parent_path() / "elsewhere");
             fs::create_symlink("elsewhere/task.lck", p);
         },
         Result::Unusable},
        {"a link to a file",
         [](const std::string& p) {
             std::ofstream(fs::path(p).parent_path() / "other.lck") << "";
             fs::create_symlink("other.lck", p);
         },
         Result::Unusable},
        {"a file this user cannot open",
         [](const std::string& p) {
             std::ofstream(p) << "";
             ::chmod(p.c_str(), 0);
         },
         Result::Unusable, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.bindsOnlyUsers && ::geteuid() == 0) continue;
        coretest::TempDir dir;
        const std::string path = dir.Path("task.lck");
        c.make(path);
        const auto before = fs::symlink_status(path).type();
        const std::vector<std::string> listed = Listing(dir.Path());
        const std::optional<Result> r = TryAcquireWithin(path, 10);
        ASSERT_TRUE(r.has_value()) << "TryAcquire waited or failed";
        EXPECT_EQ(*r, c.result) << Name(*r);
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

// A file system that keeps no locks: nothing is held, the file made for
// the lock goes again, and a file that stood there before stays. Where
// locks work again, they are taken and held as ever.
TEST(CoreFileLock, AFileSystemWithoutLocksHoldsNothingAndLeavesNothing) {
    for (const int error : {ENOLCK, EOPNOTSUPP, ENOSYS, EINVAL}) {
        for (const bool fileThere : {false, true}) {
            SCOPED_TRACE(std::string(std::strerror(error)) + (fileThere ? ", a file there" : ", nothing there"));
            coretest::TempDir dir;
            const std::string path = dir.Path("task.lck");
            if (fileThere) dir.Write("task.lck", "");
            {
                const kvtest::FlockFails noLocks(error);
                plat::ExclusiveFileLock lock;
                const Result r = lock.TryAcquire(path);
                EXPECT_EQ(r, Result::NotSupported) << Name(r);
                EXPECT_FALSE(lock.Held());
            }
            EXPECT_EQ(dir.Exists("task.lck"), fileThere);
            plat::ExclusiveFileLock first, second;
            EXPECT_EQ(first.TryAcquire(path), Result::Acquired);
            EXPECT_EQ(second.TryAcquire(path), Result::HeldElsewhere);
        }
    }
}

}  // namespace
