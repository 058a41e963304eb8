// ZIP archives written by the platform layer, read back with libzip.
#include <gtest/gtest.h>
#include <zip.h>

#include <map>
#include <string>

#include "platform/core/zipwriter.h"
#include "tests/platform/core_tempdir.h"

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

TEST(ZipWriter, AnArchiveReplacesTheOldOneOnlyWhenWritten) {
    coretest::TempDir dir;
    dir.Write("a.txt", "new");
    dir.Write("out.zip", "old bytes");
    {
        plat::ZipWriter zip;
        ASSERT_EQ(zip.Open(dir.Path("out.zip")), plat::FileErrorKind::None);
        zip.Add(dir.Path("a.txt"), "a.txt");
        // Dropped without Commit: the old file stays.
    }
    EXPECT_EQ(dir.Read("out.zip"), "old bytes");
    plat::ZipWriter zip;
    ASSERT_EQ(zip.Open(dir.Path("out.zip")), plat::FileErrorKind::None);
    zip.Add(dir.Path("a.txt"), "a.txt");
    ASSERT_EQ(zip.Commit(), plat::FileErrorKind::None);
    EXPECT_EQ(ReadArchive(dir.Path("out.zip")).at("a.txt").bytes, "new");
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
}

}  // namespace
