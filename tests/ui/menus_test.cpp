// The menus of the programs as the user meets them: every menu bar drawn
// with its captions from the first showing, and a menu opened from a field
// with the mouse leaves the field, its row and the enabled items as they
// were, and its item does what it says.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

#include "common/files.h"
#include "graphics/frmgrafika.h"
#include "graphics/pictar.h"
#include "graphics/pictar_hooks.h"
#include "main/core/catalogue_hooks.h"
#include "main/core/shared_state.h"
#include "main/input/frmfilebox1.h"
#include "main/input/frmfilebox3.h"
#include "main/input/frmfilebox4.h"
#include "main/input/frmfileboxmmv.h"
#include "main/input/frmprodukce.h"
#include "platform/qt/forms.h"
#include "platform/qt/strings.h"
#include "platform/qt/test_seams.h"
#include "tests/main/input/input_fixture.h"
#include "tests/support/menu_driver.h"
#include "tests/support/test_support.h"
#include "viewer/frmvystup.h"

namespace uitest {

// Pictar on the sample task, with its own tables while it is open.
class PictarScene {
public:
    // The two fixture files are copied into the temporary folder before Pictar loads, with the
    // extension in upper case: "TRN" writes Uloha1.TRN from fixtures/uloha1.trn.
    PictarScene() {
        kv::graphics::SetUpPictarProgram();
        for (const char* ext : {"TRN", "TEP"})
            kvtest::WriteBytes(dir_.path() + "/Uloha1." + ext,
                               kvtest::ReadBytes(kvtest::SourceDir() + "/tests/graphics/fixtures/uloha1." +
                                                 QString::fromLatin1(ext).toLower()));
        // The window is created only after the files exist, since loading from the command line
        // reads them.
        window_ = std::make_unique<frmGrafika>();
        // A failed load is recorded, but the scene is still built and shown, so the case goes on
        // and can report more.
        EXPECT_TRUE(window_->LoadFromCommandLine(kv::graphics::PictarCommandLine({dir_.path() + "/Uloha1.", "/0"})));
        window_->ShowStart();
    }
    // The window is destroyed first, while Pictar's hooks and tables are still in place; only then
    // are the main program's tables and error title restored for the cases and tests that follow.
    ~PictarScene() {
        window_.reset();
        kv::graphics::Hooks() = {};
        plat::SetStringTable(plat::StringTable::Main);
        kv::FileErrorTitleId = kv::kFileErrorTitleMain;
    }
    frmGrafika& window() { return *window_; }

private:
    // Declared before the window, so it is removed only after the window is gone.
    QTemporaryDir dir_;
    std::unique_ptr<frmGrafika> window_;
};

// Pagemo on a protocol of two lines, with its own tables while it is open.
class PagemoScene {
public:
    PagemoScene() {
        // The viewer's tables must be in place before the viewer starts.
        kv::UseViewerTables();
        // A small RTF protocol in code page 1250 with one paragraph, "Teploty", and CR LF line
        // ends.
        kvtest::WriteBytes(dir_.path() + "/uloha.out",
                           "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}}\r\n"
                           "\\pard\\plain\\f0\\fs20 Teploty\\par\r\n}");
        // Null if the viewer does not start; the case then fails when it uses window().
        window_ = kv::StartProtocolViewer({dir_.path() + "/uloha.out", QStringLiteral("/y")});
        EXPECT_NE(window_, nullptr);
    }
    ~PagemoScene() {
        // A case may have unloaded the viewer already. Otherwise its dirty flag is cleared before
        // it is unloaded.
        if (plat::IsLoaded<kv::frmVystup>()) {
            plat::DefaultInstance<kv::frmVystup>().optDirty->setChecked(false);
            plat::Unload<kv::frmVystup>();
        }
        plat::SetStringTable(plat::StringTable::Main);
        kv::FileErrorTitleId = kv::kFileErrorTitleMain;
        // Unlike PictarScene, this also restores the file error texts.
        kv::FileErrorTexts = kv::kFileErrorTextsMain;
    }
    kv::frmVystup& window() { return *window_; }

private:
    QTemporaryDir dir_;
    // The scene does not own this pointer; the viewer is unloaded through plat in the destructor.
    kv::frmVystup* window_ = nullptr;
};

// Korvex with the task roh open in its panel, for the input forms.
class ProgramMenus : public kvtest::InputFormTest {
protected:
    void SetUp() override {
        InputFormTest::SetUp();
        // The cases compare numbers written with a dot, such as "0.100".
        kv::DetermineDecimalIsDot();
        // One record each for the regions and the conditions file, both with SetUsed(0, 1), is
        // written beside the task's stem. A failed write stops SetUp.
        kv::RecDT3 region;
        region.SetUsed(0, 1);
        ASSERT_TRUE(kv::WriteRecords((stem() + "DT3").toStdString(), std::vector<kv::RecDT3>{region}));
        kv::RecDT4 condition;
        condition.SetUsed(0, 1);
        ASSERT_TRUE(kv::WriteRecords((stem() + "DT4").toStdString(), std::vector<kv::RecDT4>{condition}));
    }
    void TearDown() override {
        // Cleared before the base teardown, so hooks whose lambdas capture a test's locals do not
        // outlive that test.
        kv::SetCatalogueHooks({});
        InputFormTest::TearDown();
    }
    // Shows a loaded form as the programs show their forms, and makes it the
    // active window.
    template <class F> static F& Shown() {
        // EXPECT, not ASSERT, lets a template that returns the form go on after a timeout.
        F& f = plat::Load<F>();
        f.show();
        QApplication::setActiveWindow(&f);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&f, kvtest::kHangGuardMs));
        return f;
    }
};

// What one case of a menu opened from a field sets up: the form, the field
// that has the focus, the menu opened with the mouse from the bar and the
// item chosen in it.
struct FieldMenuScene {
    // A row of -1 means that the field is not in a table editor and CurrentRow is not checked.
    FieldMenuScene(QWidget* window, QMenuBar* bar, QLineEdit* field, QMenu* menu, QAction* item, int32_t row = -1)
        : window(window), bar(bar), field(field), menu(menu), item(item), row(row) {}
    QWidget* window;
    QMenuBar* bar;
    QLineEdit* field;
    QMenu* menu;
    QAction* item;
    int32_t row;                         // CurrentRow while the menu is open; -1: not a table editor
    std::function<void()> effect;        // what choosing the item has done
    std::shared_ptr<void> keep;          // another program's set-up
    int selected = -1;                   // characters selected from the start; -1: as entering left them
};

}  // namespace uitest

using uitest::FieldMenuScene;
using uitest::PagemoScene;
using uitest::PictarScene;
using uitest::ProgramMenus;

TEST_F(ProgramMenus, EveryMenuBarIsDrawnWithItsCaptionsFromTheFirstShowing) {
    // Each case shows its window and answers the window and its bar; the
    // scene object keeps another program's set-up alive while it is looked at.
    struct Case {
        const char* what;
        // keep is declared inside the loop, so a scene stored in it lives until the end of its
        // case and then closes its program.
        std::function<std::pair<QWidget*, QMenuBar*>(std::shared_ptr<void>&)> show;
    };
    const Case cases[] = {
        {"Korvex main window with a task panel",
         [this](std::shared_ptr<void>&) -> std::pair<QWidget*, QMenuBar*> {
             // While a task is open, the main window shows the panel's bar.
             EXPECT_EQ(main().ShownMenuBar(), panel->panelMenuBar());
             return {&main(), main().ShownMenuBar()};
         }},
        {"task description",
         [](std::shared_ptr<void>&) -> std::pair<QWidget*, QMenuBar*> {
             auto& f = Shown<kv::frmFileBox1>();
             return {&f, f.menuBar};
         }},
        {"regions editor",
         [](std::shared_ptr<void>&) -> std::pair<QWidget*, QMenuBar*> {
             auto& f = Shown<kv::frmFileBox3>();
             return {&f, f.menuBar};
         }},
        {"conditions editor",
         [](std::shared_ptr<void>&) -> std::pair<QWidget*, QMenuBar*> {
             auto& f = Shown<kv::frmFileBox4>();
             return {&f, f.menuBar};
         }},
        {"monthly climate",
         [](std::shared_ptr<void>&) -> std::pair<QWidget*, QMenuBar*> {
             auto& f = Shown<kv::frmFileboxMMV>();
             return {&f, f.menuBar};
         }},
        {"Pictar",
         [](std::shared_ptr<void>& keep) -> std::pair<QWidget*, QMenuBar*> {
             auto scene = std::make_shared<PictarScene>();
             keep = scene;
             return {&scene->window(), scene->window().menuBar()};
         }},
        {"Pagemo",
         [](std::shared_ptr<void>& keep) -> std::pair<QWidget*, QMenuBar*> {
             auto scene = std::make_shared<PagemoScene>();
             keep = scene;
             return {&scene->window(), scene->window().menuBar()};
         }},
        {"Korvex main window without a task",
         [this](std::shared_ptr<void>&) -> std::pair<QWidget*, QMenuBar*> {
             // This case comes last because it unloads the panel. Flushing the deferred deletes
             // makes the panel really go before the bar is checked.
             plat::Unload(*panel);
             QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
             EXPECT_EQ(main().ShownMenuBar(), main().mainMenuBar);
             return {&main(), main().ShownMenuBar()};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::shared_ptr<void> keep;
        const auto [window, bar] = c.show(keep);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window, kvtest::kHangGuardMs));
        const QStringList faults = kvtest::MenuBarFaults(*window, bar);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("; ")).toStdString();
        // The main window stays shown for the fixture; every other window is hidden before the
        // next case.
        if (window != &main()) window->hide();
    }
}

TEST_F(ProgramMenus, AMenuOpenedFromAFieldLeavesItsRowValueAndItemsAsTheyWere) {
    struct Case {
        const char* what;
        std::function<FieldMenuScene()> open;
    };
    int catalogueShown = 0;
    kv::CatalogueHooks catalogue;
    // The catalogue hooks give fixed answers: loading succeeds, the modal showing only counts,
    // lambda is 0.04, mu is 1.5, the name is fixed, and the other texts are empty.
    catalogue.loadAndCheck = [] { return true; };
    catalogue.showModal = [&](bool) { ++catalogueShown; };
    catalogue.lambdaText = [] { return QStringLiteral("0.04"); };
    catalogue.nameText = [] { return QStringLiteral("Minerální vata"); };
    catalogue.muText = [] { return QStringLiteral("1.5"); };
    catalogue.heatText = catalogue.densityText = catalogue.thicknessText = [] { return QString(); };
    kv::SetCatalogueHooks(catalogue);
    // CatDir points at the program folder, where a one-byte KATAL32.MDB is written so that a
    // catalogue file is present.
    kv::CatDir = programDir();
    kvtest::WriteBytes(programDir() + "/KATAL32.MDB", "x");

    const Case cases[] = {
        {"regions editor: the row is cut (the item has no key)",
         [] {
             auto& f = Shown<kv::frmFileBox3>();
             // Three rows are filled in. Cutting the row of txtNazev[1] must move "Beton" from
             // index 2 up to index 1. CurrentRow counts from 1, so field index 1 is row 2.
             for (int r = 0; r < 3; ++r) {
                 f.chkVrstva[size_t(r)]->setChecked(true);
                 f.txtNazev[size_t(r)]->setText(QStringList{"Omítka", "Cihla", "Beton"}[r]);
             }
             FieldMenuScene s(&f, f.menuBar, f.txtNazev[1], f.mnuUpravy, f.mnuUpravyItem[7], 2);
             s.effect = [&f] {
                 EXPECT_EQ(f.txtNazev[1]->text().trimmed(), "Beton");
                 EXPECT_TRUE(f.RowClipboardValid);
             };
             return s;
         }},
        {"regions editor: the catalogue fills the row of the field",
         [&catalogueShown] {
             auto& f = Shown<kv::frmFileBox3>();
             // The field holds 0.500 before the menu opens; the catalogue must replace it with
             // 0.04 and put the name in the same row (index 2, row 3).
             f.txtLambda[2]->setText("0.500");
             FieldMenuScene s(&f, f.menuBar, f.txtLambda[2], f.mnuPomucky, f.mnuPomuckyItem[1], 3);
             s.effect = [&f, &catalogueShown] {
                 EXPECT_EQ(catalogueShown, 1);
                 EXPECT_EQ(f.txtNazev[2]->text().trimmed(), "Minerální vata");
                 EXPECT_EQ(f.txtLambda[2]->text(), "0.04");
             };
             return s;
         }},
        {"conditions editor: the row is cut",
         [] {
             auto& f = Shown<kv::frmFileBox4>();
             for (int r = 0; r < 3; ++r) {
                 f.chkVrstva[size_t(r)]->setChecked(true);
                 f.txtT[size_t(r)]->setText(QString::number(r + 1) + ".0");
             }
             // Cutting row 1 must move "2.0" up into txtT[0].
             FieldMenuScene s(&f, f.menuBar, f.txtT[0], f.mnuUpravy, f.mnuUpravyItem[7], 1);
             s.effect = [&f] { EXPECT_EQ(f.txtT[0]->text(), "2.0"); };
             return s;
         }},
        {"task description: an axis count of 1 with Kontrola on is copied, not warned of",
         [] {
             // Per the case's title, LimitCheck -1 means Kontrola is on. A hidden cmdNumber[0]
             // after the copy shows that no warning was raised.
             kv::LimitCheck = -1;
             auto& f = Shown<kv::frmFileBox1>();
             f.txtNumber[0]->setText("1");
             FieldMenuScene s(&f, f.menuBar, f.txtNumber[0], f.mnuUpravy, f.mnuUpravyItem[4]);
             // The clipboard is cleared before the menu is used, so any text found there came from
             // the copy.
             QApplication::clipboard()->clear();
             s.effect = [&f] {
                 EXPECT_EQ(QApplication::clipboard()->text(), "1");
                 EXPECT_TRUE(f.cmdNumber[0]->isHidden());
             };
             return s;
         }},
        {"monthly climate: the vapour production of the focused box",
         [] {
             auto& f = Shown<kv::frmFileboxMMV>();
             f.optFi[2]->click();  // the humidity from the production: its boxes open
             FieldMenuScene s(&f, f.menuBar, f.txtNumber[2], f.mnuPomucky, f.mnuPomuckyItem[4]);
             // The script is registered before the item is chosen and runs when frmProdukce opens
             // modally. With 0.05 and 2 the form must show 0.100; UnusedScripts later checks that
             // the script ran.
             plat::test::ScriptModal([](QWidget& w) {
                 auto& d = static_cast<kv::frmProdukce&>(w);
                 d.txtNumber[0]->setText("0.05");
                 d.txtPocet[0]->setText("2");
                 d.cmdVypocitat->click();
                 d.cmdOK->click();
             }, "frmProdukce");
             s.effect = [&f] { EXPECT_EQ(f.txtNumber[2]->text(), "0.100"); };
             return s;
         }},
        {"Pictar: a label's selected text is copied",
         [] {
             // The scene goes into s.keep, so Pictar stays open until s is dropped at the end of
             // the case.
             auto scene = std::make_shared<PictarScene>();
             frmGrafika& w = scene->window();
             EXPECT_TRUE(QTest::qWaitForWindowExposed(&w, kvtest::kHangGuardMs));
             QApplication::setActiveWindow(&w);
             w.mnuPopisItem[0]->trigger();  // a new label, with the focus
             QLineEdit* label = w.Popis[0];
             label->setText("Teplota");
             FieldMenuScene s(&w, w.menuBar(), label, w.mnuPopis, w.mnuPopisItem[5]);
             s.keep = scene;
             // Selects the first three characters of "Teplota", so the copy must give "Tep".
             s.selected = 3;
             QApplication::clipboard()->clear();
             s.effect = [] { EXPECT_EQ(QApplication::clipboard()->text(), "Tep"); };
             return s;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // s lives only for this iteration, so a kept scene closes before the next case.
        FieldMenuScene s = c.open();
        ASSERT_NE(s.field, nullptr);
        // The user enters the field, then opens the menu with the mouse.
        QApplication::setActiveWindow(s.window);
        // The focus is given as by Tab, as a user entering the field would give it.
        s.field->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        ASSERT_TRUE(s.field->hasFocus());
        // The selection is made before the text and selection are recorded, so they are compared
        // as the user left them.
        if (s.selected >= 0) s.field->setSelection(0, s.selected);
        const QString text = s.field->text();
        const QString selection = s.field->selectedText();
        // Opening the menu must not beep, so the count is taken just before it.
        const int beeps = plat::test::BeepCount();
        if (s.row >= 0) {
            // Focusing the field sets CurrentRow; it is checked again while the menu is open.
            EXPECT_EQ(kv::CurrentRow, s.row);
        }
        ASSERT_TRUE(kvtest::OpenFromMenuBar(*s.window, s.bar, s.menu));
        EXPECT_TRUE(s.item->isEnabled());
        if (s.row >= 0) {
            EXPECT_EQ(kv::CurrentRow, s.row);
        }
        EXPECT_EQ(s.field->text(), text);
        EXPECT_EQ(s.field->selectedText(), selection);
        EXPECT_EQ(plat::test::BeepCount(), beeps);
        ASSERT_TRUE(kvtest::ChooseFromMenu(s.menu, s.item));
        // The effect is checked only after the item has been chosen from the open menu.
        s.effect();
        // Each modal script a case registers must have been used by its item.
        EXPECT_TRUE(plat::test::UnusedScripts().isEmpty());
        s.window->hide();
    }
}

TEST_F(ProgramMenus, EscOnAMenuBarTitleLeavesTheBarAndNotTheForm) {
    // The user walks the open menus with Right onto "Konec práce s daty",
    // which has no menu, and changes his mind with Esc.
    struct Scene {
        QWidget* window;
        QMenuBar* bar;
        QMenu* first;     // the menu opened with the mouse
        QAction* konec;   // the title without a menu
        QWidget* field;   // the control with the focus
    };
    struct Case {
        const char* what;
        std::function<Scene()> show;
    };
    const Case cases[] = {
        {"task description",
         [] {
             auto& f = Shown<kv::frmFileBox1>();
             return Scene{&f, f.menuBar, f.mnuUpravy, f.mnuKonec, f.txtString[0]};
         }},
        {"regions editor",
         [] {
             auto& f = Shown<kv::frmFileBox3>();
             return Scene{&f, f.menuBar, f.mnuUpravy, f.mnuKonec, f.chkVrstva[0]};
         }},
        {"conditions editor",
         [] {
             auto& f = Shown<kv::frmFileBox4>();
             return Scene{&f, f.menuBar, f.mnuUpravy, f.mnuKonec, f.chkVrstva[0]};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Scene s = c.show();
        QApplication::setActiveWindow(s.window);
        s.field->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        ASSERT_TRUE(kvtest::OpenFromMenuBar(*s.window, s.bar, s.first));
        // At most 8 presses of Right. Each goes to the open popup if there is one, otherwise to
        // the focused widget, and the walk stops once the title without a menu is active.
        for (int step = 0; step < 8 && s.bar->activeAction() != s.konec; ++step) {
            QWidget* open = QApplication::activePopupWidget();
            QTest::keyClick(open ? open : QApplication::focusWidget(), Qt::Key_Right);
        }
        // Fails here if 8 presses did not reach "Konec".
        ASSERT_EQ(s.bar->activeAction(), s.konec);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);  // an unscripted question fails here
        // No active title means the bar has been left; a visible window means Esc did not close
        // the form.
        EXPECT_EQ(s.bar->activeAction(), nullptr);
        EXPECT_TRUE(s.window->isVisible());
        s.window->hide();
    }
}
