// Every view of Pictar's main window offscreen on a task whose result files
// the calculation wrote (a condensing wall: stem.BOD with and without the
// annual balance), through the real dialogs played by scripts.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

#include "common/numbers.h"
#include "graphics/frmgrafika.h"
#include "graphics/frmizot.h"
#include "graphics/frmrange.h"
#include "graphics/frmrez2d.h"
#include "graphics/pictar.h"
#include "graphics/pictar_hooks.h"
#include "graphics/rendering_hooks.h"
#include "graphics/view_dialog_calls.h"
#include "platform/qt/picturebox.h"
#include "platform/qt/strings.h"
#include "platform/qt/test_seams.h"
#include "platform/qt/ui.h"
#include "tests/support/test_support.h"

namespace {

QString WallText(int id) { return plat::LoadResString(plat::StringTable::Graphics, id); }

QStringList WallTexts(const plat::PictureBox& box) {
    QStringList out;
    for (const plat::DrawItem& i : box.drawList().items)
        if (i.kind == plat::DrawKind::Text) out << QString::fromStdString(i.text);
    return out;
}

int WallPolygons(const plat::PictureBox& box) {
    int n = 0;
    for (const plat::DrawItem& i : box.drawList().items) n += i.kind == plat::DrawKind::Polygon;
    return n;
}

class PictarViews : public testing::Test {
protected:
    void SetUp() override {
        kv::graphics::SetUpPictarProgram();
        kv::graphics::Hooks() = {};
        kv::graphics::InstallViewDialogs();
        kv::graphics::RegisterRenderingHooks();
        // The result files in lower case: the views find them whatever the case.
        for (const char* ext : {"trn", "tep", "bod", "mmt"}) Put(ext, ext);
    }
    void TearDown() override {
        window_.reset();
        kv::graphics::Hooks() = {};
        plat::SetStringTable(plat::StringTable::Main);
    }
    void Put(const QString& ext, const QString& fixtureExt, const QString& fixture = "wetwall") {
        kvtest::WriteBytes(dir_.path() + "/Wetwall." + ext,
                           kvtest::ReadBytes(kvtest::SourceDir() + "/tests/graphics/fixtures/" + fixture + "." +
                                             fixtureExt));
    }
    frmGrafika& Start(const char* view) {
        window_ = std::make_unique<frmGrafika>();
        EXPECT_TRUE(window_->LoadFromCommandLine(dir_.path() + "/Wetwall. " + view));
        window_->ShowStart();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get(), kvtest::kHangGuardMs));
        QApplication::setActiveWindow(window_.get());
        window_->Form_Activate();
        return *window_;
    }
    QString Sep(const char* text) const { return QString(text).replace('#', kv::DecimalSeparatorChar()); }

    QTemporaryDir dir_;
    std::unique_ptr<frmGrafika> window_;
};

TEST_F(PictarViews, EveryViewDrawsFromTheCalculatedResults) {
    frmGrafika& w = Start("/0");
    EXPECT_TRUE(WallTexts(*w.frmLegenda).contains("Osy X: 5"));
    EXPECT_TRUE(WallTexts(*w.frmLegenda).contains("Uzly: 30"));
    EXPECT_FALSE(w.Picture1->drawList().empty());

    w.cmdKontrola2->click();
    EXPECT_TRUE(WallTexts(*w.frmLegenda).contains(WallText(319)));
    EXPECT_EQ(WallPolygons(*w.frmLegenda), 2);

    plat::test::ScriptModal([&](QWidget& form) {
        auto& f = static_cast<frmIzot&>(form);
        f.txtNumber[0]->setText(Sep("12#5"));
        f.cmdOK->click();
    }, "frmIzot");
    w.cmdIzobary3D->click();
    EXPECT_EQ(w.state.isothermValues[0], 12.5f);
    EXPECT_TRUE(WallTexts(*w.frmLegenda).contains(Sep("12#50 C")));
    EXPECT_FALSE(w.Picture1->drawList().empty());

    w.cmdTlak3D->click();
    EXPECT_EQ(WallPolygons(*w.frmLegenda), 30);
    EXPECT_EQ(w.state.temperatureDataMin, w.state.rangeMin);
    EXPECT_FALSE(w.Picture1->HasUserScale());

    plat::test::ScriptModal([&](QWidget& form) {
        auto& f = static_cast<frmIzot2D&>(form);
        EXPECT_EQ(f.txtNumber[0]->text(), "");  // a fresh read empties the slots
        f.txtNumber[1]->setText("5");
        f.cmdOK->click();
    }, "frmIzot2D");
    w.cmdIzobary2D->click();
    EXPECT_TRUE(WallTexts(*w.frmLegenda).contains(Sep("5#00 C")));
    EXPECT_EQ(w.Picture1->ScaleWidth(), 1000);

    plat::test::ScriptModal([&](QWidget& form) {
        EXPECT_EQ(form.windowTitle(), WallText(335));
        static_cast<frmRez2D&>(form).cmdOK->click();
    }, "frmRez2D");
    w.cmdTlak2D->click();
    EXPECT_FALSE(WallTexts(*w.frmLegenda).isEmpty());

    w.cmdVlhkost3D->click();
    EXPECT_TRUE(WallTexts(*w.frmLegenda).contains(WallText(258)));
    EXPECT_EQ(WallPolygons(*w.frmLegenda), 10);

    plat::test::ScriptModal([&](QWidget& form) {
        EXPECT_EQ(form.windowTitle(), WallText(376));
        static_cast<frmRez2D&>(form).cmdOK->click();
    }, "frmRez2D");
    w.cmdVlhkost2D->click();
    EXPECT_FALSE(WallTexts(*w.frmLegenda).isEmpty());

    w.cmdBilance->click();
    EXPECT_TRUE(WallTexts(*w.Picture1).contains("Ma"));
    EXPECT_TRUE(WallTexts(*w.Picture1).contains(WallText(2051)));
    EXPECT_TRUE(WallTexts(*w.frmLegenda).contains(WallText(2041)));  // still moist at the year's end
    EXPECT_EQ(w.Picture1->ScaleHeight(), 1000);
    EXPECT_TRUE(w.state.balance.present);
    EXPECT_EQ(w.state.balance.startMonth, 10);

    // The temperature field in a range typed by the user.
    plat::test::ScriptModal([&](QWidget& form) {
        auto& f = static_cast<frmRange&>(form);
        f.Check1->setChecked(false);
        f.txtNumber[0]->setText("10");
        f.txtNumber[1]->setText("20");
        f.cmdOK->click();
    }, "frmRange");
    w.mnuTermoV2->trigger();
    EXPECT_TRUE(WallTexts(*w.frmLegenda).contains(Sep("10#0 ... 11#0")));
    EXPECT_TRUE(plat::test::ShownMessages().empty());
    EXPECT_TRUE(plat::test::UnusedScripts().isEmpty());
}

TEST_F(PictarViews, MissingAndIncompleteResultsAreTold) {
    Put("bod", "bod", "wetwall_nobalance");
    frmGrafika& w = Start("/1");
    plat::test::ScriptMsgBox(plat::vbOK);
    w.cmdBilance->click();
    ASSERT_EQ(plat::test::ShownMessages().size(), 1u);
    EXPECT_EQ(plat::test::ShownMessages()[0].text, WallText(2047));
    EXPECT_EQ(plat::test::ShownMessages()[0].title, WallText(2048));
    EXPECT_TRUE(w.Picture1->drawList().empty());
    EXPECT_FALSE(w.state.balance.present);
    // The humidities of the same file are fine.
    w.cmdVlhkost3D->click();
    EXPECT_EQ(WallPolygons(*w.frmLegenda), 10);

    // A file of one more number than the grid has nodes.
    kvtest::WriteBytes(dir_.path() + "/Wetwall.tep",
                       kvtest::ReadBytes(kvtest::SourceDir() + "/tests/graphics/fixtures/wetwall.tep") + " 1.0\r\n");
    plat::test::ScriptMsgBox(plat::vbOK);
    w.cmdTlak3D->click();
    ASSERT_EQ(plat::test::ShownMessages().size(), 2u);
    EXPECT_TRUE(plat::test::ShownMessages()[1].text.contains(WallText(2077) + "31"));
    EXPECT_TRUE(w.Picture1->drawList().empty());
    EXPECT_TRUE(w.frmLegenda->drawList().empty());

    QFile::remove(dir_.path() + "/Wetwall.tep");
    const int beeps = plat::test::BeepCount();
    plat::test::ScriptMsgBox(plat::vbOK);
    w.cmdKontrola1->click();
    w.cmdTlak3D->click();
    ASSERT_EQ(plat::test::ShownMessages().size(), 3u);
    EXPECT_EQ(plat::test::ShownMessages()[2].text, WallText(234) + "\r\n" + WallText(222));
    EXPECT_EQ(plat::test::BeepCount(), beeps + 1);
    EXPECT_TRUE(w.Picture1->drawList().empty());
}

TEST_F(PictarViews, TheStartViewAsksItsQuestionOnceTheWindowIsShown) {
    // No desktop need size the window a second time: shown, it asks.
    struct Case {
        const char* view;
        const char* dialog;
        std::function<void(QWidget&)> answer;
    };
    const Case cases[] = {
        {"/2", "frmIzot",
         [](QWidget& form) {
             auto& f = static_cast<frmIzot&>(form);
             f.txtNumber[0]->setText("15");
             f.cmdOK->click();
         }},
        {"/4", "frmIzot2D",
         [](QWidget& form) {
             auto& f = static_cast<frmIzot2D&>(form);
             f.txtNumber[1]->setText("5");
             f.cmdOK->click();
         }},
        {"/5", "frmRez2D", [](QWidget& form) { static_cast<frmRez2D&>(form).cmdOK->click(); }},
        {"/8", "frmRez2D", [](QWidget& form) { static_cast<frmRez2D&>(form).cmdOK->click(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        const qsizetype before = plat::test::ShownForms().size();
        plat::test::ScriptModal(c.answer, c.dialog);
        frmGrafika& w = Start(c.view);
        QCoreApplication::processEvents();
        ASSERT_EQ(plat::test::ShownForms().size(), before + 1);
        EXPECT_EQ(plat::test::ShownForms().back(), c.dialog);
        EXPECT_EQ(w.state.resizeCount, 2);
        // Later sizes draw the loaded values again without a question.
        w.resize(w.width() + 40, w.height() + 40);
        QCoreApplication::processEvents();
        EXPECT_EQ(plat::test::ShownForms().size(), before + 1);
        EXPECT_TRUE(plat::test::UnusedScripts().isEmpty());
    }
}

}  // namespace
