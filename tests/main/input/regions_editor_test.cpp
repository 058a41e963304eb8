/*
 * These tests exercise the homogeneous regions editor frmFileBox3 against its DT3 record file.
 * They cover opening files of various lengths, display formats, linked direction fields, range
 * flags, page, block and row operations, catalogue lookup, the preview, and opening from the task
 * description. The fixture writes pages with WriteRecords, opens the editor with plat::Load, and
 * closes it after SavePage, queuing a Yes when no region is used. CalcBytesOfRow and FillCalcBytes
 * address each row's calculator bytes directly in the page buffer, so tests can compare them byte
 * for byte after rows or pages move.
 */
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "common/numbers.h"
#include "main/core/catalogue_hooks.h"
#include "main/input/editor_dialogs.h"
#include "main/input/frmfilebox1.h"
#include "main/input/frmfilebox3.h"
#include "main/input/register_editors.h"
#include "main/task/records.h"
#include "platform/qt/forms.h"
#include "platform/qt/picturebox.h"
#include "platform/qt/test_seams.h"
#include "tests/main/input/input_fixture.h"

namespace regions_editor_test {

using kv::frmFileBox3;
using kv::RecDT3;

// Per-row fields of a region page from the calculator marks on: offset of
// row 0, element width, values per row.
struct RegionCalcField { int offset, width, values; };
// Each value j of a field is an array of 10 rows, each row width bytes wide. For example, field
// {880, 4, 22} at row 2 and value 1 starts at 880 + 10·4·1 + 4·2 = 928. All fields together give
// 624 bytes per row.
constexpr RegionCalcField kCalcFields[] = {
    {760, 2, 1},   {780, 2, 5},  {880, 4, 22},  {1760, 30, 10}, {4760, 4, 22}, {5640, 4, 6},
    {5880, 4, 6},  {6120, 2, 5}, {6220, 2, 1},  {6240, 2, 1},   {6260, 4, 16}, {6900, 2, 5},
};

// The bytes of row r's calculator marks and inputs, in record order.
std::string CalcBytesOfRow(const RecDT3& page, int r) {
    std::string out;
    for (const RegionCalcField& f : kCalcFields)
        for (int j = 0; j < f.values; ++j)
            out += page.buf.Bytes(size_t(f.offset + 10 * f.width * j + f.width * r), size_t(f.width));
    return out;
}

// Fills row r's calculator part with bytes that differ from field to field.
void FillCalcBytes(RecDT3& page, int r, char seed) {
    for (const RegionCalcField& f : kCalcFields)
        for (int j = 0; j < f.values; ++j) {
            // Every value j gets its own byte, seed + j. With seed 7, the 22-value fields run from
            // byte 7 to byte 28, so a moved or mixed-up value shows in the comparison.
            std::string bytes(size_t(f.width), char(seed + j));
            page.buf.SetBytes(size_t(f.offset + 10 * f.width * j + f.width * r), bytes);
        }
    // The marks are -1 or 0.
    page.SetLambdaMark(r, -1);
    page.SetMuMark(r, 0);
}

// TearDown closes an editor left open by a failed test, clears the catalogue hooks, and re-reads
// the decimal setting, so later tests start from a clean state.
class RegionsEditorTest : public kvtest::InputFormTest {
protected:
    void TearDown() override {
        if (plat::IsLoaded<frmFileBox3>()) Close();
        kv::SetCatalogueHooks({});
        kv::DetermineDecimalIsDot();
        kvtest::InputFormTest::TearDown();
    }

    QString dt3() const { return stem() + QStringLiteral("DT3"); }
    void WritePages(const std::vector<RecDT3>& pages) {
        // ASSERT inside a void helper returns only from the helper, and the calling test records
        // the failure.
        ASSERT_TRUE(kv::WriteRecords(dt3().toStdString(), pages));
    }
    std::vector<RecDT3> ReadPages() const { return kv::ReadRecords<RecDT3>(dt3().toStdString()); }

    // Pages whose first row is named after the page ("P1", "P2", …).
    static std::vector<RecDT3> NamedPages(int n) {
        // Only row 0 of each page is named and marked used. All other rows keep their default
        // contents.
        std::vector<RecDT3> pages(static_cast<size_t>(n));
        for (int p = 0; p < n; ++p) {
            pages[size_t(p)].SetName(0, "P" + std::to_string(p + 1));
            pages[size_t(p)].SetUsed(0, 1);
        }
        return pages;
    }
    std::vector<std::string> PageNames() const {
        std::vector<std::string> names;
        for (const RecDT3& p : ReadPages()) names.push_back(p.Name(0));
        return names;
    }

    frmFileBox3& Open() {
        frmFileBox3& f = plat::Load<frmFileBox3>();
        // EXPECT rather than ASSERT lets the caller go on with the form even when opening failed.
        EXPECT_TRUE(f.opened());
        return f;
    }
    // Closes the editor; a file without a region asks first.
    void Close() {
        // The page is saved first, because CountUsedRegions reads the file rather than the form.
        plat::DefaultInstance<frmFileBox3>().SavePage();
        if (kv::CountUsedRegions(dt3().toStdString()) == 0) plat::test::ScriptMsgBox(plat::vbYes);
        plat::Unload<frmFileBox3>();
    }
    // The field is left as when the user tabs on.
    static void Leave(QLineEdit* box, const QString& text) {
        // Gaining and losing focus around setText makes the editor's focus-out handling run,
        // including reformatting and range flags.
        GainFocus(box);
        box->setText(text);
        LoseFocus(box);
    }
};

// A page is 7640 bytes. 7639 is one byte short, and 15279 = 2·7640 − 1 is one full page followed
// by a part page. Both short files are refused and left byte for byte as they were.
TEST_F(RegionsEditorTest, FileLengthsGiveTheirPagesOrAreRefusedUntouched) {
    // A missing or empty file gets its first page; a file with a part page
    // (one shorter than a page among them) is not opened for writing.
    struct Case { const char* what; int64_t before; int64_t after; bool opens; };
    const Case cases[] = {
        {"missing", -1, 7640, true},
        {"empty", 0, 7640, true},
        {"7639 bytes", 7639, 7639, false},
        {"15279 bytes", 15279, 15279, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(dt3());
        std::string before;
        if (c.before >= 0) {
            before.assign(size_t(c.before), '\0');
            // The file is filled with a repeating a–z pattern, so it can be compared unchanged
            // after a refusal.
            for (size_t i = 0; i < before.size(); ++i) before[i] = char('a' + i % 26);
            kvtest::WriteBytes(dt3(), before);
        }
        if (c.opens) {
            frmFileBox3& f = Open();
            EXPECT_EQ(f.PageCount, 1);
            EXPECT_EQ(f.TreeView1->topLevelItemCount(), 1);
            EXPECT_EQ(f.TreeView1->topLevelItem(0)->text(0), "1. část");
            EXPECT_EQ(f.txtLambda[0]->text(), "0.000");
            EXPECT_EQ(f.txtX1[0]->text(), "0.0000");
            Close();
        } else {
            // The queued No answers the prompt shown on refusal, and the editor reports that it
            // did not open.
            plat::test::ScriptMsgBox(plat::vbNo);  // kept as it is
            EXPECT_FALSE(plat::Load<frmFileBox3>().opened());
            plat::Unload<frmFileBox3>();
            EXPECT_EQ(kvtest::ReadBytes(dt3()), before);
        }
        EXPECT_EQ(int64_t(kvtest::ReadBytes(dt3()).size()), c.after);
    }
}

TEST_F(RegionsEditorTest, PageIsShownInItsFormatsAndBufferedAsShown) {
    // The body runs once per decimal separator. DetermineDecimalIsDot must run inside it so the
    // editor formats with the current separator.
    kvtest::ForEachDecimalSeparator([&](QChar sep) {
        kv::DetermineDecimalIsDot();
        RecDT3 page;
        page.SetUsed(0, 1);
        page.SetName(0, "Beton");
        page.SetLambda(0, 0, 0.123456f);
        page.SetLambda(0, 1, 2.0f);
        page.SetMu(0, 0, 10.0f);
        page.SetBox(0, kv::kX2, 1.5f);
        page.SetLambdaMark(0, 5);  // anything but -1 is clear
        // Three pages are written so that LastPage reaches page 3.
        WritePages({page, RecDT3{}, RecDT3{}});
        frmFileBox3& f = Open();
        const QString s(sep);
        // Examples of the formats shown: λ 0.123456 appears as 0.1235, λ 2 as 2.000, μ 10 as 10.0,
        // and X2 1.5 as 1.5000, each with the current separator.
        EXPECT_EQ(f.txtLambda[0]->text(), "0" + s + "1235");
        EXPECT_EQ(f.txtLambda[10]->text(), "2" + s + "000");
        EXPECT_EQ(f.txtMi[0]->text(), "10" + s + "0");
        EXPECT_EQ(f.txtX2[0]->text(), "1" + s + "5000");
        EXPECT_EQ(f.txtNazev[0]->text(), "Beton               ");  // all 20 characters
        EXPECT_FALSE(f.chkPvL[0]->isChecked());
        // The page buffer takes the displayed value, so 0.123456 is stored as 0.1235, and mark 5
        // is normalised to 0.
        EXPECT_FLOAT_EQ(f.PageRecord.Lambda(0, 0), 0.1235f);
        EXPECT_EQ(f.PageRecord.LambdaMark(0), 0);
        f.LastPage();
        // Each page has 10 rows, so page p numbers its rows from 10·(p−1)+1. Page 3 therefore
        // covers rows 21 to 30.
        EXPECT_EQ(f.chkVrstva[0]->text(), "21");  // page 3 numbers its rows 21..30
        EXPECT_EQ(f.LabelB[9]->text(), "30");
        Close();
    });
}

TEST_F(RegionsEditorTest, DirectionsAreTypedTogetherAndStoredByTheirOwnRules) {
    RecDT3 page;
    page.SetLambda(0, 0, 1.0f);
    page.SetLambda(0, 1, 2.0f);
    page.SetLambda(0, 2, 3.0f);
    WritePages({page});
    frmFileBox3& f = Open();
    // The first direction sets all three; the third only itself.
    f.txtLambda[0]->setText("0.5");
    EXPECT_EQ(f.txtLambda[10]->text(), "0.5");
    EXPECT_EQ(f.txtLambda[20]->text(), "0.5");
    f.txtLambda[20]->setText("0.7");
    EXPECT_EQ(f.txtLambda[0]->text(), "0.5");
    EXPECT_EQ(f.txtLambda[10]->text(), "0.5");
    f.SavePage();
    EXPECT_FLOAT_EQ(ReadPages()[0].Lambda(0, 2), 0.7f);

    // Letters: the x direction stores 0, the y direction keeps what it held.
    f.txtMi[1]->setText("abc");
    f.txtLambda[11]->setText("abc");
    f.txtMi[11]->setText("");
    // PageRecord is changed directly to seed row 1's second direction with 4 and 6. This shows
    // that text which cannot be parsed there keeps the buffered value, while μ "abc" in the first
    // direction is saved as 0.
    RecDT3 before = f.PageRecord;
    before.SetLambda(1, 1, 4.0f);
    before.SetMu(1, 1, 6.0f);
    f.PageRecord = before;
    f.SavePage();
    const RecDT3 stored = ReadPages()[0];
    EXPECT_FLOAT_EQ(stored.Mu(1, 0), 0.0f);
    EXPECT_FLOAT_EQ(stored.Lambda(1, 1), 4.0f);
    EXPECT_FLOAT_EQ(stored.Mu(1, 1), 6.0f);
}

TEST_F(RegionsEditorTest, FieldsLeftOutOfRangeAreFlagged) {
    // Range checks here depend on the catalogue file existing in CatDir, and the file only has to
    // exist. The last block removes it and nothing is flagged.
    kv::LimitCheck = -1;
    kv::CatDir = programDir();
    kvtest::WriteBytes(programDir() + "/KATAL32.MDB", "x");
    frmFileBox3& f = Open();
    // Row 0 is marked used before any of its fields are left.
    f.chkVrstva[0]->setChecked(true);
    struct Case { const char* what; QLineEdit* box; QPushButton* button; const char* text; bool flagged; };
    // The boundaries: λ 0.005 is flagged while 0.01 and 1000 pass, and the z direction is checked
    // the same way. μ 0 passes while −1 is flagged. The heat source has no button, so only the
    // beep count is checked.
    const Case cases[] = {
        {"λ 0.005", f.txtLambda[0], f.cmdLambda[0], "0.005", true},
        {"λ 0.01", f.txtLambda[0], f.cmdLambda[0], "0.01", false},
        {"λ 1000", f.txtLambda[0], f.cmdLambda[0], "1000", false},
        {"λ z 0.005", f.txtLambda[20], f.cmdLambda[20], "0.005", true},
        {"μ 0", f.txtMi[0], f.cmdMi[0], "0", false},
        {"μ -1", f.txtMi[0], f.cmdMi[0], "-1", true},
        {"heat source -1e9", f.txtZdroj[0], nullptr, "-1000000000", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int beeps = plat::test::BeepCount();
        Leave(c.box, QString::fromUtf8(c.text));
        // A flagged field shows its button, and every flag costs exactly one beep.
        if (c.button) { EXPECT_EQ(!c.button->isHidden(), c.flagged); }
        EXPECT_EQ(plat::test::BeepCount() - beeps, c.flagged ? 1 : 0);
    }
    // Equal edges: the upper one is flagged, and its button explains the order.
    Leave(f.txtX1[0], "0.3");
    Leave(f.txtX2[0], "0.3");
    EXPECT_FALSE(f.cmdX2[0]->isHidden());
    // The OK is queued because clicking the flag button explains the error in a message box. After
    // the click, the button is hidden.
    plat::test::ScriptMsgBox(plat::vbOK);
    f.cmdX2[0]->click();
    ASSERT_FALSE(plat::test::ShownMessages().empty());
    EXPECT_EQ(plat::test::ShownMessages().back().text, "Souřadnice osy X2 musí být vyšší než souřadnice osy X1.");
    EXPECT_TRUE(f.cmdX2[0]->isHidden());

    // Without the materials database nothing is flagged.
    QFile::remove(programDir() + "/KATAL32.MDB");
    // Row 1 is left both before and after it is marked used, and neither attempt shows its button
    // once the database file is gone.
    Leave(f.txtLambda[1], "0.005");
    f.chkVrstva[1]->setChecked(true);
    Leave(f.txtLambda[1], "0.005");
    EXPECT_TRUE(f.cmdLambda[1]->isHidden());
}

// "0.5" typed into λ is 0.5 whatever the decimal separator: under a decimal
// comma the point is typed as the comma, not dropped to give 5.
TEST_F(RegionsEditorTest, APointTypedIntoLambdaIsTheDecimalSeparatorUnderEitherLocale) {
    kvtest::ForEachDecimalSeparator([&](QChar sep) {
        kv::DetermineDecimalIsDot();
        QFile::remove(dt3());
        frmFileBox3& f = Open();
        f.show();
        // Making the window active lets the focused box receive the key events that keyClicks
        // sends.
        QApplication::setActiveWindow(&f);
        f.chkVrstva[0]->setChecked(true);
        QLineEdit* box = f.txtLambda[0];
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("0.5"));
        EXPECT_EQ(box->text(), QStringLiteral("0") + sep + QStringLiteral("5"));
        // Return moves on to the next field, and leaving the field reformats 0,5 to three
        // decimals.
        QTest::keyClick(box, Qt::Key_Return);  // on to the next field
        EXPECT_EQ(box->text(), QStringLiteral("0") + sep + QStringLiteral("500"));
        f.SavePage();
        EXPECT_FLOAT_EQ(ReadPages()[0].Lambda(0, 0), 0.5f);
        // The third direction holds 0.5 too, because typing into the first direction fills all
        // three.
        EXPECT_FLOAT_EQ(ReadPages()[0].Lambda(0, 2), 0.5f);
        Close();
    });
}

TEST_F(RegionsEditorTest, PagesAndBlocksAreRemovedAndCopiedThroughTheSafeRewrite) {
    {
        WritePages(NamedPages(5));
        frmFileBox3& f = Open();
        f.LastPage();
        // The Yes confirms deleting page 5. Four pages remain, and the current page becomes the
        // new last page, page 4.
        plat::test::ScriptMsgBox(plat::vbYes);
        f.AskDeleteCurrentPage();
        EXPECT_EQ(f.PageCount, 4);
        EXPECT_EQ(f.CurrentPage, 4);
        Close();
        EXPECT_EQ(PageNames(), (std::vector<std::string>{"P1", "P2", "P3", "P4"}));
    }
    {
        WritePages(NamedPages(5));
        frmFileBox3& f = Open();
        f.LastPage();
        f.BlockFirst = 2;
        f.BlockLast = 3;
        // Deleting pages 2 and 3 while on page 5 moves the current page to 5 − 2 = 3, which now
        // shows P5.
        f.DeleteBlock();
        EXPECT_EQ(f.CurrentPage, 3);
        EXPECT_EQ(f.txtNazev[0]->text().trimmed(), "P5");
        Close();
        EXPECT_EQ(PageNames(), (std::vector<std::string>{"P1", "P4", "P5"}));
    }
    for (bool before : {false, true}) {
        SCOPED_TRACE(before ? "before" : "after");
        WritePages(NamedPages(4));
        frmFileBox3& f = Open();
        f.CurrentPage = 3;
        // CurrentPage is set directly, so ShowPage must load page 3 into the fields before the
        // block operation.
        f.ShowPage(false);
        f.BlockFirst = 1;
        f.BlockLast = 2;
        if (before) f.InsertBlockBefore();
        else f.InsertBlockAfter();
        // Inserting before page 3 shows the first inserted copy, P1, at position 3. Inserting
        // after page 3 keeps P3 in view, with the copies following it.
        EXPECT_EQ(f.txtNazev[0]->text().trimmed(), before ? "P1" : "P3");
        EXPECT_EQ(f.TreeView1->topLevelItemCount(), 6);
        Close();
        EXPECT_EQ(PageNames(), before ? (std::vector<std::string>{"P1", "P2", "P1", "P2", "P3", "P4"})
                                      : (std::vector<std::string>{"P1", "P2", "P3", "P1", "P2", "P4"}));
    }
}

TEST_F(RegionsEditorTest, NewEmptyPageCarriesNoCalculatorMemory) {
    std::vector<RecDT3> pages = NamedPages(1);
    // Filling the calculator bytes of page 1 gives the moved page something to compare against, so
    // a copy into the new page would be detected.
    FillCalcBytes(pages[0], 0, 7);
    pages[0].SetLambdaMark(0, -1);
    WritePages(pages);
    frmFileBox3& f = Open();
    f.InsertEmptyPage();
    Close();
    const std::vector<RecDT3> stored = ReadPages();
    ASSERT_EQ(stored.size(), 2u);
    // The empty page is inserted before the current page 1, so stored[0] is the new page, with
    // only zero calculator bytes.
    EXPECT_EQ(CalcBytesOfRow(stored[0], 0), std::string(CalcBytesOfRow(stored[0], 0).size(), '\0'));
    EXPECT_EQ(CalcBytesOfRow(stored[1], 0), CalcBytesOfRow(pages[0], 0));  // the old page moved on
}

TEST_F(RegionsEditorTest, RowsMoveWithTheirCalculatorMemory) {
    RecDT3 page;
    for (int r = 0; r < 10; ++r) {
        page.SetUsed(r, 1);
        page.SetName(r, "R" + std::to_string(r + 1));
        // Row r uses seed 10·r + 1, so no two rows share calculator bytes. Row 9's seed is 91.
        FillCalcBytes(page, r, char(10 * r + 1));
    }
    auto names = [](frmFileBox3& f) {
        std::vector<std::string> out;
        for (QLineEdit* b : f.txtNazev) out.push_back(b->text().trimmed().toStdString());
        return out;
    };
    {
        WritePages({page});
        frmFileBox3& f = Open();
        // CurrentRow is one-based, so 1 deletes R1. The rows below move up, the freed row 10 is
        // cleared and unchecked, and the file is written at once.
        kv::CurrentRow = 1;
        f.DeleteRow();
        EXPECT_EQ(names(f), (std::vector<std::string>{"R2", "R3", "R4", "R5", "R6", "R7", "R8", "R9", "R10", ""}));
        EXPECT_FALSE(f.chkVrstva[9]->isChecked());
        const RecDT3 stored = ReadPages()[0];
        // The calculator bytes move with the rows, so stored row 0 now holds R2's bytes and row 9
        // holds zeros.
        EXPECT_EQ(CalcBytesOfRow(stored, 0), CalcBytesOfRow(page, 1));
        EXPECT_EQ(CalcBytesOfRow(stored, 9), std::string(CalcBytesOfRow(page, 9).size(), '\0'));
        Close();
    }
    {
        WritePages({page});
        frmFileBox3& f = Open();
        kv::CurrentRow = 10;
        f.DeleteRow();
        EXPECT_EQ(names(f), (std::vector<std::string>{"R1", "R2", "R3", "R4", "R5", "R6", "R7", "R8", "R9", ""}));
        Close();
    }
    {
        WritePages({page});
        frmFileBox3& f = Open();
        // Inserting after row 9 opens an empty row 10 and pushes R10 off the page.
        kv::CurrentRow = 9;
        plat::test::ScriptModal([](QWidget& w) {
            auto& d = static_cast<kv::frmVlozRadku&>(w);
            d.optZa->setChecked(true);
            d.cmdOK->click();
        }, "frmVlozRadku");
        f.InsertRow(false);
        EXPECT_EQ(names(f), (std::vector<std::string>{"R1", "R2", "R3", "R4", "R5", "R6", "R7", "R8", "R9", ""}));
        EXPECT_EQ(f.txtLambda[9]->text(), "0.000");
        // On row 10 only "before" can be chosen.
        kv::CurrentRow = 10;
        plat::test::ScriptModal([](QWidget& w) {
            auto& d = static_cast<kv::frmVlozRadku&>(w);
            EXPECT_FALSE(d.optZa->isEnabled());
            EXPECT_TRUE(d.optPred->isChecked());
            d.cmdZrus->click();
        }, "frmVlozRadku");
        f.InsertRow(false);
        Close();
    }
}

TEST_F(RegionsEditorTest, CopiedRowKeepsItsMarksAndCalculatorInputsOnAnotherPage) {
    std::vector<RecDT3> pages(2);
    pages[0].SetUsed(2, 1);
    pages[0].SetName(2, "Vzduchová vrstva");
    pages[0].SetLambda(2, 0, 0.2f);
    FillCalcBytes(pages[0], 2, 33);
    pages[0].SetLambdaMark(2, -1);
    pages[0].SetMuMark(2, -1);
    WritePages(pages);
    {
        frmFileBox3& f = Open();
        // The checkbox shows LambdaMark −1 as checked.
        EXPECT_TRUE(f.chkPvL[2]->isChecked());
        kv::CurrentRow = 3;
        f.CopyRow();
        f.NextPage();
        kv::CurrentRow = 1;
        plat::test::ScriptModal([](QWidget& w) { static_cast<kv::frmVlozRadku&>(w).cmdOK->click(); },
                                "frmVlozRadku");
        // InsertRow(true) inserts the row copied from row 3 of page 1 at row 1 of page 2, with the
        // dialog's default choice confirmed by OK.
        f.InsertRow(true);
        EXPECT_EQ(f.txtNazev[0]->text().trimmed(), "Vzduchová vrstva");
        EXPECT_TRUE(f.chkPvL[0]->isChecked());
        Close();
    }
    const std::vector<RecDT3> stored = ReadPages();
    ASSERT_EQ(stored.size(), 2u);
    // The copy carries the calculator bytes and both −1 marks, and the source page keeps its own
    // bytes.
    EXPECT_EQ(CalcBytesOfRow(stored[1], 0), CalcBytesOfRow(stored[0], 2));
    EXPECT_EQ(stored[1].LambdaMark(0), -1);
    EXPECT_EQ(stored[1].MuMark(0), -1);
    EXPECT_EQ(stored[1].Name(0), "Vzduchová vrstva");
    EXPECT_EQ(CalcBytesOfRow(stored[0], 2), CalcBytesOfRow(pages[0], 2));  // the first page is untouched
}

TEST_F(RegionsEditorTest, CatalogueMaterialGoesIntoTheCurrentRowOnly) {
    kv::CatDir = programDir();
    kvtest::WriteBytes(programDir() + "/KATAL32.MDB", "x");
    int shows = 0, homeKeys = 0;
    kv::CatalogueHooks h;
    // The hooks take the place of the catalogue window. showModal counts showings, and the text
    // hooks supply the picked material.
    h.loadAndCheck = [] { return true; };
    h.showModal = [&](bool selection) {
        EXPECT_TRUE(selection);
        ++shows;
    };
    h.lambdaText = [] { return QStringLiteral("0.04"); };
    h.nameText = [] { return QStringLiteral("Minerální vata"); };
    h.muText = [] { return QStringLiteral("1.5"); };
    // A chained assignment gives the heat, density and thickness hooks the same function, which
    // returns an empty string.
    h.heatText = h.densityText = h.thicknessText = [] { return QString(); };
    h.queueHomeKey = [&] { ++homeKeys; };
    kv::SetCatalogueHooks(h);

    // The comma scope stays active until the end of the test, and DetermineDecimalIsDot picks it
    // up, so 0.04 is shown as 0,04.
    kvtest::DecimalSeparatorScope comma(QLatin1Char(','));
    kv::DetermineDecimalIsDot();
    RecDT3 page;
    // Row 1 starts with both marks at −1, and the catalogue pick clears them both in the boxes and
    // in the stored record.
    page.SetLambdaMark(1, -1);
    page.SetMuMark(1, -1);
    page.SetUsed(1, 1);
    WritePages({page});
    frmFileBox3& f = Open();
    // No row field has had the focus: the catalogue opens, nothing is written.
    f.mnuPomuckyItem_Click(1);
    EXPECT_EQ(shows, 1);
    for (QLineEdit* b : f.txtNazev) EXPECT_TRUE(b->text().trimmed().isEmpty());

    // CurrentRow 2 is the one-based row behind index 1. Home is queued only on the first showing,
    // so after two showings the count stays 1.
    kv::CurrentRow = 2;
    f.CatalogueLookup();
    EXPECT_EQ(shows, 2);
    EXPECT_EQ(homeKeys, 1);  // only the first showing gets the Home key
    EXPECT_EQ(f.txtNazev[1]->text(), "Minerální vata");
    EXPECT_EQ(f.txtLambda[1]->text(), "0,04");
    EXPECT_EQ(f.txtMi[1]->text(), "1,5");
    EXPECT_FALSE(f.chkPvL[1]->isChecked());
    EXPECT_FALSE(f.chkPvM[1]->isChecked());
    f.SavePage();
    const RecDT3 stored = ReadPages()[0];
    EXPECT_EQ(stored.LambdaMark(1), 0);
    EXPECT_FLOAT_EQ(stored.Lambda(1, 0), 0.04f);

    // The toolbar asks for the row first; a cancelled row opens nothing.
    plat::test::ScriptModal([](QWidget& w) { static_cast<kv::frmCisloRadky&>(w).cmdZrusit->click(); },
                            "frmCisloRadky");
    f.ToolKatMat->click();
    EXPECT_EQ(shows, 2);
}

// The preview is built only from a used row whose box has extent in every axis. Without a preview,
// the Line11 crosses are shown instead.
TEST_F(RegionsEditorTest, PreviewFollowsTheRowsAndShowsCrossesWithoutABox) {
    RecDT3 page;
    page.SetUsed(0, 1);
    page.SetBox(0, kv::kX2, 1);
    page.SetBox(0, kv::kY2, 1);
    page.SetBox(0, kv::kZ2, 1);
    WritePages({page});
    frmFileBox3& f = Open();
    EXPECT_TRUE(f.preview().built);
    for (plat::LineControl* l : f.Line11) EXPECT_TRUE(l->isHidden());
    f.chkVrstva[0]->setChecked(false);  // the only box leaves the preview
    EXPECT_FALSE(f.preview().built);
    for (plat::LineControl* l : f.Line11) EXPECT_FALSE(l->isHidden());
    f.chkVrstva[0]->setChecked(true);
    // Z2 of 0 gives the box no depth, so the preview is not built again.
    Leave(f.txtZ2[0], "0");  // a flat box does not count
    EXPECT_FALSE(f.preview().built);
}

TEST_F(RegionsEditorTest, OpensFromTheTaskDescriptionAndHandsBackItsAutomaticClose) {
    kv::RegisterInputEditors();
    kv::frmFileBox1& desc = plat::Load<kv::frmFileBox1>();
    // A checked chkOpenFB3 makes the description hand over to the regions editor. After it closes,
    // that box is cleared and chkAutoClose is set.
    desc.chkOpenFB3->setChecked(true);
    plat::test::ScriptModal([](QWidget& w) {
        auto& f = static_cast<frmFileBox3&>(w);
        EXPECT_EQ(f.windowTitle(), "Popis homogenních oblastí");
        plat::test::ScriptMsgBox(plat::vbYes);  // end the work with the data
        plat::test::ScriptMsgBox(plat::vbYes);  // leave without a region
        f.mnuKonec->trigger();
    }, "frmFileBox3");
    kv::OpenInputEditor(kv::InputEditor::Regions);
    EXPECT_FALSE(desc.chkOpenFB3->isChecked());
    EXPECT_TRUE(desc.chkAutoClose->isChecked());
    // Closing writes a file holding exactly one page of 7640 bytes.
    EXPECT_EQ(kvtest::ReadBytes(dt3()).size(), 7640u);
    plat::test::ScriptMsgBox(plat::vbYes);  // the description closes without data
    plat::Unload<kv::frmFileBox1>();
}

TEST_F(RegionsEditorTest, FileThatCannotBeOpenedKeepsTheEditorClosed) {
    // A directory at the file's path makes opening fail. Exactly one message appears, the editor
    // stays unloaded, and the directory is left in place.
    ASSERT_TRUE(QDir().mkpath(dt3()));  // a folder where the file should be
    plat::test::ScriptMsgBox(plat::vbOK);
    kv::ShowRegionsEditor();  // no modal window is scripted: none may open
    ASSERT_EQ(plat::test::ShownMessages().size(), 1u);
    EXPECT_FALSE(plat::IsLoaded<frmFileBox3>());
    EXPECT_TRUE(QFileInfo(dt3()).isDir());
}

}  // namespace regions_editor_test
