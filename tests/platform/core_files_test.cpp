// File names without regard to case, atomic replacement, error kinds.
#include "platform/core/files.h"

#include "core_tempdir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using plat::FileErrorKind;

namespace {

TEST(CoreFiles, JoinPath) {
    struct {
        const char* dir;
        const char* name;
        const char* path;
    } const cases[] = {
        {"/data/DAT", "a.kvx", "/data/DAT/a.kvx"},
        {"/data/DAT/", "a.kvx", "/data/DAT/a.kvx"},
        {"", "a.kvx", "/a.kvx"},
        {"/", "a.kvx", "/a.kvx"},
        {"rel", "b", "rel/b"},
    };
    for (const auto& c : cases) EXPECT_EQ(plat::JoinPath(c.dir, c.name), c.path) << c.dir;
    EXPECT_EQ(plat::DirName("/a/b.trn"), "/a");
    EXPECT_EQ(plat::DirName("/b.trn"), "/");
    EXPECT_EQ(plat::DirName("b.trn"), "");
    EXPECT_EQ(plat::BaseName("/a/b.trn"), "b.trn");
}

TEST(CoreFiles, NamesCompareWithoutCase) {
    struct {
        const char* name;
        const char* pattern;
        bool match;
    } const cases[] = {
        {"stěna.KVX", "*.kvx", true},   {"stena.kvx", "*.kvx", true}, {"stena.kvxa", "*.kvx", false},
        {"STEM.trn", "stem*", true},    {"xstem.trn", "stem*", false}, {"abc.DT3", "a?c.dt3", true},
        {"ac.dt3", "a?c.dt3", false},   {"ŽLUŤOUČKÝ.TXT", "žluťoučký.*", true},
        {"noext", "*.*", true},         {"a.b.c", "*.c", true},        {"", "*", true},
    };
    for (const auto& c : cases) EXPECT_EQ(plat::MatchesPattern(c.name, c.pattern), c.match) << c.name << " " << c.pattern;
    EXPECT_TRUE(plat::EqualNoCase("Úloha.DT1", "úLOHA.dt1"));
    EXPECT_FALSE(plat::EqualNoCase("uloha.dt1", "úloha.dt1"));
    EXPECT_EQ(plat::FoldCase("ěščřžý"), "ĚŠČŘŽÝ");
}

TEST(CoreFiles, ResolvesFilesAndFoldersWhateverTheirCase) {
    coretest::TempDir t;
    t.Write("Data/Úlohy/Stena.TRN", "x");
    auto r = plat::ResolveNoCase(t.Path("data/ÚLOHY/stena.trn"));
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(*r, t.Path("Data/Úlohy/Stena.TRN"));
    EXPECT_TRUE(plat::FileExistsNoCase(t.Path("DATA/úlohy/STENA.trn")));
    EXPECT_FALSE(plat::FileExistsNoCase(t.Path("data/úlohy")));  // a folder is no file
    EXPECT_TRUE(plat::DirExistsNoCase(t.Path("data/úlohy")));
    EXPECT_FALSE(plat::ResolveNoCase(t.Path("data/other/stena.trn")).has_value());
    EXPECT_EQ(plat::FileLengthNoCase(t.Path("data/úlohy/stena.trn")), 1);
    EXPECT_EQ(plat::FileLengthNoCase(t.Path("data/úlohy/none.trn")), -1);
    // a name that does not exist yet keeps its spelling under the resolved folder
    EXPECT_EQ(plat::ResolveForCreate(t.Path("DATA/úlohy/New.OUT")), t.Path("Data/Úlohy/New.OUT"));
}

TEST(CoreFiles, ExistenceTestSaysWhyItCouldNotBeMade) {
    coretest::TempDir t;
    t.Write("Data/Roh.KVX", "x");
    std::filesystem::create_directories(t.Path("Data/folder.kvx"));
    struct {
        std::string path;
        FileErrorKind kind;
        bool exists;
    } const cases[] = {
        {t.Path("data/roh.kvx"), FileErrorKind::None, true},
        {t.Path("DATA/ROH.KVX"), FileErrorKind::None, true},
        {t.Path("data/other.kvx"), FileErrorKind::None, false},
        {t.Path("data/folder.kvx"), FileErrorKind::None, false},   // a folder is no file
        {t.Path("missing/roh.kvx"), FileErrorKind::None, false},   // nothing exists there
        {t.Path("data/" + std::string(300, 'a') + ".kvx"), FileErrorKind::BadFileName, false},
        {t.Path("data/"), FileErrorKind::BadFileName, false},
    };
    for (const auto& c : cases) {
        bool exists = !c.exists;
        EXPECT_EQ(plat::ProbeFileNoCase(c.path, exists), c.kind) << c.path;
        EXPECT_EQ(exists, c.exists) << c.path;
    }
}

TEST(CoreFiles, ReadOnlyMarkProtectsAFileEvenFromAnAdministrator) {
    coretest::TempDir t;
    t.Write("roh.kvx", "x");
    EXPECT_FALSE(plat::IsWriteProtected(t.Path("ROH.kvx")));
    fs::permissions(t.Path("roh.kvx"), fs::perms::owner_read | fs::perms::group_read);
    EXPECT_TRUE(plat::IsWriteProtected(t.Path("ROH.kvx")));
    EXPECT_FALSE(plat::IsWriteProtected(t.Path("missing.kvx")));
    EXPECT_FALSE(plat::IsWriteProtected(t.Path()));  // a folder is no file
    fs::permissions(t.Path("roh.kvx"), fs::perms::owner_all);
}

TEST(CoreFiles, ExactNameWinsOverTwins) {
    coretest::TempDir t;
    t.Write("a.trn", "small");
    t.Write("A.TRN", "capital");
    EXPECT_EQ(*plat::ResolveNoCase(t.Path("A.TRN")), t.Path("A.TRN"));
    EXPECT_EQ(*plat::ResolveNoCase(t.Path("a.trn")), t.Path("a.trn"));
}

TEST(CoreFiles, ListsMatchingFilesOnly) {
    coretest::TempDir t;
    t.Write("b.KVX", "");
    t.Write("a.kvx", "");
    t.Write("c.trn", "");
    t.Write(".hidden.kvx", "");
    fs::create_directories(t.Path("dir.kvx"));
    EXPECT_EQ(plat::ListMatching(t.Path(), "*.kvx"), (std::vector<std::string>{"a.kvx", "b.KVX"}));
    EXPECT_EQ(plat::ListMatching(t.Path(), "*.KVX", true),
              (std::vector<std::string>{"a.kvx", "b.KVX", "dir.kvx"}));
    EXPECT_TRUE(plat::ListMatching(t.Path("missing"), "*").empty());
}

TEST(CoreFiles, PrepareCreateRemovesOtherCaseTwins) {
    coretest::TempDir t;
    t.Write("Ulohy/stem.TRN", "old capital");
    t.Write("Ulohy/STEM.trn", "old mixed");
    t.Write("Ulohy/stem.trn", "exact");
    t.Write("Ulohy/stem.tep", "other file");
    std::string actual;
    ASSERT_EQ(plat::PrepareCreate(t.Path("ULOHY/stem.trn"), &actual), FileErrorKind::None);
    EXPECT_EQ(actual, t.Path("Ulohy/stem.trn"));
    EXPECT_FALSE(t.Exists("Ulohy/stem.TRN"));
    EXPECT_FALSE(t.Exists("Ulohy/STEM.trn"));
    EXPECT_EQ(t.Read("Ulohy/stem.trn"), "exact");
    EXPECT_TRUE(t.Exists("Ulohy/stem.tep"));
    EXPECT_EQ(plat::PrepareCreate(t.Path("nofolder/x.trn")), FileErrorKind::PathNotFound);
}

TEST(CoreFiles, RemoveAndRenameWithoutCase) {
    coretest::TempDir t;
    t.Write("stem.OUT", "protocol");
    t.Write("stem.out", "twin");
    EXPECT_EQ(plat::RemoveNoCase(t.Path("STEM.Out")), FileErrorKind::None);
    EXPECT_FALSE(t.Exists("stem.OUT"));
    EXPECT_FALSE(t.Exists("stem.out"));
    EXPECT_EQ(plat::RemoveNoCase(t.Path("stem.out")), FileErrorKind::FileNotFound);

    t.Write("stem.TRF", "converted");
    t.Write("stem.dt3", "old layout");
    t.Write("STEM.DT3", "old twin");
    ASSERT_EQ(plat::RenameNoCase(t.Path("stem.trf"), t.Path("stem.DT3")), FileErrorKind::None);
    EXPECT_EQ(t.Read("stem.DT3"), "converted");
    EXPECT_FALSE(t.Exists("stem.dt3"));
    EXPECT_FALSE(t.Exists("STEM.DT3"));
    EXPECT_FALSE(t.Exists("stem.TRF"));
    // only the case changes
    ASSERT_EQ(plat::RenameNoCase(t.Path("STEM.dt3"), t.Path("stem.dt3")), FileErrorKind::None);
    EXPECT_EQ(t.Read("stem.dt3"), "converted");
    EXPECT_FALSE(t.Exists("stem.DT3"));
    EXPECT_EQ(plat::RenameNoCase(t.Path("none"), t.Path("x")), FileErrorKind::FileNotFound);
}

TEST(CoreFiles, AtomicReplaceWritesWholeFileAndRemovesTwins) {
    coretest::TempDir t;
    t.Write("stem.TRN", "old");
    ASSERT_EQ(plat::ReplaceFileAtomically(t.Path("stem.trn"), "new content"), FileErrorKind::None);
    EXPECT_EQ(t.Read("stem.trn"), "new content");
    EXPECT_FALSE(t.Exists("stem.TRN"));
    std::string bytes;
    ASSERT_EQ(plat::ReadWholeFile(t.Path("STEM.TRN"), bytes), FileErrorKind::None);
    EXPECT_EQ(bytes, "new content");
    // nothing but the target is left in the folder
    EXPECT_EQ(std::distance(fs::directory_iterator(t.Path()), fs::directory_iterator()), 1);
    ASSERT_EQ(plat::CopyFileNoCase(t.Path("Stem.Trn"), t.Path("copy.trn")), FileErrorKind::None);
    EXPECT_EQ(t.Read("copy.trn"), "new content");
}

TEST(CoreFiles, FailedOrAbandonedWriteLeavesTheOldFile) {
    coretest::TempDir t;
    t.Write("stem.csn", "old results");
    {
        plat::SafeFileWriter w;
        ASSERT_EQ(w.Open(t.Path("stem.csn")), FileErrorKind::None);
        ASSERT_EQ(w.Write("half of the new"), FileErrorKind::None);
        // no Commit: the writer is dropped, as after a failure half way
    }
    EXPECT_EQ(t.Read("stem.csn"), "old results");
    EXPECT_EQ(std::distance(fs::directory_iterator(t.Path()), fs::directory_iterator()), 1);

    if (::geteuid() != 0) {
        // a folder that refuses new files: the replacement fails, the old file stays
        fs::permissions(t.Path(), fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_EQ(plat::ReplaceFileAtomically(t.Path("stem.csn"), "new"), FileErrorKind::PermissionDenied);
        fs::permissions(t.Path(), fs::perms::owner_all);
        EXPECT_EQ(t.Read("stem.csn"), "old results");
    }
    EXPECT_EQ(plat::ReplaceFileAtomically(t.Path("missing/stem.csn"), "new"), FileErrorKind::PathNotFound);
}

TEST(CoreFiles, FullDiskIsReportedAsDiskFull) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    // Writing to /dev/full fails with ENOSPC, as a full disk does.
    int fd = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(fd, 0);
    errno = 0;
    char c = 'x';
    ASSERT_LT(::write(fd, &c, 1), 0);
    EXPECT_EQ(plat::ClassifyErrno(errno), FileErrorKind::DiskFull);
    ::close(fd);
}

TEST(CoreFiles, ErrorKindsAndNumbers) {
    struct {
        int err;
        FileErrorKind kind;
    } const cases[] = {
        {0, FileErrorKind::None},
        {ENOENT, FileErrorKind::FileNotFound},
        {ENOTDIR, FileErrorKind::PathNotFound},
        {EACCES, FileErrorKind::PermissionDenied},
        {EROFS, FileErrorKind::PermissionDenied},
        {ENOSPC, FileErrorKind::DiskFull},
        {EIO, FileErrorKind::DeviceIO},
        {ENAMETOOLONG, FileErrorKind::BadFileName},
        {ENXIO, FileErrorKind::DeviceUnavailable},
        {ENOMEDIUM, FileErrorKind::DeviceUnavailable},
        {EBUSY, FileErrorKind::FileAlreadyOpen},
        {EISDIR, FileErrorKind::BadFileMode},
        {EMFILE, FileErrorKind::Other},
    };
    for (const auto& c : cases) EXPECT_EQ(plat::ClassifyErrno(c.err), c.kind) << c.err;

    struct {
        int number;
        FileErrorKind kind;
    } const numbers[] = {
        {52, FileErrorKind::BadFileNameOrNumber}, {54, FileErrorKind::BadFileMode},
        {55, FileErrorKind::FileAlreadyOpen},     {57, FileErrorKind::DeviceIO},
        {62, FileErrorKind::InputPastEnd},        {64, FileErrorKind::BadFileName},
        {68, FileErrorKind::DeviceUnavailable},   {71, FileErrorKind::DiskNotReady},
        {76, FileErrorKind::PathNotFound},        {53, FileErrorKind::FileNotFound},
        {61, FileErrorKind::DiskFull},            {70, FileErrorKind::PermissionDenied},
    };
    for (const auto& n : numbers) {
        EXPECT_EQ(plat::KindFromVbError(n.number), n.kind) << n.number;
        EXPECT_EQ(plat::VbErrorNumber(n.kind), n.number) << n.number;
    }
    EXPECT_EQ(plat::KindFromVbError(5), FileErrorKind::Other);

    coretest::TempDir t;
    EXPECT_EQ(plat::ClassifyPathErrno(ENOENT, t.Path("missing/x.txt")), FileErrorKind::PathNotFound);
    EXPECT_EQ(plat::ClassifyPathErrno(ENOENT, t.Path("x.txt")), FileErrorKind::FileNotFound);
}

}  // namespace
