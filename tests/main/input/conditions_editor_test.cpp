// The boundary-conditions editor on the active task: opening, the page
// transfer, page and block commands, row commands, field checks, range
// buttons, the preview and closing.
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include "common/numbers.h"
#include "main/core/shared_state.h"
#include "main/input/editor_dialogs.h"
#include "main/input/frmfilebox1.h"
#include "main/input/condition_preview.h"
#include "main/input/frmfilebox4.h"
#include "main/input/frmhelp.h"
#include "main/input/register_editors.h"
#include "main/task/records.h"
#include "platform/qt/forms.h"
#include "platform/qt/picturebox.h"
#include "platform/qt/test_seams.h"
#include "tests/main/input/input_fixture.h"

using kv::frmFileBox4;
using kvtest::InputFormTest;

namespace {

// Pages whose row 1 holds the temperature n (1..count) and is in use.
std::vector<kv::RecDT4> CdNumberedPages(int count) {
    // Row index 0 is the editor's row 1. Page p, counted from 0, gets temperature p + 1, so five
    // pages read back as "ABCDE" in CdPageLetters and moved pages can be followed by letter.
    std::vector<kv::RecDT4> pages(static_cast<size_t>(count));
    for (int p = 0; p < count; ++p) {
        pages[size_t(p)].SetUsed(0, 1);
        pages[size_t(p)].SetT(0, float(p + 1));
    }
    return pages;
}

// The temperatures of row 1, page by page, as letters A = 1, B = 2 ...
std::string CdPageLetters(const QString& path) {
    std::string s;
    // Reads every stored page and maps its row-1 temperature to 'A' + T - 1. For example,
    // temperatures 1, 4, 2 give "ADB", and a temperature of 0 gives '@'. The int conversion drops
    // any fraction, so only whole temperatures give meaningful letters.
    for (const kv::RecDT4& p : kv::ReadRecords<kv::RecDT4>(path.toStdString())) s += char('A' + int(p.T(0)) - 1);
    return s;
}

}  // namespace

// Each test writes the editor's page file itself before loading the editor, and closes the editor
// before the next load.
class ConditionsEditorTest : public InputFormTest {
protected:
    // The page file is the fixture's stem followed by DT4. Every write, read and byte comparison
    // in these tests uses this one path.
    QString dt4() const { return stem() + QStringLiteral("DT4"); }
    frmFileBox4& Open() { return plat::Load<frmFileBox4>(); }
    // ASSERT_TRUE inside a void helper ends only the helper on failure. The calling test goes on
    // and fails later on the missing or stale file.
    void WritePages(const std::vector<kv::RecDT4>& pages) { ASSERT_TRUE(kv::WriteRecords(dt4().toStdString(), pages)); }
    // Closes the editor with a used row in the file: nothing is asked.
    void Close() { plat::Unload<frmFileBox4>(); }
    // Uses the same letter code as CdPageLetters, but on the temperature field of row 1 as shown.
    // This lets the page on screen be compared with the stored order.
    static std::string Letter(const frmFileBox4& f) {
        return std::string(1, char('A' + int(kv::StrToSingle(f.txtT[0]->text())) - 1));
    }
};

// Runs once per decimal separator. A missing file is created with one empty page of 1080 bytes,
// and its fields are formatted with that separator. A file with a trailing partial page is refused
// and left untouched.
TEST_F(ConditionsEditorTest, NewFileGetsOneEmptyPageAndAFileWithAPartialPageIsRefused) {
    // DetermineDecimalIsDot runs inside each pass and before Open, so the editor formats its
    // fields with the separator of that pass.
    kvtest::ForEachDecimalSeparator([&](QChar sep) {
        kv::DetermineDecimalIsDot();
        // Removing the file makes every pass start from nothing, so each pass tests the creation
        // of the first page again.
        QFile::remove(dt4());
        frmFileBox4& f = Open();
        ASSERT_TRUE(f.opened());
        EXPECT_EQ(f.PageCount, 1);
        // X edges show four decimals, T one and Alfa two. A fresh page therefore reads "0" +
        // separator + "0000", "0" + separator + "0" and "0" + separator + "00".
        EXPECT_EQ(f.txtX1[0]->text(), QStringLiteral("0") + sep + QStringLiteral("0000"));
        EXPECT_EQ(f.txtT[9]->text(), QStringLiteral("0") + sep + QStringLiteral("0"));
        EXPECT_EQ(f.txtAlfa[4]->text(), QStringLiteral("0") + sep + QStringLiteral("00"));
        EXPECT_FALSE(f.chkVrstva[0]->isChecked());
        EXPECT_EQ(f.TreeView1->topLevelItemCount(), 1);
        EXPECT_EQ(f.lblFormular->text(), QStringLiteral("Formulář č. 1"));
        EXPECT_EQ(kvtest::ReadBytes(dt4()).size(), 1080u);
        // Closing without a used row asks; No keeps the editor open.
        plat::test::ScriptMsgBox(plat::vbNo);
        EXPECT_FALSE(plat::Unload<frmFileBox4>());
        plat::test::ScriptMsgBox(plat::vbYes);
        EXPECT_TRUE(plat::Unload<frmFileBox4>());
        // Each pass asks the closing question twice, so the messages collected so far always come
        // in pairs.
        ASSERT_EQ(plat::test::ShownMessages().size() % 2, 0u);
        EXPECT_TRUE(plat::test::ShownMessages().back().text.startsWith(QStringLiteral("Není zadána")));
    });
    // Two pages of zero bytes are a whole number of pages and open as PageCount 2. The tree names
    // the second page "2.část", and the tenth row's check box is labelled "10".
    kvtest::WriteBytes(dt4(), std::string(2 * 1080, '\0'));
    frmFileBox4& f = Open();
    EXPECT_EQ(f.PageCount, 2);
    EXPECT_EQ(f.TreeView1->topLevelItem(1)->text(0), QStringLiteral("2.část"));
    EXPECT_EQ(f.chkVrstva[9]->text(), QStringLiteral("10"));
    // These zero pages have no used row, so closing asks; the Yes is queued before Close for that
    // reason.
    plat::test::ScriptMsgBox(plat::vbYes);
    Close();

    // A part page behind them, kept as it is: the editor does not open, the
    // file stays.
    const std::string damaged = std::string(2 * 1080, '\0') + std::string(100, '\x7f');
    // 2 × 1080 + 100 = 2260 bytes, the length the refusal message names. The file must still hold
    // exactly these bytes afterwards.
    kvtest::WriteBytes(dt4(), damaged);
    plat::test::ScriptMsgBox(plat::vbNo);
    EXPECT_FALSE(Open().opened());
    Close();
    EXPECT_TRUE(plat::test::ShownMessages().back().text.contains(" je poškozený nebo neúplný: jeho délka 2260 B"));
    EXPECT_EQ(kvtest::ReadBytes(dt4()), damaged);
}

// A stored 7.7 shows as 0.13 (1/7.7 ≈ 0.1299), 1.0 shows as 1.00, and a stored 0.129 is rounded to
// two decimals. After SavePage all three go back as the shown values. The old axis number and the
// value at byte 1000 must survive the save.
TEST_F(ConditionsEditorTest, HeatTransferCoefficientShownAsResistanceAndOtherBytesKept) {
    std::vector<kv::RecDT4> pages(1);
    pages[0].SetUsed(0, 1);
    pages[0].SetAlfa(0, 7.7f);
    pages[0].SetAlfa(1, 1.0f);
    pages[0].SetAlfa(2, 0.129f);
    pages[0].SetOldAxisNumber(0, 2, 77);
    // Byte 1000 lies inside the 1080-byte page but is shown in no field. It checks that saving
    // rewrites only what the editor edits.
    pages[0].buf.SetI32(1000, 4242);
    WritePages(pages);
    // The second pass opens the file saved by the first. It then starts from 0.13 already stored,
    // and must keep it as 0.13 and not invert it again.
    kvtest::ForEachDecimalSeparator([&](QChar sep) {
        kv::DetermineDecimalIsDot();
        frmFileBox4& f = Open();
        EXPECT_EQ(f.txtAlfa[0]->text(), QStringLiteral("0") + sep + QStringLiteral("13"));
        EXPECT_EQ(f.txtAlfa[1]->text(), QStringLiteral("1") + sep + QStringLiteral("00"));
        f.SavePage();
        Close();
        const kv::RecDT4 stored = kv::ReadRecords<kv::RecDT4>(dt4().toStdString()).at(0);
        EXPECT_FLOAT_EQ(stored.Alfa(0), 0.13f);
        EXPECT_FLOAT_EQ(stored.Alfa(1), 1.0f);
        EXPECT_FLOAT_EQ(stored.Alfa(2), 0.13f);
        EXPECT_EQ(stored.OldAxisNumber(0, 2), 77);
        EXPECT_EQ(stored.buf.I32(1000), 4242);
    });
}

// Five pages ABCDE with block 2..3 (BC). After page 4 this gives ABCD+BC+E. Before page 4 it gives
// ABC+BC+DE, where the current number 4 now shows the inserted B. Before page 2, the block's own
// first page, it gives A+BC+BCDE.
TEST_F(ConditionsEditorTest, BlockCopiesAndDeletions) {
    struct Case {
        const char* what;
        int current, first, last;
        bool before;
        const char* pages;
        const char* shown;
    };
    const Case cases[] = {
        {"after the current page", 4, 2, 3, false, "ABCDBCE", "D"},
        {"before the current page", 4, 2, 3, true, "ABCBCDE", "B"},
        {"before the block's first page", 2, 2, 3, true, "ABCBCDE", "B"},
    };
    for (const Case& c : cases) {
        WritePages(CdNumberedPages(5));
        frmFileBox4& f = Open();
        f.CurrentPage = c.current;
        f.ShowPage(false);
        f.BlockFirst = c.first;
        f.BlockLast = c.last;
        // The scripted dialog answers the block-position question when the menu command opens it.
        // It chooses before or after and confirms.
        plat::test::ScriptModal([&](QWidget& w) {
            auto& d = static_cast<kv::frmVlozBlok&>(w);
            (c.before ? d.optPred : d.optZa)->setChecked(true);
            d.cmdOK->click();
        }, "frmVlozBlok");
        // Menu item 5 of the page menu runs the block insertion; item 6 runs the block deletion in
        // the next test.
        f.mnuFormularItem[5]->trigger();
        EXPECT_EQ(CdPageLetters(dt4()), c.pages) << c.what;
        EXPECT_EQ(f.PageCount, 7) << c.what;
        EXPECT_EQ(f.CurrentPage, c.current) << c.what;
        EXPECT_EQ(Letter(f), c.shown) << c.what;
        EXPECT_EQ(f.TreeView1->topLevelItemCount(), 7) << c.what;
        Close();
    }

    // Deleting block 2..3 while on page 5 leaves ADE. The current number drops by the block length
    // to 3 and still shows E. Deleting that page then leaves AD, with the tree selection following
    // to page 2.
    WritePages(CdNumberedPages(5));
    frmFileBox4& f = Open();
    f.CurrentPage = 5;
    f.ShowPage(false);
    f.BlockFirst = 2;
    f.BlockLast = 3;
    plat::test::ScriptMsgBox(plat::vbYes);
    f.ToolCut->click();
    EXPECT_EQ(plat::test::ShownMessages().back().text, QStringLiteral("Chcete opravdu smazat blok formulářů 2-3 ?"));
    EXPECT_EQ(CdPageLetters(dt4()), "ADE");
    EXPECT_EQ(f.CurrentPage, 3);
    EXPECT_EQ(Letter(f), "E");
    plat::test::ScriptMsgBox(plat::vbYes);
    f.ToolDelete->click();
    EXPECT_EQ(CdPageLetters(dt4()), "AD");
    EXPECT_EQ(f.CurrentPage, 2);
    EXPECT_EQ(f.TreeView1->currentItem()->text(0), QStringLiteral("2.část"));
    Close();
}

// Deleting block 1..5 would remove every page: the question is answered Yes and the refusal
// follows. A reversed block 3..2 is refused at once, without a question. Neither changes a byte of
// the file.
TEST_F(ConditionsEditorTest, RefusedBlocksAndTheOnlyPage) {
    WritePages(CdNumberedPages(5));
    frmFileBox4& f = Open();
    const std::string bytes = kvtest::ReadBytes(dt4());
    f.BlockFirst = 1;
    f.BlockLast = 5;
    plat::test::ScriptMsgBox(plat::vbYes);  // the question, then the refusal
    plat::test::ScriptMsgBox(plat::vbOK);
    f.mnuFormularItem[6]->trigger();
    EXPECT_TRUE(plat::test::ShownMessages().back().text.startsWith(QStringLiteral("Smazáním bloku")));
    f.BlockFirst = 3;
    f.BlockLast = 2;
    plat::test::ScriptMsgBox(plat::vbOK);
    f.mnuFormularItem[5]->trigger();
    EXPECT_EQ(plat::test::ShownMessages().back().text, QStringLiteral("Chybně zadaný blok!"));
    EXPECT_EQ(kvtest::ReadBytes(dt4()), bytes);
    Close();

    // With a single page, deleting it asks first and is then refused, so PageCount stays 1.
    WritePages(CdNumberedPages(1));
    frmFileBox4& g = Open();
    plat::test::ScriptMsgBox(plat::vbYes);
    plat::test::ScriptMsgBox(plat::vbOK);
    g.AskDeleteCurrentPage();
    EXPECT_TRUE(plat::test::ShownMessages().back().text.startsWith(QStringLiteral("Soubor obsahuje jen")));
    EXPECT_EQ(g.PageCount, 1);
    Close();
}

// A leftover copy file of nine pages is ignored: inserting a page gives four pages of 1080 bytes.
// The file size limit then stops the next insertion partway through, and the editor must keep both
// file and page.
TEST_F(ConditionsEditorTest, PageCopyThatCannotBeWrittenLeavesFileAndPage) {
    WritePages(CdNumberedPages(3));
    // A leftover page-copy file plays no part.
    kvtest::WriteBytes(dataDir() + QStringLiteral("/~~TMP~~.tmp"), std::string(9 * 1080, 'x'));
    frmFileBox4& f = Open();
    f.CurrentPage = 2;
    f.ShowPage(false);
    f.InsertEmptyPage();
    EXPECT_EQ(CdPageLetters(dt4()).size(), 4u);
    EXPECT_EQ(kvtest::ReadBytes(dt4()).size(), 4u * 1080);
    const std::string bytes = kvtest::ReadBytes(dt4());
    // Files may not grow beyond four and a half pages: the copy fails halfway.
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // SIGXFSZ is ignored so that a write beyond RLIMIT_FSIZE fails with an error. Its default
    // action would end the test process.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 4 * 1080 + 540;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    f.CurrentPage = 3;
    f.ShowPage(false);
    plat::test::ScriptMsgBox(plat::vbOK);
    f.InsertEmptyPage();
    // The limit and handler are restored right after the call and before any ASSERT, which could
    // otherwise return early and leave them in force for later tests.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    // Only the disk-full message may appear. The file bytes, page count and shown page (B, the
    // page after the empty one inserted before) must be as they were before the attempt.
    ASSERT_EQ(plat::test::ShownMessages().size(), 1u);
    EXPECT_EQ(plat::test::ShownMessages()[0].text, QStringLiteral("Disk je plný."));
    EXPECT_TRUE(kvtest::ReadBytes(dt4()) == bytes);
    EXPECT_EQ(f.PageCount, 4);
    EXPECT_EQ(f.CurrentPage, 3);
    EXPECT_EQ(Letter(f), "B");
    Close();
}

// One page with rows 1..10 holding T = 1..10. The lambda reads the shown temperatures as letters,
// so the effect of copy, paste, cut and empty-row insertion can be compared as strings.
TEST_F(ConditionsEditorTest, RowClipboardAndRowMoves) {
    std::vector<kv::RecDT4> pages(1);
    for (int r = 0; r < 10; ++r) {
        pages[0].SetUsed(r, 1);
        pages[0].SetT(0 + r, float(r + 1));
    }
    WritePages(pages);
    frmFileBox4& f = Open();
    auto temperatures = [&] {
        std::string s;
        for (int r = 0; r < 10; ++r) s += char('A' + int(kv::StrToSingle(f.txtT[size_t(r)]->text())) - 1);
        return s;  // 0 shows as '@'
    };
    auto insert = [&](bool before) {
        plat::test::ScriptModal([before](QWidget& w) {
            auto& d = static_cast<kv::frmVlozRadku&>(w);
            (before ? d.optPred : d.optZa)->setChecked(true);
            d.cmdOK->click();
        }, "frmVlozRadku");
    };
    // Paste before any copy: a beep, no dialog.
    GainFocus(f.txtX1[0]);
    // The beep count is taken first, because the beep is the only sign that the paste with an
    // empty clipboard was rejected.
    const int beeps = plat::test::BeepCount();
    f.mnuUpravyItem[9]->trigger();
    EXPECT_EQ(plat::test::BeepCount(), beeps + 1);
    // Copy row 3, on a new page insert it before row 1.
    GainFocus(f.txtT[2]);
    // With the focus in row 3 (T = 3, 'C'), menu item 8 copies that row. Item 9 pastes, item 7
    // cuts and item 10 inserts an empty row.
    f.mnuUpravyItem[8]->trigger();
    EXPECT_TRUE(f.RowClipboardValid);
    EXPECT_EQ(f.RowClipboard.texts[6].size(), 20);
    // Moving to the next page asks a question, answered Yes. The new second page is then filled
    // with T = 4..13 (D..M).
    plat::test::ScriptMsgBox(plat::vbYes);
    f.NextPage();
    for (int r = 0; r < 10; ++r) f.txtT[size_t(r)]->setText(QString::number(r + 4));
    GainFocus(f.txtX1[0]);
    insert(true);
    // Pasting row C before row 1 pushes the others down and drops row 10 (M): "CDEFGHIJKL". The
    // pasted row also brings its used tick.
    f.mnuUpravyItem[9]->trigger();
    EXPECT_EQ(temperatures(), "CDEFGHIJKL");
    EXPECT_TRUE(f.chkVrstva[0]->isChecked());
    EXPECT_EQ(f.PageCount, 2);
    // Cut row 1: the rest moves up, row 10 empty.
    GainFocus(f.txtX1[0]);
    // Cutting row 1 moves rows 2..10 up and leaves row 10 as an empty, unticked row with T = 0,
    // shown as '@'.
    f.mnuUpravyItem[7]->trigger();
    EXPECT_EQ(temperatures(), "DEFGHIJKL@");
    EXPECT_FALSE(f.chkVrstva[9]->isChecked());
    // An empty row before row 10 replaces it.
    GainFocus(f.txtX1[9]);
    // The shared current row is set to 10 as well as the focus. The empty row inserted before it
    // replaces the last row, whose fields then show zeros.
    kv::CurrentRow = 10;
    insert(true);
    f.mnuUpravyItem[10]->trigger();
    EXPECT_EQ(temperatures(), "DEFGHIJKL@");
    EXPECT_EQ(f.txtAlfa[9]->text(), QStringLiteral("0.00"));
    Close();
}

// Each case types a value, leaves the field and expects the field's button to be shown only when
// the value is flagged. T accepts -50..1000, while 1000.01 and an Alfa of 1.01 are flagged.
TEST_F(ConditionsEditorTest, FieldsFlaggedOnLeaving) {
    kv::LimitCheck = -1;
    WritePages(CdNumberedPages(1));
    frmFileBox4& f = Open();
    struct Case {
        QLineEdit* field;
        QPushButton* button;
        const char* text;
        bool flagged;
    };
    const Case cases[] = {
        {f.txtT[0], f.cmdT[0], "-50", false},     {f.txtT[0], f.cmdT[0], "1000", false},
        {f.txtT[0], f.cmdT[0], "1000.01", true},  {f.txtAlfa[0], f.cmdAlfa[0], "1.01", true},
        {f.txtAlfa[0], f.cmdAlfa[0], "0", false}, {f.txtX1[0], f.cmdX1[0], "100", false},
    };
    for (const Case& c : cases) {
        c.field->setText(QString::fromLatin1(c.text));
        LoseFocus(c.field);
        EXPECT_EQ(!c.button->isHidden(), c.flagged) << c.text;
    }
    // X1 above X2: only X2 is flagged, when it is left; X1 = X2 is a plane.
    f.txtX1[0]->setText(QStringLiteral("0.4"));
    f.txtX2[0]->setText(QStringLiteral("0.3"));
    LoseFocus(f.txtX1[0]);
    EXPECT_TRUE(f.cmdX1[0]->isHidden());
    EXPECT_TRUE(f.cmdX2[0]->isHidden());
    LoseFocus(f.txtX2[0]);
    EXPECT_FALSE(f.cmdX2[0]->isHidden());
    EXPECT_EQ(f.txtX2[0]->text(), QStringLiteral("0.3000"));
    // Its button explains the order and restores the field.
    plat::test::ScriptMsgBox(plat::vbOK);
    // Clicking the shown button explains the required order and hides the button again.
    f.cmdX2[0]->click();
    EXPECT_EQ(plat::test::ShownMessages().back().text,
              QStringLiteral("Souřadnice osy X2 musí být vyšší než souřadnice osy X1."));
    EXPECT_TRUE(f.cmdX2[0]->isHidden());
    f.txtX1[0]->setText(QStringLiteral("0.3"));
    LoseFocus(f.txtX2[0]);
    EXPECT_TRUE(f.cmdX2[0]->isHidden());
    // The range button of T after 1200 gives the limits.
    f.txtT[0]->setText(QStringLiteral("1200"));
    LoseFocus(f.txtT[0]);
    plat::test::ScriptMsgBox(plat::vbOK);
    f.cmdT[0]->click();
    EXPECT_TRUE(plat::test::ShownMessages().back().text.contains(QStringLiteral("( -50 ; 1000 )")));
    // A row not in use is not checked; a text that is no number becomes 0.
    f.chkVrstva[1]->setChecked(false);
    f.txtT[1]->setText(QStringLiteral("abc"));
    LoseFocus(f.txtT[1]);
    EXPECT_TRUE(f.cmdT[1]->isHidden());
    EXPECT_EQ(f.txtT[1]->text(), QStringLiteral("0.0"));
    Close();
}

// HelpControls lists the controls in the form's order. The first control carrying each Tag shows
// that order: tag "22" is met first at row 10's Alfa field, not row 1's.
TEST_F(ConditionsEditorTest, HelpTopicsOfTheFieldsInTheFormsControlOrder) {
    WritePages(CdNumberedPages(1));
    frmFileBox4& f = Open();
    const std::vector<QWidget*> controls = f.HelpControls();
    auto first = [&](const char* tag) {
        for (QWidget* w : controls)
            if (w->property("Tag").toString() == QLatin1String(tag)) return w;
        return static_cast<QWidget*>(nullptr);
    };
    EXPECT_EQ(first("22"), f.txtAlfa[9]);
    EXPECT_EQ(first("21"), f.txtT[0]);
    EXPECT_EQ(first("17"), f.chkVrstva[0]);
    EXPECT_EQ(f.txtZ1[3]->property("Tag").toString(), QStringLiteral("28"));
    Close();
}

// Every page holds the same row-1 box 0..1 × 0..1 × 1..2. Without the region file the preview
// shows only its crosses. With one cube region the crosses are hidden and the faces are drawn.
TEST_F(ConditionsEditorTest, PreviewShowsTheConditionFacesOrItsCrosses) {
    std::vector<kv::RecDT4> pages(3);
    for (int p = 0; p < 3; ++p) {
        pages[size_t(p)].SetUsed(0, 1);
        const float box[6] = {0, 1, 0, 1, 1, 2};
        for (int e = 0; e < 6; ++e) pages[size_t(p)].SetBox(0, e, box[e]);
    }
    WritePages(pages);
    frmFileBox4& f = Open();
    EXPECT_FALSE(f.Line11[0]->isHidden());  // no stem.DT3: the crosses
    Close();

    kv::RecDT3 region;
    region.SetUsed(0, 1);
    const float cube[6] = {0, 1, 0, 1, 0, 1};
    for (int e = 0; e < 6; ++e) region.SetBox(0, e, cube[e]);
    ASSERT_TRUE(kv::WriteRecords((stem() + QStringLiteral("DT3")).toStdString(), std::vector<kv::RecDT3>{region}));
    frmFileBox4& g = Open();
    g.CurrentPage = 2;
    g.ShowPage(false);
    for (plat::LineControl* l : g.Line11) EXPECT_TRUE(l->isHidden());
    // Condition boxes come from the stored pages other than the shown one, in page order (1, 3),
    // and then from the shown page 2. They are taken from the controls, so edits appear before
    // saving.
    ASSERT_EQ(g.preview().ConditionBoxes.size(), 3u);
    EXPECT_EQ(g.preview().ConditionBoxes[0].Page, 1);
    EXPECT_EQ(g.preview().ConditionBoxes[1].Page, 3);
    EXPECT_EQ(g.preview().ConditionBoxes[2].Page, 2);
    EXPECT_FALSE(g.Picture3D->drawList().empty());
    // An edge typed and left redraws from the controls; unticked, the row is gone.
    g.txtZ1[0]->setText(QStringLiteral("3"));
    g.txtZ2[0]->setText(QStringLiteral("4"));
    LoseFocus(g.txtZ2[0]);
    EXPECT_FLOAT_EQ(g.preview().ConditionBoxes[2].Z1, 3.0f);
    g.chkVrstva[0]->setChecked(false);
    // Unticking row 1 of the shown page removes its box, leaving the two boxes of the stored
    // pages.
    EXPECT_EQ(g.preview().ConditionBoxes.size(), 2u);
    Close();
}

// For each picture, the colour of the row on the face turned to the viewer covers more than a
// twentieth of the image. The other row's colour must not appear at all.
TEST_F(ConditionsEditorTest, EachPreviewShowsTheConditionOnTheWallFaceItLooksAt) {
    // A plane wall 0.3 m thick: row 1 on its face x = 0 (the interior), row
    // 2 on x = 0.3. The large picture and the lower small one look from high
    // X, the upper small one from low X.
    kv::RecDT3 wall;
    wall.SetUsed(0, 1);
    const float box[6] = {0, 0.3f, 0, 1, 0, 1};
    for (int e = 0; e < 6; ++e) wall.SetBox(0, e, box[e]);
    ASSERT_TRUE(kv::WriteRecords((stem() + QStringLiteral("DT3")).toStdString(), std::vector<kv::RecDT3>{wall}));
    kv::RecDT4 faces;
    const float planes[2][6] = {{0, 0, 0, 1, 0, 1}, {0.3f, 0.3f, 0, 1, 0, 1}};
    for (int r = 0; r < 2; ++r) {
        faces.SetUsed(r, 1);
        for (int e = 0; e < 6; ++e) faces.SetBox(r, e, planes[r][e]);
    }
    WritePages({faces});
    frmFileBox4& f = Open();
    f.show();
    QCoreApplication::processEvents();
    // Converting to RGB32 makes pixelColor compare plain RGB values with the row's code colour.
    auto pixelsOf = [](const plat::PictureBox* picture, int row) {
        const plat::DrawColour c = kv::GetCodeColor(uint8_t(row));
        const QImage image = picture->Image().convertToFormat(QImage::Format_RGB32);
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == QColor(c.r, c.g, c.b);
        return n;
    };
    const struct {
        const char* name;
        const plat::PictureBox* picture;
        int seen, hidden;
    } views[] = {{"Picture3D", f.Picture3D, 2, 1}, {"Picture3D2(0)", f.Picture3D2[0], 1, 2},
                 {"Picture3D2(1)", f.Picture3D2[1], 2, 1}};
    for (const auto& v : views) {
        SCOPED_TRACE(v.name);
        // The face turned to the viewer covers a good part of the picture.
        EXPECT_GT(pixelsOf(v.picture, v.seen), v.picture->Image().width() * v.picture->Image().height() / 20);
        EXPECT_EQ(pixelsOf(v.picture, v.hidden), 0);
    }
    f.hide();
    Close();
}

// F1 in the first Alfa field (via the tools menu item) opens the help dialog. The help offers four
// resistances for U and two for the surface-temperature assessment. Choosing the
// opaque-construction entry puts its value, 0.25, in the field.
TEST_F(ConditionsEditorTest, SurfaceResistanceHelpOffersTheValuesOfTheSurfaceTemperatureAssessment) {
    // F1 in Rs: beside the resistances for U the help offers those for the
    // lowest surface temperature and fRsi, each with its purpose and source;
    // the one chosen lands in the field.
    InstallHelpDatabase();
    WritePages(CdNumberedPages(1));
    frmFileBox4& f = Open();
    f.show();
    f.txtAlfa[0]->setFocus();
    QStringList offered, values;
    plat::test::ScriptModal([&](QWidget& w) {
        auto& h = static_cast<kv::frmHELP&>(w);
        EXPECT_EQ(h.Label2->text(), QStringLiteral("Odpor při přestupu tepla"));
        EXPECT_TRUE(h.txtHelp->toPlainText().contains(QStringLiteral("Rsi = 0,25 m²·K/W")));
        // The description list and the value list are read in step, so the same index gives an
        // entry and its value.
        for (int i = 0; i < h.lstHelp->count(); ++i) {
            offered << h.lstHelp->itemText(i);
            values << h.lstValue->itemText(i);
        }
        const int opaque = int(offered.indexOf(
            QStringLiteral("pro θsi,min a fRsi: neprůsvitné konstrukce (ČSN 73 0540-4, ČSN EN ISO 13788)")));
        ASSERT_GE(opaque, 0);
        h.lstHelp->setCurrentIndex(opaque);
        h.cmdOK->click();
    }, "frmHELP");
    f.mnuPomuckyItem[0]->trigger();
    EXPECT_EQ(values, (QStringList{"0.13", "0.10", "0.17", "0.04", "0.25", "0.13"}));
    EXPECT_EQ(offered.filter(QStringLiteral("pro U: ")).size(), 4);
    EXPECT_EQ(offered.filter(QStringLiteral("(ČSN EN ISO 6946)")).size(), 4);
    EXPECT_EQ(offered.filter(QStringLiteral("pro θsi,min a fRsi: ")).size(), 2);
    EXPECT_EQ(offered.filter(QStringLiteral("(ČSN 73 0540-4, ČSN EN ISO 13788)")).size(), 2);
    EXPECT_TRUE(offered.contains(
        QStringLiteral("pro θsi,min a fRsi: rámy a zasklení výplní otvorů (ČSN 73 0540-4, ČSN EN ISO 13788)")));
    EXPECT_EQ(f.txtAlfa[0]->text(), QStringLiteral("0.25"));
    f.hide();
    Close();
}

// The description form opens the editor modally. The script enters 21 in T, answers Yes to the
// closing question and ends. The new temperature must be saved, the form's open-editor box cleared
// and its auto-close box ticked.
TEST_F(ConditionsEditorTest, OpenedFromTheTaskDescriptionFormWhichThenClosesItself) {
    kv::RegisterInputEditors();
    WritePages(CdNumberedPages(1));
    kv::frmFileBox1& fb1 = plat::Load<kv::frmFileBox1>();
    fb1.chkOpenFB4->setChecked(true);
    plat::test::ScriptModal([](QWidget& w) {
        auto& f = static_cast<frmFileBox4&>(w);
        f.txtT[0]->setText(QStringLiteral("21"));
        plat::test::ScriptMsgBox(plat::vbYes);
        f.mnuKonec->trigger();
    }, "frmFileBox4");
    kv::OpenInputEditor(kv::InputEditor::Conditions);
    EXPECT_EQ(plat::test::ShownMessages().back().text, QStringLiteral("Chcete opravdu ukončit práci s daty?"));
    EXPECT_EQ(plat::test::ShownMessages().back().title, QStringLiteral("Konec práce:"));
    EXPECT_FALSE(plat::IsLoaded<frmFileBox4>());
    EXPECT_FLOAT_EQ(kv::ReadRecords<kv::RecDT4>(dt4().toStdString()).at(0).T(0), 21.0f);
    EXPECT_FALSE(fb1.chkOpenFB4->isChecked());
    EXPECT_TRUE(fb1.chkAutoClose->isChecked());
}

// A folder in the page file's place makes opening fail. After a single OK message no form is left
// loaded or shown, and the folder is left as it was.
TEST_F(ConditionsEditorTest, FileThatCannotBeOpenedKeepsTheEditorClosed) {
    kv::RegisterInputEditors();
    QDir().mkpath(dt4());  // a folder in the file's place
    plat::test::ScriptMsgBox(plat::vbOK);
    kv::OpenInputEditor(kv::InputEditor::Conditions);
    EXPECT_FALSE(plat::IsLoaded<frmFileBox4>());
    EXPECT_TRUE(plat::test::ShownForms().isEmpty());
    EXPECT_TRUE(QFileInfo(dt4()).isDir());
}
