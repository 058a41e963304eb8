// Work files and missing files made under a fixed name in a folder others may
// write to: what another user put under the name beforehand is cleared by its
// name or refuses the making, and never written through.
#include "platform/core/work_file.h"

#include "core_tempdir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// What stands under the name before the program comes; the link's target
// and the dangling link's place lie in another folder.
enum class Before { Nothing, StaleFile, LinkToFile, DanglingLink, LinkLoop, Pipe, Folder };

const char* const kWorkTargetBytes = "root-only bytes\n";

// Puts `what` under "work.wrk" of the folder.
void PutBefore(const coretest::TempDir& t, Before what) {
    t.Write("elsewhere/target", kWorkTargetBytes);
    const std::string name = t.Path("work.wrk");
    switch (what) {
    case Before::Nothing: break;
    case Before::StaleFile: t.Write("work.wrk", "stale protocol"); break;
    case Before::LinkToFile: fs::create_symlink(t.Path("elsewhere/target"), name); break;
    case Before::DanglingLink: fs::create_symlink(t.Path("elsewhere/made"), name); break;
    case Before::LinkLoop: fs::create_symlink(name, name); break;
    case Before::Pipe: ASSERT_EQ(::mkfifo(name.c_str(), 0666), 0); break;
    case Before::Folder: fs::create_directory(name); break;
    }
}

// Whatever the making answered, the link's target and the folder beside it
// are as they were: nothing was written through a link or made where a
// dangling one points.
void ExpectNothingThroughALink(const coretest::TempDir& t) {
    EXPECT_EQ(t.Read("elsewhere/target"), kWorkTargetBytes);
    EXPECT_FALSE(fs::exists(t.Path("elsewhere/made")));
}

bool RegularUnderName(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

TEST(WorkFiles, WhatStandsUnderTheNameIsClearedOrRefusesNeverWrittenThrough) {
    struct Case {
        const char* what;
        Before before;
        bool workFileMade;     // WorkFile::Make: cleared and made
        bool missingFileMade;  // CreateMissingFile: made only where nothing was
    };
    const Case cases[] = {
        {"nothing", Before::Nothing, true, true},
        {"a file a killed run left", Before::StaleFile, true, false},
        {"a link to another user's file", Before::LinkToFile, true, false},
        {"a link that leads nowhere", Before::DanglingLink, true, true},
        {"a link to itself", Before::LinkLoop, true, false},
        {"a named pipe", Before::Pipe, true, false},
        {"a folder", Before::Folder, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            coretest::TempDir t;
            PutBefore(t, c.before);
            const std::string name = t.Path("work.wrk");
            plat::WorkFile work;
            const bool made = work.Make(name);
            const int error = errno;
            ASSERT_EQ(made, c.workFileMade);
            ExpectNothingThroughALink(t);
            if (c.workFileMade) {
                EXPECT_TRUE(RegularUnderName(name));
                ASSERT_TRUE(work.Write("{\\rtf1 protocol}"));
                std::string back;
                ASSERT_TRUE(work.ReadBack(back));
                EXPECT_EQ(back, "{\\rtf1 protocol}");
                work.Remove();
                EXPECT_FALSE(fs::exists(fs::symlink_status(name)));
            } else {
                EXPECT_EQ(error, EEXIST);
                EXPECT_TRUE(fs::is_directory(name));
            }
            ExpectNothingThroughALink(t);
        }
        {
            coretest::TempDir t;
            PutBefore(t, c.before);
            const std::string name = t.Path("work.wrk");
            const auto was = fs::symlink_status(name).type();
            const int fd = plat::CreateMissingFile(name, O_RDWR);
            const int error = errno;
            ExpectNothingThroughALink(t);
            if (c.missingFileMade) {
                ASSERT_GE(fd, 0);
                EXPECT_EQ(::write(fd, "x", 1), 1);
                ::close(fd);
                EXPECT_TRUE(RegularUnderName(name));
                EXPECT_EQ(t.Read("work.wrk"), "x");
            } else {
                EXPECT_EQ(fd, -1);
                EXPECT_EQ(error, EEXIST);
                EXPECT_EQ(fs::symlink_status(name).type(), was);  // left as it stood
                if (c.before == Before::StaleFile) {
                    EXPECT_EQ(t.Read("work.wrk"), "stale protocol");
                }
            }
            ExpectNothingThroughALink(t);
        }
    }
}

// Between the making and the reading back anyone may replace the file under
// its name: the work file reads back only the file made, and its removal
// leaves what was put there.
TEST(WorkFiles, ReadBackAndRemovalOnlyWhileTheNameLeadsToTheFileMade) {
    enum class Meanwhile { Removed, ReplacedByAFile, ReplacedByALink };
    for (Meanwhile meanwhile : {Meanwhile::Removed, Meanwhile::ReplacedByAFile, Meanwhile::ReplacedByALink}) {
        SCOPED_TRACE(int(meanwhile));
        coretest::TempDir t;
        t.Write("elsewhere/target", kWorkTargetBytes);
        const std::string name = t.Path("work.wrk");
        plat::WorkFile work;
        ASSERT_TRUE(work.Make(name));
        ASSERT_TRUE(work.Write("made"));
        ASSERT_EQ(::unlink(name.c_str()), 0);
        if (meanwhile == Meanwhile::ReplacedByAFile) t.Write("work.wrk", "put there");
        if (meanwhile == Meanwhile::ReplacedByALink) fs::create_symlink(t.Path("elsewhere/target"), name);
        std::string back = "old";
        EXPECT_FALSE(work.ReadBack(back));
        EXPECT_EQ(back, "");
        work.Remove();
        EXPECT_EQ(fs::exists(fs::symlink_status(name)), meanwhile != Meanwhile::Removed);
        if (meanwhile == Meanwhile::ReplacedByAFile) {
            EXPECT_EQ(t.Read("work.wrk"), "put there");
        }
        EXPECT_EQ(t.Read("elsewhere/target"), kWorkTargetBytes);
    }
}

TEST(WorkFiles, LeftForAnotherProgramItStaysEmptyUnderItsName) {
    coretest::TempDir t;
    PutBefore(t, Before::LinkToFile);
    const std::string name = t.Path("work.wrk");
    {
        plat::WorkFile work;
        ASSERT_TRUE(work.Make(name));
        work.Leave();
    }
    EXPECT_TRUE(RegularUnderName(name));
    EXPECT_EQ(t.Read("work.wrk"), "");
    ExpectNothingThroughALink(t);
}

TEST(WorkFiles, OnlyTheUsersOwnRegularFileOfOneNameIsEmptiedInPlace) {
    struct Case {
        const char* what;
        Before before;
        bool emptied;
    };
    const Case cases[] = {
        {"the program's own stale file", Before::StaleFile, true},
        {"a link to another user's file", Before::LinkToFile, false},
        {"a named pipe", Before::Pipe, false},
        {"a folder", Before::Folder, false},
        {"nothing", Before::Nothing, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        coretest::TempDir t;
        PutBefore(t, c.before);
        EXPECT_EQ(plat::EmptyOwnFile(t.Path("work.wrk")), c.emptied);
        if (c.emptied) {
            EXPECT_EQ(t.Read("work.wrk"), "");
        }
        ExpectNothingThroughALink(t);
    }
    {
        SCOPED_TRACE("a second name of a file elsewhere");
        coretest::TempDir t;
        PutBefore(t, Before::Nothing);
        fs::create_hard_link(t.Path("elsewhere/target"), t.Path("work.wrk"));
        EXPECT_FALSE(plat::EmptyOwnFile(t.Path("work.wrk")));
        ExpectNothingThroughALink(t);
    }
    if (::geteuid() == 0) {
        SCOPED_TRACE("another user's file");
        coretest::TempDir t;
        PutBefore(t, Before::StaleFile);
        ASSERT_EQ(::chown(t.Path("work.wrk").c_str(), 65534, 65534), 0);
        EXPECT_FALSE(plat::EmptyOwnFile(t.Path("work.wrk")));
        EXPECT_EQ(t.Read("work.wrk"), "stale protocol");
    }
}

}  // namespace
