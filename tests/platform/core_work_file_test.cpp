// Work files and missing files made under a fixed name in a folder others may
// write to: what another user put under the name beforehand is cleared by its
// name or refuses the making, and never written through.
#include "platform/core/work_file.h"

#include "platform/core/files.h"

#include "core_tempdir.h"

#include <gtest/gtest.h>

#include "tests/support/test_support.h"

#include <cerrno>
#include <chrono>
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

// A backup beside a task, made for a comparison after an editor: its source
// is copied only where it is a regular file under its own name (never what a
// link there leads to, never a pipe waited on); the copy is made anew by the
// call alone, whatever stood under its name, and never wider than its source.
TEST(WorkFiles, ABackupCopiesOnlyARegularFileAndIsNeverWiderThanIt) {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    enum class Source { File, LinkToFile, Pipe, Missing };
    struct Case {
        const char* what;
        Source source;
        mode_t sourceMode;
        Before before;  // under the backup's name
        plat::FileErrorKind result;
    };
    const Case cases[] = {
        {"a root-only file", Source::File, 0600, Before::Nothing, plat::FileErrorKind::None},
        {"a file all may read", Source::File, 0644, Before::Nothing, plat::FileErrorKind::None},
        {"a set-uid program", Source::File, 04755, Before::Nothing, plat::FileErrorKind::None},
        {"a file over a stale backup", Source::File, 0600, Before::StaleFile, plat::FileErrorKind::None},
        {"a file over a link to another file", Source::File, 0600, Before::LinkToFile, plat::FileErrorKind::None},
        {"a file over a link that leads nowhere", Source::File, 0600, Before::DanglingLink,
         plat::FileErrorKind::None},
        {"a file over a named pipe", Source::File, 0600, Before::Pipe, plat::FileErrorKind::None},
        {"a file where a folder stands", Source::File, 0600, Before::Folder, plat::FileErrorKind::BadFileMode},
        {"a link to another file", Source::LinkToFile, 0600, Before::Nothing, plat::FileErrorKind::BadFileMode},
        {"a named pipe", Source::Pipe, 0600, Before::Nothing, plat::FileErrorKind::BadFileMode},
        {"no file", Source::Missing, 0600, Before::Nothing, plat::FileErrorKind::FileNotFound},
    };
    const std::string bytes = "header of the task";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        coretest::TempDir t;
        PutBefore(t, c.before);
        const std::string source = t.Path("blok.dt1");
        switch (c.source) {
        case Source::File: t.Write("blok.dt1", bytes); break;
        case Source::LinkToFile: fs::create_symlink(t.Path("elsewhere/target"), source); break;
        case Source::Pipe: ASSERT_EQ(::mkfifo(source.c_str(), 0666), 0); break;
        case Source::Missing: break;
        }
        if (c.source == Source::File) {
            ASSERT_EQ(::chmod(source.c_str(), c.sourceMode), 0);
        }
        plat::FileErrorKind result = plat::FileErrorKind::Other;
        const bool inTime = kvtest::EndsWithinBesidePipe(kvtest::kHangGuard, source, [&] {
            result = plat::MakeBackupCopy(t.Path("BLOK.DT1"), t.Path("work.wrk"));
        });
        EXPECT_TRUE(inTime) << "the backup waited on its source";
        EXPECT_EQ(result, c.result);
        ExpectNothingThroughALink(t);
        struct stat made {};
        if (c.result != plat::FileErrorKind::None) {
            // What stood under the name was cleared or stays; no copy is there.
            EXPECT_EQ(c.before == Before::Folder, fs::is_directory(t.Path("work.wrk")));
            if (c.before != Before::Folder) {
                EXPECT_FALSE(fs::exists(fs::symlink_status(t.Path("work.wrk"))));
            }
            continue;
        }
        ASSERT_EQ(::lstat(t.Path("work.wrk").c_str(), &made), 0);
        EXPECT_TRUE(S_ISREG(made.st_mode));
        EXPECT_EQ(made.st_mode & 07777, c.sourceMode & 0666 & ~mask) << std::oct << (made.st_mode & 07777);
        EXPECT_EQ(t.Read("work.wrk"), bytes);
    }
}

}  // namespace
