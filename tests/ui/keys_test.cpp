// Keys as the user presses them in the forms: where a form has no default
// button, Enter presses a button only while that button has the focus, and
// Enter on a tab or in a read-only text opens nothing.
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <functional>

#include "main/input/frmfilebox1.h"
#include "main/input/frmhelp.h"
#include "main/input/input_editors.h"
#include "platform/qt/forms.h"
#include "platform/qt/test_seams.h"
#include "tests/main/input/input_fixture.h"

namespace {

using FormKeys = kvtest::InputFormTest;

kv::frmFileBox1& ShownTaskDescription() {
    kv::frmFileBox1& f = plat::Load<kv::frmFileBox1>();
    f.show();
    QApplication::setActiveWindow(&f);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&f));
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
