// The task panel's calculation, graphics, protocol and evaluation commands,
// played through its buttons and menus with a recording launcher, the
// calculation-type dialog, and the commands of a task whose folder is gone.
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <chrono>
#include <filesystem>
#include <functional>
#include <sys/stat.h>

#include "main/core/mdimerid.h"
#include "main/core/shared_state.h"
#include "main/core/taskopen.h"
#include "main/input/frmfileboxmmv.h"
#include "main/panel/frmtypvyp.h"
#include "main/panel/mdichildmerid.h"
#include "platform/qt/forms.h"
#include "platform/qt/launcher.h"
#include "platform/qt/strings.h"
#include "platform/qt/test_seams.h"
#include "platform/qt/ui.h"
#include "tests/main/core/korvex_fixture.h"
#include "tests/main/panel/solver_input_fixture.h"
#include "tests/support/flock_failure.h"
#include "tests/support/menu_driver.h"
#include "tests/support/test_support.h"

namespace calcpanel_test {

using namespace solverinput_fixture;

class CalcPanelTest : public kvtest::KorvexTest {
protected:
    // Opens the task `name` in the data folder with `trn` as its solver
    // input (none when empty) and returns its panel.
    kv::MDIchildMerid* OpenTask(const QString& name, const std::string& trn) {
        main();
        stem = dataDir() + "/" + name + ".";
        kvtest::WriteBytes(stem + "kvx", "@#$%^&*\r\n");
        if (!trn.empty()) kvtest::WriteBytes(stem + "trn", trn);
        EXPECT_NE(kv::OpenExistingTaskFile(stem + "kvx", kv::ExistingTaskOpening::Recent), nullptr);
        return panelOfSlot(1);
    }
    void AddProgram(const QString& name) { kvtest::WriteBytes(programDir() + "/" + name, ""); }
    // Records every start; a run of Solver writes a protocol, as Solvar does.
    void RecordStarts() {
        plat::SetLauncher([this](const plat::LaunchRequest& r) {
            starts.push_back(r);
            if (r.kind == plat::LaunchRequest::Wait) {
                if (waitResult == 0) kvtest::WriteBytes(stem + "out", "{\\rtf1 protokol}");
                return waitResult;
            }
            return startResult;
        });
    }
    QStringList Messages() const {
        QStringList texts;
        for (const auto& m : plat::test::ShownMessages()) texts << m.text;
        return texts;
    }
    bool Exists(const QString& path) const { return QFile::exists(path); }

    QString stem;
    std::vector<plat::LaunchRequest> starts;
    int waitResult = 0;
    int startResult = 1;
};

std::string GoodTrn(const TrnFixture& fixture = {}) { return CalcStartTrn(fixture) + RegionSection(fixture.materials.size()); }

QString Text(int id) { return plat::LoadResString(id); }

}  // namespace calcpanel_test

using namespace calcpanel_test;

TEST_F(CalcPanelTest, CalcTypeDialogRemembersKindAndFullPrintButNotThePrecision) {
    {
        SCOPED_TRACE("first use");
        kv::frmTypVyp& f = plat::Load<kv::frmTypVyp>();
        EXPECT_TRUE(f.optZakl->isChecked());
        EXPECT_FALSE(f.chkKomplet->isChecked());
        EXPECT_EQ(f.Note->text(), Text(6085));
        EXPECT_FALSE(f.SSTab1->isEnabled());
        EXPECT_FALSE(f.Frame1->isEnabled());
        EXPECT_TRUE(f.optKond[1]->isChecked());
        EXPECT_FALSE(f.optKond[1]->isEnabled());
        EXPECT_FALSE(f.Image1->isHidden());
        EXPECT_TRUE(f.Image2->isHidden());
        f.optPodr->setChecked(true);
        f.optKond[2]->setChecked(true);
        f.chkKomplet->setChecked(true);
        f.cmdOK->click();
        plat::Unload<kv::frmTypVyp>();
    }
    EXPECT_EQ(Get("Settings", "TypeCalc"), "1");
    EXPECT_EQ(Get("Settings", "ComplProt"), "1");
    {
        SCOPED_TRACE("after a vapour calculation at high precision");
        kv::frmTypVyp& f = plat::Load<kv::frmTypVyp>();
        EXPECT_TRUE(f.optPodr->isChecked());
        EXPECT_TRUE(f.chkKomplet->isChecked());
        EXPECT_TRUE(f.optKond[1]->isChecked());
        EXPECT_TRUE(f.optKond[1]->isEnabled());
        EXPECT_TRUE(f.SSTab1->isEnabled());
        EXPECT_EQ(f.Note->text(), Text(2145));
        EXPECT_TRUE(f.Image1->isHidden());
        f.chkKomplet->setChecked(false);
        EXPECT_EQ(f.Note->text(), Text(6086));
        // Storno after changes stores nothing and hands back no kind.
        f.optZakl->setChecked(true);
        f.cmdZrusit->click();
        EXPECT_FALSE(f.optZakl->isChecked());
        EXPECT_FALSE(f.optPodr->isChecked());
        plat::Unload<kv::frmTypVyp>();
    }
    EXPECT_EQ(Get("Settings", "TypeCalc"), "1");
    EXPECT_EQ(Get("Settings", "ComplProt"), "1");
}

TEST_F(CalcPanelTest, ComputeStartsSolvarWithTheChosenCalculation) {
    kv::MDIchildMerid* p = OpenTask("roh stěny", GoodTrn());
    AddProgram("Solvar");
    AddProgram("Pagemo");
    RecordStarts();
    kv::AutoShowProtocol = -1;
    kv::PreferInternalEditor = -1;
    kv::AllowPrint = -1;
    const MaterialValues noMu{"1.5", "1.5", "1.5", "0", "0", "0", "0"};
    const PatchValues third{"5", "8", "84", "10"};

    struct Case {
        const char* what;
        std::string trn;
        const char* storedKind;
        std::function<void(kv::frmTypVyp&)> user;
        QStringList switches;  // after the stem
    };
    const Case cases[] = {
        {"vapour at high precision with the complete protocol", GoodTrn(), "0",
         [](kv::frmTypVyp& f) {
             EXPECT_EQ(f.Label2[0]->text(), "Počet neznámých hodnot: 12");
             EXPECT_EQ(f.Label2[1]->text(), "Předpokládaná doba výpočtu pole teplot: 2 s");
             EXPECT_TRUE(f.SSTab1->isTabEnabled(1));
             f.optPodr->setChecked(true);
             f.optKond[2]->setChecked(true);
             f.chkKomplet->setChecked(true);
         },
         {"2", "2", "1", "1", "c"}},
        {"temperatures only send precision 0", GoodTrn(), "1",
         [](kv::frmTypVyp& f) {
             f.optKond[0]->setChecked(true);
             f.optZakl->setChecked(true);
         },
         {"1", "0", "0", "1", "c"}},
        {"three environments: no balance", GoodTrn({{kConcrete}, {kInside, kOutside, third}}), "1",
         [](kv::frmTypVyp& f) { EXPECT_FALSE(f.SSTab1->isTabEnabled(1)); },
         {"2", "1", "0", "0", "c"}},
        {"incomplete vapour data keep a stored vapour choice", GoodTrn({{noMu}, {kInside, kOutside}}), "1",
         [](kv::frmTypVyp& f) {
             EXPECT_TRUE(f.optPodr->isChecked());
             EXPECT_FALSE(f.optPodr->isEnabled());
         },
         {"2", "1", "0", "1", "c"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kvtest::WriteBytes(stem + "trn", c.trn);
        kvtest::WriteBytes(stem + "BOD", "old humidities");
        QFile::remove(stem + "out");
        Set("Settings", "TypeCalc", c.storedKind);
        Set("Settings", "ComplProt", "0");
        starts.clear();
        plat::test::ScriptModal([&c](QWidget& w) {
            auto& f = static_cast<kv::frmTypVyp&>(w);
            c.user(f);
            f.cmdOK->click();
        }, "frmTypVyp");
        plat::test::ScriptMsgBox(plat::vbOK);
        // The button and the menu item run the same command.
        if (++n % 2) p->imgVypocet->click();
        else p->mnuVypocetItem[0]->trigger();

        ASSERT_EQ(starts.size(), 2u);
        EXPECT_EQ(starts[0].kind, plat::LaunchRequest::Wait);
        EXPECT_EQ(starts[0].name, "solvar.exe");
        EXPECT_EQ(starts[0].args, QStringList{stem} + c.switches);
        ASSERT_FALSE(plat::test::ShownMessages().empty());
        EXPECT_EQ(plat::test::ShownMessages().back().text, "Výpočet byl ukončen.");
        EXPECT_EQ(plat::test::ShownMessages().back().title, Text(30));
        // The new protocol in the viewer, which may print.
        EXPECT_EQ(starts[1].name, "PAGEMO.EXE");
        EXPECT_EQ(starts[1].args, (QStringList{stem + "out", "/y"}));
        // Solvar removes the old results itself once it accepts its input.
        EXPECT_TRUE(Exists(stem + "BOD"));
    }
    EXPECT_EQ(Get("Settings", "TypeCalc"), "1");
    // The panel shows the new protocol's date.
    EXPECT_TRUE(main().Status->Panels("PNLVYPOCET")->text().startsWith("Protokol: "));
}

TEST_F(CalcPanelTest, ComputeRefusesSolverInputsTheCalculationCannotUse) {
    kv::MDIchildMerid* p = OpenTask("roh", "");
    AddProgram("Solvar");
    RecordStarts();
    TrnFixture counted;
    counted.form = ListForm::Counted;
    const std::string whole = CalcStartTrn({});
    struct Case {
        const char* what;
        std::string trn;  // empty: no file
        QString message;
    };
    const Case cases[] = {
        {"no solver input", "", "Neexistuje soubor s daty pro výpočet.\r\nJe nutné znovu použít libovolný editor dat."},
        {"an empty one", std::string(), "Soubor s daty pro výpočet je prázdný.\r\nJe nutné nejprve zadat vstupní data."},
        {"a zero heat-transfer coefficient", GoodTrn({{kConcrete}, {kInside, {"-15", "0", "84", "20"}}}),
         "Chyba v zadání okr. podmínek - součinitel přestupu tepla je nulový."},
        {"all temperatures zero", GoodTrn({{kConcrete}, {{"0", "8", "50", "10"}}}),
         "Chyba v zadání okr. podmínek - všechny teploty jsou nulové."},
        {"a file ending inside the materials", whole.substr(0, 120),
         "Vstupní data nejsou v pořádku!\r\nNejprve je nutné data bezchybně vytvořit.\r\n\r\nroh.trn, řádek"},
        {"a counted list with its further line but no region section", CalcStartTrn(counted) + "konec\r\n",
         "Vstupní data nejsou v pořádku!\r\nNejprve je nutné data bezchybně vytvořit.\r\n\r\nroh.trn, řádek"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(stem + "trn");
        if (n++ == 1) kvtest::WriteBytes(stem + "trn", "");
        else if (!c.trn.empty()) kvtest::WriteBytes(stem + "trn", c.trn);
        plat::test::ScriptMsgBox(plat::vbOK);
        p->imgVypocet->click();
        ASSERT_FALSE(plat::test::ShownMessages().empty());
        EXPECT_TRUE(plat::test::ShownMessages().back().text.startsWith(c.message))
            << plat::test::ShownMessages().back().text.toStdString();
        EXPECT_TRUE(starts.empty());
    }
}

// A task's folder removed, renamed (another task's folder made under its
// name, perhaps) or on a disk unmounted while its panel is open: every
// command of the task's window that reads the task's files or starts a
// program on them names the folder, where the advice of its own (to use an
// editor again, to compute first or again, kept for a folder that stands
// without the file) could not help, and where the program started would
// only say that it finds no input, or work on what stands under the
// folder's name as though it were the task's. Nothing is started, no
// dialog opens, and the folder moved away keeps its files. The commands
// are chosen as the user chooses them: buttons clicked, items clicked in
// the menus opened from the menu bar, the toolbar's drop-down.
TEST_F(CalcPanelTest, CommandsOfATaskWhoseFolderIsGoneNameTheFolder) {
    kv::MDIMerid& m = main();
    for (const char* program : {"Solvar", "Pictar", "Pagemo", "Evalora", "Evalisk"}) AddProgram(program);
    kv::AutoShowProtocol = -1;
    kv::PreferInternalEditor = -1;
    RecordStarts();
    // The task on a disk of its own: removing the disk's folder is its unmounting.
    const QString disk = dataDir() + "/disk";
    const QString folder = disk + "/Střecha 2";
    const QString moved = dataDir() + "/Střecha 2 stará";
    stem = folder + "/roh.";
    const std::string trn = GoodTrn();
    auto makeTask = [&] {
        QDir().mkpath(folder);
        kvtest::WriteBytes(stem + "kvx", "@#$%^&*\r\n");
        kvtest::WriteBytes(stem + "trn", trn);
    };
    makeTask();
    ASSERT_NE(kv::OpenExistingTaskFile(stem + "kvx", kv::ExistingTaskOpening::Recent), nullptr);
    kv::MDIchildMerid* p = panelOfSlot(1);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(m.ShownMenuBar(), p->panelMenuBar());

    // Opens `menu` from the menu bar and clicks `item` in it, or in its submenu `sub`.
    auto choose = [&](QMenu* menu, QAction* item, QMenu* sub = nullptr) {
        ASSERT_TRUE(kvtest::OpenFromMenuBar(m, m.ShownMenuBar(), menu));
        if (sub) {
            QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                              menu->actionGeometry(sub->menuAction()).center());
            ASSERT_TRUE(QTest::qWaitFor([sub] { return sub->isVisible(); }, kvtest::kHangGuardMs));
            menu = sub;
        }
        ASSERT_TRUE(kvtest::ChooseFromMenu(menu, item));
    };
    QMenu* comparison = p->mnuVypocetItem[7]->menu();
    // The drop-down of a toolbar button: its arrow pressed, the entry clicked.
    auto dropDown = [&](const QString& button, const QString& entry) {
        QToolButton* b = m.Button(button);
        ASSERT_TRUE(b->isEnabled());
        bool chosen = false;
        QTimer::singleShot(0, [&] { chosen = kvtest::ChooseFromMenu(b->menu(), m.ButtonMenu(entry)); });
        QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(b->width() - 3, b->height() / 2));
        QCoreApplication::processEvents();  // the entry's turn comes here where no menu opened
        EXPECT_TRUE(chosen);
    };
    // A task written in the older layout offers its conversion.
    auto olderLayout = [&] {
        for (const char* ext : {"DT1", "DT2", "DT4"}) kvtest::WriteBytes(stem + ext, "");
        kvtest::WriteBytes(stem + "DT3", std::string(560, '\0'));
        p->cmdCollaps->click();
        ASSERT_FALSE(p->cmdTransform->isHidden());
    };
    const QString noInput =
        "Neexistuje soubor s daty pro výpočet.\r\nJe nutné znovu použít libovolný editor dat.";
    const QString noProtocol = "Protokol o výpočtu pro danou úlohu neexistuje!\r\nProveďte nejprve výpočet.";
    const QString noResults = "Nejsou k dispozici potřebné údaje!\r\nProveďte znovu výpočet této úlohy.";
    const QString folderGone =
        "S úlohou nelze pracovat!\r\n\r\nPříčina: složka úlohy již neexistuje (byla odstraněna nebo "
        "přejmenována, nebo byl odpojen její disk):\r\n" + folder + "\r\n";
    // Where something else stands under the folder's name now, that is said.
    const QString folderElsewhere = "S úlohou nelze pracovat!\r\n\r\n" +
                                    plat::LoadResString(kv::kTaskFolderElsewhereText).arg(folder) + "\r\n";
    struct Way {
        const char* what;
        std::function<void()> ask;
        QString standing;  // its message while the folder stands without the file it needs
        std::function<void()> before = {};  // what the task holds before its folder goes
    };
    const Way ways[] = {
        {"the compute button", [&] { p->imgVypocet->click(); }, noInput},
        {"Výpočet › Výpočet", [&] { choose(p->mnuVypocet, p->mnuVypocetItem[0]); }, noInput},
        {"the protocol button", [&] { p->imgProtocol->click(); }, noProtocol},
        {"Výpočet › Protokol o výpočtu", [&] { choose(p->mnuVypocet, p->mnuVypocetItem[5]); }, noProtocol},
        {"Výpočet › Porovnání › ČSN", [&] { choose(p->mnuVypocet, p->mnuEvalora, comparison); }, noResults},
        {"Výpočet › Porovnání › STN", [&] { choose(p->mnuVypocet, p->mnuEvalisk, comparison); }, noResults},
        {"the toolbar's evaluation, ČSN", [&] { dropDown("COMP", "CSN"); }, noResults},
        {"the toolbar's evaluation, STN", [&] { dropDown("COMP", "STN"); }, noResults},
        {"the graphics button", [&] { p->imgGrafika->click(); }, {}},
        {"Grafika › Kontrola zadání materiálů", [&] { choose(p->mnuGrafika, p->mnuGrafikaItem[0]); }, {}},
        {"Grafika › Relativní vlhkosti 2D", [&] { choose(p->mnuGrafika, p->mnuGrafikaItem[9]); }, {}},
        {"Soubor › Uložit jako", [&] { choose(p->mnuSoubor, p->mnuSouborItem[5]); }, {}},
        {"Soubor › Export do ZIP", [&] { choose(p->mnuSoubor, p->mnuSouborItem[6]); }, {}},
        {"the tree's Rozbalit vše", [&] { p->cmdExpand->click(); }, {}},
        {"the tree's Zadání", [&] { p->cmdAssembly->click(); }, {}},
        {"the tree's Výsledky", [&] { p->cmdResults->click(); }, {}},
        {"the tree's Sbalit vše", [&] { p->cmdCollaps->click(); }, {}},
        {"the conversion of the older layout", [&] { p->cmdTransform->click(); }, {}, olderLayout},
    };
    struct Case {
        const char* what;
        std::function<void()> change;
        bool gone;
        bool elsewhere = false;  // something else stands under the folder's name
    };
    const Case cases[] = {
        {"the folder stands, its solver input removed", [&] { QFile::remove(stem + "trn"); }, false},
        {"the folder removed", [&] { QDir(folder).removeRecursively(); }, true},
        {"the folder renamed", [&] { QDir().rename(folder, moved); }, true},
        {"its disk unmounted", [&] { QDir(disk).removeRecursively(); }, true},
        {"a file under the folder's name", [&] {
             QDir(folder).removeRecursively();
             kvtest::WriteBytes(folder, "x");
         }, true, true},
        // The task computed; the other task under the name has results too.
        {"the folder renamed, another task's folder made under its name", [&] {
             kvtest::WriteBytes(stem + "csn", "vlastní");
             QDir().rename(folder, moved);
             makeTask();
             kvtest::WriteBytes(stem + "csn", "cizí");
         }, true, true},
    };
    // A task is the folder it was opened in: each pass opens it anew in a
    // folder made anew. The panel before closes without writing its task
    // file anywhere, for its folder has gone; it says so.
    auto closePanel = [&] { CloseWhereTheFolderWent(p, folder); };
    // One command on one change; a failed assertion ends only its pass.
    auto pass = [&](const Way& w, const Case& c) {
        QDir(disk).removeRecursively();
        QFile::remove(disk);
        QDir(moved).removeRecursively();
        closePanel();
        makeTask();
        ASSERT_NE(kv::OpenExistingTaskFile(stem + "kvx", kv::ExistingTaskOpening::Recent), nullptr);
        p = panelOfSlot(1);
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(m.ShownMenuBar(), p->panelMenuBar());
        comparison = p->mnuVypocetItem[7]->menu();
        if (w.before) w.before();
        c.change();
        starts.clear();
        const size_t shown = plat::test::ShownMessages().size();
        const size_t launched = plat::test::LaunchedPrograms().size();
        const qsizetype forms = plat::test::ShownForms().size();
        plat::test::ScriptMsgBox(plat::vbOK);
        w.ask();
        EXPECT_TRUE(starts.empty()) << "started " << starts.front().name.toStdString() << " on "
                                    << starts.front().args.join(' ').toStdString();
        EXPECT_EQ(plat::test::LaunchedPrograms().size(), launched);
        ASSERT_EQ(plat::test::ShownMessages().size(), shown + 1);
        EXPECT_EQ(plat::test::ShownMessages().back().text,
                  c.elsewhere ? folderElsewhere : c.gone ? folderGone : w.standing);
        EXPECT_EQ(plat::test::ShownMessages().back().title, "Pozor");
        EXPECT_EQ(plat::test::ShownForms().size(), forms);
        EXPECT_EQ(p->caption(), stem + "kvx");
        if (QFileInfo::exists(moved)) { EXPECT_EQ(kvtest::ReadBytes(moved + "/roh.trn"), trn); }
    };
    for (const Way& w : ways) {
        for (const Case& c : cases) {
            if (!c.gone && w.standing.isEmpty()) continue;
            SCOPED_TRACE(std::string(w.what) + ", " + c.what);
            pass(w, c);
        }
    }
    QFile::remove(disk);
    QDir(disk).removeRecursively();
    closePanel();
    makeTask();
}

TEST_F(CalcPanelTest, StornoMissingOrFailingSolvarAndTheOldProtocol) {
    kv::MDIchildMerid* p = OpenTask("roh", GoodTrn());
    RecordStarts();
    kv::AutoShowProtocol = -1;
    AddProgram("Pagemo");
    kvtest::WriteBytes(stem + "out", "{\\rtf1 old}");
    auto choose = [](bool temperaturesOnly, bool ok) {
        plat::test::ScriptModal([=](QWidget& w) {
            auto& f = static_cast<kv::frmTypVyp&>(w);
            (temperaturesOnly ? f.optZakl : f.optPodr)->setChecked(true);
            (ok ? f.cmdOK : f.cmdZrusit)->click();
        }, "frmTypVyp");
    };
    {
        SCOPED_TRACE("Storno ends silently");
        kvtest::WriteBytes(stem + "bod", "x");
        choose(true, false);
        p->imgVypocet->click();
        EXPECT_TRUE(plat::test::ShownMessages().empty());
        EXPECT_TRUE(plat::test::LaunchedPrograms().empty());
        EXPECT_TRUE(Exists(stem + "bod"));
    }
    {
        SCOPED_TRACE("Solvar missing: a temperature-only start leaves the old humidities");
        choose(true, true);
        plat::test::ScriptMsgBox(plat::vbOK);
        p->imgVypocet->click();
        EXPECT_EQ(Messages(), QStringList{"V adresáři programu nejsou výpočetní moduly!\r\nNainstalujte znovu celý program."});
        EXPECT_TRUE(Exists(stem + "bod"));
    }
    {
        SCOPED_TRACE("Solvar that does not start: no end message, no old protocol");
        AddProgram("Solvar");
        waitResult = -1;
        choose(false, true);
        plat::test::ScriptMsgBox(plat::vbOK);
        p->imgVypocet->click();
        EXPECT_EQ(Messages().back(), "Program Solvar nelze spustit!\r\nNainstalujte znovu celý program.");
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_EQ(starts[0].kind, plat::LaunchRequest::Wait);
    }
}

// A Solvar that ends without finishing its calculation (it refused its
// input or a lock, failed, was stopped) has said why itself; one ended from
// outside or crashed has not. The viewer is not opened. The panel reads the
// task's files again (status bar, tree), so it never shows a protocol or
// results that are gone, and the message says what is true of the results.
// A run that began (exit code 1, or any but 0 and 2, a crash among them)
// held the task's lock, so what changed is its own: untouched, the results
// are of an earlier calculation; changed, it removed them, and what it left
// (results of its own, its protocol) is incomplete. Its protocol is said to
// tell why only where it ends with its footer (a run stopped in order),
// else it is said to break off (a crash, or a task too large for the memory
// with exit code 1). The files the run left beside the task (its temporary
// files, its lock file) are named as the disk names them, with the next run
// taking them over; a lock file that names no run is not taken over, the
// next run is refused until it is removed. While another run holds the
// task, nothing is named as left. A run refused before it touched anything (2)
// says so and never claims a change. It names the results shown another
// run's only where that run is known: the lock file (in any case) names a
// process of this computer that runs Solvar (under its name, or through a
// link of another name), or the results changed during the wait. Another
// computer's lock file: the results are as before unless that run changed
// them. Else (no run named, one that has ended, another program under its
// number, no lock file at all) it says nothing of whose they are.
TEST_F(CalcPanelTest, AnUnfinishedRunOpensNoProtocolAndThePanelShowsWhatIsOnDisk) {
    const QString here = QString::fromStdString(kvtest::ThisHost());
    const kvtest::RunningCopy solvar("Solvar"), viaLink("solvar");
    ASSERT_GT(solvar.pid(), 0);
    ASSERT_GT(viaLink.pid(), 0);
    auto line = [&](const QString& host, long long pid, bool flock = false) {
        return (host + " " + QString::number(pid) + " 1741772130" + (flock ? " flock" : "") + "\n").toStdString();
    };
    const std::string runHere = line(here, solvar.pid(), true);
    const std::string runEnded = line(here, kvtest::EndedProcess(), true);
    // The protocol as Solvar ends it in order: why, above its footer.
    const std::string inOrder =
        "{\\rtf1\r\n\\par \\plain\\f5\\fs18\\ql\\ulnone \\tab\\cf1\\b V\xdd" "PO\xc8" "ET NEBYL DOKON\xc8" "EN :\r\n"
        "\\par \\plain\\f5\\fs18\\ql\\ulnone Storno\r\n\\par\r\n\\pard\\tx0\\tx300\r\n\\par\r\n\\par\r\n"
        "\\par \\plain\\f5\\fs16\\b\\ql\\ulnone \\tab Konec protokolu v\xfdpo\xe8tu.\r\n"
        "\\par \\plain\\f5\\fs18\\ql\\ulnone\r\n\\par\r\n\\par\r\n\\par }\r\n";
    // One whose run ended where it stood: in the table of the conditions.
    const std::string brokenOff =
        "{\\rtf1\r\n\\par \\plain\\f5\\fs14\\ql\\ulnone \\tab 1\\tab -15,0\\tab 0,04\r\n"
        "\\par \\plain\\f5\\fs14\\ql\\ulnone \\tab 2\\tab 20";
    struct Case {
        const char* what;
        int exitCode;
        bool earlierResults;   // out, tep, csn, bod of an earlier run before the start
        bool removes;          // during the wait they were removed (by this run or another)
        std::vector<const char*> leaves;  // what was written during the wait
        std::vector<int> texts;           // of the message, one line each
        const char* lock = nullptr;       // what stands under the lock's name after the wait
        std::string lockLine = {};        // and the line it holds
        bool protocolBrokenOff = false;   // the "out" it leaves breaks off (else it ends in order)
        std::vector<const char*> names = {};  // the files named by 36116, 36117, 36118, in turn
        bool protocolAlone = false;       // of the earlier run only its protocol stood (it was stopped)
    };
    const Case cases[] = {
        {"began: refused before anything", 1, true, false, {}, {36100}},
        {"crashed before anything, no results", plat::kProgramCrashed, false, false, {}, {36100, 36114}},
        {"killed while it read its input: its lock file left", plat::kProgramCrashed, true, false, {},
         {36100, 36114, 36116}, "lck", runEnded, false, {"roh.lck"}},
        {"a condition on no surface: its protocol says why", 1, true, true, {"out"}, {36110, 36111, 36113}},
        {"a balance month out of range: results of its own", 1, true, true, {"out", "tep", "csn"},
         {36110, 36111, 36112, 36113}},
        {"stopped in order, a spill file it could not remove", 1, true, true, {"out", "ag"},
         {36110, 36111, 36113, 36116}, nullptr, {}, false, {"roh.ag"}},
        {"too large for the memory: exit code 1, its protocol broken off", 1, true, true, {"out"},
         {36110, 36111, 36115}, nullptr, {}, true},
        {"crashed after removing the results", plat::kProgramCrashed, true, true, {}, {36110, 36114, 36111}},
        {"killed: its protocol broken off, its spill files and lock file left", plat::kProgramCrashed, true, true,
         {"out", "tep", "AG", "_tep.wrk"}, {36110, 36114, 36111, 36112, 36115, 36116}, "lck", runEnded, true,
         {"roh.AG, roh._tep.wrk, roh.lck"}},
        {"killed, a lock file that names no run left", plat::kProgramCrashed, true, true, {"out", "ag"},
         {36110, 36114, 36111, 36115, 36117, 36118}, "LCK", "", true, {"roh.LCK", "roh.ag"}},
        {"crashed, then another run locked the task: nothing named as left", plat::kProgramCrashed, true, true,
         {"out", "ag"}, {36110, 36114, 36111, 36115}, "lck", runHere, true},
        {"first run, stopped with Storno", 255, false, true, {"out"}, {36110, 36113}},
        {"after a stopped run, whose protocol alone stood: that protocol is said removed", 1, true, true, {"out"},
         {36110, 36119, 36113}, nullptr, {}, false, {}, true},
        {"after a stopped run: crashed once it removed that protocol", plat::kProgramCrashed, true, true, {},
         {36110, 36114, 36119}, nullptr, {}, false, {}, true},
        {"refused: an input fault", 2, true, false, {}, {36120}},
        {"refused: first run, no results", 2, false, false, {}, {36120}},
        {"refused: another run goes on, its lock file in another case", 2, true, false, {}, {36120, 36121}, "LCK",
         runHere},
        {"refused: another run goes on, started through a link of another name", 2, true, false, {},
         {36120, 36121}, "lck", line(here, viaLink.pid())},
        {"refused: another run goes on, its results partly written", 2, true, true, {"out"}, {36120, 36121},
         "lck", runHere},
        {"refused: another run ended meanwhile, its results complete", 2, true, true, {"out", "tep", "csn"},
         {36120, 36121}},
        {"refused: another computer's lock", 2, true, false, {}, {36120, 36123}, "lck",
         line("pc-kancelar", 4711, true)},
        {"refused: another computer's run changed them", 2, true, true, {"out"}, {36120, 36121}, "lck",
         line("pc-kancelar", 4711, true)},
        {"refused: a run here that ended, its file locked by another program", 2, true, false, {}, {36120}, "lck",
         line(here, kvtest::EndedProcess(), true)},
        {"refused: its number now another program's", 2, true, false, {}, {36120}, "lck",
         line(here, ::getppid())},
        {"refused: a lock file that names no run", 2, true, false, {}, {36120}, "lck", ""},
        {"refused: a folder under the lock's name is no run", 2, true, false, {}, {36120}, "lck/"},
    };
    main();
    stem = dataDir() + "/roh.";
    kv::MDIchildMerid* p = OpenTask("roh", GoodTrn());
    // Solvar is this test executable, as the runs that stand for it are.
    ASSERT_TRUE(QFile::link(QFileInfo("/proc/self/exe").canonicalFilePath(), programDir() + "/Solvar"));
    AddProgram("Pagemo");
    kv::AutoShowProtocol = -1;
    kv::PreferInternalEditor = -1;
    const Case* running = nullptr;
    plat::SetLauncher([&](const plat::LaunchRequest& r) {
        starts.push_back(r);
        if (r.kind != plat::LaunchRequest::Wait) return 1;
        if (running->removes)
            for (const char* ext : {"out", "tep", "csn", "bod"}) QFile::remove(stem + ext);
        for (const char* ext : running->leaves)
            kvtest::WriteBytes(stem + ext, QByteArray(ext) != "out" ? "new"
                                           : running->protocolBrokenOff ? brokenOff : inOrder);
        if (const QString lock = QString::fromLatin1(running->lock ? running->lock : ""); lock.endsWith('/'))
            QDir().mkpath(stem + lock);
        else if (!lock.isEmpty())
            kvtest::WriteBytes(stem + lock, running->lockLine);
        return running->exitCode;
    });
    auto* protocolPanel = main().Status->Panels("PNLVYPOCET");
    auto* graphPanel = main().Status->Panels("PNLGRAF");
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        running = &c;
        for (const char* ext : {"out", "tep", "csn", "bod"}) {
            if (c.earlierResults && (!c.protocolAlone || QByteArray(ext) == "out")) kvtest::WriteBytes(stem + ext, "old");
            else QFile::remove(stem + ext);
        }
        for (const char* ext : {"lck", "LCK", "ag", "AG", "_tep.wrk"}) QFile::remove(stem + ext);
        QDir(stem + "lck").removeRecursively();
        p->UpdateFileInfo();
        p->cmdCollaps->click();
        const QString shownBefore = protocolPanel->text();
        starts.clear();
        const size_t before = plat::test::ShownMessages().size();
        plat::test::ScriptModal([](QWidget& w) {
            auto& f = static_cast<kv::frmTypVyp&>(w);
            f.optZakl->setChecked(true);
            f.cmdOK->click();
        }, "frmTypVyp");
        plat::test::ScriptMsgBox(plat::vbOK);
        // The button and the menu item end alike.
        if (++n % 2) p->imgVypocet->click();
        else p->mnuVypocetItem[0]->trigger();

        ASSERT_EQ(starts.size(), 1u);  // Solvar alone: no viewer
        EXPECT_EQ(starts[0].name, "solvar.exe");
        ASSERT_EQ(plat::test::ShownMessages().size(), before + 1);
        const plat::test::ShownMessage& m = plat::test::ShownMessages().back();
        QStringList lines;
        size_t named = 0;
        for (int id : c.texts) {
            if (id == 36123) lines << Text(id).arg("pc-kancelar");
            else if (id >= 36116 && id <= 36118) lines << Text(id).arg(c.names.at(named++));
            else lines << Text(id);
        }
        EXPECT_EQ(named, c.names.size());
        EXPECT_EQ(m.text, lines.join("\r\n"));
        EXPECT_EQ(m.title, Text(30));
        EXPECT_EQ(m.flags, plat::vbExclamation);
        // The status bar and the tree as the disk has it now.
        const bool protocol = Exists(stem + "out");
        EXPECT_EQ(protocolPanel->text().startsWith("Protokol: "), protocol) << protocolPanel->text().toStdString();
        if (!protocol) { EXPECT_EQ(protocolPanel->text(), Text(316)); }
        if (!c.removes) { EXPECT_EQ(protocolPanel->text(), shownBefore); }
        EXPECT_EQ(graphPanel->text().startsWith(Text(317)), Exists(stem + "tep")) << graphPanel->text().toStdString();
        EXPECT_EQ(p->treeNode("Cal") != nullptr, Exists(stem + "csn"));
        if (!c.removes)
            for (const char* ext : {"tep", "csn", "bod"})
                if (c.earlierResults && !c.protocolAlone) { EXPECT_EQ(kvtest::ReadBytes(stem + ext), "old") << ext; }
    }
}

// What stands under the protocol's name after a run that did not finish may
// be another user's in a folder open to everyone: a named pipe there is no
// protocol, read at once as one that did not end in order, never waited on.
TEST_F(CalcPanelTest, APipeUnderTheProtocolsNameAfterAnUnfinishedRunIsNeverWaitedOn) {
    main();
    stem = dataDir() + "/roh.";
    kv::MDIchildMerid* p = OpenTask("roh", GoodTrn());
    AddProgram("Solvar");
    plat::SetLauncher([&](const plat::LaunchRequest& r) {
        starts.push_back(r);
        if (r.kind != plat::LaunchRequest::Wait) return 1;
        QFile::remove(stem + "out");
        EXPECT_EQ(::mkfifo((stem + "out").toStdString().c_str(), 0666), 0);
        return plat::kProgramCrashed;
    });
    plat::test::ScriptModal([](QWidget& w) {
        auto& f = static_cast<kv::frmTypVyp&>(w);
        f.optZakl->setChecked(true);
        f.cmdOK->click();
    }, "frmTypVyp");
    plat::test::ScriptMsgBox(plat::vbOK);
    const size_t before = plat::test::ShownMessages().size();
    {
        const kvtest::HangGuard guard(kvtest::kHangGuard, "the panel waited on the protocol's name");
        p->imgVypocet->click();
    }
    ASSERT_EQ(plat::test::ShownMessages().size(), before + 1);
    EXPECT_EQ(plat::test::ShownMessages().back().title, Text(30));
    EXPECT_TRUE(plat::test::ShownMessages().back().text.contains(Text(36115)))
        << plat::test::ShownMessages().back().text.toStdString();
    EXPECT_EQ(std::filesystem::symlink_status((stem + "out").toStdString()).type(),
              std::filesystem::file_type::fifo);
    QFile::remove(stem + "out");
}

// The task's folder renamed or removed while the calculation-type dialog is
// open, or while Solvar runs. After the dialog the folder is named, as it
// is before, and nothing is started. After the run the folder is named as
// the reason the run went no further (a refused run: why it could not
// start), and what the run did and left is read in the folder wherever it
// went: the results it removed, its protocol broken off, its spill file and
// lock file, which the next run takes over once the folder is back; results
// of its own it left there are not said to be shown, for the task shows
// none. A folder removed leaves nothing to name. A run that finished just before
// its folder went shows its end, then the folder named instead of its
// protocol. An empty folder made under the old name, or a link to another
// folder put there, changes none of it: the task's folder is gone all the
// same, and nothing of the other folder is read as the task's or changed.
TEST_F(CalcPanelTest, ATaskFolderThatGoesWhileTheCalculationIsChosenOrRunsIsNamed) {
    main();
    for (const char* program : {"Solvar", "Pagemo"}) AddProgram(program);
    kv::AutoShowProtocol = -1;
    kv::PreferInternalEditor = -1;
    const QString folder = dataDir() + "/Střecha 2";
    const QString moved = dataDir() + "/Střecha 2 stará";
    stem = folder + "/roh.";
    const std::string trn = GoodTrn();
    const QString gone = Text(24993).arg(folder);
    const QString goneBox = Text(76) + "\r\n\r\n" + gone + "\r\n";
    // Where another folder or a link stands under the name, that is said.
    const QString elsewhere = Text(kv::kTaskFolderElsewhereText).arg(folder);
    const QString elsewhereBox = Text(76) + "\r\n\r\n" + elsewhere + "\r\n";
    const std::string ended =
        QString("%1 %2 1741772130 flock\n").arg(QString::fromStdString(kvtest::ThisHost())).arg(kvtest::EndedProcess())
            .toStdString();
    // Another folder, with a task of the same name and its results.
    const QString another = dataDir() + "/Cizí";
    QDir().mkpath(another);
    for (const char* ext : {"kvx", "trn", "out", "tep", "csn", "ag", "lck"})
        kvtest::WriteBytes(another + "/roh." + ext, std::string("cizí ") + ext);
    auto filesOfAnother = [&] {
        std::map<QString, std::string> files;
        for (const QString& name : QDir(another).entryList(QDir::Files | QDir::Hidden | QDir::System))
            files[name] = kvtest::ReadBytes(another + "/" + name);
        return files;
    };
    const auto anotherBefore = filesOfAnother();
    enum class When { InTheDialog, DuringTheRun };
    enum class Put { Nothing, EmptyFolder, LinkToAnother };  // under the old name once the folder went
    struct Case {
        const char* what;
        When when;
        bool removed;  // else renamed
        int exitCode;
        QStringList messages;  // each box's text
        bool resultsLeft = false;  // the run wrote stem.tep before the folder went
        Put put = Put::Nothing;
    };
    const QString stopped =
        QStringList{Text(36110), elsewhere, Text(36111), Text(36115), Text(36124).arg("roh.ag, roh.lck")}.join("\r\n");
    const Case cases[] = {
        {"renamed while the dialog is open", When::InTheDialog, false, 0, {goneBox}},
        {"removed while the dialog is open", When::InTheDialog, true, 0, {goneBox}},
        {"renamed during the run, which stopped", When::DuringTheRun, false, 1,
         {QStringList{Text(36110), gone, Text(36111), Text(36115), Text(36124).arg("roh.ag, roh.lck")}.join("\r\n")}},
        {"renamed during the run, which was killed", When::DuringTheRun, false, plat::kProgramCrashed,
         {QStringList{Text(36110), gone, Text(36114), Text(36111), Text(36115), Text(36124).arg("roh.ag, roh.lck")}
              .join("\r\n")}},
        {"renamed during the run, which stopped after writing results", When::DuringTheRun, false, 1,
         {QStringList{Text(36110), gone, Text(36111), Text(36115), Text(36124).arg("roh.ag, roh.lck")}.join("\r\n")},
         true},
        {"removed during the run", When::DuringTheRun, true, 1,
         {QStringList{Text(36110), gone, Text(36111)}.join("\r\n")}},
        {"renamed: the run refused", When::DuringTheRun, false, 2, {Text(36120) + "\r\n" + gone}},
        {"renamed just after the run finished", When::DuringTheRun, false, 0, {Text(312), goneBox}},
        {"renamed during the run, which stopped; an empty folder made under its name", When::DuringTheRun, false, 1,
         {stopped}, false, Put::EmptyFolder},
        {"renamed during the run, which stopped; a link to another folder put under its name", When::DuringTheRun,
         false, 1, {stopped}, false, Put::LinkToAnother},
        {"renamed: the run refused; a link to another folder put under its name", When::DuringTheRun, false, 2,
         {Text(36120) + "\r\n" + elsewhere}, false, Put::LinkToAnother},
        {"renamed just after the run finished; an empty folder made under its name", When::DuringTheRun, false, 0,
         {Text(312), elsewhereBox}, false, Put::EmptyFolder},
        {"renamed just after the run finished; a link to another folder put under its name", When::DuringTheRun,
         false, 0, {Text(312), elsewhereBox}, false, Put::LinkToAnother},
    };
    const Case* running = nullptr;
    auto folderGoes = [&] {
        if (running->removed) QDir(folder).removeRecursively();
        else QDir().rename(folder, moved);
        if (running->put == Put::EmptyFolder) QDir().mkpath(folder);
        if (running->put == Put::LinkToAnother) QFile::link(another, folder);
    };
    // The folder's name, cleared: a link goes by its name alone.
    auto clearFolder = [&] {
        if (QFileInfo(folder).isSymLink()) QFile::remove(folder);
        else QDir(folder).removeRecursively();
    };
    plat::SetLauncher([&](const plat::LaunchRequest& r) {
        starts.push_back(r);
        if (r.kind != plat::LaunchRequest::Wait) return 1;
        // Solvar as it goes: the old results removed, its protocol begun,
        // its spill file and lock file made; then the folder goes.
        if (running->exitCode != 2) {
            for (const char* ext : {"out", "tep", "csn", "bod"}) QFile::remove(stem + ext);
            kvtest::WriteBytes(stem + "out", running->exitCode == 0 ? "{\\rtf1 protokol}" : "{\\rtf1\r\n\\par 2\\tab 20");
            if (running->resultsLeft) kvtest::WriteBytes(stem + "tep", "2\r\n");
            if (running->exitCode != 0) {
                kvtest::WriteBytes(stem + "ag", "spill");
                kvtest::WriteBytes(stem + "lck", ended);
            }
        }
        folderGoes();
        return running->exitCode;
    });
    // The task is the folder it was opened in: each case opens it anew in a
    // folder made anew. The panel of a case closes without writing its task
    // file anywhere, for its folder has gone; it says so.
    kv::MDIchildMerid* p = nullptr;
    auto closePanel = [&] {
        if (p) CloseWhereTheFolderWent(p, folder);
    };
    // One case; a failed assertion ends only its pass.
    auto pass = [&](const Case& c) {
        running = &c;
        closePanel();
        clearFolder();
        QDir(moved).removeRecursively();
        QDir().mkpath(folder);
        kvtest::WriteBytes(stem + "kvx", "@#$%^&*\r\n");
        kvtest::WriteBytes(stem + "trn", trn);
        for (const char* ext : {"out", "tep", "csn"}) kvtest::WriteBytes(stem + ext, "old");
        ASSERT_NE(kv::OpenExistingTaskFile(stem + "kvx", kv::ExistingTaskOpening::Recent), nullptr);
        p = panelOfSlot(1);
        ASSERT_NE(p, nullptr);
        starts.clear();
        const size_t shown = plat::test::ShownMessages().size();
        plat::test::ScriptModal([&](QWidget& w) {
            auto& f = static_cast<kv::frmTypVyp&>(w);
            f.optZakl->setChecked(true);
            if (c.when == When::InTheDialog) folderGoes();
            f.cmdOK->click();
        }, "frmTypVyp");
        for (int i = 0; i < c.messages.size(); ++i) plat::test::ScriptMsgBox(plat::vbOK);
        // Pressed with the mouse, the button takes the focus first (the
        // comment box, left, writes the task file while its folder stands).
        QTest::mouseClick(p->imgVypocet, Qt::LeftButton);

        ASSERT_EQ(plat::test::ShownMessages().size(), shown + size_t(c.messages.size()));
        for (int i = 0; i < c.messages.size(); ++i)
            EXPECT_EQ(plat::test::ShownMessages()[shown + size_t(i)].text, c.messages[i]) << i;
        EXPECT_EQ(starts.size(), c.when == When::InTheDialog ? 0u : 1u);  // Solvar alone: no protocol shown
        EXPECT_EQ(p->caption(), stem + "kvx");
        // Nothing of the task was touched in the dialog, and the run's files
        // stay where the folder went for the next run.
        if (!c.removed) {
            EXPECT_EQ(kvtest::ReadBytes(moved + "/roh.trn"), trn);
            if (c.when == When::InTheDialog) { EXPECT_EQ(kvtest::ReadBytes(moved + "/roh.tep"), "old"); }
        }
        EXPECT_TRUE(filesOfAnother() == anotherBefore) << "a file of the other folder was changed";
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pass(c);
    }
    closePanel();
    EXPECT_TRUE(filesOfAnother() == anotherBefore) << "a file of the other folder was changed at the closing";
}

TEST_F(CalcPanelTest, CalcTypeDialogOpensTheMonthlyClimateOfTheTask) {
    kv::MDIchildMerid* p = OpenTask("roh", GoodTrn());
    RecordStarts();
    plat::test::ScriptModal([this](QWidget& w) {
        auto& f = static_cast<kv::frmTypVyp&>(w);
        f.optPodr->setChecked(true);
        f.SSTab1->setCurrentIndex(1);
        plat::test::ScriptModal([this](QWidget& m) {
            auto& climate = static_cast<kv::frmFileboxMMV&>(m);
            EXPECT_EQ(QString::fromStdString(plat::ShownPath(climate.stem().toStdString())), stem);
            plat::test::ScriptMsgBox(plat::vbYes);  // no monthly values: close anyway
            climate.close();
        }, "frmFileboxMMV");
        f.cmdData->click();
        EXPECT_EQ(kvtest::ReadBytes(stem + "MMV").size(), 388u);  // a new task gets its defaults
        EXPECT_TRUE(f.isVisible());
        f.cmdZrusit->click();
    }, "frmTypVyp");
    p->imgVypocet->click();
    EXPECT_TRUE(starts.empty());
}

TEST_F(CalcPanelTest, GraphicsItemsStartPictarOnTheirViews) {
    kv::MDIchildMerid* p = OpenTask("roh stěny", GoodTrn());
    RecordStarts();
    plat::test::ScriptMsgBox(plat::vbOK);
    p->imgGrafika->click();
    EXPECT_EQ(Messages(), QStringList{"V adresáři programu není grafický modul!\r\nNainstalujte znovu celý program."});

    AddProgram("Pictar");
    p->imgGrafika->click();
    for (int i : {0, 1, 3, 4, 5, 7, 8, 9}) p->mnuGrafikaItem[size_t(i)]->trigger();
    QStringList views;
    for (const plat::LaunchRequest& r : starts) {
        EXPECT_EQ(r.name, "PICTAR.EXE");
        ASSERT_EQ(r.args.size(), 2);
        EXPECT_EQ(r.args[0], stem);
        views << r.args[1];
    }
    EXPECT_EQ(views, (QStringList{"/0", "/0", "/1", "/2", "/3", "/7", "/4", "/5", "/8"}));

    // Opening the menu of a minimised task window disables its items.
    auto* sub = qobject_cast<QMdiSubWindow*>(p->parentWidget());
    sub->showMinimized();
    emit p->mnuGrafika->aboutToShow();
    emit p->mnuData->aboutToShow();
    for (int i : {0, 1, 3, 4, 5, 7, 8, 9}) EXPECT_FALSE(p->mnuGrafikaItem[size_t(i)]->isEnabled()) << i;
    EXPECT_FALSE(p->mnuDataItem[2]->isEnabled());
    EXPECT_FALSE(p->mnuDataItem[6]->isEnabled());
    sub->showNormal();
    emit p->mnuGrafika->aboutToShow();
    emit p->mnuData->aboutToShow();
    EXPECT_TRUE(p->mnuGrafikaItem[9]->isEnabled());
    EXPECT_TRUE(p->mnuDataItem[6]->isEnabled());
}

TEST_F(CalcPanelTest, ProtocolFollowsTheOptions) {
    kv::MDIchildMerid* p = OpenTask("roh", GoodTrn());
    RecordStarts();
    plat::test::ScriptMsgBox(plat::vbOK);
    p->imgProtocol->click();
    EXPECT_EQ(Messages(), QStringList{"Protokol o výpočtu pro danou úlohu neexistuje!\r\nProveďte nejprve výpočet."});

    kvtest::WriteBytes(stem + "OUT", "{\\rtf1 protokol}");
    const QString protocol = stem + "OUT";
    struct Case {
        const char* what;
        int32_t show, internal, print;
        QString editor;
        bool pagemo;
        int startResult;
        QString started;       // name of the start, empty when none
        QStringList args;
        QString message;       // empty when none
    };
    const Case cases[] = {
        {"option off", 0, -1, -1, "WRITE", true, 1, "", {}, ""},
        {"viewer that may print", -1, -1, -1, "WRITE", true, 1, "PAGEMO.EXE", {protocol, "/y"}, ""},
        {"viewer that may not print", -1, -1, 0, "WRITE", true, 1, "PAGEMO.EXE", {protocol, "/n"}, ""},
        {"viewer missing", -1, -1, -1, "WRITE", false, 1, "", {}, "V adresáři programu není prohlížecí modul!\r\nNainstalujte znovu celý program."},
        {"the desktop's application", -1, 0, -1, "WRITE", false, 1, protocol, {}, ""},
        {"the desktop has none", -1, 0, -1, "WRITE", false, 0, protocol, {}, "Zvolený externí editor není nainstalován v zadaném adresáři!"},
        {"\"write\" is a program name", -1, 0, -1, "write", false, 1, "write", {protocol}, "Zvolený externí editor není nainstalován v zadaném adresáři!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kv::AutoShowProtocol = c.show;
        kv::PreferInternalEditor = c.internal;
        kv::AllowPrint = c.print;
        kv::ProtocolEditor = c.editor;
        if (c.pagemo) AddProgram("Pagemo");
        else QFile::remove(programDir() + "/Pagemo");
        startResult = c.startResult;
        const size_t before = plat::test::LaunchedPrograms().size();
        const size_t shown = plat::test::ShownMessages().size();
        if (!c.message.isEmpty()) plat::test::ScriptMsgBox(plat::vbOK);
        p->mnuVypocetItem[5]->trigger();
        const auto& launched = plat::test::LaunchedPrograms();
        if (c.started.isEmpty()) {
            EXPECT_EQ(launched.size(), before);
        } else {
            ASSERT_EQ(launched.size(), before + 1);
            EXPECT_EQ(launched.back().name, c.started);
            EXPECT_EQ(launched.back().args, c.args);
        }
        if (c.message.isEmpty()) {
            EXPECT_EQ(plat::test::ShownMessages().size(), shown);
        } else {
            ASSERT_EQ(plat::test::ShownMessages().size(), shown + 1);
            EXPECT_EQ(plat::test::ShownMessages().back().text, c.message);
        }
    }
}

TEST_F(CalcPanelTest, CalcMenuFollowsTheWindowTheSettingAndTheEvaluationPrograms) {
    kv::MDIchildMerid* p = OpenTask("roh", GoodTrn());
    RecordStarts();
    struct Case { const char* csn; bool comparison; };
    const Case cases[] = {{nullptr, true}, {" true ", true}, {"FALSE", false}, {"0", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.csn ? c.csn : "no setting");
        if (c.csn) Set("Settings", "CSN", c.csn);
        emit p->mnuVypocet->aboutToShow();
        EXPECT_TRUE(p->mnuVypocetItem[0]->isEnabled());
        EXPECT_EQ(p->mnuVypocetItem[7]->isEnabled(), c.comparison);
    }
    Set("Settings", "CSN", "TRUE");
    EXPECT_FALSE(p->mnuEvalora->isEnabled());
    EXPECT_FALSE(p->mnuEvalisk->isEnabled());
    AddProgram("Evalora");
    auto* sub = qobject_cast<QMdiSubWindow*>(p->parentWidget());
    sub->showMinimized();
    emit p->mnuVypocet->aboutToShow();
    for (int i : {0, 5, 7, 10}) EXPECT_FALSE(p->mnuVypocetItem[size_t(i)]->isEnabled()) << i;
    EXPECT_TRUE(p->mnuEvalora->isEnabled());
    EXPECT_FALSE(p->mnuEvalisk->isEnabled());
    sub->showNormal();
    emit p->mnuVypocet->aboutToShow();
    EXPECT_TRUE(p->mnuVypocetItem[7]->isEnabled());

    plat::test::ScriptMsgBox(plat::vbOK);
    p->mnuEvalora->trigger();
    EXPECT_EQ(Messages(), QStringList{"Nejsou k dispozici potřebné údaje!\r\nProveďte znovu výpočet této úlohy."});
    kvtest::WriteBytes(stem + "csn", "results");
    p->mnuEvalora->trigger();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].name, "evalora.exe");
    EXPECT_EQ(starts[0].args, QStringList{stem});

    // The options items open their dialogs.
    plat::test::ScriptModal([](QWidget& w) { w.hide(); }, "frmVolby2");
    p->mnuVypocetItem[10]->trigger();
    plat::test::ScriptModal([](QWidget& w) { w.hide(); }, "frmVolby");
    p->mnuDataItem[6]->trigger();
    EXPECT_EQ(plat::test::ShownForms(), (QStringList{"frmVolby2", "frmVolby"}));
}
