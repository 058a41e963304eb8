// Pictar's main window offscreen: the start-up from the command line, the
// view and navigation commands through its controls, the labels, closing.
#include "graphics/frmgrafika.h"
#include "graphics/pictar.h"
#include "graphics/pictar_hooks.h"
#include "graphics/render/view_state.h"
#include "platform/core/cp1250.h"
#include "platform/qt/picturebox.h"
#include "platform/qt/settings.h"
#include "platform/qt/strings.h"
#include "platform/qt/test_seams.h"
#include "platform/qt/twips.h"
#include "platform/qt/ui.h"
#include "tests/graphics/render/trn_text.h"
#include "tests/support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString PT(int id) { return plat::LoadResString(plat::StringTable::Graphics, id); }

// A task folder with the fixture task under a chosen name.
struct PictarTask {
    QTemporaryDir dir;
    QString folder;
    explicit PictarTask(const QString& sub = QString()) {
        folder = sub.isEmpty() ? dir.path() : dir.path() + "/" + sub;
        QDir().mkpath(folder);
    }
    QString stem(const QString& name = "Uloha1.") const { return folder + "/" + name; }
    void put(const QString& ext, const QString& name = "Uloha1.") const {
        kvtest::WriteBytes(stem(name) + ext,
                           kvtest::ReadBytes(kvtest::SourceDir() + "/tests/graphics/fixtures/uloha1." + ext.toLower()));
    }
    void putTrn(const std::string& bytes, const QString& name = "Uloha1.") const {
        kvtest::WriteBytes(stem(name) + "TRN", bytes);
    }
};

class PictarWindow : public testing::Test {
protected:
    void SetUp() override {
        kv::graphics::SetUpPictarProgram();
        kv::graphics::Hooks() = {};
    }
    void TearDown() override {
        window_.reset();
        kv::graphics::Hooks() = {};
        plat::SetStringTable(plat::StringTable::Main);
    }
    // Loads the window from the arguments; null when the program would end.
    frmGrafika* Load(const QStringList& args) {
        window_ = std::make_unique<frmGrafika>();
        if (!window_->LoadFromCommandLine(kv::graphics::PictarCommandLine(args))) return nullptr;
        return window_.get();
    }
    frmGrafika* Start(const QStringList& args) {
        frmGrafika* w = Load(args);
        if (w) {
            w->ShowStart();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w, kvtest::kHangGuardMs));
            QApplication::setActiveWindow(w);
            w->Form_Activate();
        }
        return w;
    }
    std::unique_ptr<frmGrafika> window_;
};

TEST_F(PictarWindow, StartViewAndDisabledViewsFollowTheResultFiles) {
    struct Case {
        const char* what;
        QStringList files;
        const char* view;
        int32_t start;
        bool temperature, humidity, balance;
    };
    const Case cases[] = {
        {"all files", {"TRN", "TEP", "BOD", "MMT"}, "/5", 5, true, true, true},
        {"no temperatures", {"TRN"}, "/5", 0, false, false, false},
        {"conditions need nothing", {"TRN"}, "/1", 1, false, false, false},
        {"humidity without its file", {"TRN", "TEP"}, "/7", 0, true, false, false},
        {"no climate", {"TRN", "TEP", "BOD"}, "/8", 8, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PictarTask task;
        for (const QString& ext : c.files) task.put(ext);
        frmGrafika* w = Load({task.stem(), c.view});
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->state.viewMode, c.start);
        EXPECT_TRUE(w->windowTitle().endsWith(" : ULOHA1.TRN")) << w->windowTitle().toStdString();
        EXPECT_TRUE(w->windowTitle().startsWith(PT(10)));
        EXPECT_EQ(w->cmdTlak2D->isEnabled(), c.temperature);
        EXPECT_EQ(w->mnuTlak3D->menuAction()->isEnabled(), c.temperature);
        EXPECT_EQ(w->mnuIzobary2D->isEnabled(), c.temperature);
        EXPECT_EQ(w->cmdVlhkost3D->isEnabled(), c.humidity);
        EXPECT_EQ(w->mnuVlhkost2D->menuAction()->isEnabled(), c.humidity);
        EXPECT_EQ(w->cmdBilance->isEnabled(), c.balance);
        EXPECT_EQ(w->mnuBilance->isEnabled(), c.balance);
    }
}

TEST_F(PictarWindow, PathsWithBlanksCzechLettersAndNumberedFolders) {
    struct Case {
        const char* sub;
        const char* name;
        QStringList tail;
        int32_t view;
    };
    const Case cases[] = {
        {"Úlohy 2024", "roh č.1.", {"/5"}, 5},
        {"2/2024", "Uloha1.", {"/3"}, 3},
        {"2/2024", "Uloha1.", {}, 0},  // no suffix: the whole line is the stem
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sub);
        PictarTask task(QString::fromUtf8(c.sub));
        const QString name = QString::fromUtf8(c.name);
        task.put("trn", name);  // found whatever the case of its extension
        task.put("tep", name);
        frmGrafika* w = Load(QStringList{task.stem(name)} + c.tail);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->state.viewMode, c.view);
        EXPECT_EQ(w->task.taskTitle, "STĚNA S IZOLACÍ");
        EXPECT_EQ(w->state.cutX2, w->task.AxisCountX());
        EXPECT_EQ(w->state.cutZ2, w->task.AxisCountZ());
    }
    EXPECT_TRUE(plat::test::ShownMessages().empty());
}

TEST_F(PictarWindow, FaultsOfTheStartEndTheProgramWithTheirBox) {
    struct Case {
        const char* what;
        std::function<QStringList(PictarTask&)> args;
        QString text;
    };
    const Case cases[] = {
        {"empty command line", [](PictarTask&) { return QStringList{}; }, PT(84)},
        {"no task file", [](PictarTask& t) { return QStringList{t.stem(), "/0"}; }, PT(230)},
        {"a damaged task file",
         [](PictarTask& t) {
             graphicstest::TrnText text;
             text.neOverride = 5;
             t.putTrn(text.Build());
             return QStringList{t.stem(), "/0"};
         },
         PT(84) + "\r\n" + QString::fromStdString("řádek 9: ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plat::test::Reset();
        PictarTask task;
        plat::test::ScriptMsgBox(plat::vbOK);
        EXPECT_EQ(Load(c.args(task)), nullptr);
        ASSERT_EQ(plat::test::ShownMessages().size(), 1u);
        EXPECT_TRUE(plat::test::ShownMessages()[0].text.startsWith(c.text))
            << plat::test::ShownMessages()[0].text.toStdString();
        EXPECT_EQ(plat::test::ShownMessages()[0].title, PT(223));
        EXPECT_EQ(plat::test::BeepCount(), 1);
    }
}

// Two tasks whose names differ only in case lie side by side (Uloha1 with
// its results, and a ULOHA1.TEP copied in): no name tells which results are
// this task's. The start names both files and ends the program.
TEST_F(PictarWindow, TaskWhoseFilesHaveCaseTwinsIsRefused) {
    PictarTask task;
    task.put("TRN");
    task.put("TEP");
    kvtest::WriteBytes(task.stem("ULOHA1.") + "TEP", "the other task's results");
    const auto before = kvtest::FolderFiles(task.folder);
    plat::test::ScriptMsgBox(plat::vbOK);
    EXPECT_EQ(Load({task.stem(), "/0"}), nullptr);
    ASSERT_EQ(plat::test::ShownMessages().size(), 1u);
    EXPECT_EQ(plat::test::ShownMessages()[0].text,
              PT(84) + "\r\n\r\nPříčina: ve složce " + task.folder +
                  " jsou soubory ULOHA1.TEP a Uloha1.TEP, jejichž jména se liší jen velikostí písmen; nelze "
                  "určit, který z nich k úloze patří. Jeden z nich přejmenujte nebo přesuňte jinam.");
    EXPECT_EQ(plat::test::ShownMessages()[0].title, PT(223));
    EXPECT_EQ(kvtest::FolderFiles(task.folder), before);
}

// Folders Data and data side by side, each with the task and its results,
// and a stem that says DATA: no name tells which folder's model or results
// are meant. The start names both folders and the path, rather than call
// the input missing, and ends the program; nothing is made anywhere.
TEST_F(PictarWindow, AStemThroughAFolderNameThatFitsTwoFoldersIsRefused) {
    PictarTask task("Data");
    task.put("TRN");
    task.put("TEP");
    const QString parent = task.dir.path();
    for (const char* ext : {"TRN", "TEP"})
        kvtest::WriteBytes(parent + "/data/Uloha1." + ext, kvtest::ReadBytes(task.stem() + ext));
    const auto before = kvtest::FolderTree(parent);
    plat::test::ScriptMsgBox(plat::vbOK);
    EXPECT_EQ(Load({parent + "/DATA/Uloha1.", "/0"}), nullptr);
    ASSERT_EQ(plat::test::ShownMessages().size(), 1u);
    EXPECT_EQ(plat::test::ShownMessages()[0].text,
              PT(84) + "\r\n\r\nPříčina: ve složce " + parent +
                  " jsou položky Data a data, jejichž jména se liší jen velikostí písmen; nelze určit, kterou z nich "
                  "míní cesta " + parent + "/DATA/Uloha1.TRN. Všechny až na jednu přejmenujte nebo přesuňte jinam.");
    EXPECT_EQ(plat::test::ShownMessages()[0].title, PT(223));
    EXPECT_EQ(kvtest::FolderTree(parent), before);
}

// A model that the calculation refuses is not drawn either, not even over the
// results of an earlier run: the start names the line and what is wrong.
TEST_F(PictarWindow, ModelTheCalculationRefusesIsNotDrawn) {
    struct Case {
        const char* what;
        int line;  // of tests/calc/fixtures/wetwall.trn
        const char* text;
        const char* says;
    };
    const Case cases[] = {
        {"negative axis step", 31, "-.075", "řádek 31: krok osy sítě musí být větší než 0"},
        {"zone outside the grid", 40, " 99", "řádek 40: oblast materiálu leží mimo síť"},
        {"patch outside the grid", 52, " 60", "řádek 52: okrajová podmínka leží mimo síť"},
    };
    const std::string trn = kvtest::ReadBytes(kvtest::SourceDir() + "/tests/calc/fixtures/wetwall.trn");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plat::test::Reset();
        PictarTask task;
        size_t at = 0;
        for (int i = 1; i < c.line; ++i) at = trn.find("\r\n", at) + 2;
        std::string damaged = trn;
        damaged.replace(at, trn.find("\r\n", at) - at, c.text);
        task.putTrn(damaged);
        kvtest::WriteBytes(task.stem() + "TEP", std::string(30, '0'));  // an earlier run's results
        plat::test::ScriptMsgBox(plat::vbOK);
        EXPECT_EQ(Load({task.stem(), "/3"}), nullptr);
        ASSERT_EQ(plat::test::ShownMessages().size(), 1u);
        EXPECT_EQ(plat::test::ShownMessages()[0].text, PT(84) + "\r\n" + QString::fromUtf8(c.says));
    }
}

TEST_F(PictarWindow, ShownOffscreenOnAFixtureTaskWithAllItsTexts) {
    PictarTask task;
    for (const char* ext : {"TRN", "TEP", "BOD", "MMT"}) task.put(ext);
    frmGrafika* w = kv::graphics::StartPictar(kv::graphics::PictarCommandLine({task.stem(), "/3"}));
    ASSERT_NE(w, nullptr);
    window_.reset(w);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->state.viewMode, 3);
    EXPECT_EQ(w->mnuPopisItem[2]->text(), PT(43));
    EXPECT_EQ(w->Button("ZOOMP")->toolTip(), PT(200));
    EXPECT_EQ(w->Combo1->count(), 3);  // all regions, 1.5 and 0.04
    EXPECT_EQ(w->Combo1->itemText(0), PT(303));
    EXPECT_EQ(w->Combo2->itemText(0), "xxx");
    // The start-up resizes drew the view: the legend holds the title.
    ASSERT_FALSE(w->frmLegenda->drawList().empty());
    EXPECT_EQ(w->frmLegenda->drawList().items[0].text, "STĚNA S IZOLACÍ");
    EXPECT_TRUE(plat::test::MissingStrings().isEmpty()) << plat::test::MissingStrings().join(' ').toStdString();
}

TEST_F(PictarWindow, SizeHoldsFiveToFourAndTheRatioFollowsThePicture) {
    for (bool fixed : {false, true}) {
        SCOPED_TRACE(fixed);
        plat::DeleteSetting(plat::kAppKey, "Settings");
        if (fixed) plat::SaveSetting(plat::kAppKey, "Settings", "Scale", "1.5");
        PictarTask task;
        task.put("TRN");
        frmGrafika* w = Start({task.stem(), "/0"});
        ASSERT_NE(w, nullptr);
        const int sw = plat::ScreenWidthTwips(w), sh = plat::ScreenHeightTwips(w);
        const double width = plat::WidthTwips(*w), height = plat::HeightTwips(*w);
        EXPECT_NEAR(width * 4, height * 5, 5 * 15 * 2);  // within a pixel
        EXPECT_TRUE(width >= 12500 - 15 || width >= sw - 15) << width;
        EXPECT_EQ(w->FixedRatio, fixed ? -1 : 0);
        if (fixed) {
            EXPECT_EQ(w->state.displayRatio, 1.5f);
        } else {
            const double ph = plat::HeightTwips(*w->Picture1), pw = plat::WidthTwips(*w->Picture1);
            EXPECT_FLOAT_EQ(w->state.displayRatio, float(std::floor(ph * 100 / pw) / 100));
        }
        (void)sh;
        window_.reset();
    }
}

// The frame dragged wider and lower, or smaller than the least size, by a
// window manager that drops the window's own size while it drags: once the
// drag rests, the window stands held at five to four, Qt and the window
// system agree on its size, and the picture and its scroll bar lie within
// it.
TEST_F(PictarWindow, AfterADragOfTheFrameTheWindowStandsHeldAndLaidOutForItsSize) {
    PictarTask task;
    task.put("TRN");
    frmGrafika* w = Start({task.stem(), "/0"});
    ASSERT_NE(w, nullptr);
    QWindow* native = w->windowHandle();
    for (const QSize dragged : {w->size() + QSize(60, -90), QSize(300, 200)}) {
        SCOPED_TRACE(std::to_string(dragged.width()) + " x " + std::to_string(dragged.height()));
        plat::test::DragWindowFrame(*w, dragged);
        ASSERT_EQ(native->size(), dragged);
        EXPECT_TRUE(QTest::qWaitFor([&] { return native->size() == w->size(); }, 3000));
        const double width = plat::WidthTwips(*w), height = plat::HeightTwips(*w);
        EXPECT_NEAR(width * 4, height * 5, 5 * 15 * 2);  // within a pixel
        const QRect client = w->centralWidget()->rect();
        EXPECT_TRUE(client.contains(w->Picture1->geometry())) << w->Picture1->geometry().bottom();
        EXPECT_TRUE(client.contains(w->HScroll1->geometry())) << w->HScroll1->geometry().bottom();
    }
}

TEST_F(PictarWindow, ClosingStoresTheGeometryOnlyInTheNormalState) {
    PictarTask task;
    task.put("TRN");
    frmGrafika* w = Start({task.stem(), "/0"});
    ASSERT_NE(w, nullptr);
    w->close();
    EXPECT_EQ(plat::GetSetting(plat::kAppKey, "GraphWindow Size", "State", "x"), "0");
    const QString width = plat::GetSetting(plat::kAppKey, "GraphWindow Size", "Width", "x");
    EXPECT_EQ(width, QString::number(plat::WidthTwips(*w)));

    plat::SaveSetting(plat::kAppKey, "GraphWindow Size", "Width", "9999");
    w = Start({task.stem(), "/0"});
    w->showMaximized();
    w->close();
    EXPECT_EQ(plat::GetSetting(plat::kAppKey, "GraphWindow Size", "State", "x"), "2");
    EXPECT_EQ(plat::GetSetting(plat::kAppKey, "GraphWindow Size", "Width", "x"), "9999");
    // The next start is maximized, and its first resize already asks.
    w = Load({task.stem(), "/0"});
    w->ShowStart();
    EXPECT_TRUE(w->isMaximized());
    EXPECT_EQ(w->state.resizeCount, 2);
}

// A window manager that draws the frame only after the window shows, while
// the 5 : 4 rule sizes the window in between: each opening stands as the last
// one was left, and its closing stores the same.
TEST_F(PictarWindow, EachOpeningStandsAsTheLastWasLeftWhenTheFrameComesLate) {
    PictarTask task;
    task.put("TRN");
    plat::test::DelayWindowFrames(true);
    // A screen of 24000 twips, so that a size above the rule's least one fits
    // (at 48 dpi, 30 twips a pixel); 5 : 4 in whole pixels.
    plat::test::SetLogicalDpi(48, 48);
    const QStringList stored = {"1500", "1200", "15000", "12000"};
    kvtest::SetStoredPlace("GraphWindow", stored);
    for (int opening = 1; opening <= 3; ++opening) {
        SCOPED_TRACE("opening " + std::to_string(opening));
        frmGrafika* w = Start({task.stem(), "/0"});
        ASSERT_NE(w, nullptr);
        plat::test::DrawWindowFrame(*w);
        EXPECT_EQ(kvtest::StoredPlaceOf(*w), stored);
        w->close();
        EXPECT_EQ(kvtest::StoredPlace("GraphWindow"), stored);
    }
}

TEST_F(PictarWindow, EqualConductivityTextsShareOneFilterEntry) {
    PictarTask task;
    graphicstest::TrnText text;
    text.nx = 4;
    text.materials = {{".87", "5"}, {".87", "7"}, {"1.2", "9"}};
    text.zones = {{{1, 2, 1, 1}}, {{3, 4, 1, 1}}, {{5, 6, 1, 1}}};
    task.putTrn(text.Build());
    frmGrafika* w = Start({task.stem(), "/0"});
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->Combo1->count(), 3);
    EXPECT_EQ(w->Combo1->itemText(1), PT(302) + "Lx = 0.870 W/mK");
    EXPECT_EQ(w->Combo2->itemText(2), "1.2");
    EXPECT_TRUE(w->Combo1->isEnabled());  // the regions view
    w->Combo1->setCurrentIndex(2);
    EXPECT_EQ(w->Combo2->currentIndex(), 2);
}

TEST_F(PictarWindow, CommandsSetTheFlagsAndTheToolsOfTheView) {
    PictarTask task;
    for (const char* ext : {"TRN", "TEP", "BOD", "MMT"}) task.put(ext);
    frmGrafika* w = Start({task.stem(), "/0"});
    ASSERT_NE(w, nullptr);
    w->cmdTlak2D->click();
    EXPECT_EQ(w->state.viewMode, 5);
    EXPECT_EQ(w->state.keepResults, 0);
    EXPECT_EQ(w->state.askSection, -1);
    EXPECT_FALSE(w->Button("ZOOMP")->isEnabled());
    EXPECT_TRUE(w->Button("MOUSE")->isEnabled());
    EXPECT_FALSE(w->Combo1->isEnabled());
    w->cmdTlak2D->click();
    EXPECT_EQ(w->state.keepResults, -1);
    w->mnuTermoV2->trigger();
    EXPECT_EQ(w->state.viewMode, 3);
    EXPECT_EQ(w->state.userRange, -1);
    EXPECT_TRUE(w->mnuLeft->isEnabled());
    EXPECT_TRUE(w->Button("ZOOMP")->isEnabled());

    // Rotation redraws the loaded values without a question.
    const float az = w->state.azimuth;
    w->mnuLeft->trigger();
    EXPECT_EQ(w->state.azimuth, az + w->state.rotationStep);
    EXPECT_EQ(w->state.keepResults, -1);
    EXPECT_EQ(w->state.askSection, 0);

    // Element display and readout stay in step from both sides (a section
    // view offers both).
    w->cmdTlak2D->click();
    w->Button("FEM")->click();
    EXPECT_TRUE(w->mnuPrvky->isChecked());
    EXPECT_TRUE(w->Button("FEM")->isChecked());
    w->mnuPrvky->trigger();
    EXPECT_FALSE(w->mnuPrvky->isChecked());
    EXPECT_FALSE(w->Button("FEM")->isChecked());
    w->mnuMouse->trigger();
    EXPECT_FALSE(w->mnuMouse->isChecked());
    EXPECT_FALSE(w->Button("MOUSE")->isChecked());
}

TEST_F(PictarWindow, ZoomScrollBarsAndWholeDetail) {
    PictarTask task;
    task.put("TRN");
    frmGrafika* w = Start({task.stem(), "/0"});
    ASSERT_NE(w, nullptr);
    w->Toolbar1_ButtonClick("ZOOMP");
    EXPECT_FLOAT_EQ(w->state.zoomFactor, 1.2f);
    EXPECT_TRUE(w->HScroll1->isEnabled());
    EXPECT_TRUE(w->VScroll1->isEnabled());
    EXPECT_NEAR(w->state.panX, 0.0f, 1.0f);
    // Moving a bar pans.
    w->HScroll1->setValue(w->HScroll1->value() - 100);
    EXPECT_NEAR(w->state.panX, 100.0f, 1.0f);
    w->Toolbar1_ButtonClick("ZOOMM");
    EXPECT_EQ(w->state.zoomFactor, 1.0f);
    EXPECT_EQ(plat::test::BeepCount(), 1);
    EXPECT_FALSE(w->HScroll1->isEnabled());
    EXPECT_FALSE(w->VScroll1->isEnabled());

    for (int i = 0; i < 3; ++i) w->Toolbar1_ButtonClick("ZOOMP");
    w->HScroll1->setValue(0);
    w->Toolbar1_ButtonClick("BESTFIT");
    EXPECT_EQ(w->state.zoomFactor, 1.0f);
    EXPECT_NEAR(w->state.panX, 0.0f, 1.0f);
    EXPECT_NEAR(w->state.panY, 0.0f, 1.0f);
    EXPECT_FALSE(w->HScroll1->isEnabled());
    EXPECT_FALSE(w->VScroll1->isEnabled());
}

TEST_F(PictarWindow, DisplayRatioDialogClampsAndStores) {
    PictarTask task;
    task.put("TRN");
    frmGrafika* w = Start({task.stem(), "/0"});
    ASSERT_NE(w, nullptr);
    QString shown;
    QString answer = "3";
    kv::graphics::Hooks().showPomer = [&](frmGrafika&, const QString& text) -> std::optional<QString> {
        shown = text;
        return answer;
    };
    w->state.displayRatio = 0.98f;
    w->mnuPomer->trigger();
    EXPECT_EQ(shown, "0.98");
    EXPECT_EQ(w->state.displayRatio, 2.0f);
    EXPECT_EQ(plat::GetSetting(plat::kAppKey, "Settings", "Scale", "x"), "2");
    answer = "abc";
    w->mnuPomer->trigger();
    EXPECT_EQ(w->state.displayRatio, 0.5f);
}

TEST_F(PictarWindow, ReadoutShowsTheNearestNodesValue) {
    PictarTask task;
    task.put("TRN");
    task.put("TEP");
    frmGrafika* w = Start({task.stem(), "/5"});
    ASSERT_NE(w, nullptr);
    kv::graphics::Hooks().nearestSectionNode = [](frmGrafika&, double, double) { return 1; };
    w->state.sectionScaleX = w->state.sectionScaleY = 100;
    w->task.nodeValues[0] = 12.345f;
    w->Picture1_MouseMove(10, 10);
    EXPECT_EQ(w->Picture1->toolTip(), "12.35 C");
    w->task.nodeValues[0] = 0;
    w->Picture1_MouseMove(10, 10);
    EXPECT_EQ(w->Picture1->toolTip(), "");
}

TEST_F(PictarWindow, LabelsAreAddedReusedAndLimitedToFifteen) {
    PictarTask task;
    task.put("TRN");
    frmGrafika* w = Start({task.stem(), "/0"});
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->mnuPopisItem[1]->isEnabled());
    for (int i = 0; i < 15; ++i) w->mnuPopisItem[0]->trigger();
    EXPECT_EQ(w->LastLabelIndex, 14);
    ASSERT_EQ(w->Popis.size(), 15u);
    for (QLineEdit* l : w->Popis) EXPECT_TRUE(l->isVisible());
    EXPECT_EQ(w->focusWidget(), w->Popis[14]);
    EXPECT_TRUE(w->mnuPopisItem[1]->isEnabled());
    EXPECT_TRUE(w->mnuPopisItem[6]->isEnabled());

    plat::test::ScriptMsgBox(plat::vbOK);
    w->mnuPopisItem[0]->trigger();
    ASSERT_EQ(plat::test::ShownMessages().size(), 1u);
    EXPECT_EQ(plat::test::ShownMessages()[0].text, PT(233));
    EXPECT_EQ(w->LastLabelIndex, 14);
    EXPECT_EQ(w->Popis.size(), 15u);

    // Removing the focused label leaves the focus on the first view button.
    w->Popis[14]->setText("abc");
    w->mnuPopisItem[1]->trigger();
    EXPECT_FALSE(w->Popis[14]->isVisible());
    EXPECT_EQ(w->focusWidget(), w->cmdKontrola1);
    EXPECT_FALSE(w->mnuPopisItem[1]->isEnabled());

    // After removing all, the highest hidden label comes back empty at the corner.
    w->Popis[14]->show();
    w->Popis[14]->move(50, 60);
    w->mnuPopisItem[2]->trigger();
    for (QLineEdit* l : w->Popis) EXPECT_FALSE(l->isVisible());
    w->mnuPopisItem[0]->trigger();
    EXPECT_TRUE(w->Popis[14]->isVisible());
    EXPECT_EQ(w->Popis[14]->text(), "");
    EXPECT_EQ(w->Popis[14]->pos(), QPoint(0, 0));
    EXPECT_FALSE(w->Popis[13]->isVisible());

    // Cut and paste through the label's own operations.
    w->Popis[14]->setText("Roh");
    w->Popis[14]->selectAll();
    w->mnuPopisItem[4]->trigger();
    EXPECT_EQ(w->Popis[14]->text(), "");
    w->mnuPopisItem[6]->trigger();
    EXPECT_EQ(w->Popis[14]->text(), "Roh");

    // A drop on the picture centres the label on the drop point.
    w->Picture1_DragDrop(w->Popis[14], QPoint(200, 100));
    EXPECT_EQ(w->Popis[14]->geometry().center(), QPoint(200, 100) - QPoint(w->Popis[14]->width() % 2 ? 0 : 1, w->Popis[14]->height() % 2 ? 0 : 1));
}

TEST_F(PictarWindow, TheWindowsShortcutsWinOverTheKeysOfALabel) {
    PictarTask task;
    task.put("TRN");
    frmGrafika* w = Start({task.stem(), "/0"});
    ASSERT_NE(w, nullptr);
    int copies = 0, saves = 0;
    kv::graphics::Hooks().copyPicture = [&](frmGrafika&) { ++copies; };
    kv::graphics::Hooks().savePicture = [&](frmGrafika&) { ++saves; };
    w->mnuPopisItem[0]->trigger();
    QLineEdit* label = w->Popis[0];
    ASSERT_TRUE(label->hasFocus());
    QTest::keyClicks(label, "Teplota");
    label->setSelection(0, 3);
    // Ctrl+A copies the picture rather than selecting the label's text;
    // Ctrl+S saves it.
    QTest::keyClick(label, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(label, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(label->selectedText(), "Tep");
    // The label's own commands answer their keys through the window's items.
    QApplication::clipboard()->clear();
    QTest::keyClick(label, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "Tep");
    // Keys the window has no shortcut for stay the label's.
    QTest::keyClick(label, Qt::Key_End);
    QTest::keyClicks(label, "!");
    EXPECT_EQ(label->text(), "Teplota!");
}

}  // namespace
