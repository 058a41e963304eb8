// Pictar's view dialogs offscreen, driven through their named controls: the
// angle, step and ratio dialogs from the main window's items, the section
// choice, the cut-out, the isotherm values with the requirement fetch, and
// the colour range, under both decimal separators.
#include "graphics/frmazimut.h"
#include "graphics/frmgrafika.h"
#include "graphics/frmizot.h"
#include "graphics/frmpomer.h"
#include "graphics/frmrange.h"
#include "graphics/frmrez2d.h"
#include "graphics/frmsection.h"
#include "graphics/pictar.h"
#include "graphics/pictar_hooks.h"
#include "graphics/view_dialog_calls.h"
#include "common/answer_files.h"
#include "common/numbers.h"
#include "common/texts.h"
#include "platform/qt/launcher.h"
#include "platform/qt/picturebox.h"
#include "platform/qt/settings.h"
#include "platform/qt/strings.h"
#include "platform/qt/test_seams.h"
#include "tests/graphics/render/grid_task.h"
#include "tests/support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

using graphicstest::GridLines;
using graphicstest::GridSpec;
using graphicstest::MakeGridTask;
using kv::graphics::ViewState;

// Texts come from the Graphics string table by id, so window titles and messages are compared with
// the table rather than with copied wording.
QString GT(int id) { return plat::LoadResString(plat::StringTable::Graphics, id); }

// "12#5" with the separator in force.
QString Sep(const char* text, QChar sep) {
    // Every '#' is replaced. For example, Sep("12#5", ',') gives "12,5" and Sep("-0#125", '.')
    // gives "-0.125", so one case table serves both separators.
    QString s = QString::fromUtf8(text);
    s.replace(QChar('#'), sep);
    return s;
}

QString Setting(const char* key) {
    return plat::GetSetting(kv::AppKey(), QStringLiteral("Settings"), QString::fromLatin1(key), QStringLiteral("<none>"));
}

// Fixture for the view dialogs. The drawView hook is replaced by a counter that also records
// keepResults and askSection as they stand at each redraw, so tests can check how often the window
// redrew and with which flags.
class PictarDialogs : public testing::Test {
protected:
    void SetUp() override {
        kv::graphics::SetUpPictarProgram();
        // The lambda captures this; TearDown destroys the window before clearing the hooks.
        kv::graphics::Hooks().drawView = [this](frmGrafika& w) {
            ++redraws_;
            lastKeep_ = w.state.keepResults;
            lastAsk_ = w.state.askSection;
        };
    }
    void TearDown() override {
        window_.reset();
        kv::graphics::Hooks() = {};
        plat::SetStringTable(plat::StringTable::Main);
    }
    // The main window over a task of the given grid, with the full cut-out.
    frmGrafika& Window(const GridSpec& g = GridSpec()) {
        // Builds a fresh window over MakeGridTask(g). The upper cut-out bounds are set to the axis
        // counts, so a 12-line X axis gives cutX2 = 12 and the cut-out spans the whole grid.
        window_ = std::make_unique<frmGrafika>();
        window_->task = MakeGridTask(g);
        ViewState& s = window_->state;
        s.cutX2 = window_->task.AxisCountX();
        s.cutY2 = window_->task.AxisCountY();
        s.cutZ2 = window_->task.AxisCountZ();
        // The tests trigger these four actions directly, so they are enabled here whatever state a
        // new window gives them.
        for (QAction* a : {window_->MnuAzimut, window_->mnuSect, window_->mnuKrok, window_->mnuPomer})
            a->setEnabled(true);
        // Counting restarts, so redraws_ holds only what the test itself causes.
        redraws_ = 0;
        return *window_;
    }
    std::unique_ptr<frmGrafika> window_;
    int redraws_ = 0;
    // The values of keepResults and askSection seen at the latest redraw.
    int32_t lastKeep_ = 0, lastAsk_ = 0;
};

// ------------------------------------------------------- angles, step ----

TEST_F(PictarDialogs, AzimuthAndZenithAreTakenByTheLimitRule) {
    // One row: the view mode, the texts typed into the azimuth and zenith boxes ('#' for the
    // separator), and the angles expected after OK.
    struct Case {
        int32_t view;
        const char *a, *z;
        float wantA, wantZ;
    };
    // In kViewRegions, 300 and 45 become 270 and 90, while kViewTemperature3D takes them as typed.
    // In kViewConditions, -20 and 400 become 0 and 360. Empty boxes in kViewRegions give 180 and
    // 90. In kViewIsotherms3D, an empty azimuth gives 0 and 12.5 is kept.
    const Case cases[] = {
        {kv::graphics::kViewRegions, "300", "45", 270, 90},
        {kv::graphics::kViewTemperature3D, "300", "45", 300, 45},
        {kv::graphics::kViewConditions, "-20", "400", 0, 360},
        {kv::graphics::kViewRegions, "", "", 180, 90},
        {kv::graphics::kViewIsotherms3D, "", "12#5", 0, 12.5f},
    };
    // The body runs once per separator. DetermineDecimalIsDot is called inside each pass, so the
    // program's parsing and formatting follow that pass's separator.
    kvtest::ForEachDecimalSeparator([&](QChar sep) {
        kv::DetermineDecimalIsDot();
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.view << " " << c.a << " " << c.z);
            frmGrafika& w = Window();
            w.state.viewMode = c.view;
            // 222.5 checks that the box shows a fraction with the separator in force. The zenith
            // is left as a new window has it, shown as "135".
            w.state.azimuth = 222.5f;
            // The script is registered before the action is triggered and runs inside the dialog's
            // modal loop.
            plat::test::ScriptModal([&](QWidget& form) {
                auto& f = static_cast<frmAzimut&>(form);
                EXPECT_EQ(f.txtNumber[0]->text(), Sep("222#5", sep));
                EXPECT_EQ(f.txtNumber[1]->text(), "135");
                EXPECT_EQ(f.windowTitle(), GT(313));
                EXPECT_EQ(f.pos(), QPoint(0, 0));
                f.txtNumber[0]->setText(Sep(c.a, sep));
                f.txtNumber[1]->setText(Sep(c.z, sep));
                f.cmdOK->click();
            }, "frmAzimut");
            // Returns once the script has clicked OK and the dialog has closed.
            w.MnuAzimut->trigger();
            EXPECT_EQ(w.state.azimuth, c.wantA);
            EXPECT_EQ(w.state.zenith, c.wantZ);
            // After OK the form is unloaded, not only hidden.
            EXPECT_FALSE(plat::IsLoaded<frmAzimut>());
            EXPECT_EQ(redraws_, 1);  // the window redraws after the dialog
        }
    });
}

TEST_F(PictarDialogs, AzimuthPreviewRedrawsAndCancelRestores) {
    frmGrafika& w = Window();
    w.state.viewMode = kv::graphics::kViewTemperature3D;
    // These flags are the opposite of those the preview is expected to draw with, so lastKeep_ and
    // lastAsk_ show what the preview set.
    w.state.keepResults = 0;
    w.state.askSection = -1;
    plat::test::ScriptModal([&](QWidget& form) {
        auto& f = static_cast<frmAzimut&>(form);
        f.txtNumber[0]->setText("100");
        f.txtNumber[1]->setText("50");
        // The preview writes 100 and 50 into the state and redraws at once with keepResults -1 and
        // askSection 0, while the dialog stays open.
        f.cmdPreview->click();
        EXPECT_EQ(w.state.azimuth, 100.0f);
        EXPECT_EQ(w.state.zenith, 50.0f);
        EXPECT_EQ(redraws_, 1);
        EXPECT_EQ(lastKeep_, -1);
        EXPECT_EQ(lastAsk_, 0);
        EXPECT_TRUE(f.isVisible());
        f.cmdZrusit->click();
    }, "frmAzimut");
    // The toolbar's "AZIMUT" button opens the same dialog. After cmdZrusit the angles go back to
    // the new window's 225 and 135, and the window redraws a second time.
    w.Toolbar1_ButtonClick("AZIMUT");
    EXPECT_EQ(w.state.azimuth, 225.0f);
    EXPECT_EQ(w.state.zenith, 135.0f);
    EXPECT_EQ(redraws_, 2);
}

TEST_F(PictarDialogs, RotationStepIsLimitedAndStored) {
    struct Case {
        const char* typed;
        float want;
        const char* stored;
    };
    // 0.5 is raised to 1, 75 is cut to 50, 2.5 is kept, and an empty box gives 1. The stored
    // AZStep text uses the separator in force.
    const Case cases[] = {{"0#5", 1, "1"}, {"75", 50, "50"}, {"2#5", 2.5f, "2#5"}, {"", 1, "1"}};
    kvtest::ForEachDecimalSeparator([&](QChar sep) {
        kv::DetermineDecimalIsDot();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            frmGrafika& w = Window();
            plat::test::ScriptModal([&](QWidget& form) {
                auto& f = static_cast<frmKrok&>(form);
                // A new window's step shows as "10".
                EXPECT_EQ(f.txtNumber[0]->text(), "10");
                f.txtNumber[0]->setText(Sep(c.typed, sep));
                QTest::keyClick(f.txtNumber[0], Qt::Key_Return);  // Enter goes to OK
            }, "frmKrok");
            w.mnuKrok->trigger();
            EXPECT_EQ(w.state.rotationStep, c.want);
            EXPECT_EQ(Setting("AZStep"), Sep(c.stored, sep));
            // Changing the step does not redraw the window.
            EXPECT_EQ(redraws_, 0);
        }
    });
    frmGrafika& w = Window();
    plat::DeleteSetting(kv::AppKey(), "Settings", "AZStep");
    plat::test::ScriptModal([](QWidget& form) {
        auto& f = static_cast<frmKrok&>(form);
        f.txtNumber[0]->setText("20");
        f.cmdZrusit->click();
    }, "frmKrok");
    w.mnuKrok->trigger();
    EXPECT_EQ(w.state.rotationStep, 10.0f);
    EXPECT_EQ(Setting("AZStep"), "<none>");
}

TEST_F(PictarDialogs, DisplayRatioIsClampedAndStoredOnlyOnOK) {
    struct Case {
        const char* typed;
        float want;
        const char* stored;
    };
    // 3 is clamped to 2, 0.2 and an empty box both become 0.5, and 1.25 is kept. Scale is stored
    // as the box shows it, e.g. "0,5" under a comma.
    const Case cases[] = {{"3", 2, "2"}, {"0#2", 0.5f, "0#5"}, {"", 0.5f, "0#5"}, {"1#25", 1.25f, "1#25"}};
    kvtest::ForEachDecimalSeparator([&](QChar sep) {
        kv::DetermineDecimalIsDot();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            frmGrafika& w = Window();
            w.state.displayRatio = 0.8f;
            plat::test::ScriptModal([&](QWidget& form) {
                auto& f = static_cast<frmPomer&>(form);
                // 0.8 shows with two decimals, as "0.80" or "0,80".
                EXPECT_EQ(f.txtNumber->text(), Sep("0#80", sep));
                EXPECT_TRUE(f.windowFlags() & Qt::WindowCloseButtonHint);
                // The dialog's picture already holds drawing items when the script runs.
                EXPECT_FALSE(f.Picture1->drawList().empty());
                f.txtNumber->setText(Sep(c.typed, sep));
                QTest::keyClick(f.txtNumber, Qt::Key_Return);  // passes to OK
            }, "frmPomer");
            w.mnuPomer->trigger();
            EXPECT_EQ(w.state.displayRatio, c.want);
            EXPECT_EQ(Setting("Scale"), Sep(c.stored, sep));
            // Each OK redraws the window once.
            EXPECT_EQ(redraws_, 1);
        }
    });
    // Storno and the close box change nothing.
    plat::DeleteSetting(kv::AppKey(), "Settings", "Scale");
    for (bool closeBox : {false, true}) {
        frmGrafika& w = Window();
        w.state.displayRatio = 0.8f;
        plat::test::ScriptModal([&](QWidget& form) {
            auto& f = static_cast<frmPomer&>(form);
            // The typed value is thrown away in both branches, so its separator does not matter.
            f.txtNumber->setText("1.5");
            if (closeBox) f.close();
            else f.cmdZrusit->click();
        }, "frmPomer");
        w.mnuPomer->trigger();
        EXPECT_EQ(w.state.displayRatio, 0.8f) << closeBox;
        EXPECT_EQ(Setting("Scale"), "<none>");
        EXPECT_FALSE(plat::IsLoaded<frmPomer>());
    }
}

// ---------------------------------------------------- section choice ----

TEST_F(PictarDialogs, SectionChoiceListsTheCutAxisAndKeepsTheChoiceOnCancel) {
    // A 12 × 4 × 6 grid. Plane 1 lists the 4 Y lines and, after optRez[1], the 12 X lines, so the
    // combo count shows which axis is listed.
    GridSpec g;
    g.x = GridLines(12, 0.1f);
    g.y = GridLines(4, 0.1f);
    g.z = GridLines(6, 0.1f);
    const kv::graphics::GraphicsTask task = MakeGridTask(g);
    ViewState s;
    s.sectionPlane = 1;
    s.sectionAxis = 3;
    // The dialog writes the ViewState while it is open: the plane becomes 2 as soon as optRez[1]
    // is clicked.
    plat::test::ScriptModal([&](QWidget& form) {
        auto& f = static_cast<frmRez2D&>(form);
        EXPECT_EQ(f.windowTitle(), GT(376));
        EXPECT_TRUE(f.optRez[0]->isChecked());
        EXPECT_EQ(f.Combo1->count(), 4);
        EXPECT_EQ(f.Combo1->currentText(), "3");
        f.optRez[1]->click();  // "rovinou YZ": the X lines
        EXPECT_EQ(f.optRez[1]->text(), GT(332));
        EXPECT_EQ(f.Combo1->count(), 12);
        EXPECT_EQ(f.Combo1->itemText(11), "12");
        EXPECT_EQ(s.sectionPlane, 2);
        f.Combo1->setCurrentIndex(8);
        f.cmdZrusit->click();
        EXPECT_EQ(f.Pouzit->text(), "NE");
    }, "frmRez2D");
    // The third argument is the string id used as the title, GT(376); without it the title is
    // GT(335).
    kv::graphics::AskSectionPlane(s, task, 376);
    EXPECT_EQ(s.sectionPlane, 2);
    EXPECT_EQ(s.sectionAxis, 9);
    EXPECT_FALSE(plat::IsLoaded<frmRez2D>());

    // Back to a plane with fewer lines than the axis: its last line.
    plat::test::ScriptModal([&](QWidget& form) {
        auto& f = static_cast<frmRez2D&>(form);
        EXPECT_EQ(f.windowTitle(), GT(335));
        f.optRez[0]->click();
        EXPECT_EQ(f.Combo1->currentIndex(), 3);
        f.cmdOK->click();
    }, "frmRez2D");
    kv::graphics::AskSectionPlane(s, task);
    EXPECT_EQ(s.sectionPlane, 1);
    EXPECT_EQ(s.sectionAxis, 4);
}

// ------------------------------------------------------------ cut-out ----

TEST_F(PictarDialogs, CutOutTakesIncreasingPairsAndRestoresOnCancel) {
    GridSpec g;
    g.x = GridLines(12, 0.1f);
    g.y = GridLines(5, 0.1f);
    g.z = GridLines(4, 0.1f);
    frmGrafika& w = Window(g);
    plat::test::ScriptModal([&](QWidget& form) {
        auto& f = static_cast<frmSection&>(form);
        EXPECT_EQ(f.pos(), QPoint(0, 0));
        ASSERT_EQ(f.cmbX[0]->count(), 11);
        EXPECT_EQ(f.cmbX[0]->itemText(0), "1");
        EXPECT_EQ(f.cmbX[1]->itemText(0), "2");
        EXPECT_EQ(f.cmbX[1]->itemText(10), "12");
        EXPECT_EQ(f.cmbX[1]->currentText(), "12");
        EXPECT_EQ(f.cmbZ[1]->currentText(), "4");
        EXPECT_TRUE(f.Check1->isChecked());
        f.cmbX[0]->setCurrentIndex(2);  // X1 = 3
        f.cmbX[1]->setCurrentIndex(1);  // X2 = 3
        f.cmbY[0]->setCurrentIndex(1);  // Y1 = 2
        f.cmbY[1]->setCurrentIndex(1);  // Y2 = 3
        f.cmbZ[0]->setCurrentIndex(2);  // Z1 = 3
        f.Check1->setChecked(false);
        f.cmdOK->click();
    }, "frmSection");
    w.mnuSect->trigger();
    // The X pair 3 and 3 is not increasing, so X keeps 1 and 12, while Y takes 2 and 3 and Z takes
    // 3 and 4. Check1 off gives showHiddenOutline 0.
    EXPECT_EQ(w.state.cutX1, 1);
    EXPECT_EQ(w.state.cutX2, 12);
    EXPECT_EQ(w.state.cutY1, 2);
    EXPECT_EQ(w.state.cutY2, 3);
    EXPECT_EQ(w.state.cutZ1, 3);
    EXPECT_EQ(w.state.cutZ2, 4);
    EXPECT_EQ(w.state.showHiddenOutline, 0);
    EXPECT_EQ(redraws_, 1);

    // The thinnest cut-out is taken; a preview shows it; Storno restores.
    plat::test::ScriptModal([&](QWidget& form) {
        auto& f = static_cast<frmSection&>(form);
        EXPECT_FALSE(f.Check1->isChecked());
        f.cmbX[0]->setCurrentIndex(10);
        f.Check1->setChecked(true);
        // The preview writes the state and redraws with keepResults -1 and askSection 0, as the
        // azimuth preview does.
        f.cmdPreview->click();
        EXPECT_EQ(w.state.cutX1, 11);
        EXPECT_EQ(w.state.showHiddenOutline, -1);
        EXPECT_EQ(redraws_, 2);
        EXPECT_EQ(lastKeep_, -1);
        EXPECT_EQ(lastAsk_, 0);
        // A pair that is not increasing shows the opening pair again.
        f.cmbY[0]->setCurrentIndex(3);
        f.cmdPreview->click();
        EXPECT_EQ(f.cmbY[0]->currentText(), "2");
        EXPECT_EQ(f.cmbY[1]->currentText(), "3");
        f.cmdZrusit->click();
    }, "frmSection");
    // After cmdZrusit the state is as it was before this dialog opened: X1 back to 1, Y1 at 2, and
    // the outline flag at 0.
    w.Toolbar1_ButtonClick("SECT");
    EXPECT_EQ(w.state.cutX1, 1);
    EXPECT_EQ(w.state.cutY1, 2);
    EXPECT_EQ(w.state.showHiddenOutline, 0);
    EXPECT_FALSE(plat::IsLoaded<frmSection>());
}

TEST_F(PictarDialogs, CutOutSketchMarksTheAxisOfTheFocusedList) {
    frmGrafika& w = Window();
    // Collects the width and colour of each line in the sketch's draw list, in drawing order.
    auto marked = [](const frmSection& f) {
        std::vector<std::pair<int, plat::DrawColour>> lines;
        for (const plat::DrawItem& i : f.Picture1->drawList().items)
            if (i.kind == plat::DrawKind::Line) lines.push_back({i.lineWidth, i.line});
        return lines;
    };
    const plat::DrawColour red{255, 0, 0}, black{0, 0, 0};
    plat::test::ScriptModal([&](QWidget& form) {
        auto& f = static_cast<frmSection&>(form);
        using Lines = std::vector<std::pair<int, plat::DrawColour>>;
        EXPECT_EQ(marked(f), (Lines{{2, red}, {1, black}, {1, black}}));  // Y at load
        // The focus-in event goes straight to each list, and one event object serves both sends.
        // The width-2 red line moves from first to third for cmbZ[1] and to second for cmbX[0], so
        // the lines are Y, X and Z in drawing order.
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(f.cmbZ[1], &in);
        EXPECT_EQ(marked(f), (Lines{{1, black}, {1, black}, {2, red}}));
        QApplication::sendEvent(f.cmbX[0], &in);
        EXPECT_EQ(marked(f), (Lines{{1, black}, {2, red}, {1, black}}));
        f.cmdOK->click();
    }, "frmSection");
    w.mnuSect->trigger();
}

// ----------------------------------------------------------- isotherms ----

TEST_F(PictarDialogs, IsothermValuesAreTakenBackOnOKOnly) {
    kvtest::ForEachDecimalSeparator([&](QChar sep) {
        kv::DetermineDecimalIsDot();
        ViewState s;
        // The range labels show these two values with two decimals, "3.20" and "19.80" under a
        // dot.
        s.rangeMin = 3.2f;
        s.rangeMax = 19.8f;
        plat::test::ScriptModal([&](QWidget& form) {
            auto& f = static_cast<frmIzot&>(form);
            EXPECT_EQ(f.windowTitle(), GT(260));
            EXPECT_EQ(f.lblTmin->text(), Sep("3#20", sep));
            EXPECT_EQ(f.lblTmax->text(), Sep("19#80", sep));
            for (QLineEdit* box : f.txtNumber) EXPECT_TRUE(box->text().isEmpty());
            f.txtNumber[0]->setText("10");
            f.txtNumber[1]->setText(Sep("12#5", sep));
            f.txtNumber[4]->setText("-5");
            f.cmdOK->click();
        }, "frmIzot");
        EXPECT_TRUE(kv::graphics::AskIsotherms3D(s));
        // Boxes 0, 1 and 4 get their typed values; every box left empty comes back as -3000.
        const std::array<float, 8> want{10, 12.5f, -3000, -3000, -5, -3000, -3000, -3000};
        EXPECT_EQ(s.isothermValues, want);

        // The values come back "fixed"; Storno keeps them all.
        plat::test::ScriptModal([&](QWidget& form) {
            auto& f = static_cast<frmIzot&>(form);
            EXPECT_EQ(f.txtNumber[1]->text(), Sep("12#50", sep));
            EXPECT_EQ(f.txtNumber[4]->text(), Sep("-5#00", sep));
            EXPECT_TRUE(f.txtNumber[2]->text().isEmpty());
            f.txtNumber[2]->setText("7");
            f.cmdZrusit->click();
        }, "frmIzot");
        // cmdZrusit makes AskIsotherms3D return false and leaves isothermValues as they were after
        // OK, dropping the 7 typed into box 2.
        EXPECT_FALSE(kv::graphics::AskIsotherms3D(s));
        EXPECT_EQ(s.isothermValues, want);
    });
}

TEST_F(PictarDialogs, Isotherms2DShowTheRangeOfTheChosenSection) {
    // A 3 × 3 × 2 grid of unit spacing, with the value 3.2 + 8.3·y + 0.01·x. At y = 0 it runs from
    // 3.20 at x = 0 to 3.22 at x = 2. At x = 0 it runs from 3.20 to 3.2 + 8.3·2 = 19.80.
    GridSpec g;
    g.x = GridLines(3, 1.0f);
    g.y = GridLines(3, 1.0f);
    g.z = GridLines(2, 1.0f);
    g.value = [](float x, float y, float) { return 3.2f + 8.3f * y + 0.01f * x; };
    const kv::graphics::GraphicsTask task = MakeGridTask(g);
    kvtest::ForEachDecimalSeparator([&](QChar sep) {
        kv::DetermineDecimalIsDot();
        ViewState s;
        s.sectionPlane = 1;
        s.sectionAxis = 1;
        // Box 3 starts at 15, so clearing it and then cancelling shows whether values are taken
        // back.
        s.isothermValues[3] = 15;
        plat::test::ScriptModal([&](QWidget& form) {
            auto& f = static_cast<frmIzot2D&>(form);
            EXPECT_EQ(f.windowTitle(), GT(326));
            EXPECT_EQ(f.lblTmin->text(), Sep("3#20", sep));
            EXPECT_EQ(f.lblTmax->text(), Sep("3#22", sep));
            f.optRez[1]->click();  // through x = 0: y runs over the whole range
            EXPECT_EQ(f.lblTmin->text(), Sep("3#20", sep));
            EXPECT_EQ(f.lblTmax->text(), Sep("19#80", sep));
            // The dialog writes the new range into s while it is open.
            EXPECT_FLOAT_EQ(s.rangeMax, 19.8f);
            f.Combo1->setCurrentIndex(2);  // x = 2
            // At x = 2 the top is 19.80 + 0.02 = 19.82.
            EXPECT_EQ(f.lblTmax->text(), Sep("19#82", sep));
            f.txtNumber[3]->clear();
            f.cmdZrusit->click();
        }, "frmIzot2D");
        EXPECT_FALSE(kv::graphics::AskIsotherms2D(s, task));
        EXPECT_EQ(s.sectionPlane, 2);  // the section stays
        EXPECT_EQ(s.sectionAxis, 3);
        EXPECT_EQ(s.isothermValues[3], 15.0f);  // the values do not
        EXPECT_FALSE(plat::IsLoaded<frmIzot2D>());
    });
}

// --------------------------------------------------- the numeric boxes ----

// Loads each dialog and hands out its numeric boxes.
std::vector<std::pair<QString, QLineEdit*>> AllDialogBoxes() {
    // DefaultInstance gives each form's instance. frmPomer has a single box, so it is added
    // directly instead of through add.
    std::vector<std::pair<QString, QLineEdit*>> boxes;
    // Generic over the array type, so each form's box array can be passed.
    auto add = [&](const char* form, auto& array) {
        for (QLineEdit* b : array) boxes.push_back({QString::fromLatin1(form), b});
    };
    add("frmAzimut", plat::DefaultInstance<frmAzimut>().txtNumber);
    add("frmKrok", plat::DefaultInstance<frmKrok>().txtNumber);
    boxes.push_back({"frmPomer", plat::DefaultInstance<frmPomer>().txtNumber});
    add("frmIzot", plat::DefaultInstance<frmIzot>().txtNumber);
    add("frmIzot2D", plat::DefaultInstance<frmIzot2D>().txtNumber);
    add("frmRange", plat::DefaultInstance<frmRange>().txtNumber);
    return boxes;
}

TEST_F(PictarDialogs, EveryNumericBoxRefusesPastingWithABeep) {
    for (const auto& [form, box] : AllDialogBoxes()) {
        SCOPED_TRACE(form.toStdString() + " " + box->objectName().toStdString());
        box->setText("12");
        // The cursor sits at the end, where a paste would insert.
        box->setCursorPosition(2);
        const int before = plat::test::BeepCount();
        // Shift+Insert, Ctrl+V and the letter A are each refused with one beep, three in all, and
        // the text stays "12".
        QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_A);  // the key filter
        EXPECT_EQ(box->text(), "12");
        EXPECT_EQ(plat::test::BeepCount(), before + 3);
    }
}

TEST_F(PictarDialogs, BoxesAreNormalisedOnLeavingByTheirDialogsForm) {
    struct Case {
        const char* form;
        const char* typed;
        const char* shown;
    };
    // In frmAzimut, "020.50" becomes "20.5". An empty frmKrok box shows "0". frmPomer, frmRange
    // and frmIzot show two decimals, but an empty frmIzot box stays empty. In frmIzot2D, "-0.125"
    // becomes "-0.13" and "123456" gains ".00".
    const Case cases[] = {
        {"frmAzimut", "020#50", "20#5"}, {"frmKrok", "", "0"},           {"frmPomer", "1#5", "1#50"},
        {"frmRange", "10", "10#00"},     {"frmIzot", "12#5", "12#50"},  {"frmIzot", "", ""},
        {"frmIzot2D", "-0#125", "-0#13"}, {"frmIzot2D", "123456", "123456#00"},
    };
    kvtest::ForEachDecimalSeparator([&](QChar sep) {
        kv::DetermineDecimalIsDot();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.form) + " '" + c.typed + "'");
            // Every box of the named form is tried, not only the first.
            for (const auto& [form, box] : AllDialogBoxes()) {
                if (form != QLatin1String(c.form)) continue;
                box->setText(Sep(c.typed, sep));
                // Losing focus is what triggers the normalising.
                kvtest::SendFocusOut(box);
                EXPECT_EQ(box->text(), Sep(c.shown, sep));
            }
        }
    });
}

// ------------------------------------------------- requirement fetch ----

class IsothermFetch : public PictarDialogs {
protected:
    void SetUp() override {
        PictarDialogs::SetUp();
        // The program folder's path holds a blank and Czech letters, so paths built from it are
        // exercised with both.
        folder_ = dir_.path() + QString::fromUtf8("/Program Files/Korvex ěščř");
        QDir().mkpath(folder_);
        plat::SetProgramFolder(folder_);
    }
    // A file of the program's name in the folder is all these tests provide for a program to count
    // as present.
    void AddProgram(const char* name) { kvtest::WriteBytes(folder_ + "/" + name, "#!/bin/sh\n"); }
    // The answer file's path in the program folder.
    QString Tsi() const { return folder_ + "/tsi.wrk"; }
    QTemporaryDir dir_;
    QString folder_;
};

TEST_F(IsothermFetch, EntriesFollowTheProgramsInTheFolder) {
    // Only Nordena is present. In each of the 8 rows of frmIzot2D, the CSN entry is enabled and
    // STN and DIN are disabled; frmIzot has no DIN entry at all.
    AddProgram("Nordena");
    frmIzot2D& f2 = plat::DefaultInstance<frmIzot2D>();
    frmIzot& f3 = plat::DefaultInstance<frmIzot>();
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(f2.Toolbar1[size_t(k)]->toolTip(), GT(274));
        ASSERT_NE(f2.MenuEntry(k, "CSN"), nullptr);
        EXPECT_EQ(f2.MenuEntry(k, "CSN")->text(), QString::fromUtf8("ČSN 730540"));
        EXPECT_TRUE(f2.MenuEntry(k, "CSN")->isEnabled());
        EXPECT_FALSE(f2.MenuEntry(k, "STN")->isEnabled());
        ASSERT_NE(f2.MenuEntry(k, "DIN"), nullptr);
        EXPECT_EQ(f2.MenuEntry(k, "DIN")->text(), "DIN 4108");
        EXPECT_FALSE(f2.MenuEntry(k, "DIN")->isEnabled());
        EXPECT_TRUE(f3.MenuEntry(k, "CSN")->isEnabled());
        EXPECT_EQ(f3.MenuEntry(k, "DIN"), nullptr);
    }
}

TEST_F(IsothermFetch, AValueFillsTheRowAndTheAnswerFileIsRemoved) {
    AddProgram("Nordena");
    AddProgram("nordesk");
    kvtest::ForEachDecimalSeparator([&](QChar sep) {
        kv::DetermineDecimalIsDot();
        std::vector<plat::LaunchRequest> starts;
        bool emptyBeforeStart = false;
        // The launcher records each request and notes whether tsi.wrk already existed and was
        // empty when the program was started. It then writes the answer padded with blanks and
        // CRLF and reports exit code 0.
        plat::SetLauncher([&](const plat::LaunchRequest& r) {
            starts.push_back(r);
            emptyBeforeStart = QFile::exists(Tsi()) && QFile(Tsi()).size() == 0;
            kvtest::WriteBytes(Tsi(), Sep(" 16#28 \r\n", sep).toStdString());
            return 0;
        });
        plat::test::ScriptModal([&](QWidget& form) {
            auto& f = static_cast<frmIzot2D&>(form);
            f.txtNumber[5]->setText("3");
            // The STN entry of row 5 fetches the value: the trimmed 16.28 replaces the 3 in box 5,
            // which gets the focus with all its text selected.
            f.MenuEntry(5, "STN")->trigger();
            EXPECT_EQ(f.txtNumber[5]->text(), Sep("16#28", sep));
            EXPECT_EQ(f.focusWidget(), f.txtNumber[5]);
            EXPECT_EQ(f.txtNumber[5]->selectedText(), f.txtNumber[5]->text());
            f.cmdOK->click();
        }, "frmIzot2D");
        ViewState s;
        EXPECT_TRUE(kv::graphics::AskIsotherms2D(s, MakeGridTask(GridSpec())));
        EXPECT_FLOAT_EQ(s.isothermValues[5], 16.28f);
        // Exactly one start, waited for, named "nordesk.exe" and running folder_/nordesk with no
        // arguments. Afterwards tsi.wrk is removed.
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_EQ(starts[0].kind, plat::LaunchRequest::Wait);
        EXPECT_EQ(starts[0].name, "nordesk.exe");
        EXPECT_EQ(starts[0].program, folder_ + "/nordesk");
        EXPECT_TRUE(starts[0].args.isEmpty());
        EXPECT_TRUE(emptyBeforeStart);
        EXPECT_FALSE(QFile::exists(Tsi()));
        // The default launcher is put back after each pass.
        plat::SetLauncher({});
    });
}

// A real program started from a folder with blanks and Czech letters: it is
// waited for, and what it leaves in tsi.wrk fills the row.
TEST_F(IsothermFetch, ARealProgramIsWaitedFor) {
    const QString script = folder_ + "/nordena";
    // The script exits with 2 when given arguments and writes 21.5 only if tsi.wrk exists after a
    // 0.2 s sleep. So "21.5" in the box proves that the fetch made the file first, passed no
    // arguments and waited for the exit.
    kvtest::WriteBytes(script,
                       "#!/bin/sh\n"
                       "cd \"$(dirname \"$0\")\" || exit 1\n"
                       "[ $# -eq 0 ] || exit 2\n"
                       "sleep 0.2\n"
                       "[ -f tsi.wrk ] && printf ' 21.5 \\r\\n' > tsi.wrk\n");
    QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    // AllowRealPrograms is switched on only for this test and off again at its end.
    plat::test::AllowRealPrograms(true);
    kvtest::DecimalSeparatorScope dot('.');
    kv::DetermineDecimalIsDot();
    frmIzot& f = plat::DefaultInstance<frmIzot>();
    // Row 6 is fetched from its CSN entry directly, without a modal dialog.
    f.Toolbar1_ButtonMenuClick(6, "CSN");
    EXPECT_EQ(f.txtNumber[6]->text(), "21.5");
    EXPECT_FALSE(QFile::exists(Tsi()));
    plat::test::AllowRealPrograms(false);
}

TEST_F(IsothermFetch, NoValueLeavesTheBoxAsItWas) {
    AddProgram("Nordena");
    struct Case {
        const char* what;
        std::string answer;  // written by the program; "-" writes nothing
        int exitCode;
    };
    // No answer with exit code 0, no answer with exit code -1, and an answer with no number. In
    // each case the box keeps "7,00" and tsi.wrk is removed.
    const Case cases[] = {
        {"closed without its return button", "-", 0},
        {"did not start", "-", -1},
        {"no number", "abc\r\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plat::SetLauncher([&](const plat::LaunchRequest&) {
            if (c.answer != "-") kvtest::WriteBytes(Tsi(), c.answer);
            return c.exitCode;
        });
        frmIzot& f = plat::DefaultInstance<frmIzot>();
        f.txtNumber[2]->setText("7,00");
        f.Toolbar1_ButtonMenuClick(2, "CSN");
        EXPECT_EQ(f.txtNumber[2]->text(), "7,00");
        EXPECT_FALSE(QFile::exists(Tsi()));
        // Unloading between cases gives each case a fresh form.
        plat::Unload<frmIzot>();
    }
    plat::SetLauncher({});
}

TEST_F(IsothermFetch, AnAnswerFileThatCannotBeCreatedStartsNothing) {
    AddProgram("Nordena");
    // tsi.wrk cannot be created as a file while a folder has its name.
    QDir().mkpath(Tsi());  // a folder stands in its place
    int starts = 0;
    plat::SetLauncher([&](const plat::LaunchRequest&) { return ++starts, 0; });
    frmIzot& f = plat::DefaultInstance<frmIzot>();
    f.txtNumber[0]->setText("1");
    const int beeps = plat::test::BeepCount();
    // One scripted answer, vbOK, for the single error box expected.
    plat::test::ScriptMsgBox(plat::vbOK);  // the file-error box: give up
    f.Toolbar1_ButtonMenuClick(0, "CSN");
    ASSERT_EQ(plat::test::ShownMessages().size(), 1u);
    EXPECT_EQ(plat::test::ShownMessages()[0].title, GT(223));
    EXPECT_EQ(plat::test::ShownMessages()[0].text, GT(2090).arg(Tsi()));
    // Nothing is started, one beep sounds, the box keeps "1", and the folder is left in place.
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(plat::test::BeepCount(), beeps + 1);
    EXPECT_EQ(f.txtNumber[0]->text(), "1");
    EXPECT_TRUE(QFileInfo(Tsi()).isDir());
    plat::SetLauncher({});
}

// The program folder may be open to other users: what one of them put under
// the answer file's name beforehand is never written through, by the fetch
// nor by the requirement program's answer, and the value still comes back.
TEST_F(IsothermFetch, WhatStandsUnderTheAnswerFileNameIsNeverWrittenThrough) {
    AddProgram("Nordena");
    const QString elsewhere = dir_.path() + QStringLiteral("/elsewhere");
    QDir().mkpath(elsewhere);
    const QString target = elsewhere + QStringLiteral("/root-only");
    const QString nowhere = elsewhere + QStringLiteral("/made");
    struct Case {
        const char* what;
        std::function<void()> put;
    };
    // Three things are put at tsi.wrk beforehand: a link to target, which only its owner may read
    // or write; a link whose destination does not exist; and a leftover answer " 99 ".
    const Case cases[] = {
        {"a link to a root-only file", [&] { QFile::link(target, Tsi()); }},
        {"a link that leads nowhere", [&] { QFile::link(nowhere, Tsi()); }},
        {"the answer of a fetch that was killed", [&] { kvtest::WriteBytes(Tsi(), " 99 \r\n"); }},
    };
    kvtest::DecimalSeparatorScope dot('.');
    kv::DetermineDecimalIsDot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // target is rewritten for each case, so its bytes afterwards show whether this case wrote
        // through.
        kvtest::WriteBytes(target, "root-only bytes\n");
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        c.put();
        bool emptyBeforeStart = false;
        plat::SetLauncher([&](const plat::LaunchRequest&) {
            const QFileInfo made(Tsi());
            // When the program starts, the path must be a regular empty file, not a link.
            emptyBeforeStart = made.isFile() && !made.isSymLink() && made.size() == 0;
            // The answer goes through the same path helper and writer the program uses.
            kv::WriteAnswerFile(kv::AnswerFilePath(kv::kTsiAnswerFile), QStringLiteral("16.28"));  // on Return
            return 0;
        });
        // The value read is the 16.28 written by the program, not the leftover 99.
        EXPECT_EQ(kv::graphics::FetchRequiredValue(QStringLiteral("CSN")), 16.28f);
        EXPECT_TRUE(emptyBeforeStart);
        EXPECT_EQ(kvtest::ReadBytes(target), "root-only bytes\n");
        EXPECT_FALSE(QFileInfo::exists(nowhere));
        // exists() follows links and is false for a dangling one, so isSymLink is checked too.
        EXPECT_FALSE(QFileInfo(Tsi()).exists() || QFileInfo(Tsi()).isSymLink());
        EXPECT_TRUE(plat::test::ShownMessages().empty());
        plat::SetLauncher({});
    }
}

// --------------------------------------------------------- colour range ----

TEST_F(PictarDialogs, ColourRangeRefusesANarrowRangeAndStaysOpen) {
    kvtest::ForEachDecimalSeparator([&](QChar sep) {
        kv::DetermineDecimalIsDot();
        // Both keys are deleted in each pass, so the boxes fall back to the detail's range.
        for (const char* key : {"ThermMin", "ThermMax"}) plat::DeleteSetting(kv::AppKey(), "Settings", key);
        ViewState s;
        s.rangeMin = 4.5f;
        s.rangeMax = 21.25f;
        // Two vbOK answers, one for each refused pair's error box.
        plat::test::ScriptMsgBox(plat::vbOK);
        plat::test::ScriptMsgBox(plat::vbOK);
        plat::test::ScriptModal([&](QWidget& form) {
            auto& f = static_cast<frmRange&>(form);
            EXPECT_EQ(f.windowTitle(), GT(402));
            EXPECT_TRUE(f.Image1->isVisibleTo(&f));
            EXPECT_FALSE(f.Image2->isVisibleTo(&f));
            EXPECT_EQ(f.Label1[7]->text(), "T,min =");
            EXPECT_EQ(f.Label1[1]->text(), "C");
            EXPECT_TRUE(f.Check1->isChecked());
            EXPECT_EQ(f.txtNumber[0]->text(), Sep("4#50", sep));  // nothing stored: the detail's range
            EXPECT_EQ(f.txtNumber[1]->text(), Sep("21#25", sep));
            // Two refused pairs: 10 to 10.5, only 0.5 wide, and 20 to 10, reversed. Each time OK
            // beeps once and the dialog stays open; the 10 to 11 below is accepted.
            for (auto [lower, upper] : {std::pair{"10", "10#5"}, {"20", "10"}}) {
                f.txtNumber[0]->setText(Sep(lower, sep));
                f.txtNumber[1]->setText(Sep(upper, sep));
                const int beeps = plat::test::BeepCount();
                f.cmdOK->click();
                EXPECT_TRUE(f.isVisible());
                EXPECT_EQ(plat::test::BeepCount(), beeps + 1);
            }
            f.txtNumber[0]->setText("10");
            f.txtNumber[1]->setText("11");
            f.cmdOK->click();
        }, "frmRange");
        // true asks for the temperature range, with "T,min =" and "C" labels and Image1 shown.
        EXPECT_TRUE(kv::graphics::AskColourRange(s, true));
        EXPECT_EQ(s.rangeMin, 10.0f);
        EXPECT_EQ(s.rangeMax, 11.0f);
        const auto& shown = plat::test::ShownMessages();
        ASSERT_GE(shown.size(), 2u);
        // Messages from earlier passes may remain in the list, so only the last two, this pass's,
        // are checked.
        for (size_t i = shown.size() - 2; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].text, GT(408));
            EXPECT_EQ(shown[i].title, GT(223));
            EXPECT_EQ(shown[i].flags, plat::vbCritical);
        }
        // Accepted with Check1 on: ThermMin and ThermMax are stored, while HumMin is left alone.
        EXPECT_EQ(Setting("ThermMin"), "10");
        EXPECT_EQ(Setting("ThermMax"), "11");
        EXPECT_EQ(Setting("HumMin"), "<none>");
    });
}

TEST_F(PictarDialogs, ColourRangeStoredOnlyWhenAskedAndPerQuantity) {
    kvtest::ForEachDecimalSeparator([&](QChar sep) {
        kv::DetermineDecimalIsDot();
        // The stored 5 and 25 are offered instead of the detail's 3.125 to 18.
        plat::SaveSetting(kv::AppKey(), "Settings", "ThermMin", "5");
        plat::SaveSetting(kv::AppKey(), "Settings", "ThermMax", "25");
        plat::DeleteSetting(kv::AppKey(), "Settings", "HumMin");
        plat::DeleteSetting(kv::AppKey(), "Settings", "HumMax");
        ViewState s;
        s.rangeMin = 3.125f;
        s.rangeMax = 18;
        // Not stored: the range colours this drawing only.
        plat::test::ScriptModal([&](QWidget& form) {
            auto& f = static_cast<frmRange&>(form);
            EXPECT_EQ(f.txtNumber[0]->text(), Sep("5#00", sep));
            EXPECT_EQ(f.txtNumber[1]->text(), Sep("25#00", sep));
            // cmdImport puts in the detail's range with two decimals, 3.125 becoming "3.13".
            f.cmdImport->click();
            EXPECT_EQ(f.txtNumber[0]->text(), Sep("3#13", sep));
            EXPECT_EQ(f.txtNumber[1]->text(), Sep("18#00", sep));
            f.Check1->setChecked(false);
            f.cmdOK->click();
        }, "frmRange");
        EXPECT_TRUE(kv::graphics::AskColourRange(s, true));
        // The state takes the rounded box value 3.13, not 3.125. With Check1 off, the stored 5 and
        // 25 stay.
        EXPECT_FLOAT_EQ(s.rangeMin, 3.13f);
        EXPECT_EQ(Setting("ThermMin"), "5");
        EXPECT_EQ(Setting("ThermMax"), "25");

        // The humidity range offers the detail's own range, not the temperatures.
        s.rangeMin = 40;
        s.rangeMax = 90;
        plat::test::ScriptModal([&](QWidget& form) {
            auto& f = static_cast<frmRange&>(form);
            EXPECT_EQ(f.windowTitle(), GT(410));
            EXPECT_EQ(f.Label1[3]->text(), "RH,max =");
            EXPECT_EQ(f.Label1[2]->text(), "%");
            EXPECT_TRUE(f.Image2->isVisibleTo(&f));
            EXPECT_EQ(f.txtNumber[0]->text(), Sep("40#00", sep));
            EXPECT_EQ(f.txtNumber[1]->text(), Sep("90#00", sep));
            f.cmdZrusit->click();
        }, "frmRange");
        s.keepResults = -1;
        // false asks for humidity. cmdZrusit returns false, sets both ends to -100 and keepResults
        // to 0, and stores nothing.
        EXPECT_FALSE(kv::graphics::AskColourRange(s, false));
        EXPECT_EQ(s.rangeMin, -100.0f);
        EXPECT_EQ(s.rangeMax, -100.0f);
        EXPECT_EQ(s.keepResults, 0);
        EXPECT_EQ(Setting("HumMin"), "<none>");
    });
}

}  // namespace
