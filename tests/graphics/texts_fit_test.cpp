// Every window of Pictar, opened the way the program opens it over a
// computed task, in the programs' font: each caption, option, button,
// frame title and tab can be read whole.
#include "graphics/frmazimut.h"
#include "graphics/frmgrafika.h"
#include "graphics/frmizot.h"
#include "graphics/frmmatlegend.h"
#include "graphics/frmpomer.h"
#include "graphics/frmrange.h"
#include "graphics/frmrez2d.h"
#include "graphics/frmsection.h"
#include "graphics/pictar.h"
#include "graphics/pictar_hooks.h"
#include "graphics/view_dialog_calls.h"
#include "platform/qt/forms.h"
#include "platform/qt/strings.h"
#include "platform/qt/test_seams.h"
#include "tests/support/test_support.h"
#include "tests/support/text_fit.h"

#include <QAction>
#include <QDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Fixture that copies the task's fixture files into a temporary folder and opens the main window
// over them. After each test it destroys the window and resets the hooks and the string table, so
// nothing carries over into the next test.
class PictarTextsFit : public testing::Test {
protected:
    void SetUp() override {
        kv::graphics::SetUpPictarProgram();
        // Each fixture uloha1.<ext> becomes ULOHA1.<EXT> in the temporary folder. For example,
        // uloha1.trn is written as ULOHA1.TRN, next to the "ULOHA1." prefix that Start passes on
        // the command line.
        for (const char* ext : {"trn", "tep", "bod", "mmt"})
            kvtest::WriteBytes(dir_.path() + "/ULOHA1." + QString::fromLatin1(ext).toUpper(),
                               kvtest::ReadBytes(kvtest::SourceDir() + "/tests/graphics/fixtures/uloha1." + ext));
    }
    void TearDown() override {
        // The window goes first, before the hooks and the string table it was built with are
        // reset.
        window_.reset();
        kv::graphics::Hooks() = {};
        plat::SetStringTable(plat::StringTable::Main);
    }
    frmGrafika& Start() {
        window_ = std::make_unique<frmGrafika>();
        // EXPECT rather than ASSERT: a failed load is reported, and the window is still shown and
        // measured.
        EXPECT_TRUE(window_->LoadFromCommandLine(kv::graphics::PictarCommandLine({dir_.path() + "/ULOHA1.", "/0"})));
        window_->ShowStart();
        // Measuring waits until the window is exposed, within the hang guard, so the texts are
        // checked on laid-out widgets.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get(), kvtest::kHangGuardMs));
        return *window_;
    }
    // The dialog `formClass`, shown modally by `open`, is measured and closed.
    static void Measure(const QString& formClass, const std::function<void()>& open) {
        SCOPED_TRACE(formClass.toStdString());
        // The script is registered before open() runs, since open() blocks in the modal loop. The
        // script measures the form named formClass, then rejects it so the loop ends and open()
        // returns.
        plat::test::ScriptModal(
            [](QWidget& form) {
                kvtest::ExpectTextsFit(form);
                static_cast<QDialog&>(form).reject();
            },
            formClass);
        open();
    }

private:
    QTemporaryDir dir_;
    std::unique_ptr<frmGrafika> window_;
};

// The main window is measured first. Each dialog is then opened, one after another on the same
// window, by the same button, menu action or call the program uses.
TEST_F(PictarTextsFit, TheWindowAndEveryDialogShowTheirTextsWhole) {
    frmGrafika& w = Start();
    kvtest::ExpectTextsFit(w);
    Measure("frmMatLegend", [&] { w.cmdPopis->click(); });
    Measure("frmAzimut", [&] { kv::graphics::ShowAzimutDialog(w); });
    Measure("frmSection", [&] { kv::graphics::ShowCutOutDialog(w); });
    Measure("frmKrok", [&] { kv::graphics::ShowKrokDialog(w); });
    Measure("frmPomer", [&] { kv::graphics::ShowPomerDialog(w, QStringLiteral("1")); });
    Measure("frmRez2D", [&] { kv::graphics::AskSectionPlane(w.state, w.task); });
    Measure("frmIzot2D", [&] { kv::graphics::AskIsotherms2D(w.state, w.task); });
    Measure("frmIzot", [&] { kv::graphics::AskIsotherms3D(w.state); });
    Measure("frmRange", [&] { kv::graphics::AskColourRange(w.state, true); });
    Measure("frmPageSetup", [&] { w.mnuPageSetup->trigger(); });
}

}  // namespace
