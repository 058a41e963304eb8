// ZIP archives written by the platform layer, read back with libzip.
#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>
#include <sys/stat.h>

#include "platform/core/zipwriter.h"
#include "tests/platform/core_tempdir.h"
#include "tests/support/test_support.h"

namespace {

// Entry name -> (contents, compression method) of an archive.
struct Entry {
    std::string bytes;
    int method = -1;
};
std::map<std::string, Entry> ReadArchive(const std::string& path) {
    std::map<std::string, Entry> out;
    int err = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    EXPECT_NE(za, nullptr) << "libzip error " << err;
    if (!za) return out;
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(za, zip_uint64_t(i), 0, &st);
        std::string bytes(size_t(st.size), '\0');
        zip_file_t* f = zip_fopen_index(za, zip_uint64_t(i), 0);
        if (f) {
            if (st.size) zip_fread(f, bytes.data(), st.size);
            zip_fclose(f);
        }
        out[st.name] = {bytes, int(st.comp_method)};
    }
    zip_close(za);
    return out;
}

TEST(ZipWriter, PacksFilesDeflatedUnderTheirBareNames) {
    coretest::TempDir dir;
    const std::string big(20000, 'x');
    dir.Write("task/roh.kvx", "@#$%^&*\r\n");
    dir.Write("task/roh.DT3", big);
    dir.Write("task/Úloha č.txt", "č");
    plat::ZipWriter zip;
    ASSERT_EQ(zip.Open(dir.Path("roh.zip")), plat::FileErrorKind::None);
    // Found without regard to case, stored under the name given.
    EXPECT_EQ(zip.Add(dir.Path("task/ROH.KVX"), "roh.kvx"), plat::FileErrorKind::None);
    EXPECT_EQ(zip.Add(dir.Path("task/roh.DT3"), "roh.DT3"), plat::FileErrorKind::None);
    EXPECT_EQ(zip.Add(dir.Path("task/Úloha č.txt"), "Úloha č.txt"), plat::FileErrorKind::None);
    // A missing file is refused and leaves the archive usable.
    EXPECT_NE(zip.Add(dir.Path("task/roh.tep"), "roh.tep"), plat::FileErrorKind::None);
    EXPECT_EQ(zip.Count(), 3);
    EXPECT_FALSE(dir.Exists("roh.zip"));  // nothing before Commit
    ASSERT_EQ(zip.Commit(), plat::FileErrorKind::None);

    const auto entries = ReadArchive(dir.Path("roh.zip"));
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries.at("roh.kvx").bytes, "@#$%^&*\r\n");
    EXPECT_EQ(entries.at("roh.DT3").bytes, big);
    EXPECT_EQ(entries.at("roh.DT3").method, ZIP_CM_DEFLATE);
    EXPECT_EQ(entries.at("Úloha č.txt").bytes, "č");
    EXPECT_LT(dir.Read("roh.zip").size(), big.size() / 4);
    EXPECT_TRUE(plat::LooksLikeZipArchive(dir.Path("ROH.ZIP")));
}

// An archive opened over an old one (an archive or any other file) leaves
// it as it was until Commit: a writer dropped or aborted, with files added
// or none, changes nothing in the folder, not even by a temporary.
TEST(ZipWriter, AnArchiveReplacesTheOldOneOnlyWhenWritten) {
    coretest::TempDir dir;
    dir.Write("a.txt", "new");
    {
        plat::ZipWriter old;
        ASSERT_EQ(old.Open(dir.Path("old.zip")), plat::FileErrorKind::None);
        ASSERT_EQ(old.Add(dir.Path("a.txt"), "old.txt"), plat::FileErrorKind::None);
        ASSERT_EQ(old.Commit(), plat::FileErrorKind::None);
    }
    auto listing = [&] {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir.Path())) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    };
    for (const char* target : {"old.zip", "notes.txt"}) {
        SCOPED_TRACE(target);
        if (std::string(target) == "notes.txt") dir.Write(target, "old bytes");
        const std::string before = dir.Read(target);
        const auto files = listing();
        for (bool addOne : {false, true}) {
            for (bool abort : {false, true}) {
                SCOPED_TRACE(std::string(addOne ? "a file added" : "nothing added") + (abort ? ", aborted" : ", dropped"));
                plat::ZipWriter zip;
                ASSERT_EQ(zip.Open(dir.Path(target)), plat::FileErrorKind::None);
                if (addOne) { EXPECT_EQ(zip.Add(dir.Path("a.txt"), "a.txt"), plat::FileErrorKind::None); }
                EXPECT_NE(zip.Add(dir.Path("missing.txt"), "missing.txt"), plat::FileErrorKind::None);
                EXPECT_EQ(dir.Read(target), before);
                if (abort) zip.Abort();
            }
            EXPECT_EQ(dir.Read(target), before);
            EXPECT_EQ(listing(), files);
        }
        plat::ZipWriter zip;
        ASSERT_EQ(zip.Open(dir.Path(target)), plat::FileErrorKind::None);
        zip.Add(dir.Path("a.txt"), "a.txt");
        ASSERT_EQ(zip.Commit(), plat::FileErrorKind::None);
        const auto entries = ReadArchive(dir.Path(target));
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries.at("a.txt").bytes, "new");
        EXPECT_EQ(listing(), files);
    }
}

// An archive written over what stood under its name takes that file's mode
// only as every file of the programs does: another user's set-uid program
// never becomes a set-uid archive of this user's.
TEST(ZipWriter, AnArchiveTakesNoSetIdBitFromWhatStoodUnderItsName) {
    coretest::TempDir dir;
    dir.Write("a.txt", "new");
    for (const bool empty : {false, true}) {
        SCOPED_TRACE(empty ? "an empty archive" : "an archive with a file");
        dir.Write("roh.zip", std::string("\x7f" "ELF", 4));
        ASSERT_EQ(::chmod(dir.Path("roh.zip").c_str(), 04755), 0);
        plat::ZipWriter zip;
        ASSERT_EQ(zip.Open(dir.Path("roh.zip")), plat::FileErrorKind::None);
        if (!empty) {
            ASSERT_EQ(zip.Add(dir.Path("a.txt"), "a.txt"), plat::FileErrorKind::None);
        }
        ASSERT_EQ(zip.Commit(), plat::FileErrorKind::None);
        struct stat st {};
        ASSERT_EQ(::lstat(dir.Path("roh.zip").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0755u) << std::oct << (st.st_mode & 07777);
        EXPECT_EQ(ReadArchive(dir.Path("roh.zip")).size(), empty ? 0u : 1u);
    }
}

TEST(ZipWriter, EmptyArchiveIsTheEndRecordAlone) {
    coretest::TempDir dir;
    plat::ZipWriter zip;
    ASSERT_EQ(zip.Open(dir.Path("e.zip")), plat::FileErrorKind::None);
    ASSERT_EQ(zip.Commit(), plat::FileErrorKind::None);
    const std::string expected("PK\x05\x06\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 22);
    EXPECT_EQ(dir.Read("e.zip"), expected);
    EXPECT_EQ(plat::EmptyZipArchive(), expected);
    EXPECT_TRUE(ReadArchive(dir.Path("e.zip")).empty());
}

TEST(ZipWriter, ArchiveInAMissingFolderIsRefusedAtOnce) {
    coretest::TempDir dir;
    plat::ZipWriter zip;
    EXPECT_EQ(zip.Open(dir.Path("no/such/x.zip")), plat::FileErrorKind::PathNotFound);
    dir.Write("plain.DT3", "data");
    EXPECT_FALSE(plat::LooksLikeZipArchive(dir.Path("plain.DT3")));
    EXPECT_FALSE(plat::LooksLikeZipArchive(dir.Path("missing.zip")));
    // What stands under the chosen archive's name is looked at without
    // waiting on a pipe, and a link there is no archive of the user's.
    ASSERT_EQ(::mkfifo(dir.Path("pipe.zip").c_str(), 0666), 0);
    bool looks = true;
    EXPECT_TRUE(kvtest::EndsWithinBesidePipe(kvtest::kHangGuard, dir.Path("pipe.zip"),
                                             [&] { looks = plat::LooksLikeZipArchive(dir.Path("pipe.zip")); }));
    EXPECT_FALSE(looks);
    dir.Write("e.zip", plat::EmptyZipArchive());
    std::filesystem::create_symlink(dir.Path("e.zip"), dir.Path("link.zip"));
    EXPECT_TRUE(plat::LooksLikeZipArchive(dir.Path("e.zip")));
    EXPECT_FALSE(plat::LooksLikeZipArchive(dir.Path("link.zip")));
}

}  // namespace
