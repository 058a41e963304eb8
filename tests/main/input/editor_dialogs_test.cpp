// The small dialogs of the table editors and their callers' side.
#include "tests/support/test_support.h"
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "main/core/shared_state.h"
#include "main/input/editor_dialogs.h"
#include "main/input/frmhelp.h"
#include "platform/qt/forms.h"
#include "platform/qt/test_seams.h"

using namespace kv;

// Each case types a first and last page into the block dialog. The dialog opens with 2, the
// current block. Only "1"–"3" is accepted. A reversed block, one starting at 0, or one past page 3
// is refused with exactly one message.
TEST(EditorDialogs, BlockOfPagesIsCheckedAgainstThePageCount) {
    struct Case { const char* first; const char* last; bool accepted; };
    const Case cases[] = {{"1", "3", true}, {"2", "1", false}, {"0", "2", false}, {"2", "4", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + "-" + c.last);
        // The message count before the run, so that the difference counts only this case's
        // message.
        const size_t shown = plat::test::ShownMessages().size();
        std::optional<std::pair<int, int>> block;
        plat::test::ScriptModal([&](QWidget& w) {
            auto& d = static_cast<frmBlock&>(w);
            EXPECT_EQ(d.txtNumber[0]->text(), "2");  // the current block
            d.txtNumber[0]->setText(c.first);
            d.txtNumber[1]->setText(c.last);
            // A refused block shows a modal message box, so its OK answer has to be scripted
            // before OK is clicked.
            if (!c.accepted) plat::test::ScriptMsgBox(plat::vbOK);
            d.cmdOK->click();
            // After a refused OK the dialog is still visible, and Storno closes it so that
            // AskBlockOfPages returns no value.
            if (!c.accepted) {
                EXPECT_TRUE(d.isVisible());
                d.cmdZrusit->click();
            }
        }, "frmBlock");
        block = AskBlockOfPages(3, 2, 3);
        EXPECT_EQ(block.has_value(), c.accepted);
        if (c.accepted) { EXPECT_EQ(*block, (std::pair<int, int>{1, 3})); }
        EXPECT_EQ(plat::test::ShownMessages().size() - shown, c.accepted ? 0u : 1u);
        if (!c.accepted) { EXPECT_EQ(plat::test::ShownMessages().back().text, "Chybně zadaný blok formulářů!"); }
    }
    // Leaving a page box keeps the number within 1 .. the page count.
    frmBlock& d = plat::Load<frmBlock>();
    // With 3 in txtLast, leaving the first box turns 9 into 3 and 0 into 1, and keeps 2.
    d.txtLast->setText("3");
    for (auto [typed, kept] : {std::pair{"9", "3"}, {"0", "1"}, {"2", "2"}}) {
        d.txtNumber[0]->setText(typed);
        kvtest::SendFocusOut(d.txtNumber[0]);
        EXPECT_EQ(d.txtNumber[0]->text(), kept) << typed;
    }
    plat::Unload<frmBlock>();
}

TEST(EditorDialogs, InsertRowOnTheLastRowOffersOnlyBefore) {
    for (int row : {10, 20, 3}) {
        SCOPED_TRACE(row);
        // CurrentRow is shared state the dialog reads; the check after the call shows that asking
        // leaves it unchanged.
        CurrentRow = row;
        plat::test::ScriptModal([&](QWidget& w) {
            auto& d = static_cast<frmVlozRadku&>(w);
            EXPECT_EQ(d.windowTitle(), "Vložit prázdný řádek");
            EXPECT_TRUE(d.optPred->isChecked());
            // Of these rows, the "after" option is enabled only at row 3; at rows 10 and 20 only
            // "before" can be chosen.
            EXPECT_EQ(d.optZa->isEnabled(), row == 3);
            if (row == 3) d.optZa->setChecked(true);
            d.cmdOK->click();
        }, "frmVlozRadku");
        // The answer is 1 for before and 2 for after; Storno answers 0.
        EXPECT_EQ(AskInsertRowPlace(false), row == 3 ? 2 : 1);
        EXPECT_EQ(CurrentRow, row);
    }
    plat::test::ScriptModal([](QWidget& w) { static_cast<frmVlozRadku&>(w).cmdZrus->click(); }, "frmVlozRadku");
    EXPECT_EQ(AskInsertRowPlace(true), 0);
    // Four dialogs were shown: the three loop runs and the cancelled one.
    EXPECT_EQ(plat::test::ShownForms().size(), 4);
}

TEST(EditorDialogs, GoToTakesAWholeNumberOrLeavesTheCallersZero) {
    struct Case { const char* typed; bool ok; int32_t answer; };
    // After OK, an empty box, "0" and "99999" all answer 0, and "12" answers 12. Storno leaves the
    // caller's -5 untouched.
    const Case cases[] = {{"", true, 0}, {"0", true, 0}, {"99999", true, 0}, {"12", true, 12}, {"12", false, -5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.ok ? " OK" : " Storno"));
        plat::test::ScriptModal([&](QWidget& w) {
            auto& d = static_cast<frmGoTo&>(w);
            d.txtFormular->setText(c.typed);
            (c.ok ? d.cmdOK : d.cmdZrusit)->click();
        }, "frmGoTo");
        EXPECT_EQ(AskGoToFormNumber(), c.answer);
    }
}

TEST(EditorDialogs, InsertBlockAndCatalogueRowAnswerThroughTheirControls) {
    // OK with the controls as loaded answers false.
    plat::test::ScriptModal([](QWidget& w) { static_cast<frmVlozBlok&>(w).cmdOK->click(); }, "frmVlozBlok");
    EXPECT_EQ(AskInsertBlockBefore(), std::optional<bool>(false));  // "ANO", optPred off: after
    plat::test::ScriptModal([](QWidget& w) { static_cast<frmVlozBlok&>(w).cmdZrus->click(); }, "frmVlozBlok");
    EXPECT_EQ(AskInsertBlockBefore(), std::nullopt);

    plat::test::ScriptModal([](QWidget& w) {
        auto& d = static_cast<frmCisloRadky&>(w);
        EXPECT_TRUE(d.optRadka[0]->isChecked());
        // The seventh option checked is answered as row 7: its index plus one.
        d.optRadka[6]->setChecked(true);
        d.cmdOK->click();
    }, "frmCisloRadky");
    EXPECT_EQ(AskCatalogueRow(), std::optional<int>(7));
    plat::test::ScriptModal([](QWidget& w) { static_cast<frmCisloRadky&>(w).cmdZrusit->click(); }, "frmCisloRadky");
    EXPECT_EQ(AskCatalogueRow(), std::nullopt);
}

TEST(EditorDialogs, HelpTextWindowIsReadOnlyAndClosesWithOk) {
    frmHELP2& d = plat::Load<frmHELP2>();
    EXPECT_EQ(d.windowTitle(), "Nápověda");
    EXPECT_TRUE(d.txtHelp->isReadOnly());
    // Clicking OK unloads the help window, which IsLoaded then shows.
    d.cmdOK->click();
    EXPECT_FALSE(plat::IsLoaded<frmHELP2>());
}
