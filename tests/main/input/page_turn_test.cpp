// A page turned while the user is in a field of the paged editors: every
// page is shown in the same row controls, so the field in use is left on
// its own page, before that page is stored, and the page turned to keeps
// its values as stored.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>

#include "common/numbers.h"
#include "common/texts.h"
#include "main/input/frmfilebox2.h"
#include "main/input/frmfilebox3.h"
#include "main/input/frmfilebox4.h"
#include "main/input/paged_editor.h"
#include "main/task/records.h"
#include "platform/qt/forms.h"
#include "platform/qt/test_seams.h"
#include "tests/main/input/input_fixture.h"
#include "tests/support/menu_driver.h"

namespace page_turn_test {

using kvtest::InputFormTest;

// The user clicks into a field: its window is active whenever it takes the focus.
void UseField(QWidget* field) {
    QApplication::setActiveWindow(field->window());
    field->setFocus(Qt::MouseFocusReason);
}

QString Shown(const char* text) {
    QString shown = QString::fromUtf8(text);
    kv::ToSystemDecimal(shown);
    return shown;
}

// Row 2 of a paged editor's two pages: the control the user is in, what is
// put there on page 1 (as typed, or as a catalogue pick writes it), what the
// file then holds for page 1 (the control left as by Tab), and row 2 of
// page 2 as it is stored and shown.
struct LeaveCase {
    const char* name;
    std::function<void(const QString& stem)> writePages;
    std::function<kv::PagedEditor&()> open;
    std::function<QWidget*(kv::PagedEditor&)> control;  // row 2's
    std::function<void(QWidget*)> enter;                // on page 1
    std::function<QString(const QString& stem, int page)> stored;  // row 2 of a page in the file
    QString storedFirst;   // page 1 after the turn
    QString storedSecond;  // page 2, before and after
    std::function<QString(kv::PagedEditor&)> shown;  // row 2 as the controls show it
    QString shownSecond;
    int message;  // string id of the message leaving page 1's control shows; 0: none
    std::function<void()> close;
};

template <class Rec>
Rec PageOf(const QString& path, int page) {
    const std::vector<Rec> pages = kv::ReadRecords<Rec>(path.toStdString());
    return size_t(page) <= pages.size() ? pages[size_t(page - 1)] : Rec{};
}

template <class Rec>
void WriteTwo(const QString& path, const std::function<void(Rec&, int page)>& fill) {
    std::vector<Rec> pages(2);
    for (int p = 0; p < 2; ++p) {
        if constexpr (requires { pages[0].SetUsed(0, 1); })
            for (int r = 0; r < 10; ++r) pages[size_t(p)].SetUsed(r, 1);
        fill(pages[size_t(p)], p + 1);
    }
    ASSERT_TRUE(kv::WriteRecords(path.toStdString(), pages));
}

QString Number(float v) { return QString::number(double(v), 'g', 9); }

std::vector<LeaveCase> Cases() {
    auto dt = [](const QString& stem, const char* ext) { return stem + QString::fromLatin1(ext); };
    return {
        // A name taken from a catalogue item as it stands: the comma is cut
        // where it was used, with the message, not in page 2's name.
        {"regions, name", [dt](const QString& stem) {
             WriteTwo<kv::RecDT3>(dt(stem, "DT3"), [](kv::RecDT3& p, int page) {
                 p.SetName(1, page == 1 ? "Cihla plná" : "Beton, hutný");
             });
         },
         [] () -> kv::PagedEditor& { return plat::Load<kv::frmFileBox3>(); },
         [](kv::PagedEditor& e) { return static_cast<kv::frmFileBox3&>(e).txtNazev[1]; },
         [](QWidget* w) { static_cast<QLineEdit*>(w)->setText(QStringLiteral("Cihla, plná")); },
         [dt](const QString& stem, int page) {
             return QString::fromStdString(PageOf<kv::RecDT3>(dt(stem, "DT3"), page).Name(1)).trimmed();
         },
         QStringLiteral("Cihla"), QStringLiteral("Beton, hutný"),
         [](kv::PagedEditor& e) { return static_cast<kv::frmFileBox3&>(e).txtNazev[1]->text(); },
         QStringLiteral("Beton, hutný").leftJustified(20), 2492, [] { plat::Unload<kv::frmFileBox3>(); }},
        // λ taken over from the layer calculator, then typed over: the mark
        // goes on page 1 and stays on page 2.
        {"regions, lambda taken over", [dt](const QString& stem) {
             WriteTwo<kv::RecDT3>(dt(stem, "DT3"), [](kv::RecDT3& p, int page) {
                 for (int d = 0; d < 3; ++d) p.SetLambda(1, d, page == 1 ? 0.5f : 0.8f);
                 p.SetLambdaMark(1, -1);
             });
         },
         [] () -> kv::PagedEditor& { return plat::Load<kv::frmFileBox3>(); },
         [](kv::PagedEditor& e) { return static_cast<kv::frmFileBox3&>(e).txtLambda[1]; },
         [](QWidget* w) { static_cast<QLineEdit*>(w)->setText(Shown("0.7")); },
         [dt](const QString& stem, int page) {
             const kv::RecDT3 p = PageOf<kv::RecDT3>(dt(stem, "DT3"), page);
             return Number(p.Lambda(1, 0)) + QStringLiteral(" mark ") + QString::number(p.LambdaMark(1));
         },
         QStringLiteral("0.699999988 mark 0"), QStringLiteral("0.800000012 mark -1"),
         [](kv::PagedEditor& e) {
             auto& f = static_cast<kv::frmFileBox3&>(e);
             return f.txtLambda[1]->text() + (f.chkPvL[1]->isChecked() ? " taken over" : "");
         },
         Shown("0.800") + QStringLiteral(" taken over"), 0, [] { plat::Unload<kv::frmFileBox3>(); }},
        // A distance below the smallest: 1 mm with the message on page 1.
        {"axis spacing, distance", [dt](const QString& stem) {
             WriteTwo<kv::RecDT2>(dt(stem, "DT2"), [](kv::RecDT2& p, int page) {
                 p.SetDistance(1, page == 1 ? 0.5f : 0.25f);
                 p.SetCount(1, 2);
             });
         },
         [] () -> kv::PagedEditor& { return plat::Load<kv::frmFileBox2>(); },
         [](kv::PagedEditor& e) { return static_cast<kv::frmFileBox2&>(e).txtDelta[1]; },
         [](QWidget* w) { static_cast<QLineEdit*>(w)->setText(Shown("0.00005")); },
         [dt](const QString& stem, int page) {
             return Number(PageOf<kv::RecDT2>(dt(stem, "DT2"), page).Distance(1));
         },
         QStringLiteral("0.00100000005"), QStringLiteral("0.25"),
         [](kv::PagedEditor& e) { return static_cast<kv::frmFileBox2&>(e).txtDelta[1]->text(); },
         Shown("0.2500"), 24641, [] { plat::Unload<kv::frmFileBox2>(); }},
        // A surface resistance typed finer than the field shows it: stored
        // as the field shows it once left.
        {"conditions, resistance", [dt](const QString& stem) {
             WriteTwo<kv::RecDT4>(dt(stem, "DT4"), [](kv::RecDT4& p, int page) {
                 p.SetAlfa(1, page == 1 ? 0.25f : 0.04f);
             });
         },
         [] () -> kv::PagedEditor& { return plat::Load<kv::frmFileBox4>(); },
         [](kv::PagedEditor& e) { return static_cast<kv::frmFileBox4&>(e).txtAlfa[1]; },
         [](QWidget* w) { static_cast<QLineEdit*>(w)->setText(Shown("0.1349")); },
         [dt](const QString& stem, int page) { return Number(PageOf<kv::RecDT4>(dt(stem, "DT4"), page).Alfa(1)); },
         QStringLiteral("0.129999995"), QStringLiteral("0.0399999991"),
         [](kv::PagedEditor& e) { return static_cast<kv::frmFileBox4&>(e).txtAlfa[1]->text(); },
         Shown("0.04"), 0, [] { plat::Unload<kv::frmFileBox4>(); }},
    };
}

// How the user turns to page 2: controls that take no focus (the toolbar's
// arrow, the key, the menu) and the page list, which takes it first.
struct PageTurn {
    const char* name;
    std::function<void(kv::PagedEditor&)> next;
};

const PageTurn kTurns[] = {
    {"toolbar", [](kv::PagedEditor& e) { QTest::mouseClick(e.ToolNext, Qt::LeftButton); }},
    {"key F4", [](kv::PagedEditor& e) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4); }},
    {"menu", [](kv::PagedEditor& e) {
         ASSERT_TRUE(kvtest::OpenFromMenuBar(e, e.menuBar, e.mnuPosuny));
         ASSERT_TRUE(kvtest::ChooseFromMenu(e.mnuPosuny, e.mnuPosunyItem[1]));
     }},
    {"page list", [](kv::PagedEditor& e) {
         QTreeWidgetItem* second = e.TreeView1->topLevelItem(1);
         ASSERT_NE(second, nullptr);
         QTest::mouseClick(e.TreeView1->viewport(), Qt::LeftButton, Qt::NoModifier,
                           e.TreeView1->visualItemRect(second).center());
     }},
};

int MessagesWithText(int id, qsizetype from) {
    int n = 0;
    const auto& shown = plat::test::ShownMessages();
    for (size_t i = size_t(from); i < shown.size(); ++i)
        if (shown[i].text == kv::T(id)) ++n;
    return n;
}


// Row 2's control left by a page turn: its leave handling (the name's comma
// cut, the smallest distance, the calculator's mark, the field's format)
// works on page 1's value, which the file then holds, and leaves page 2's
// row 2 as stored; the focus lands where a page turn puts it, as before.
TEST_F(InputFormTest, PageTurnLeavesTheFieldInUseOnItsOwnPage) {
    for (const LeaveCase& c : Cases()) {
        for (const PageTurn& turn : kTurns) {
            SCOPED_TRACE(std::string(c.name) + ", " + turn.name);
            c.writePages(stem());
            kv::PagedEditor& e = c.open();
            e.show();
            QApplication::setActiveWindow(&e);
            ASSERT_EQ(c.stored(stem(), 2), c.storedSecond);
            // Where a page turn puts the focus, from no control of the rows.
            e.TreeView1->setFocus(Qt::MouseFocusReason);
            QTest::mouseClick(e.ToolNext, Qt::LeftButton);
            QWidget* const landing = QApplication::focusWidget();
            QTest::mouseClick(e.ToolBack, Qt::LeftButton);
            ASSERT_EQ(e.CurrentPage, 1);

            QWidget* box = c.control(e);
            UseField(box);
            c.enter(box);
            const qsizetype before = qsizetype(plat::test::ShownMessages().size());
            if (c.message) plat::test::ScriptMsgBox(plat::vbOK);
            turn.next(e);
            ASSERT_EQ(e.CurrentPage, 2);
            EXPECT_EQ(c.stored(stem(), 1), c.storedFirst);
            if (c.message) {
                EXPECT_EQ(MessagesWithText(c.message, before), 1);
            }
            EXPECT_EQ(c.shown(e), c.shownSecond);
            if (std::string(turn.name) != "page list") {
                EXPECT_EQ(QApplication::focusWidget(), landing);
            }

            // Back on page 1, page 2 stored as it stood.
            QApplication::setActiveWindow(&e);
            QTest::mouseClick(e.ToolBack, Qt::LeftButton);
            ASSERT_EQ(e.CurrentPage, 1);
            EXPECT_EQ(c.stored(stem(), 2), c.storedSecond);
            EXPECT_EQ(c.stored(stem(), 1), c.storedFirst);
            e.hide();
            c.close();
        }
    }
}

// A page command that shows no other page (the next page asked for on the
// last one, and no new page wanted) gives the focus back to the control in
// use, whose page the file holds as that control left it.
TEST_F(InputFormTest, PageCommandShowingNoOtherPageGivesTheFocusBack) {
    for (const LeaveCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        c.writePages(stem());
        kv::PagedEditor& e = c.open();
        e.show();
        QApplication::setActiveWindow(&e);
        QTest::mouseClick(e.ToolNext, Qt::LeftButton);
        ASSERT_EQ(e.CurrentPage, 2);
        QWidget* box = c.control(e);
        UseField(box);
        c.enter(box);
        if (c.message) plat::test::ScriptMsgBox(plat::vbOK);
        plat::test::ScriptMsgBox(plat::vbNo);  // no page added after the last
        QTest::keyClick(box, Qt::Key_F4);
        EXPECT_EQ(e.CurrentPage, 2);
        EXPECT_EQ(e.PageCount, 2);
        EXPECT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(c.stored(stem(), 2), c.storedFirst);
        e.hide();
        c.close();
    }
}

// Closing the editor while in a field stores the page as that field leaves
// it (the name's comma cut, the smallest distance, the mark, the format), as
// a page turn does, whether by its own command or by the window's close
// button (which asks nothing, so nothing else takes the focus first): it was
// stored as typed.
TEST_F(InputFormTest, ClosingTheEditorLeavesTheFieldInUseFirst) {
    for (const bool byCommand : {true, false}) {
        for (const LeaveCase& c : Cases()) {
            SCOPED_TRACE(std::string(c.name) + (byCommand ? ", Konec práce s daty" : ", the window closed"));
            c.writePages(stem());
            kv::PagedEditor& e = c.open();
            e.show();
            QApplication::setActiveWindow(&e);
            QWidget* box = c.control(e);
            UseField(box);
            c.enter(box);
            const qsizetype before = qsizetype(plat::test::ShownMessages().size());
            if (byCommand) plat::test::ScriptMsgBox(plat::vbYes);  // end the work with the data
            if (c.message) plat::test::ScriptMsgBox(plat::vbOK);
            if (byCommand)
                QTest::mouseClick(e.menuBar, Qt::LeftButton, Qt::NoModifier,
                                  e.menuBar->actionGeometry(e.mnuKonec).center());
            else
                e.close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (c.message) {
                EXPECT_EQ(MessagesWithText(c.message, before), 1);
            }
            EXPECT_EQ(c.stored(stem(), 1), c.storedFirst);
            EXPECT_EQ(c.stored(stem(), 2), c.storedSecond);
            c.close();
        }
    }
}

}  // namespace page_turn_test
