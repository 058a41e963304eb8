// The page file of the table editors: the new page orders of the page and
// block commands, and their replacement of the file as a whole.
#include <QDir>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include "main/input/page_sequence.h"
#include "tests/support/test_support.h"

namespace {

// Pages named by letters: page n of "ABCDE" is the letter at n - 1; 0 is an
// empty page, '_'.
std::string PsLetters(const std::vector<int32_t>& order, const std::string& pages) {
    std::string s;
    for (int32_t p : order) s += p == 0 ? '_' : pages[size_t(p - 1)];
    return s;
}

// A page file whose pages are 16 bytes, each filled with its letter.
std::string PsPageBytes(const std::string& letters) {
    std::string bytes;
    for (char c : letters) bytes += std::string(16, c);
    return bytes;
}

}  // namespace

TEST(PageSequence, OrdersOfThePageAndBlockCommands) {
    struct Case {
        const char* what;
        std::vector<int32_t> order;
        const char* expected;
    };
    const Case cases[] = {
        {"copy of 2-3 after page 4", kv::PagesWithBlockCopy(5, 4, 2, 3, false), "ABCDBCE"},
        {"copy of 2-3 before page 4", kv::PagesWithBlockCopy(5, 4, 2, 3, true), "ABCBCDE"},
        {"copy of 2-3 before page 2", kv::PagesWithBlockCopy(5, 2, 2, 3, true), "ABCBCDE"},
        {"copy of 4-5 after page 5", kv::PagesWithBlockCopy(5, 5, 4, 5, false), "ABCDEDE"},
        {"without 2-3", kv::PagesWithoutBlock(5, 2, 3), "ADE"},
        {"without page 5", kv::PagesWithoutBlock(5, 5, 5), "ABCD"},
        {"empty page before page 1", kv::PagesWithEmptyPage(5, 1), "_ABCDE"},
        {"empty page before page 5", kv::PagesWithEmptyPage(5, 5), "ABCD_E"},
    };
    for (const Case& c : cases) EXPECT_EQ(PsLetters(c.order, "ABCDE"), c.expected) << c.what;
}

TEST(PageSequence, BlockValidity) {
    EXPECT_TRUE(kv::PageBlockValid(1, 5, 5));
    EXPECT_TRUE(kv::PageBlockValid(3, 3, 5));
    EXPECT_FALSE(kv::PageBlockValid(3, 2, 5));
    EXPECT_FALSE(kv::PageBlockValid(0, 2, 5));
    EXPECT_FALSE(kv::PageBlockValid(2, 6, 5));
}

class PageFileTest : public ::testing::Test {
protected:
    QString path() const { return dir_.path() + QStringLiteral("/roh.DT4"); }
    std::string Rewrite(const std::vector<int32_t>& order, plat::FileErrorKind* kind = nullptr) {
        plat::RecordFile file;
        EXPECT_EQ(file.Open(path().toStdString(), 16), plat::FileErrorKind::None);
        const plat::FileErrorKind k = kv::RewritePageFile(file, order, plat::ByteRecord(std::string(16, '_')));
        if (kind) *kind = k;
        file.Close();
        return kvtest::ReadBytes(path());
    }
    QTemporaryDir dir_;
};

TEST_F(PageFileTest, NewSequenceReplacesTheFileWholeWhateverLiesBesideIt) {
    // A page-copy file left by an interrupted run, longer than the new file,
    // and a partial record at the end of the editor's file.
    kvtest::WriteBytes(dir_.path() + QStringLiteral("/~~TMP~~.tmp"), PsPageBytes("VWXYZVWXYZ"));
    kvtest::WriteBytes(path(), PsPageBytes("ABCDE") + "partial");
    EXPECT_EQ(Rewrite(kv::PagesWithBlockCopy(5, 4, 2, 3, false)), PsPageBytes("ABCDBCE"));
    EXPECT_EQ(Rewrite(kv::PagesWithoutBlock(7, 2, 3)), PsPageBytes("ADBCE"));
    EXPECT_EQ(Rewrite(kv::PagesWithEmptyPage(5, 1)), PsPageBytes("_ADBCE"));
    // Nothing but the file and the leftover in the folder.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST_F(PageFileTest, CopyFailingHalfwayLeavesTheFileAsItWas) {
    const std::string before = PsPageBytes("ABCDE") + "partial";
    kvtest::WriteBytes(path(), before);
    // Files may grow to 40 bytes only: the new file fails at its third page.
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 40;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    plat::FileErrorKind kind = plat::FileErrorKind::None;
    const std::string after = Rewrite(kv::PagesWithBlockCopy(5, 4, 2, 3, false), &kind);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_NE(kind, plat::FileErrorKind::None);
    EXPECT_EQ(after, before);
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}
