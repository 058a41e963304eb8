// The detail catalogue's index and files, through the plain routines.
#include "main/catalogues/detail_index.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/core/files.h"
#include "tests/support/test_support.h"

using namespace kv;

namespace {

// Lines as the index holds them: Windows-1250, CR LF after each.
std::string IndexOf(std::initializer_list<std::string> lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\r\n";
    return s;
}

// "Stěny" and "Okna" with two and one details; "č" and "ě" in Windows-1250.
std::string TwoCategories() {
    return IndexOf({"St\xECny", "ROH1", "Vn\xECj\x9A\xED roh", "ROH2", "", "@#$STOP", "@#$STOP",
                    "Okna", "OSTENI", "Ost\xECn\xED @#$STOP", "@#$STOP", "@#$STOP", "@#$END"});
}

class DetailIndex : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    std::string Dir() const { return dir_.path().toStdString(); }
    QString Index() const { return dir_.path() + QStringLiteral("/Korvex.MKF"); }
    void SetIndex(const std::string& bytes) { kvtest::WriteBytes(Index(), bytes); }
    std::string IndexBytesNow() const { return kvtest::ReadBytes(Index()); }
    QStringList Files() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    // A source task's files: stem.dt1, dt3, dt4, trn (and dt2 when asked).
    std::string Source(const std::string& name, bool withDt2 = false, bool withDt4 = true) {
        const QString stem = src_.path() + QLatin1Char('/') + QString::fromStdString(name) + QLatin1Char('.');
        std::vector<std::string> exts = {"DT1", "DT3", "TRN"};
        if (withDt2) exts.push_back("DT2");
        if (withDt4) exts.push_back("DT4");
        for (const std::string& e : exts)
            kvtest::WriteBytes(stem + QString::fromStdString(e), name + "." + e);
        return (stem + QStringLiteral("TRN")).toStdString();
    }
    std::string Read(const std::string& file) const {
        return kvtest::ReadBytes(dir_.path() + QLatin1Char('/') + QString::fromStdString(file));
    }
    bool Has(const std::string& file) const { return plat::FileExistsNoCase(Dir() + "/" + file); }

private:
    QTemporaryDir dir_, src_;
};

TEST_F(DetailIndex, ReadersListCategoriesAndPairs) {
    SetIndex(TwoCategories());
    const CategoryListRead list = ReadCategoryList(Index().toStdString());
    EXPECT_TRUE(list.ok());
    EXPECT_EQ(list.categories, (std::vector<std::string>{"Stěny", "Okna"}));
    const CategoryRead walls = ReadCategory(Index().toStdString(), 0);
    EXPECT_FALSE(walls.failed());
    EXPECT_EQ(walls.names, (std::vector<std::string>{"ROH1", "ROH2"}));
    EXPECT_EQ(walls.comments, (std::vector<std::string>{"Vnější roh", ""}));
    // Only the first line of a pair is tested for the end marker.
    EXPECT_EQ(ReadCategory(Index().toStdString(), 1).comments, std::vector<std::string>{"Ostění @#$STOP"});
}

TEST_F(DetailIndex, ReaderFaultsAsTheWindowReportsThem) {
    struct Case {
        const char* what;
        std::string bytes;  // empty and "missing": no file
        bool missing;
        std::vector<int> listMessage, categoryMessage;
        size_t categories;
    };
    const std::vector<Case> cases = {
        {"no file", "", true, {1899, 1042}, {1899, 1042}, 0},
        {"empty file", "", false, {1900, 1901, 0, 1042}, {1900, 1901, 0, 1042}, 0},
        {"first line @#$END", IndexOf({" @#$END "}), false, {1903, 1042}, {}, 0},
        {"end line missing", IndexOf({"A", "X", "", "@#$STOP", "@#$STOP", "B", "Y", ""}), false,
         {1117, 1901, 0, 1042}, {1902, 1901, 0, 1042}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(Index());
        if (!c.missing) SetIndex(c.bytes);
        const CategoryListRead list = ReadCategoryList(Index().toStdString());
        EXPECT_EQ(list.message, c.listMessage);
        EXPECT_EQ(list.categories.size(), c.categories);  // as far as they were read
        const CategoryRead detail = ReadCategory(Index().toStdString(), 0);
        EXPECT_EQ(detail.message, c.categoryMessage);
        EXPECT_TRUE(detail.failed());
    }
}

TEST_F(DetailIndex, EmptyBlockIsListedButHasNothingToShow) {
    SetIndex(IndexOf({"Prázdná", "@#$STOP", "@#$STOP", "Okna", "OKNO", "", "@#$STOP", "@#$STOP", "@#$END"}));
    EXPECT_EQ(ReadCategoryList(Index().toStdString()).categories.size(), 2u);
    const CategoryRead empty = ReadCategory(Index().toStdString(), 0);
    EXPECT_TRUE(empty.failed());
    EXPECT_TRUE(empty.message.empty());
    EXPECT_TRUE(ReadCategory(Index().toStdString(), 5).failed());  // beyond the last block
}

TEST_F(DetailIndex, EveryPairOfALargeCategoryIsRead) {
    std::string bytes = "Velká\r\n";
    for (int i = 1; i <= 250; ++i) bytes += "D" + std::to_string(i) + "\r\n\r\n";
    SetIndex(bytes + IndexOf({"@#$STOP", "@#$STOP", "@#$END"}));
    const CategoryRead big = ReadCategory(Index().toStdString(), 0);
    ASSERT_EQ(big.names.size(), 250u);
    EXPECT_EQ(big.names[200], "D201");
    EXPECT_EQ(big.names[249], "D250");
}

TEST_F(DetailIndex, NameLookupComparesTrimmedWithoutCase) {
    SetIndex(TwoCategories());
    const std::string index = Index().toStdString();
    for (const char* name : {"roh2", "  ROH1 ", "OSTENI", "@#$STOP"}) EXPECT_TRUE(FindDetailName(index, name).found) << name;
    EXPECT_FALSE(FindDetailName(index, "ROH3").found);
    SetIndex(IndexOf({"A", "ROH9", "", "@#$STOP"}));  // ends before "@#$END"
    const NameLookup broken = FindDetailName(index, "ROH9");
    EXPECT_TRUE(broken.found);
    EXPECT_EQ(broken.message, std::vector<int>{1117});
    QFile::remove(Index());
    EXPECT_EQ(FindDetailName(index, "X").message, std::vector<int>{1040});
}

TEST_F(DetailIndex, InsertGoesIntoTheMatchingBlockByteForByte) {
    SetIndex(TwoCategories() + "stray line after the end\r\n");
    const std::string source = Source("uloha");
    // Category differing in case and blanks; a name longer than 8.
    const IndexWrite w = InsertDetail(Dir(), source, "  OKNA ", "Parapet12345", "Nová \"@#$STOP\"");
    EXPECT_TRUE(w.written);
    EXPECT_TRUE(w.message.empty());
    EXPECT_EQ(w.select, 1);
    EXPECT_EQ(IndexBytesNow(),
              IndexOf({"St\xECny", "ROH1", "Vn\xECj\x9A\xED roh", "ROH2", "", "@#$STOP", "@#$STOP", "Okna",
                       "OSTENI", "Ost\xECn\xED @#$STOP", "Parapet1", "Nov\xE1 \"@#$STOP\"", "@#$STOP",
                       "@#$STOP", "@#$END"}));
    // The files under the stored name, with small extensions; no old
    // temporary index and nothing else beside them.
    EXPECT_EQ(Read("Parapet1.trn"), "uloha.TRN");
    EXPECT_EQ(Read("Parapet1.dt4"), "uloha.DT4");
    EXPECT_EQ(Files(), (QStringList{"Korvex.MKF", "Parapet1.dt1", "Parapet1.dt3", "Parapet1.dt4", "Parapet1.trn"}));
    // The stored comment reads back whole.
    EXPECT_EQ(ReadCategory(Index().toStdString(), 1).comments.back(), "Nová \"@#$STOP\"");
}

TEST_F(DetailIndex, InsertIntoANewCategoryAppendsTheLastBlock) {
    SetIndex(TwoCategories());
    const IndexWrite w = InsertDetail(Dir(), Source("uloha"), "Balkony", "BALK", "");
    EXPECT_TRUE(w.written);
    EXPECT_EQ(w.select, 2);
    EXPECT_EQ(ReadCategoryList(Index().toStdString()).categories.back(), "Balkony");
    EXPECT_EQ(ReadCategory(Index().toStdString(), 2).names, std::vector<std::string>{"BALK"});
}

TEST_F(DetailIndex, AxisFileOfAnOlderTaskIsCopiedOnlyWhenItExists) {
    SetIndex(TwoCategories());
    kvtest::WriteBytes(Index().replace("Korvex.MKF", "NOVY.dt2"), "another detail's axes");
    EXPECT_TRUE(InsertDetail(Dir(), Source("novy"), "Okna", "NOVY", "").written);
    EXPECT_FALSE(Has("NOVY.dt2"));  // a stale file of that name went
    EXPECT_TRUE(InsertDetail(Dir(), Source("stara", /*withDt2=*/true), "Okna", "STARA", "").written);
    EXPECT_EQ(Read("STARA.dt2"), "stara.DT2");
}

TEST_F(DetailIndex, InsertRefusesAndFailsWithoutAHalfDetail) {
    SetIndex(TwoCategories());
    const std::string before = IndexBytesNow();
    struct Case {
        const char* what;
        std::string source, category, name, comment;
        std::vector<int> message;
    };
    const std::vector<Case> cases = {
        {"name taken once cut", Source("a"), "Okna", "osteni  2", "", {1118, 1119}},
        {"file name characters", Source("b"), "Okna", "../x", "", {kTextBadDetailName, 1910}},
        {"a dot", Source("c"), "Okna", "a.b", "", {kTextBadDetailName, 1910}},
        {"marker as name", Source("d"), "Okna", "@#$STOP", "", {kTextBadDetailName, 1910}},
        {"line break in comment", Source("e"), "Okna", "E", "one\r\ntwo", {kTextLineBreak, 1910}},
        {"line break in category", Source("f"), "Ok\nna", "F", "", {kTextLineBreak, 1910}},
        {"end marker as category", Source("g"), " @#$END ", "G", "", {kTextReservedCategory, 1910}},
        {"missing dt4", Source("h", false, /*withDt4=*/false), "Okna", "H", "", {1919, 1910}},
        {"missing source", "/nowhere/x.trn", "Okna", "I", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const IndexWrite w = InsertDetail(Dir(), c.source, c.category, c.name, c.comment);
        EXPECT_FALSE(w.written);
        EXPECT_EQ(w.message, c.message);
        EXPECT_EQ(IndexBytesNow(), before);
        EXPECT_EQ(Files(), QStringList{"Korvex.MKF"});  // what was copied went again
    }
}

TEST_F(DetailIndex, DeleteRemovesEveryPairAndPurgeDropsEmptyBlocks) {
    SetIndex(IndexOf({"A", "ROH1", "", "@#$STOP", "@#$STOP", "B", " roh1 ", "again", "X", "", "@#$STOP",
                      "@#$STOP", "@#$END", "stray"}));
    for (const char* ext : {".trn", ".dt1", ".dt3", ".dt4"})
        kvtest::WriteBytes(Index().replace("Korvex.MKF", QStringLiteral("ROH1") + ext), "x");
    kvtest::WriteBytes(Index().replace("Korvex.MKF", "X.trn"), "x");
    const IndexWrite d = DeleteDetail(Dir(), "Roh1");
    EXPECT_TRUE(d.written);
    EXPECT_EQ(IndexBytesNow(), IndexOf({"A", "@#$STOP", "@#$STOP", "B", "X", "", "@#$STOP", "@#$STOP", "@#$END"}));
    EXPECT_EQ(Files(), (QStringList{"Korvex.MKF", "X.trn"}));
    const IndexWrite p = PurgeEmptyCategories(Dir());
    EXPECT_TRUE(p.written);
    EXPECT_TRUE(p.dropped);
    EXPECT_EQ(IndexBytesNow(), IndexOf({"B", "X", "", "@#$STOP", "@#$STOP", "@#$END"}));
    // Nothing left to drop: the index keeps its bytes.
    const IndexWrite again = PurgeEmptyCategories(Dir());
    EXPECT_FALSE(again.dropped);
    EXPECT_EQ(IndexBytesNow(), IndexOf({"B", "X", "", "@#$STOP", "@#$STOP", "@#$END"}));
}

TEST_F(DetailIndex, WritersLeaveADamagedIndexAsItWas) {
    const std::string damaged = IndexOf({"A", "ROH1", "", "@#$STOP", "@#$STOP", "B", "X"});
    SetIndex(damaged);
    const std::string source = Source("u");
    EXPECT_EQ(InsertDetail(Dir(), source, "A", "NEW", "").message, (std::vector<int>{1117, 1912}));
    EXPECT_EQ(DeleteDetail(Dir(), "ROH1").message, (std::vector<int>{1117, 1912}));
    EXPECT_EQ(PurgeEmptyCategories(Dir()).message, (std::vector<int>{1117, 1912}));
    EXPECT_EQ(IndexBytesNow(), damaged);
    EXPECT_EQ(Files(), QStringList{"Korvex.MKF"});
    SetIndex("");
    EXPECT_EQ(DeleteDetail(Dir(), "ROH1").message, (std::vector<int>{1900, 1923}));
    QFile::remove(Index());
    EXPECT_EQ(InsertDetail(Dir(), source, "A", "NEW", "").message, (std::vector<int>{1040, 1910}));
}

TEST_F(DetailIndex, NamesFromTheIndexStayInsideTheFolder) {
    for (const char* bad : {"../evil", "/etc/passwd", "..", ".", "a\\b", "   "})
        EXPECT_FALSE(DetailFilePath(Dir(), bad, ".trn")) << bad;
    EXPECT_EQ(*DetailFilePath(Dir(), " Roh 1 ", ".trn"), Dir() + "/Roh 1.trn");
    // A pair naming a file outside is removed from the index, the file stays.
    QTemporaryDir outside;
    const QString victim = outside.path() + QStringLiteral("/evil.trn");
    kvtest::WriteBytes(victim, "keep");
    const std::string rel = "../" + QDir(QString::fromStdString(Dir())).relativeFilePath(outside.path()).toStdString() + "/evil";
    SetIndex(IndexOf({"A", rel, "", "B", "", "@#$STOP", "@#$STOP", "@#$END"}));
    EXPECT_TRUE(DeleteDetail(Dir(), rel).written);
    EXPECT_TRUE(QFile::exists(victim));
}

TEST(DetailNames, NewNamesAndTexts) {
    struct Case {
        const char* category;
        const char* name;
        const char* comment;
        std::vector<int> refusal;
    };
    const std::vector<Case> cases = {
        {"Stěny", "Roh 1", "", {}},
        {"Stěny", "Žába_(2)", "@#$STOP @#$END", {}},
        {"@#$STOP", "X", "", {}},  // only "@#$END" ends the category list
        {"Stěny", "a,b", "", {kTextBadDetailName}},
        {"Stěny", "a:b", "", {kTextBadDetailName}},
        {"Stěny", "日本", "", {kTextBadDetailName}},  // the index could not hold it
        {"Stěny", "", "", {1113}},
        {"", "X", "", {1113}},
        {"@#$END", "X", "", {kTextReservedCategory}},
        {"Stěny", "X", "a\u2028b", {kTextLineBreak}},
    };
    for (const Case& c : cases) EXPECT_EQ(CheckNewDetail(c.category, c.name, c.comment), c.refusal) << c.name;
    EXPECT_EQ(CutDetailName("  Žluťoučký kůň"), "Žluťoučk");
    EXPECT_EQ(CutDetailName("Roh 123 x"), "Roh 123");
    EXPECT_EQ(CutDetailName("ab"), "ab");
}

}  // namespace
