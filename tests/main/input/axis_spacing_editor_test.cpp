// The axis-spacing editor on the active task: opening, the page transfer,
// the distance and count fields, the focus ring, the row and block
// commands, the help topics, the close-time axis check and the hand-back to
// the task description form.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "common/numbers.h"
#include "main/core/shared_state.h"
#include "main/input/editor_dialogs.h"
#include "main/input/frmfilebox1.h"
#include "main/input/frmfilebox2.h"
#include "main/input/frmhelp.h"
#include "main/input/help_schema.h"
#include "main/input/register_editors.h"
#include "main/task/records.h"
#include "platform/qt/datasource.h"
#include "platform/qt/forms.h"
#include "platform/qt/test_seams.h"
#include "platform/qt/twips.h"
#include "tests/main/input/input_fixture.h"

using kv::frmFileBox2;

namespace {

// Pages whose X row 1 holds the distance n (1..count) once.
std::vector<kv::RecDT2> AsNumberedPages(int count) {
    // Page p gets distance p+1 and count 1 in its first row. PageDigits can then name pages by one
    // digit, as long as there are at most nine pages.
    std::vector<kv::RecDT2> pages(static_cast<size_t>(count));
    for (int p = 0; p < count; ++p) {
        pages[size_t(p)].SetDistance(0, float(p + 1));
        pages[size_t(p)].SetCount(0, 1);
    }
    return pages;
}

// The help database with the two topics of the editor, the distance topic
// offering values or only explaining.
void AsWriteHelpTopics(const QString& path, bool distanceHasValues) {
    std::vector<plat::RowValues> rows;
    // HelpOnly 0 marks a topic that offers values, and 1 marks one that only explains.
    plat::RowValues distance{{"HelpIndex", 7}, {"HelpTitle", QStringLiteral("Vzdálenost os sítě")},
                             {"HelpOnly", distanceHasValues ? 0 : 1}, {"HelpX", QStringLiteral("Text")}};
    if (distanceHasValues) {
        // A later test expects the leading number of the first value text, 0.25, to end up in the
        // field.
        distance.push_back({kv::HelpValueField(1), QStringLiteral("0.25 čtvrt metru")});
        distance.push_back({kv::HelpValueField(2), QStringLiteral("0.5 půl metru")});
        distance.push_back({kv::HelpValueField(3), QStringLiteral("*")});
    }
    rows.push_back(distance);
    rows.push_back({{"HelpIndex", 8}, {"HelpTitle", QStringLiteral("Počet opakování")}, {"HelpOnly", 1},
                    {"HelpX", QStringLiteral("Text")}});
    QString error;
    // CreateDatabase reports its failure through error, which is printed if the assertion fails.
    ASSERT_TRUE(plat::CreateDatabase(path, kv::HelpSchema(), rows, &error)) << error.toStdString();
}

}  // namespace

class AxisSpacingEditorTest : public kvtest::InputFormTest {
protected:
    QString dt2() const { return stem() + QStringLiteral("DT2"); }
    frmFileBox2& Open() { return plat::Load<frmFileBox2>(); }
    void WritePages(const std::vector<kv::RecDT2>& pages) {
        ASSERT_TRUE(kv::WriteRecords(dt2().toStdString(), pages));
    }
    // The distances of X row 1, page by page, as digits.
    std::string PageDigits() const {
        std::string s;
        // One character per page from the first row's distance; any distance other than 0 to 9
        // would not give a digit.
        for (const kv::RecDT2& p : kv::ReadRecords<kv::RecDT2>(dt2().toStdString()))
            s += char('0' + int(p.Distance(0)));
        return s;
    }
    // The task description form with the axis counts X, Y, Z.
    kv::frmFileBox1& TaskForm(const char* x, const char* y, const char* z) {
        kv::frmFileBox1& fb1 = plat::Load<kv::frmFileBox1>();
        // Fields 0, 2 and 3 hold the X, Y and Z axis counts; field 1 is left as loaded.
        fb1.txtNumber[0]->setText(QString::fromLatin1(x));
        fb1.txtNumber[2]->setText(QString::fromLatin1(y));
        fb1.txtNumber[3]->setText(QString::fromLatin1(z));
        return fb1;
    }
    // Showing the form, activating it and processing events lets focus changes and key clicks
    // reach the fields as they would for a user.
    static frmFileBox2& Shown(frmFileBox2& f) {
        f.show();
        QApplication::setActiveWindow(&f);
        QCoreApplication::processEvents();
        return f;
    }
};

TEST_F(AxisSpacingEditorTest, NewFileGetsOneZeroPageAndAFileWithAPartialRecordIsRefused) {
    kvtest::ForEachDecimalSeparator([&](QChar sep) {
        kv::DetermineDecimalIsDot();
        // Removing the file forces the path that creates a new one.
        QFile::remove(dt2());
        frmFileBox2& f = Open();
        ASSERT_TRUE(f.opened());
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Popis souřadnic os sítě"));
        EXPECT_EQ(f.PageCount, 1);
        // A page has 30 rows; each starts with distance 0.0000, written with the current
        // separator, and count 0.
        for (int r = 0; r < 30; ++r) {
            EXPECT_EQ(f.txtDelta[size_t(r)]->text(), QStringLiteral("0") + sep + QStringLiteral("0000")) << r;
            EXPECT_EQ(f.txtPocet[size_t(r)]->text(), QStringLiteral("0")) << r;
        }
        ASSERT_EQ(f.TreeView1->topLevelItemCount(), 1);
        EXPECT_EQ(f.TreeView1->topLevelItem(0)->text(0), QStringLiteral("1.část sítě"));
        // A new file holds exactly one zeroed record of 240 bytes.
        EXPECT_EQ(kvtest::ReadBytes(dt2()), std::string(240, '\0'));
        plat::Unload<frmFileBox2>();
    });
    kv::DetermineDecimalIsDot();

    std::vector<kv::RecDT2> pages = AsNumberedPages(2);
    // Fills the last row of page 2, so reading the full final record is checked.
    pages[1].SetDistance(29, 0.25f);
    pages[1].SetCount(29, 4);
    WritePages(pages);
    frmFileBox2& whole = Open();
    EXPECT_EQ(whole.PageCount, 2);
    whole.NextPage();
    EXPECT_EQ(whole.txtDelta[29]->text(), QStringLiteral("0.2500"));
    EXPECT_EQ(whole.txtPocet[29]->text(), QStringLiteral("4"));
    EXPECT_EQ(whole.lblFormular->text(), QStringLiteral("Formulář č. 2"));
    plat::Unload<frmFileBox2>();

    // Twenty bytes more than two pages: unless the user takes the way out,
    // the file is not opened for writing at all, and stays as it was.
    std::string bytes = kvtest::ReadBytes(dt2()) + std::string(20, '\x7f');
    kvtest::WriteBytes(dt2(), bytes);
    // Answering No refuses the repair offered by the message.
    plat::test::ScriptMsgBox(plat::vbNo);
    EXPECT_FALSE(Open().opened());
    plat::Unload<frmFileBox2>();
    ASSERT_EQ(plat::test::ShownMessages().size(), 1u);
    // The message names the total length (500), the complete part (480) and the leftover (20).
    EXPECT_EQ(plat::test::ShownMessages()[0].text,
              "Soubor " + dt2() + " je poškozený nebo neúplný: jeho délka 500 B není celým násobkem délky záznamu "
              "240 B.\r\n\r\nAno: soubor se beze změny uschová vedle sebe jako roh.DT2.bak a nahradí se svými "
              "celými záznamy (prvních 480 B); neúplný zbytek (20 B) se vynechá. Formulář se pak otevře.\r\n"
              "Ne: soubor zůstane, jak je, a formulář se neotevře. Soubor pak můžete obnovit ze své zálohy.");
    // After the refusal the file is unchanged byte for byte.
    EXPECT_EQ(kvtest::ReadBytes(dt2()), bytes);
}

TEST_F(AxisSpacingEditorTest, StoringKeepsValuesOfEmptyOrUnreadableTextsAndRoundsCountsToEven) {
    std::vector<kv::RecDT2> pages(1);
    for (int r = 0; r < 4; ++r) {
        pages[0].SetDistance(r, 0.5f);
        pages[0].SetCount(r, 7);
    }
    WritePages(pages);
    frmFileBox2& f = Open();
    // Empty texts keep the stored 0.5 and 7.
    f.txtDelta[0]->setText(QString());
    f.txtPocet[0]->setText(QString());
    // Counts are rounded half to even: 2.5 becomes 2 and 3.5 becomes 4.
    f.txtPocet[1]->setText(QStringLiteral("2.5"));
    f.txtPocet[2]->setText(QStringLiteral("3.5"));
    // "1e" cannot be read as a number, so 0.5 stays. The count 40000 is not stored either, and 7
    // remains.
    f.txtDelta[3]->setText(QStringLiteral("1e"));
    f.txtPocet[3]->setText(QStringLiteral("40000"));
    f.SavePage();
    const kv::RecDT2 stored = kv::ReadRecords<kv::RecDT2>(dt2().toStdString()).at(0);
    EXPECT_FLOAT_EQ(stored.Distance(0), 0.5f);
    EXPECT_EQ(stored.Count(0), 7);
    EXPECT_EQ(stored.Count(1), 2);
    EXPECT_EQ(stored.Count(2), 4);
    EXPECT_FLOAT_EQ(stored.Distance(3), 0.5f);
    EXPECT_EQ(stored.Count(3), 7);
    plat::Unload<frmFileBox2>();
}

TEST_F(AxisSpacingEditorTest, DistanceBelowATenthOfAMillimetreAndValuesOutOfRange) {
    WritePages(AsNumberedPages(1));
    kvtest::ForEachDecimalSeparator([&](QChar sep) {
        kv::DetermineDecimalIsDot();
        frmFileBox2& f = Open();
        // 0.00005 is below 0.0001, so the field is reset to 0.0010 after the warning.
        f.txtDelta[4]->setText(QStringLiteral("0") + sep + QStringLiteral("00005"));
        plat::test::ScriptMsgBox(plat::vbOK);
        LoseFocus(f.txtDelta[4]);
        ASSERT_FALSE(plat::test::ShownMessages().empty());
        EXPECT_EQ(plat::test::ShownMessages().back().text, QStringLiteral("Minimální vzdálenost mezi osami je 0,1 mm!"));
        EXPECT_EQ(plat::test::ShownMessages().back().title, QStringLiteral("Pozor"));
        EXPECT_EQ(f.txtDelta[4]->text(), QStringLiteral("0") + sep + QStringLiteral("0010"));
        plat::Unload<frmFileBox2>();
    });
    kv::DetermineDecimalIsDot();

    // With LimitCheck at -1, a value out of range is flagged quietly by the button beside the
    // field instead of a message box.
    kv::LimitCheck = -1;
    frmFileBox2& f = Open();
    const size_t messages = plat::test::ShownMessages().size();
    f.txtDelta[12]->setText(QStringLiteral("12"));
    LoseFocus(f.txtDelta[12]);
    EXPECT_FALSE(f.cmdDelta[12]->isHidden());
    // The field narrows from 915 to 765 twips to make room for the button, and clicking the button
    // restores the width.
    EXPECT_EQ(f.txtDelta[12]->width(), plat::TwipsToPixelsX(765));
    f.txtPocet[3]->setText(QStringLiteral("50"));
    LoseFocus(f.txtPocet[3]);
    EXPECT_FALSE(f.cmdPocet[3]->isHidden());
    EXPECT_EQ(plat::test::ShownMessages().size(), messages);  // a beep and the button, no box
    plat::test::ScriptMsgBox(plat::vbOK);
    // The button shows the allowed range, ( 0 ; 10 ), which 12 lies outside; it then hides itself.
    f.cmdDelta[12]->click();
    EXPECT_TRUE(plat::test::ShownMessages().back().text.contains(QStringLiteral("diference mezi osami")));
    EXPECT_TRUE(plat::test::ShownMessages().back().text.contains(QStringLiteral("( 0 ; 10 )")));
    EXPECT_TRUE(f.cmdDelta[12]->isHidden());
    EXPECT_EQ(f.txtDelta[12]->width(), plat::TwipsToPixelsX(915));
    // Typing removes the warning.
    f.txtPocet[3]->setText(QStringLiteral("5"));
    EXPECT_TRUE(f.cmdPocet[3]->isHidden());

    // While the help window shows, nothing is flagged.
    InstallHelpDatabase();
    // While the help window is visible, a value out of range raises no flag.
    kv::frmHELP& help = plat::Load<kv::frmHELP>();
    help.show();
    f.txtDelta[13]->setText(QStringLiteral("12"));
    LoseFocus(f.txtDelta[13]);
    EXPECT_TRUE(f.cmdDelta[13]->isHidden());
    plat::Unload<kv::frmHELP>();
    plat::Unload<frmFileBox2>();
}

TEST_F(AxisSpacingEditorTest, EnterAndCtrlLeftWalkDistanceCountAndWrapOnThePage) {
    WritePages(AsNumberedPages(1));
    frmFileBox2& f = Shown(Open());
    // On opening, focus is in the first distance field.
    EXPECT_EQ(QApplication::focusWidget(), f.txtDelta[0]);
    f.txtDelta[5]->setFocus();
    QTest::keyClick(f.txtDelta[5], Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f.txtPocet[5]);
    QTest::keyClick(f.txtPocet[5], Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f.txtDelta[6]);
    // Enter on the last count wraps to the first distance of the same page instead of moving to
    // another page.
    f.txtPocet[29]->setFocus();
    QTest::keyClick(f.txtPocet[29], Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f.txtDelta[0]);
    // Ctrl+Left walks backwards: the first distance wraps to the last count, then moves on to the
    // last distance.
    QTest::keyClick(f.txtDelta[0], Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), f.txtPocet[29]);
    QTest::keyClick(f.txtPocet[29], Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), f.txtDelta[29]);
    // CurrentRow is 1-based and follows the focused row.
    EXPECT_EQ(kv::CurrentRow, 30);
    f.hide();
    plat::Unload<frmFileBox2>();
}

TEST_F(AxisSpacingEditorTest, RowCommandsWorkOnOneListOfThirtyRows) {
    std::vector<kv::RecDT2> pages(1);
    for (int r = 0; r < 30; ++r) {
        // Distance and count both equal the row number, so every row can be recognised after a
        // shift.
        pages[0].SetDistance(r, float(r + 1));
        pages[0].SetCount(r, r + 1);
    }
    WritePages(pages);
    frmFileBox2& f = Open();
    auto counts = [&] {
        std::vector<int> v;
        for (int r = 0; r < 30; ++r) v.push_back(int(kv::StrToSingle(f.txtPocet[size_t(r)]->text())));
        return v;
    };
    // Records whether "after" is enabled, picks the place, and confirms the insert-row dialog.
    auto place = [](bool before, bool* afterOffered) {
        plat::test::ScriptModal([=](QWidget& w) {
            auto& d = static_cast<kv::frmVlozRadku&>(w);
            if (afterOffered) *afterOffered = d.optZa->isEnabled();
            (before ? d.optPred : d.optZa)->setChecked(true);
            d.cmdOK->click();
        }, "frmVlozRadku");
    };
    // Delete row 10: the first Y row becomes the last X row, row 30 is zero.
    GainFocus(f.txtDelta[9]);
    // The row in focus, row 10, is deleted: rows 11 to 30 move up one and row 30 is zeroed.
    f.mnuUpravyItem[7]->trigger();
    std::vector<int> want;
    for (int r = 0; r < 30; ++r) want.push_back(r < 9 ? r + 1 : r < 29 ? r + 2 : 0);
    EXPECT_EQ(counts(), want);
    EXPECT_EQ(f.txtDelta[9]->text(), QStringLiteral("11.0000"));
    EXPECT_EQ(f.txtDelta[29]->text(), QStringLiteral("0.0000"));
    // The deleted row is kept in the row clipboard as its distance and count texts, each padded to
    // 20 characters.
    EXPECT_TRUE(f.RowClipboardValid);
    ASSERT_EQ(f.RowClipboard.texts.size(), 2);
    EXPECT_EQ(f.RowClipboard.texts[0], QStringLiteral("10.0000").leftJustified(20));
    EXPECT_EQ(f.RowClipboard.texts[1], QStringLiteral("10").leftJustified(20));

    // An empty row before row 25: rows 25..29 move down, row 30 is lost.
    GainFocus(f.txtPocet[24]);
    bool afterOffered = false;
    place(true, &afterOffered);
    // The model mirrors the insert: a zero goes in at index 24 and the last entry falls off.
    f.mnuUpravyItem[10]->trigger();
    EXPECT_TRUE(afterOffered);
    std::vector<int> moved = want;
    moved.insert(moved.begin() + 24, 0);
    moved.pop_back();
    EXPECT_EQ(counts(), moved);

    // After row 20 the dialog offers no place.
    GainFocus(f.txtDelta[19]);
    // Row 20 is checked with Storno, so nothing changes.
    plat::test::ScriptModal([&](QWidget& w) {
        auto& d = static_cast<kv::frmVlozRadku&>(w);
        afterOffered = d.optZa->isEnabled();
        d.cmdZrus->click();
    }, "frmVlozRadku");
    f.mnuUpravyItem[9]->trigger();
    EXPECT_FALSE(afterOffered);
    // Nor after row 30, and an answer "after" there writes no row 31.
    GainFocus(f.txtPocet[29]);
    // Choosing "after" on row 30 anyway changes nothing, and the saved page still has row 30 as
    // shown.
    place(false, &afterOffered);
    f.mnuUpravyItem[9]->trigger();
    EXPECT_FALSE(afterOffered);
    EXPECT_EQ(counts(), moved);
    EXPECT_EQ(kv::ReadRecords<kv::RecDT2>(dt2().toStdString()).at(0).Count(29), moved[29]);
    // The file still holds a single 240-byte page.
    EXPECT_EQ(kvtest::ReadBytes(dt2()).size(), 240u);
    plat::Unload<frmFileBox2>();
}

TEST_F(AxisSpacingEditorTest, BlockCopiedAfterThePageAndRefusals) {
    WritePages(AsNumberedPages(4));
    frmFileBox2& f = Open();
    // CurrentPage is 1-based; ShowPage(false) displays page 3 without the usual switching steps.
    f.CurrentPage = 3;
    f.ShowPage(false);
    // Pages 2 to 3 are pasted after page 3, which gives pages 1, 2, 3, 2, 3, 4.
    f.BlockFirst = 2;
    f.BlockLast = 3;
    plat::test::ScriptModal([](QWidget& w) {
        auto& d = static_cast<kv::frmVlozBlok&>(w);
        d.optZa->setChecked(true);
        d.cmdOK->click();
    }, "frmVlozBlok");
    f.mnuFormularItem[5]->trigger();
    EXPECT_EQ(PageDigits(), "123234");
    EXPECT_EQ(f.PageCount, 6);
    EXPECT_EQ(f.TreeView1->topLevelItem(5)->text(0), QStringLiteral("6.část sítě"));

    // This snapshot shows that none of the refusals below write to the file.
    const std::string bytes = kvtest::ReadBytes(dt2());
    // Cutting every page is refused once the Yes confirmation is given.
    f.BlockFirst = 1;
    f.BlockLast = 6;
    plat::test::ScriptMsgBox(plat::vbYes);
    plat::test::ScriptMsgBox(plat::vbOK);
    f.ToolCut->click();
    EXPECT_TRUE(plat::test::ShownMessages().back().text.startsWith(QStringLiteral("Smazáním bloku")));
    // A first page after the last page is rejected as a bad block.
    f.BlockFirst = 3;
    f.BlockLast = 2;
    plat::test::ScriptMsgBox(plat::vbOK);
    f.ToolPaste->click();
    EXPECT_EQ(plat::test::ShownMessages().back().text, QStringLiteral("Chybně zadaný blok!"));
    plat::test::ScriptMsgBox(plat::vbOK);
    // Back on the first page is refused with a message.
    f.FirstPage();
    f.ToolBack->click();
    EXPECT_EQ(plat::test::ShownMessages().back().text, QStringLiteral("Jste na prvním formuláři!"));
    EXPECT_EQ(kvtest::ReadBytes(dt2()), bytes);
    plat::Unload<frmFileBox2>();

    WritePages(AsNumberedPages(1));
    frmFileBox2& g = Open();
    // Deleting the only page is refused after confirmation, and the page stays.
    plat::test::ScriptMsgBox(plat::vbYes);
    plat::test::ScriptMsgBox(plat::vbOK);
    g.ToolDelete->click();
    EXPECT_TRUE(plat::test::ShownMessages().back().text.startsWith(QStringLiteral("Soubor obsahuje jen")));
    EXPECT_EQ(PageDigits(), "1");
    plat::Unload<frmFileBox2>();
}

TEST_F(AxisSpacingEditorTest, ChosenTopicWithValuesStaysInTheRowInUseAndOneThatOnlyExplainsGoesToRowOne) {
    WritePages(AsNumberedPages(1));
    for (bool values : {true, false}) {
        // The database is rewritten on each pass, once with values and once without.
        AsWriteHelpTopics(programDir() + QStringLiteral("/HELP32.MDB"), values);
        frmFileBox2& f = Shown(Open());
        f.txtDelta[5]->setFocus();
        // Row 0 is the distance topic; the count topic is the second entry.
        plat::test::ScriptModal([](QWidget& w) {
            auto& c = static_cast<kv::frmVyberHelp&>(w);
            ASSERT_EQ(c.lstHelp->count(), 2);
            c.lstHelp->setCurrentRow(0);
            c.cmdOK->click();
        }, "frmVyberHelp");
        plat::test::ScriptModal([values](QWidget& w) {
            auto& h = static_cast<kv::frmHELP&>(w);
            if (values) h.lstHelp->setCurrentIndex(0);
            h.cmdOK->click();
        }, "frmHELP");
        f.ToolHelp->click();
        // A chosen value keeps focus on row 6; a topic that only explains sends focus to row 1.
        EXPECT_EQ(f.focusWidget(), values ? f.txtDelta[5] : f.txtDelta[0]) << values;
        if (values) {
            EXPECT_EQ(f.txtDelta[5]->text(), QStringLiteral("0.25"));
            // The value goes only into the row in focus.
            EXPECT_NE(f.txtDelta[19]->text(), QStringLiteral("0.25"));
        }
        f.hide();
        plat::Unload<frmFileBox2>();
    }
}

TEST_F(AxisSpacingEditorTest, ClosingComparesTheAxesWithTheTaskDescription) {
    std::vector<kv::RecDT2> pages(1);
    // Rows 1 and 2 add 4 + 2 = 6 differences, which is 7 axes and matches X "7". Row 3 has no
    // count and row 4 has no distance.
    const float x[4] = {0.5f, 0.25f, 0.5f, 0.0f};
    const int n[4] = {4, 2, 0, 9};  // rows without a count or a distance add nothing
    for (int r = 0; r < 4; ++r) {
        pages[0].SetDistance(r, x[r]);
        pages[0].SetCount(r, n[r]);
    }
    WritePages(pages);
    TaskForm("7", "1", "1");
    Open();
    // Axes that agree close the form without any message.
    EXPECT_TRUE(plat::Unload<frmFileBox2>());
    EXPECT_TRUE(plat::test::ShownMessages().empty());

    // Two pages with 3 each give 6 differences, which is 7 axes against the 6 given for X.
    std::vector<kv::RecDT2> two(2);
    for (kv::RecDT2& p : two) {
        p.SetDistance(0, 1.0f);
        p.SetCount(0, 3);
    }
    WritePages(two);
    TaskForm("6", "1", "2");
    frmFileBox2& f = Open();
    f.NextPage();
    // No keeps the form open, and it stays on page 2.
    plat::test::ScriptMsgBox(plat::vbNo);
    EXPECT_FALSE(plat::Unload<frmFileBox2>());
    ASSERT_EQ(plat::test::ShownMessages().size(), 1u);
    EXPECT_EQ(plat::test::ShownMessages()[0].text,
              QStringLiteral("Počet diferencí mezi osami kolmými na osu X neodpovídá počtu os, který byl zadán na "
                             "1.formuláři.\r\nAby mohl být proveden výpočet, musí být obě hodnoty v souladu.\r\n\r\n"
                             "Chcete v tomto okamžiku opustit zadávání dat?"));
    EXPECT_EQ(plat::test::ShownMessages()[0].title, QStringLiteral("Pozor"));
    EXPECT_TRUE(plat::IsLoaded<frmFileBox2>());
    EXPECT_EQ(f.CurrentPage, 2);
    // Yes leaves at the first mismatch. Z's mismatch (2 axes given, none described) never raises a
    // second message, so there are two messages in total.
    plat::test::ScriptMsgBox(plat::vbYes);
    EXPECT_TRUE(plat::Unload<frmFileBox2>());
    EXPECT_EQ(plat::test::ShownMessages().size(), 2u);
}

TEST_F(AxisSpacingEditorTest, OpenedByTheTaskDescriptionFormWhichThenClosesItself) {
    kv::RegisterInputEditors();
    WritePages(AsNumberedPages(1));
    kv::frmFileBox1& fb1 = TaskForm("2", "1", "1");
    // This box makes the task form open the spacing editor.
    fb1.chkOpenFB2->setChecked(true);
    plat::test::ScriptModal([](QWidget& w) {
        auto& f = static_cast<frmFileBox2&>(w);
        f.txtPocet[10]->setText(QStringLiteral("5"));
        // Index 10 is row 11, a Y row. Y gets 5 differences against 1 axis, while X's single
        // difference matches its 2 axes.
        f.txtDelta[10]->setText(QStringLiteral("0.3"));
        plat::test::ScriptMsgBox(plat::vbYes);  // quit
        plat::test::ScriptMsgBox(plat::vbYes);  // Y does not agree: leave anyway
        f.mnuKonec->trigger();
    }, "frmFileBox2");
    // The editor runs modally; on return it is unloaded, the edits are stored, and the task form
    // has cleared its open box and set auto-close.
    kv::OpenInputEditor(kv::InputEditor::AxisSpacing);
    EXPECT_FALSE(plat::IsLoaded<frmFileBox2>());
    const kv::RecDT2 stored = kv::ReadRecords<kv::RecDT2>(dt2().toStdString()).at(0);
    EXPECT_FLOAT_EQ(stored.Distance(10), 0.3f);
    EXPECT_EQ(stored.Count(10), 5);
    EXPECT_TRUE(plat::test::ShownMessages().back().text.contains(QStringLiteral("osu Y")));
    EXPECT_FALSE(fb1.chkOpenFB2->isChecked());
    EXPECT_TRUE(fb1.chkAutoClose->isChecked());
}

TEST_F(AxisSpacingEditorTest, FileThatCannotBeOpenedKeepsTheEditorClosed) {
    kv::RegisterInputEditors();
    // A folder in the file's place makes opening fail; the scripted OK answers the error box.
    QDir().mkpath(dt2());  // a folder in the file's place
    plat::test::ScriptMsgBox(plat::vbOK);
    kv::OpenInputEditor(kv::InputEditor::AxisSpacing);
    EXPECT_FALSE(plat::IsLoaded<frmFileBox2>());
    // No form is shown, and the folder is left as it was.
    EXPECT_TRUE(plat::test::ShownForms().isEmpty());
    EXPECT_TRUE(QFileInfo(dt2()).isDir());
}
