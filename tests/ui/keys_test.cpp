// Keys as the user presses them in the forms: where a form has no default
// button, Enter presses a button only while that button has the focus, and
// Enter on a tab or in a read-only text opens nothing; Esc closes the help
// windows wherever their focus is.
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTextBrowser>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <functional>

#include "main/core/helpwindow.h"
#include "main/core/mdimerid.h"
#include "main/input/frmfilebox1.h"
#include "main/input/frmhelp.h"
#include "main/input/input_editors.h"
#include "platform/qt/forms.h"
#include "platform/qt/test_seams.h"
#include "tests/main/input/input_fixture.h"
#include "tests/support/menu_driver.h"

namespace {

using FormKeys = kvtest::InputFormTest;

kv::frmFileBox1& ShownTaskDescription() {
    kv::frmFileBox1& f = plat::Load<kv::frmFileBox1>();
    f.show();
    QApplication::setActiveWindow(&f);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&f, kvtest::kHangGuardMs));
    return f;
}

}  // namespace

TEST_F(FormKeys, EnterInTheTaskDescriptionPressesOnlyTheFocusedButton) {
    int regionsOpened = 0;
    kv::SetInputEditorOpener(kv::InputEditor::Regions, [&] { ++regionsOpened; });
    struct Case {
        const char* what;
        std::function<QWidget*(kv::frmFileBox1&)> control;  // the control the user gives the focus
        int opened;                                          // regions editor openings after Enter
    };
    const Case cases[] = {
        {"the notes tab", [](kv::frmFileBox1& f) -> QWidget* {
             f.SSTab1->setCurrentIndex(1);
             return f.SSTab1->tabBar();
         }, 0},
        {"the tab of the editor buttons", [](kv::frmFileBox1& f) -> QWidget* { return f.SSTab2->tabBar(); }, 0},
        {"the button \"Popis oblastí\"", [](kv::frmFileBox1& f) -> QWidget* { return f.cmdOblasti; }, 1},
    };
    kv::frmFileBox1& f = ShownTaskDescription();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        regionsOpened = 0;
        QWidget* control = c.control(f);
        control->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        ASSERT_TRUE(control->hasFocus());
        QTest::keyClick(control, Qt::Key_Return);
        EXPECT_EQ(regionsOpened, c.opened);
        EXPECT_TRUE(f.isVisible());
    }
    f.hide();
}

TEST_F(FormKeys, EnterInTheHelpOfTheAirTemperatureOpensNoWizard) {
    InstallHelpDatabase();
    kv::frmFileBox1& f = ShownTaskDescription();
    QLineEdit* field = f.txtString[2];
    field->setProperty("Tag", QStringLiteral("21"));  // the air temperature's topic, which has its wizards
    field->setFocus();
    plat::test::ScriptModal([](QWidget& w) {
        auto& h = static_cast<kv::frmHELP&>(w);
        EXPECT_FALSE(h.cmdWizard[0]->isHidden());
        QApplication::setActiveWindow(&h);
        EXPECT_EQ(h.focusWidget(), h.txtHelp);
        QTest::keyClick(h.txtHelp, Qt::Key_Return);  // a wizard opened here would be an unscripted form
        EXPECT_TRUE(h.isVisible());
        h.cmdNavrat->click();
    }, "frmHELP");
    f.mnuPomuckyItem[0]->trigger();
    EXPECT_TRUE(plat::test::UnusedScripts().isEmpty());
    f.hide();
}

TEST_F(FormKeys, EscClosesTheHelpViewerAndTheInputHelp) {
    // The help viewer, opened from the main window's help menu with the
    // mouse; Esc in its page closes it.
    kv::SetHelpFolder(kvtest::SourceDir() + "/resources/help");
    kv::MDIMerid& m = main();
    m.show();
    QApplication::setActiveWindow(&m);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m, kvtest::kHangGuardMs));
    // The bar shown is the task panel's; its help menu is "mnuHelp".
    QMenuBar* bar = m.ShownMenuBar();
    QMenu* help = nullptr;
    for (QAction* a : bar->actions())
        if (a->menu() && a->menu()->objectName() == QLatin1String("mnuHelp")) help = a->menu();
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(kvtest::OpenFromMenuBar(m, bar, help));
    ASSERT_TRUE(kvtest::ChooseFromMenu(help, help->actions().value(0)));
    QPointer<kv::HelpWindow> viewer = kv::OpenHelpWindow();
    ASSERT_TRUE(viewer);
    ASSERT_TRUE(viewer->isVisible());
    QTest::keyClick(viewer->browser(), Qt::Key_Escape);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!viewer || !viewer->isVisible());
    EXPECT_EQ(kv::OpenHelpWindow(), nullptr);
    kv::SetHelpFolder(QString());

    // The input help of a field: Esc in its text or in its value list
    // closes it and hands nothing back.
    InstallHelpDatabase();
    kv::frmFileBox1& f = ShownTaskDescription();
    QLineEdit* field = f.txtString[2];
    field->setProperty("Tag", QStringLiteral("21"));
    field->setText(QStringLiteral("x"));
    for (int inList = 0; inList <= 1; ++inList) {
        SCOPED_TRACE(inList ? "in the value list" : "in the text");
        field->setFocus();
        bool closed = false;
        plat::test::ScriptModal([&](QWidget& w) {
            auto& h = static_cast<kv::frmHELP&>(w);
            QApplication::setActiveWindow(&h);
            QWidget* at = inList ? static_cast<QWidget*>(h.lstHelp) : h.txtHelp;
            at->setFocus();
            h.lstHelp->setCurrentIndex(1);
            QTest::keyClick(at, Qt::Key_Escape);
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            closed = !plat::IsLoaded<kv::frmHELP>();
        }, "frmHELP");
        f.mnuPomuckyItem[0]->trigger();
        EXPECT_TRUE(closed);
        EXPECT_EQ(field->text(), QStringLiteral("x"));
    }
    f.hide();
}
