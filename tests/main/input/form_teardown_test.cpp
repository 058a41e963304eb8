// An input form destroyed while one of its boxes has the focus (a modal run
// ending, the program's end) runs none of its focus handlers: they would
// work on a form whose own part is already gone.
#include <QApplication>
#include <QLineEdit>
#include <functional>
#include <gtest/gtest.h>

#include "main/core/shared_state.h"
#include "main/input/frmfilebox1.h"
#include "main/input/frmfilebox3.h"
#include "main/input/frmfilebox4.h"
#include "main/input/frmfileboxmmv.h"
#include "platform/qt/forms.h"
#include "platform/qt/test_seams.h"
#include "tests/main/input/input_fixture.h"

namespace {

using kvtest::InputFormTest;

TEST_F(InputFormTest, FormDestroyedWithAFocusedBoxRunsNoFocusHandler) {
    kv::LimitCheck = -1;
    kv::BoundaryCatDir = programDir();
    kvtest::WriteBytes(programDir() + "/OPODM32.MDB", "x");  // the monthly range check looks for it
    // Each box holds a value whose leaving would beep and flag it.
    struct Case {
        const char* form;
        std::function<QLineEdit*()> box;
        const char* text;
    };
    const Case cases[] = {
        {"frmFileBox1", [] { return plat::Load<kv::frmFileBox1>().txtNumber[0]; }, "1"},
        {"frmFileboxMMV", [] { return plat::Load<kv::frmFileboxMMV>().txtDelka[0]; }, "0.09"},
        {"frmFileBox4", [] { return plat::Load<kv::frmFileBox4>().txtT[0]; }, "1000.01"},
        {"frmFileBox3", [] { return plat::Load<kv::frmFileBox3>().txtNazev[0]; }, "cihla"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        QLineEdit* box = c.box();
        QWidget* form = box->window();
        form->show();
        QApplication::setActiveWindow(form);
        box->setFocus();
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), box);
        box->setText(QString::fromLatin1(c.text));
        kv::CurrentRow = 7;  // the regions editor's name field clears it on leaving
        const int beeps = plat::test::BeepCount();
        const size_t shown = plat::test::ShownMessages().size();
        delete form;  // as at the program's end: no close event first
        EXPECT_EQ(plat::test::BeepCount(), beeps);
        EXPECT_EQ(plat::test::ShownMessages().size(), shown);
        EXPECT_EQ(kv::CurrentRow, 7);
    }
}

}  // namespace
