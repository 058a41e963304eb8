// The exclusive lock held through a file: what may stand under its name,
// and that taking it never waits.
#include "platform/core/file_lock.h"

#include "core_tempdir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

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
    }
    return "?";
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
        const std::optional<Result> r = TryAcquireWithin(path, 10);
        ASSERT_TRUE(r.has_value()) << "TryAcquire waited or failed";
        EXPECT_EQ(*r, c.result) << Name(*r);
        // What stood there is left as it was.
        if (c.result == Result::Unusable) {
            EXPECT_EQ(fs::symlink_status(path).type(), before);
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

}  // namespace
