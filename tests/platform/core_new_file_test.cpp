// Files made anew under a name others may change, and written only through
// the descriptor of the file made.
#include "platform/core/new_file.h"

#include "core_tempdir.h"
#include "tests/support/flock_failure.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>

namespace newfile_test {

namespace fs = std::filesystem;
using Result = plat::NewFile::Result;

// Whatever stands under the name when the file is to be made is neither
// opened nor written, a link whatever it leads to included, and also where
// the file system answers the making over a link with ELOOP rather than
// EEXIST: the name is taken. A name whose folder is gone is lost.
TEST(CoreNewFile, WhatStandsUnderTheNameIsNeverOpened) {
    enum class Stands { Nothing, File, LinkToAFile, FolderGone };
    struct Case {
        const char* what;
        Stands stands;
        bool linkLoops;  // the file system answers ELOOP to a making over a link
        Result result;
    };
    const Case cases[] = {
        {"nothing", Stands::Nothing, false, Result::Written},
        {"a file", Stands::File, false, Result::NameTaken},
        {"a link to a file elsewhere", Stands::LinkToAFile, false, Result::NameTaken},
        {"a link, on a file system that answers ELOOP", Stands::LinkToAFile, true, Result::NameTaken},
        {"nothing, its folder gone", Stands::FolderGone, false, Result::NameLost},
    };
    const std::string theirs = "A file of somebody else's.";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        coretest::TempDir dir;
        dir.Write("elsewhere/data", theirs);
        std::string path = dir.Path("task.out");
        if (c.stands == Stands::File) dir.Write("task.out", theirs);
        if (c.stands == Stands::LinkToAFile) fs::create_symlink(dir.Path("elsewhere/data"), path);
        if (c.stands == Stands::FolderGone) path = dir.Path("gone/task.out");
        std::optional<kvtest::MakingOverALinkLoops> loops;
        if (c.linkLoops) loops.emplace();

        plat::NewFile file;
        EXPECT_EQ(file.Create(path, "header"), c.result);
        EXPECT_EQ(file.Made(), c.result == Result::Written);
        EXPECT_EQ(dir.Read("elsewhere/data"), theirs) << "written through the link";
        if (c.stands == Stands::File) { EXPECT_EQ(dir.Read("task.out"), theirs); }
        if (c.stands == Stands::LinkToAFile) { EXPECT_TRUE(fs::is_symlink(path)) << "the link went"; }
        if (c.result == Result::Written) { EXPECT_EQ(dir.Read("task.out"), "header"); }
    }
}

// A later part goes only into the file made, and only while its name still
// leads to it. Renamed within its folder and a file of somebody else's put
// under its name, that file is another one (another inode), however alike:
// neither it nor the file made under its new name is written.
TEST(CoreNewFile, LaterPartsGoOnlyIntoTheFileMadeWhileItsNameLeadsToIt) {
    enum class Done { Nothing, RenamedAndAFilePut, Removed, ReplacedByALink };
    struct Case {
        const char* what;
        Done done;
        Result result;
    };
    const Case cases[] = {
        {"nothing", Done::Nothing, Result::Written},
        {"renamed within its folder, a file put under its name", Done::RenamedAndAFilePut, Result::NameLost},
        {"removed", Done::Removed, Result::NameLost},
        {"replaced by a link to a file elsewhere", Done::ReplacedByALink, Result::NameLost},
    };
    const std::string theirs = "A file of somebody else's.";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        coretest::TempDir dir;
        dir.Write("elsewhere/data", theirs);
        const std::string path = dir.Path("task.out");
        plat::NewFile file;
        ASSERT_EQ(file.Create(path, "header"), Result::Written);
        if (c.done == Done::RenamedAndAFilePut) {
            fs::rename(path, dir.Path("task.old"));
            dir.Write("task.out", theirs);
        }
        if (c.done == Done::Removed || c.done == Done::ReplacedByALink) fs::remove(path);
        if (c.done == Done::ReplacedByALink) fs::create_symlink(dir.Path("elsewhere/data"), path);

        EXPECT_EQ(file.Append(", tail"), c.result);
        EXPECT_EQ(dir.Read("elsewhere/data"), theirs);
        if (c.done == Done::Nothing) { EXPECT_EQ(dir.Read("task.out"), "header, tail"); }
        if (c.done == Done::RenamedAndAFilePut) {
            EXPECT_EQ(dir.Read("task.out"), theirs) << "the file put under the name was written";
            EXPECT_EQ(dir.Read("task.old"), "header") << "the tail followed the file to its new name";
        }
    }
}

// Where no file was made, by this object or ever, there is nothing to write
// into: the write fails with EBADF.
TEST(CoreNewFile, WithoutAFileMadeALaterPartFailsWithEbadf) {
    coretest::TempDir dir;
    dir.Write("task.out", "theirs");
    plat::NewFile never, refused;
    ASSERT_EQ(refused.Create(dir.Path("task.out"), "header"), Result::NameTaken);
    for (plat::NewFile* file : {&never, &refused}) {
        SCOPED_TRACE(file == &never ? "never made" : "its making refused");
        errno = 0;
        EXPECT_EQ(file->Append("tail"), Result::Failed);
        EXPECT_EQ(errno, EBADF);
    }
    EXPECT_EQ(dir.Read("task.out"), "theirs");
}

}  // namespace newfile_test
