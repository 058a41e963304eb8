// Both wizards offscreen, through their named controls: the start and its
// refusals, the list of environments, the pages' state table, the second
// page's presets and pickers, Evalisk's own page, the clipboard, and the
// settings read at start.
#include "evaluation/csn_evaluation.h"
#include "evaluation/evaluation_start.h"
#include "evaluation/frmcsn.h"

#include "common/design/frmcsnte.h"
#include "common/design/frmdeltatai.h"
#include "common/numbers.h"
#include "common/printing/print_settings.h"
#include "common/program_state.h"
#include "common/richtext/richtextbox.h"
#include "platform/core/numtext.h"
#include "platform/qt/forms.h"
#include "platform/qt/launcher.h"
#include "platform/qt/printer.h"
#include "platform/qt/settings.h"
#include "platform/qt/test_seams.h"
#include "platform/qt/ui.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kv::eval::frmCSN;
using kv::eval::kEvaliskWizard;
using kv::eval::kEvaloraWizard;
using kv::eval::WizardVariant;

// One environment as the calculation writes it in stem.csn, in file order: θai, φi, θsi,min and
// fRsi.
struct WizardEnv {
    double tai, phi, tsi, f;
};

// Builds the text of a results file. Each environment takes seven CRLF-ended lines: its name, its
// four values, a continuation marker and one more value. A balance adds three lines: a marker,
// Mc,a of 0.0125 and the answer "ano". Two environments with a balance thus give 7 + 7 + 3 = 17
// lines, which the damaged-file test counts on.
std::string WizardCsnText(const std::vector<WizardEnv>& envs, bool balance = false) {
    std::string s;
    for (const WizardEnv& e : envs) {
        s += "Zkou\x9a" "ka\r\n";  // "Zkouška" in Windows-1250
        // The four values go out in the order the reader expects them, each formatted by
        // plat::PasE as the calculation would write it.
        for (double v : {e.tai, e.phi, e.tsi, e.f}) s += plat::PasE(v, 23) + "\r\n";
        s += "@v2014cont@\r\n" + plat::PasE(1.5, 23) + "\r\n";
    }
    if (balance) s += "@#$@@\r\n" + plat::PasE(0.0125, 23) + "\r\nano\r\n";
    return s;
}

// Expected texts are written with '#' where the decimal separator goes. Every '#' is replaced, so
// "20#6" becomes "20,6" under a comma separator. A text passed here must therefore hold no literal
// '#'.
QString WizardSep(const char* text, QChar sep) {
    QString s = QString::fromUtf8(text);
    s.replace(QChar('#'), sep);
    return s;
}

// Each test runs in a fresh temporary program folder. TearDown unloads the wizard and puts the
// program-wide variant and command line back to Evalora and empty, so a test that ran Evalisk
// leaves nothing behind for the next one.
class Wizard : public ::testing::Test {
protected:
    void SetUp() override {
        // Without a temporary folder every path below would be meaningless, so the test stops
        // here.
        ASSERT_TRUE(dir_.isValid());
        // The temporary folder becomes the program folder, and its DAT subfolder is the data
        // folder the settings test expects when no other folder is stored.
        plat::SetProgramFolder(dir_.path());
        QDir(dir_.path()).mkpath(QStringLiteral("DAT"));
    }
    void TearDown() override {
        plat::Unload<frmCSN>();
        // Pending events of the unloaded window are handled before the globals are reset.
        QCoreApplication::processEvents();
        kv::eval::ProgramVariant = &kEvaloraWizard;
        kv::eval::CommandLine.clear();
    }

    // A task in a folder with blanks and Czech letters; stem.csn is written
    // in small letters, as the calculation writes it.
    QString Stem() const { return dir_.path() + QStringLiteral("/Moje úlohy/Roh stěny."); }
    // The stem ends in a dot, so appending "csn" gives "Roh stěny.csn" in small letters next to
    // the task.
    void WriteCsn(const std::string& bytes) const { kvtest::WriteBytes(Stem() + "csn", bytes); }

    // Returns null when the program refuses to start. Only a started wizard is shown and
    // activated, because the isVisible checks on its panels and labels hold only in a shown
    // window.
    frmCSN* Start(const WizardVariant& variant, const QStringList& args) {
        frmCSN* f = kv::eval::StartEvaluationProgram(variant, args);
        if (f) {
            f->show();
            QApplication::setActiveWindow(f);
        }
        return f;
    }
    // Writes the results first and then starts with the stem as the only argument. EXPECT is used
    // instead of ASSERT because gtest's ASSERT macros need a function that returns void.
    frmCSN& StartOn(const WizardVariant& variant, const std::vector<WizardEnv>& envs) {
        WriteCsn(WizardCsnText(envs));
        frmCSN* f = Start(variant, {Stem()});
        EXPECT_NE(f, nullptr);
        return *f;
    }

    // Removed together with everything the test wrote when the fixture is destroyed.
    QTemporaryDir dir_;
};

TEST_F(Wizard, NoStemSaysSoAndEndsBeforeAnyWindow) {
    // An empty argument list and a list holding one empty string must both count as no stem.
    for (const QStringList& args : {QStringList{}, QStringList{QString()}}) {
        // Queues the OK that answers the single message box this run expects.
        plat::test::ScriptMsgBox(plat::vbOK);
        // The beeps are counted from here because the first pass through the loop has already
        // beeped once.
        const int beeps = plat::test::BeepCount();
        EXPECT_EQ(Start(kEvaloraWizard, args), nullptr);
        EXPECT_FALSE(plat::IsLoaded<frmCSN>());
        EXPECT_EQ(plat::test::BeepCount(), beeps + 1);
        const plat::test::ShownMessage& m = plat::test::ShownMessages().back();
        EXPECT_EQ(m.text, "Nejsou k dispozici potřebné údaje!");
        EXPECT_EQ(m.title, "Pozor");
        EXPECT_EQ(m.flags & 0x70, plat::vbExclamation);
    }
}

// A stem.csn missing from an existing folder gives one critical message. A folder that does not
// exist gives the path message first and then the same one. Both variants must end without a
// window.
TEST_F(Wizard, MissingResultsAreReportedAndEndTheProgram) {
    struct Case {
        const char* what;
        QString stem;
        QStringList messages;
    };
    const QString said = QStringLiteral("Nejsou k dispozici potřebné údaje!\r\nProveďte znovu výpočet této úlohy.");
    // The task's folder exists, so the first case fails only for want of the file.
    QDir().mkpath(dir_.path() + QStringLiteral("/Moje úlohy"));
    const Case cases[] = {
        {"no stem.csn", Stem(), {said}},
        {"a folder that does not exist", dir_.path() + "/nikde/úloha.", {"Cesta k souboru neexistuje.", said}},
    };
    for (const Case& c : cases) {
        for (const WizardVariant* v : {&kEvaloraWizard, &kEvaliskWizard}) {
            SCOPED_TRACE(std::string(c.what) + " " + v->programName);
            // One scripted OK per expected message, so that none of them blocks.
            for (int i = 0; i < c.messages.size(); ++i) plat::test::ScriptMsgBox(plat::vbOK);
            const size_t before = plat::test::ShownMessages().size();
            EXPECT_EQ(Start(*v, {c.stem}), nullptr);
            EXPECT_FALSE(plat::IsLoaded<frmCSN>());
            const auto& shown = plat::test::ShownMessages();
            // The count is checked before indexing so that the comparisons below stay within the
            // list.
            ASSERT_EQ(shown.size(), before + size_t(c.messages.size()));
            for (int i = 0; i < c.messages.size(); ++i) EXPECT_EQ(shown[before + size_t(i)].text, c.messages[i]);
            // Only the last message is checked for the critical icon and the title.
            EXPECT_EQ(shown.back().flags & 0x70, plat::vbCritical);
            EXPECT_EQ(shown.back().title, "Pozor");
        }
    }
    // Unlike a missing stem, none of these four runs may beep.
    EXPECT_EQ(plat::test::BeepCount(), 0);
}

// Two tasks whose names differ only in case lie in the task's folder: no
// name tells which stem.csn is this task's. Both programs refuse, naming the
// two files, and change nothing.
TEST_F(Wizard, TaskWhoseFilesHaveCaseTwinsIsRefused) {
    // One sound environment, so only the twin file can be the reason for the refusal.
    WriteCsn(WizardCsnText({{20.0f, 50.0f, 15.0f, 0.8f}}));
    const QString folder = dir_.path() + "/Moje úlohy";
    // The twin's content is not a results file. The refusal must come from the names alone, before
    // either file is read.
    kvtest::WriteBytes(folder + "/ROH STĚNY.CSN", "the other task's results");
    // The listing is taken before both runs and compared after them, which shows that nothing was
    // renamed, made or deleted.
    const auto before = kvtest::FolderFiles(folder);
    for (const WizardVariant* v : {&kEvaloraWizard, &kEvaliskWizard}) {
        SCOPED_TRACE(v->programName);
        plat::test::ScriptMsgBox(plat::vbOK);
        const size_t shown = plat::test::ShownMessages().size();
        EXPECT_EQ(Start(*v, {Stem()}), nullptr);
        EXPECT_FALSE(plat::IsLoaded<frmCSN>());
        ASSERT_EQ(plat::test::ShownMessages().size(), shown + 1);
        const plat::test::ShownMessage& m = plat::test::ShownMessages().back();
        // The message names the folder and both file names as they lie on disk, then asks for one
        // of them to be renamed or moved.
        EXPECT_EQ(m.text, "S úlohou nelze pracovat!\r\n\r\nPříčina: ve složce " + folder +
                              " jsou soubory ROH STĚNY.CSN a Roh stěny.csn, jejichž jména se liší jen velikostí "
                              "písmen; nelze určit, který z nich k úloze patří. Jeden z nich přejmenujte nebo "
                              "přesuňte jinam.\r\n");
        EXPECT_EQ(m.flags & 0x70, plat::vbCritical);
        EXPECT_EQ(m.title, "Pozor");
    }
    EXPECT_EQ(kvtest::FolderFiles(folder), before);
}

// Folders "Moje úlohy" and "moje úlohy" side by side, each with the task's
// results, and a stem that says "MOJE ÚLOHY": no name tells which stem.csn
// is meant. Both programs refuse, naming both folders and the path, rather
// than ask for the calculation again; nothing is made anywhere.
TEST_F(Wizard, AStemThroughAFolderNameThatFitsTwoFoldersIsRefused) {
    WriteCsn(WizardCsnText({{20.0f, 50.0f, 15.0f, 0.8f}}));
    // The same bytes are copied into the lower-case folder, so both candidates are real results of
    // the task.
    kvtest::WriteBytes(dir_.path() + "/moje úlohy/Roh stěny.csn", kvtest::ReadBytes(Stem() + "csn"));
    // The stem goes through "MOJE ÚLOHY", which matches neither folder exactly and both folders
    // without regard to case.
    const QString stem = dir_.path() + "/MOJE ÚLOHY/Roh stěny.";
    // The whole tree is compared, because a refusal could otherwise hide a folder or file made
    // anywhere under the program folder.
    const auto before = kvtest::FolderTree(dir_.path());
    for (const WizardVariant* v : {&kEvaloraWizard, &kEvaliskWizard}) {
        SCOPED_TRACE(v->programName);
        plat::test::ScriptMsgBox(plat::vbOK);
        const size_t shown = plat::test::ShownMessages().size();
        EXPECT_EQ(Start(*v, {stem}), nullptr);
        EXPECT_FALSE(plat::IsLoaded<frmCSN>());
        ASSERT_EQ(plat::test::ShownMessages().size(), shown + 1);
        const plat::test::ShownMessage& m = plat::test::ShownMessages().back();
        // The path in the message is the stem followed by "CSN" in capitals.
        EXPECT_EQ(m.text, "S úlohou nelze pracovat!\r\n\r\nPříčina: ve složce " + dir_.path() +
                              " jsou položky Moje úlohy a moje úlohy, jejichž jména se liší jen velikostí písmen; "
                              "nelze určit, kterou z nich míní cesta " + stem +
                              "CSN. Všechny až na jednu přejmenujte nebo přesuňte jinam.\r\n");
        EXPECT_EQ(m.flags & 0x70, plat::vbCritical);
    }
    EXPECT_EQ(kvtest::FolderTree(dir_.path()), before);
}

// JoinArguments puts a single blank between the pieces and keeps quotes and outer blanks as given.
// A stem split at a blank, as in the second case, comes back whole.
TEST_F(Wizard, StemIsTheArgumentsJoinedAndNamesTheTask) {
    EXPECT_EQ(kv::eval::JoinArguments({"C:\\a b\\x."}), "C:\\a b\\x.");
    EXPECT_EQ(kv::eval::JoinArguments({"\"/a", "b.\""}), "\"/a b.\"");
    EXPECT_EQ(kv::eval::JoinArguments({" /a. "}), " /a. ");

    frmCSN& f = StartOn(kEvaloraWizard, {{20.6, 50, 12, 0.5}});
    EXPECT_EQ(f.TaskStem, Stem());
    // The label names the task by its stem with "kvx", not by the results file.
    EXPECT_EQ(f.lblUloha->text(), Stem() + "kvx");
    // The name line, read from Windows-1250 bytes, arrives as "Zkouška".
    EXPECT_EQ(f.Env.EnvName[0], "Zkouška");
    // Starting also sets the program-wide country code and key filter.
    EXPECT_EQ(kv::CountryCode, "CZ");
    EXPECT_EQ(kv::ProgramKeyFilter, kv::KeyFilter::Requirement);
}

TEST_F(Wizard, ListsTheEnvironmentsAndPreselectsTheWarmest) {
    // The body runs once for each decimal separator. The form must be unloaded at its end so that
    // the next pass starts anew.
    kvtest::ForEachDecimalSeparator([this](QChar sep) {
        // The second and third environments tie at 20.6 °C. The first of the tied pair, index 1,
        // must be preselected. The list shows the temperature with one decimal and the humidity
        // with none, so 60.4 appears as 60 and 49.5 as 50.
        frmCSN& f = StartOn(kEvaloraWizard, {{18, 60.4, 12, 0.5}, {20.6, 49.5, 15, 0.7}, {20.6, 50, 15, 0.7}});
        ASSERT_EQ(f.Combo1->count(), 3);
        EXPECT_EQ(f.Combo1->itemText(0), WizardSep("Prostředí č. 1   (teplota 18#0 C, rel.vlhkost 60 %)", sep));
        EXPECT_EQ(f.Combo1->itemText(1), WizardSep("Prostředí č. 2   (teplota 20#6 C, rel.vlhkost 50 %)", sep));
        EXPECT_EQ(f.Combo1->currentIndex(), 1);
        EXPECT_EQ(f.SelectedEnv, 1);
        plat::Unload<frmCSN>();
    });
}

// Thirty-three environments at 1 to 33 °C with a balance after them. Only the first 31 are listed,
// with one notice, and the warmest listed one (31 °C, index 30) is preselected. Mc,a must still be
// read from the balance, which lies behind the two skipped environments.
TEST_F(Wizard, MoreThan31EnvironmentsListTheFirst31AndSaySoOnce) {
    std::vector<WizardEnv> envs;
    for (int i = 1; i <= 33; ++i) envs.push_back({double(i), 50, 5, 0.5});
    WriteCsn(WizardCsnText(envs, true));
    // A single OK is scripted, so a second notice would find no answer. The count check below then
    // asserts that it was shown only once.
    plat::test::ScriptMsgBox(plat::vbOK);
    frmCSN* f = Start(kEvaloraWizard, {Stem()});
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(plat::test::ShownMessages().size(), 1u);
    EXPECT_EQ(plat::test::ShownMessages()[0].text,
              "Výsledky úlohy obsahují více než 31 prostředí. Vyhodnotit lze jen prvních 31 z nich.");
    ASSERT_EQ(f->Combo1->count(), 31);
    EXPECT_TRUE(f->Combo1->itemText(30).startsWith("Prostředí č. 31   (teplota 31.0 C"));
    EXPECT_EQ(f->Combo1->currentIndex(), 30);
    EXPECT_FLOAT_EQ(f->Env.CondensateMca, 0.0125f);
}

// Every step of Next and Back in both variants is checked against one row of expected page,
// caption and enabled buttons. Cancel at the end must unload the window.
TEST_F(Wizard, PagesFollowTheStateTable) {
    for (const WizardVariant* v : {&kEvaloraWizard, &kEvaliskWizard}) {
        SCOPED_TRACE(v->programName);
        frmCSN& f = StartOn(*v, {{20.6, 50, 12, 0.5}});
        struct Expect {
            int page;
            const char* caption;
            bool next, back, ok;
        };
        // Exactly one of the three panels may be visible. Page 3 is pnl6.
        const auto check = [&](const Expect& e) {
            EXPECT_EQ(f.VisiblePage(), e.page);
            EXPECT_EQ(f.pnl1->isVisible(), e.page == 1);
            EXPECT_EQ(f.pnl2->isVisible(), e.page == 2);
            EXPECT_EQ(f.pnl6->isVisible(), e.page == 3);
            EXPECT_EQ(f.windowTitle(), QString::fromUtf8(e.caption));
            EXPECT_EQ(f.cmdDalsi->isEnabled(), e.next);
            EXPECT_EQ(f.cmdZpet->isEnabled(), e.back);
            EXPECT_EQ(f.cmdOK->isEnabled(), e.ok);
        };
        // Only page 3 enables OK. Back is disabled on page 1, and Next is disabled on page 3.
        const Expect page1{1, "Rádce pro vyhodnocení výsledků 1/3", true, false, false};
        const Expect page2{2, "Rádce pro vyhodnocení výsledků 2/3", true, true, false};
        const Expect page3{3, "Rádce pro vyhodnocení výsledků 3/3", false, true, true};
        check(page1);
        // Button captions keep their '&' mnemonics as set.
        EXPECT_EQ(f.cmdOK->text(), "&Přenést komentář do schránky");
        EXPECT_EQ(f.cmdZpet->text(), "< Zpě&t");
        EXPECT_EQ(f.cmdDalsi->text(), "&Další >");
        EXPECT_EQ(f.cmdZrusit->text(), "Storno");
        f.cmdDalsi->click();
        check(page2);
        f.cmdDalsi->click();
        check(page3);
        f.cmdZpet->click();  // Back from page 3 takes the protocol's OK away
        check(page2);
        f.cmdDalsi->click();
        check(page3);
        // Two Backs lead from page 3 to page 1, one page each.
        f.cmdZpet->click();
        f.cmdZpet->click();
        check(page1);
        // The list is printed on failure, joined with commas.
        EXPECT_TRUE(plat::test::MissingStrings().isEmpty()) << plat::test::MissingStrings().join(", ").toStdString();
        // Cancel unloads the window, which ends the program.
        f.cmdZrusit->click();
        EXPECT_FALSE(plat::IsLoaded<frmCSN>());
    }
}

// Esc must act as Storno and unload the window.
TEST_F(Wizard, EscCancels) {
    frmCSN& f = StartOn(kEvaliskWizard, {{20, 50, 12, 0.5}});
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(plat::IsLoaded<frmCSN>());
}

// Evalora disables Next for an fRsi of 0 or less and stores 0 instead of a negative value. Evalisk
// accepts both and stores what it read, including -0.2. The second environment, at 20 °C, is
// preselected as the warmer. Switching to the first, with fRsi 0.5, must enable Next in every
// case.
TEST_F(Wizard, NextNeedsATemperatureFactorOnlyInEvalora) {
    struct Case {
        const WizardVariant* variant;
        double f;
        bool next;
        float stored;
    };
    const Case cases[] = {
        {&kEvaloraWizard, -0.2, false, 0.0f}, {&kEvaloraWizard, 0, false, 0.0f}, {&kEvaloraWizard, 0.4, true, 0.4f},
        {&kEvaliskWizard, -0.2, true, -0.2f}, {&kEvaliskWizard, 0, true, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.variant->programName) + " " + std::to_string(c.f));
        frmCSN& f = StartOn(*c.variant, {{10, 50, 5, 0.5}, {20, 50, 5, c.f}});
        EXPECT_EQ(f.SelectedEnv, 1);
        EXPECT_EQ(f.cmdDalsi->isEnabled(), c.next);
        EXPECT_FLOAT_EQ(f.Env.EnvTempFactor[1], c.stored);
        f.Combo1->setCurrentIndex(0);
        EXPECT_TRUE(f.cmdDalsi->isEnabled());
        plat::Unload<frmCSN>();
    }
}

TEST_F(Wizard, ValuesThatCannotBeEvaluatedGetNoVerdictAndThePageSaysWhich) {
    // Two environments and a balance, as the calculation writes them, with
    // one line replaced or the rest cut off. Lines: 1 name, 2 θai, 3 φi,
    // 4 θsi,min, 5 fRsi, 6-7 heat flow; 8-14 the second environment;
    // 15 balance, 16 Mc,a, 17 the answer.
    const std::string good = WizardCsnText({{20, 50, 18, 0.9}, {-15, 84, -14.6, 0.99}}, true);
    // The text is split at CRLF. Since the last line also ends in CRLF, no empty trailing piece is
    // made.
    std::vector<std::string> lines;
    for (size_t at = 0, end; (end = good.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(good.substr(at, end - at));
    ASSERT_EQ(lines.size(), 17u);
    // Returns the good text with the given one-based line replaced by text. A null text ends the
    // file just before that line.
    auto damaged = [&lines](int line, const char* text) {
        std::string s;
        for (int i = 0; i < int(lines.size()); ++i) {
            if (i + 1 == line && !text) break;  // cut before this line
            s += (i + 1 == line ? std::string(text) : lines[size_t(i)]) + "\r\n";
        }
        return s;
    };
    // Each message on the page is followed by this line after a newline.
    const QString tail = "\nVyhodnocení není možné. Proveďte znovu výpočet této úlohy.";
    struct Case {
        const char* what;
        int line;
        const char* text;    // null: the file ends before the line
        const char* said;    // '#' stands for the decimal separator
        bool otherSound;     // the second environment can be evaluated
    };
    // The first five cases damage only the first environment, so the second stays sound. Cutting
    // inside the first environment loses the second one as well. A fault in the balance holds for
    // every environment.
    const Case cases[] = {
        {"θsi,min inf", 4, " inf", "Prostředí č. 1, nejnižší vnitřní povrchová teplota θsi,min: „inf“ není číslo.", true},
        {"fRsi nan", 5, " nan", "Prostředí č. 1, teplotní faktor fRsi: „nan“ není číslo.", true},
        {"θai 1E+30", 2, " 1.0E+0030",
         "Prostředí č. 1, teplota vnitřního vzduchu θai: hodnota 1E+30 °C není fyzikálně možná.", true},
        {"θai below absolute zero", 2, "-300.5",
         "Prostředí č. 1, teplota vnitřního vzduchu θai: hodnota -300#5 °C není fyzikálně možná.", true},
        {"φi 500 %", 3, " 5.00000000000000E+0002",
         "Prostředí č. 1, relativní vlhkost vnitřního vzduchu φi: hodnota 500 % není fyzikálně možná.", true},
        {"cut inside the first environment", 4, nullptr,
         "Prostředí č. 1, nejnižší vnitřní povrchová teplota θsi,min: v souboru výsledků chybí (soubor je neúplný).",
         false},
        {"Mc,a unreadable", 16, "x",
         "Roční bilance kondenzace, roční množství zkondenzované vodní páry Mc,a: „x“ není číslo.", false},
        {"cut before the answer", 17, nullptr,
         "Roční bilance kondenzace, vypaření kondenzátu: v souboru výsledků chybí (soubor je neúplný).", false},
    };
    // Every case is run under each separator and in both variants.
    kvtest::ForEachDecimalSeparator([&](QChar sep) {
        for (const WizardVariant* v : {&kEvaloraWizard, &kEvaliskWizard}) {
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(v->programName) + ": " + c.what);
                WriteCsn(damaged(c.line, c.text));
                frmCSN* f = Start(*v, {Stem()});
                ASSERT_NE(f, nullptr);
                // The first environment is chosen explicitly, because a damaged θai could change
                // which one is preselected as the warmest.
                f->Combo1->setCurrentIndex(0);
                EXPECT_TRUE(f->lblChyba->isVisible());
                EXPECT_EQ(f->lblChyba->text(), WizardSep(c.said, sep) + tail);
                EXPECT_FALSE(f->cmdDalsi->isEnabled());
                // With the second environment chosen, the message hides and Next enables. Two
                // Nexts reach the protocol, and OK is enabled there.
                if (c.otherSound) {
                    f->Combo1->setCurrentIndex(1);
                    EXPECT_FALSE(f->lblChyba->isVisible());
                    EXPECT_TRUE(f->cmdDalsi->isEnabled());
                    f->cmdDalsi->click();
                    f->cmdDalsi->click();
                    EXPECT_TRUE(f->cmdOK->isEnabled());
                } else if (f->Combo1->count() > 1) {
                    f->Combo1->setCurrentIndex(1);  // a fault of the balance holds for both
                    EXPECT_TRUE(f->lblChyba->isVisible());
                    EXPECT_FALSE(f->cmdDalsi->isEnabled());
                }
                plat::Unload<frmCSN>();
            }
        }
    });
}

TEST_F(Wizard, OverlongNameLineIsCutAndTheProtocolNamesTheTask) {
    // A damaged name line of a million characters: the task name is the 50
    // characters of its field, and the protocol is laid out at once.
    std::string s = "Roh" + std::string(999997, 'x') + "\r\n";
    // Only the four values follow, with no heat flow or marker lines, so the environment is still
    // read.
    for (double v : {20.0, 50.0, 18.0, 0.9}) s += plat::PasE(v, 23) + "\r\n";
    WriteCsn(s);
    frmCSN* f = Start(kEvaloraWizard, {Stem()});
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Env.EnvName[0], "Roh" + std::string(47, 'x'));
    f->cmdDalsi->click();
    f->cmdDalsi->click();
    const QString protocol = f->txtVysledek->toPlainText();
    // The protocol must hold the 50-character name and no run of 48 x's, so nothing beyond the
    // field reaches it.
    EXPECT_TRUE(protocol.contains("Roh" + QString(47, QLatin1Char('x'))));
    EXPECT_FALSE(protocol.contains(QString(48, QLatin1Char('x'))));
}

// An empty results file lists no environment, yet Next stays enabled. Mc,a takes the variant's
// noBalanceMca, and page 3 says that data is missing, with OK disabled.
TEST_F(Wizard, ResultsWithoutEnvironmentsLeadToThe3234Page) {
    for (const WizardVariant* v : {&kEvaloraWizard, &kEvaliskWizard}) {
        SCOPED_TRACE(v->programName);
        WriteCsn("");
        frmCSN* f = Start(*v, {Stem()});
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->Combo1->count(), 0);
        // Each variant has its own value for a missing balance, so the check reads it from the
        // variant.
        EXPECT_EQ(f->Env.CondensateMca, v->noBalanceMca);
        EXPECT_TRUE(f->cmdDalsi->isEnabled());
        f->cmdDalsi->click();
        f->cmdDalsi->click();
        EXPECT_EQ(f->txtVysledek->toPlainText(), "Nejsou známy všechny potřebné údaje pro vyhodnocení.");
        EXPECT_FALSE(f->cmdOK->isEnabled());
        plat::Unload<frmCSN>();
    }
}

TEST_F(Wizard, EmptyHumidityGivesNoProtocol) {
    // A negative φi has no vapour pressure for the STN evaluation (its dew
    // point would print as NaN), so Evalisk refuses it like an empty box;
    // the ČSN evaluation raises it to 1 % and writes its protocol.
    struct Case {
        const WizardVariant* variant;
        const char* typed;
        bool protocol;
    };
    // Evalora gives no protocol for an empty box, 0 or a non-number, but does give one for -5.
    // Evalisk refuses the empty box, 0 and -5.
    const Case cases[] = {
        {&kEvaloraWizard, "", false}, {&kEvaloraWizard, "0", false}, {&kEvaloraWizard, "x", false},
        {&kEvaloraWizard, "-5", true}, {&kEvaliskWizard, "", false},  {&kEvaliskWizard, "0", false},
        {&kEvaliskWizard, "-5", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.variant->programName) + " '" + c.typed + "'");
        frmCSN& f = StartOn(*c.variant, {{20, 50, 12, 0.5}});
        // The first Next reaches page 2, where the humidity is typed, and the second reaches page
        // 3.
        f.cmdDalsi->click();
        f.txtFii->setText(QString::fromLatin1(c.typed));
        f.cmdDalsi->click();
        const QString shown = f.txtVysledek->toPlainText();
        // The whole page must equal the refusal exactly when no protocol is expected.
        EXPECT_EQ(shown == "Nejsou známy všechny potřebné údaje pro vyhodnocení.", !c.protocol);
        // Neither a refusal nor a protocol may show NaN anywhere, in any case.
        EXPECT_FALSE(shown.contains(QStringLiteral("nan"), Qt::CaseInsensitive));
        EXPECT_EQ(f.cmdOK->isEnabled(), c.protocol);
        plat::Unload<frmCSN>();
    }
}

// A humidity typed as a long digit string is a Single of 1e37 and more:
// Evalisk refuses it as Nordesk does, the page and the typed text stay.
TEST_F(Wizard, EvaliskRefusesAHumidityWithoutFiniteResults) {
    frmCSN& f = StartOn(kEvaliskWizard, {{20, 50, 12, 0.5}});
    f.cmdDalsi->click();
    // The preset humidity is selected so that the typed keys replace it, as a user would do.
    f.txtFii->setFocus();
    f.txtFii->selectAll();
    // "1" followed by 37 zeros, that is 10^37.
    const QString typed = QStringLiteral("1") + QString(37, QLatin1Char('0'));
    QTest::keyClicks(f.txtFii, typed);
    // The box must have taken all 38 characters, or the test would check some other value.
    ASSERT_EQ(f.txtFii->text(), typed);
    // One OK for the single refusal that Next shows.
    plat::test::ScriptMsgBox(plat::vbOK);
    f.cmdDalsi->click();
    ASSERT_EQ(plat::test::ShownMessages().size(), 1u);
    EXPECT_EQ(plat::test::ShownMessages()[0].text,
              "Zadané podmínky vedou k hodnotě mimo rozsah výpočtu - požadavek nelze stanovit!");
    EXPECT_EQ(plat::test::ShownMessages()[0].title, "Pozor");
    // The refusal keeps page 2 and the typed text, so that the user can correct it.
    EXPECT_EQ(f.VisiblePage(), 2);
    EXPECT_EQ(f.txtFii->text(), typed);
    EXPECT_FALSE(f.cmdOK->isEnabled());
    // Corrected, the protocol follows.
    f.txtFii->setText(QStringLiteral("50"));
    f.cmdDalsi->click();
    EXPECT_EQ(f.VisiblePage(), 3);
    EXPECT_TRUE(f.cmdOK->isEnabled());
    EXPECT_FALSE(f.txtVysledek->toPlainText().contains(QStringLiteral("nan"), Qt::CaseInsensitive));
}

// An exterior temperature worked back from the results (θe = (θsi,min −
// fRsi · θai) / (1 − fRsi)) that lies outside the temperatures any
// calculation has (-273.15 .. 10000 °C) gets no verdict. Evalora says so
// on its protocol page; Evalisk, whose design exterior temperature is
// typed (and offered from that one), refuses it as it refuses any value
// out of range, and keeps the page for a correction.
TEST_F(Wizard, ExteriorTemperatureNoCalculationHasGetsNoVerdict) {
    // θai at the reader's bound of 1000 °C gives θe = -31666.7; a factor a
    // hair below 1 gives θe near -80000.
    for (const WizardEnv& env : {WizardEnv{1000, 50, 20, 0.97}, WizardEnv{20, 50, 12, 0.9999}}) {
        SCOPED_TRACE(env.tai);
        // Both environments reach page 3 in Evalora, which shows the refusal instead of a protocol
        // and leaves OK disabled.
        frmCSN& f = StartOn(kEvaloraWizard, {env});
        f.cmdDalsi->click();
        f.cmdDalsi->click();
        EXPECT_EQ(f.VisiblePage(), 3);
        EXPECT_EQ(f.txtVysledek->toPlainText(), plat::LoadResString(kv::eval::kCsnRefuseExteriorOutOfRange));
        EXPECT_FALSE(f.cmdOK->isEnabled());
        plat::Unload<frmCSN>();
    }
    // In Evalisk the θe worked back from the same kind of factor is offered in txtTae.
    frmCSN& f = StartOn(kEvaliskWizard, {{20, 50, 12, 0.9999}});
    f.cmdDalsi->click();
    QLineEdit* exterior = f.txtTae;  // Evalisk's design exterior temperature
    // Only the leading digits are checked. With fRsi held as a single, θe comes to about -79967
    // rather than the -79980 of exact decimals.
    EXPECT_TRUE(exterior->text().startsWith(QStringLiteral("-7996"))) << exterior->text().toStdString();
    plat::test::ScriptMsgBox(plat::vbOK);
    f.cmdDalsi->click();
    ASSERT_EQ(plat::test::ShownMessages().size(), 1u);
    EXPECT_EQ(plat::test::ShownMessages()[0].text,
              "Zadané podmínky vedou k hodnotě mimo rozsah výpočtu - požadavek nelze stanovit!");
    EXPECT_EQ(f.VisiblePage(), 2);
    // After the correction Next reaches the protocol.
    exterior->setText(QStringLiteral("-15"));
    f.cmdDalsi->click();
    EXPECT_EQ(f.VisiblePage(), 3);
    EXPECT_TRUE(f.cmdOK->isEnabled());
}

// Interior temperatures at the bottom of the range: the results of a
// calculation at absolute zero (θai, θsi,min and so θe at -273.15 °C). What
// is derived from them below -273.15 gets no verdict: Evalora's θi, θai
// less the preset surcharge of 1 K, says so on the protocol page until the
// surcharge is 0; Evalisk's air there holds no vapour (its dew point would
// be -42 °C), so Next refuses it and keeps the page (air a little warmer:
// EvaliskGivesNoVerdictWhereTheVapourFormsPart).
TEST_F(Wizard, InteriorTemperaturesBelowAbsoluteZeroGetNoVerdict) {
    const QString outOfRange = plat::LoadResString(kv::eval::kStnRefuseOutOfRange);
    struct Case {
        const char* what;
        const WizardVariant* variant;
        WizardEnv env;
        const char* surcharge;  // typed into ΔTai (Evalora) before Next; nullptr: the preset
        const char* ti;         // shown on page 2
        int refusal;            // shown on page 3 (Evalora) or by Next (Evalisk); 0: a protocol
    };
    // Evalora's preset surcharge of 1 K takes θi from -273.15 to -274.15, which is below the bound
    // and refused on page 3. A surcharge of 0, or θai of -272.15 less 1 K, lands on -273.15
    // itself, which is accepted. Evalisk takes θai as θi and refuses -273.15 when Next is pressed.
    const Case cases[] = {
        {"Evalora, θai -273.15, preset 1 K", &kEvaloraWizard, {-273.15, 50, -273.15, 0.5}, nullptr, "-274.15",
         kv::eval::kCsnRefuseInteriorOutOfRange},
        {"Evalora, θai -273.15, no surcharge", &kEvaloraWizard, {-273.15, 50, -273.15, 0.5}, "0", "-273.15", 0},
        {"Evalora, θai -272.15, preset 1 K", &kEvaloraWizard, {-272.15, 50, -272.15, 0.5}, nullptr, "-273.15", 0},
        {"Evalisk, θai -273.15", &kEvaliskWizard, {-273.15, 50, -273.15, 0.5}, nullptr, "-273.15",
         kv::eval::kStnRefuseOutOfRange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frmCSN& f = StartOn(*c.variant, {c.env});
        f.cmdDalsi->click();
        ASSERT_EQ(f.VisiblePage(), 2);
        // A typed surcharge rewrites txtTi before it is read below.
        if (c.surcharge) f.txtTiM->setText(QString::fromLatin1(c.surcharge));
        EXPECT_EQ(f.txtTi->text(), QString::fromLatin1(c.ti));
        // Only Evalisk refuses through a message box. Evalora reports its refusal on page 3.
        const bool refusedByNext = c.refusal != 0 && c.variant == &kEvaliskWizard;
        if (refusedByNext) plat::test::ScriptMsgBox(plat::vbOK);
        const auto& shown = plat::test::ShownMessages();
        // The number of messages is taken before Next, so that the checks below see only what Next
        // showed.
        const std::size_t before = shown.size();
        f.cmdDalsi->click();
        if (refusedByNext) {
            ASSERT_EQ(shown.size(), before + 1);
            EXPECT_EQ(shown.back().text, outOfRange);
            EXPECT_EQ(f.VisiblePage(), 2);
        } else {
            EXPECT_EQ(shown.size(), before);
            EXPECT_EQ(f.VisiblePage(), 3);
            // Without a refusal, the θi shown on page 2 must appear in the protocol.
            if (c.refusal != 0) EXPECT_EQ(f.txtVysledek->toPlainText(), plat::LoadResString(c.refusal));
            else EXPECT_TRUE(f.txtVysledek->toPlainText().contains(QString::fromLatin1(c.ti)))
                << f.txtVysledek->toPlainText().toStdString();
            EXPECT_EQ(f.cmdOK->isEnabled(), c.refusal == 0);
        }
        plat::Unload<frmCSN>();
    }
}

// Evalisk's air towards the power form's end (-148.6 °C): the dew point and
// θsi,80 would come from the other forms' inverses tens of kelvins away from
// the temperatures at which the power form gives their pressures (air of
// -148.5 °C at 50 %: "Tsi,N = Tsi,80+dTsi = -213.73+0.20 = -213.53 C"), so
// Next refuses it with the message of air below that end and keeps the page
// for a correction; air where the forms agree is evaluated.
TEST_F(Wizard, EvaliskGivesNoVerdictWhereTheVapourFormsPart) {
    struct Case {
        const char* what;
        WizardEnv env;
        const char* ti;           // shown on page 2
        const char* requirement;  // the protocol's θsi,N line; nullptr: refused by Next
    };
    // Air at -148.5 °C and at -148 °C is refused by Next. At -60 °C a protocol follows, with the
    // requirement line "-63.16+0.20 = -62.96 C".
    const Case cases[] = {
        {"θai -148.5", {-148.5, 50, -149, 0.5}, "-148.5", nullptr},
        {"θai -148", {-148, 50, -148, 0.5}, "-148.0", nullptr},
        {"θai -60", {-60, 50, -61, 0.5}, "-60.0", "-63.16+0.20 = -62.96 C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frmCSN& f = StartOn(kEvaliskWizard, {c.env});
        f.cmdDalsi->click();
        ASSERT_EQ(f.VisiblePage(), 2);
        EXPECT_EQ(f.txtTi->text(), QString::fromLatin1(c.ti));
        // The humidity is taken from the results and shown with one decimal.
        EXPECT_EQ(f.txtFii->text(), QStringLiteral("50.0"));
        const auto& shown = plat::test::ShownMessages();
        const std::size_t before = shown.size();
        if (!c.requirement) plat::test::ScriptMsgBox(plat::vbOK);
        // The refusal must beep once, counted from here.
        const int beeps = plat::test::BeepCount();
        f.cmdDalsi->click();
        const QString protocol = f.txtVysledek->toPlainText();
        if (!c.requirement) {
            ASSERT_EQ(shown.size(), before + 1);
            EXPECT_EQ(shown.back().text,
                      "Zadané podmínky vedou k hodnotě mimo rozsah výpočtu - požadavek nelze stanovit!");
            EXPECT_EQ(shown.back().title, "Pozor");
            EXPECT_EQ(plat::test::BeepCount(), beeps + 1);
            EXPECT_EQ(f.VisiblePage(), 2);
            // A refused Next must not leave a requirement line in the protocol box.
            EXPECT_FALSE(protocol.contains(QStringLiteral("Tsi,N"))) << protocol.toStdString();
            EXPECT_FALSE(f.cmdOK->isEnabled());
        } else {
            EXPECT_EQ(shown.size(), before);
            EXPECT_EQ(f.VisiblePage(), 3);
            EXPECT_TRUE(protocol.contains(QString::fromLatin1(c.requirement))) << protocol.toStdString();
            EXPECT_TRUE(f.cmdOK->isEnabled());
        }
        plat::Unload<frmCSN>();
    }
}

TEST_F(Wizard, EvaloraFillsTheSecondPageFromTheChosenEnvironment) {
    kvtest::ForEachDecimalSeparator([this](QChar sep) {
        // θai 20.6, φi 55.25, fRsi 0.5: θe = 2 θsi,min − 20.6.
        frmCSN& f = StartOn(kEvaloraWizard, {{20.6, 55.25, 1.3, 0.5}, {18, 50, 12, 0.5}});
        f.cmdDalsi->click();
        EXPECT_EQ(f.txtFii->text(), WizardSep("55#25", sep));
        EXPECT_EQ(f.txtTiM->text(), WizardSep("0#6", sep));
        EXPECT_EQ(f.txtTi->text(), WizardSep("20#0", sep));
        EXPECT_EQ(f.txtTe->text(), WizardSep("-18#0", sep));
        EXPECT_EQ(f.txtTae2->text(), WizardSep("-18#0", sep));
        // The derived θi and θe are shown but cannot be typed.
        EXPECT_FALSE(f.txtTi->isEnabled());
        EXPECT_FALSE(f.txtTe->isEnabled());
        EXPECT_TRUE(f.optTypSurf[0]->isChecked());
        EXPECT_TRUE(f.optVyt[1]->isChecked());
        // Evalora has no third heat-transfer option and no Evalisk design box.
        EXPECT_EQ(f.optVyt[2], nullptr);
        EXPECT_EQ(f.txtTae, nullptr);

        // A typed surcharge rewrites what depends on it, a typed θae too.
        f.txtTae2->setText(QStringLiteral("-21"));
        // θi is recomputed as 20.6 − 1.6 = 19.0, and the typed −21 in txtTae2 returns to the
        // derived −18.0.
        f.txtTiM->setText(WizardSep("1#6", sep));
        EXPECT_EQ(f.txtTi->text(), WizardSep("19#0", sep));
        EXPECT_EQ(f.txtTae2->text(), WizardSep("-18#0", sep));
        EXPECT_FLOAT_EQ(f.DeltaTaiValue(), 1.6f);

        // Back and another environment: everything afresh.
        f.optVyt[0]->setChecked(true);
        f.cmdZpet->click();
        f.Combo1->setCurrentIndex(1);
        f.cmdDalsi->click();
        EXPECT_EQ(f.txtTiM->text(), WizardSep("1#0", sep));
        EXPECT_EQ(f.txtTi->text(), WizardSep("17#0", sep));
        EXPECT_EQ(f.txtTe->text(), WizardSep("6#0", sep));
        EXPECT_TRUE(f.optVyt[0]->isChecked());  // the options keep the user's choice
        plat::Unload<frmCSN>();
    });
}

// With fRsi exactly 1 the formula for θe would divide by zero. The air temperature is shown in its
// place, and −15.0 is offered as θae.
TEST_F(Wizard, FactorOfExactlyOneShowsTheAirTemperatureAndOffersMinus15) {
    frmCSN& f = StartOn(kEvaloraWizard, {{20, 50, 20, 1}});
    f.cmdDalsi->click();
    EXPECT_EQ(f.txtTe->text(), "20.0");
    EXPECT_EQ(f.txtTae2->text(), "-15.0");
}

TEST_F(Wizard, EvaliskHasItsOwnSecondPage) {
    kvtest::ForEachDecimalSeparator([this](QChar sep) {
        frmCSN& f = StartOn(kEvaliskWizard, {{20.6, 50, 4.3, 0.5}});
        // Evalisk's page texts refer to STN 730540-2 and its temperature label.
        EXPECT_EQ(f.Label1[0]->text(), "Tento rádce Vám umožní vyhodnotit výsledky výpočtu a porovnat je s požadavky "
                                       "STN 730540-2 z roku 2012.");
        EXPECT_EQ(f.Panel3D2[0]->text(), "Doplňující údaje pro posouzení požadavku na vnitřní povrchovou teplotu");
        EXPECT_EQ(f.Panel3D2[4]->text(), "Vyhodnocení výsledků posouzení podle požadavků STN 730540-2 (2012).");
        EXPECT_EQ(f.Label1[1]->text(), "Teplota vnitřního vzduchu Tai [C]:");
        EXPECT_EQ(f.optVyt[1]->text(), "tlumené, s poklesem teploty vnitřního vzduchu do 5 K ");
        // Evalora's surcharge, θe and θae controls do not exist in Evalisk.
        for (QWidget* none : {static_cast<QWidget*>(f.txtTiM), static_cast<QWidget*>(f.cmdDelta),
                              static_cast<QWidget*>(f.txtTe), static_cast<QWidget*>(f.txtTae2)})
            EXPECT_EQ(none, nullptr);
        EXPECT_TRUE(f.optE1[0]->isChecked());
        EXPECT_TRUE(f.optVyt[0]->isChecked());
        EXPECT_TRUE(f.optTypSurf[0]->isChecked());
        // A results file without a balance leaves Mc,a at 0 here.
        EXPECT_EQ(f.Env.CondensateMca, 0.0f);

        f.cmdDalsi->click();
        // Evalisk takes θai as θi, so no surcharge is subtracted.
        EXPECT_EQ(f.txtTi->text(), WizardSep("20#6", sep));  // θai itself, no surcharge
        EXPECT_EQ(f.txtFii->text(), WizardSep("50#0", sep));
        EXPECT_EQ(f.txtTae->text(), WizardSep("-15#0", sep));
        // A heat-transfer option rewrites a typed design temperature.
        f.txtTae->setText(QStringLiteral("-25"));
        f.optE1[1]->click();
        EXPECT_EQ(f.txtTae->text(), WizardSep("-15#0", sep));
        EXPECT_TRUE(f.optE1[1]->isChecked());
        plat::Unload<frmCSN>();
    });
}

// Cancel in the surcharge picker leaves the preset 1.0 for θai 21 and puts the focus back on the
// surcharge box. OK takes the picker's value, and θi becomes 21 less that value, formatted as
// "##0.0#" with the separator in force.
TEST_F(Wizard, SurchargePickerTakesItsAnswerOrNothing) {
    kvtest::ForEachDecimalSeparator([this](QChar sep) {
        frmCSN& f = StartOn(kEvaloraWizard, {{21, 50, 4.3, 0.5}});
        f.cmdDalsi->click();
        plat::test::ScriptModal([](QWidget& w) {
            auto& d = static_cast<kv::frmDeltaTai&>(w);
            d.cmdZrusit->click();
        }, "frmDeltaTai");
        f.cmdDelta->click();
        EXPECT_EQ(f.txtTiM->text(), WizardSep("1#0", sep));
        EXPECT_EQ(f.focusWidget(), f.txtTiM);

        QString answer;
        plat::test::ScriptModal([&](QWidget& w) {
            auto& d = static_cast<kv::frmDeltaTai&>(w);
            d.cmdOK->click();
            answer = d.txtTAP->text();
        }, "frmDeltaTai");
        f.cmdDelta->click();
        // The picker is unloaded once it has given its answer.
        EXPECT_FALSE(plat::IsLoaded<kv::frmDeltaTai>());
        EXPECT_NE(answer, "-100");
        EXPECT_EQ(f.txtTiM->text(), answer);
        EXPECT_EQ(f.txtTi->text(),
                  QString::fromStdString(plat::FormatSingle(21.0f - kv::StrToSingle(answer), "##0.0#",
                                                            char(sep.unicode()))));
        plat::Unload<frmCSN>();
    });
}

TEST_F(Wizard, ExteriorPickerOffersOnlyTheExteriorAir) {
    for (const WizardVariant* v : {&kEvaloraWizard, &kEvaliskWizard}) {
        SCOPED_TRACE(v->programName);
        frmCSN& f = StartOn(*v, {{20, 50, 4, 0.5}});
        f.cmdDalsi->click();
        // Evalora's picker fills θae in txtTae2. Evalisk, which has no surcharge, fills its design
        // box txtTae.
        QLineEdit* target = v->surcharge ? f.txtTae2 : f.txtTae;

        // Cancel must leave the preset −15.0 in the target box.
        plat::test::ScriptModal([](QWidget& w) { static_cast<kv::frmCSNTe&>(w).cmdZrusit->click(); }, "frmCSNTe");
        f.imgHelpTe2->click();
        EXPECT_EQ(target->text(), "-15.0");

        QString answer;
        plat::test::ScriptModal([&](QWidget& w) {
            auto& d = static_cast<kv::frmCSNTe&>(w);
            // Only the exterior air can be chosen. The other two environments are disabled, and no
            // busy cursor is left on while the picker waits.
            EXPECT_FALSE(d.optProstredi[1]->isEnabled());
            EXPECT_FALSE(d.optProstredi[2]->isEnabled());
            EXPECT_FALSE(plat::IsBusyCursor());
            // A district is picked, then Next and OK, and the picker's temperature is read back as
            // the answer.
            d.cmbOkres->setCurrentIndex(3);
            d.cmdDalsi->click();
            d.cmdOK->click();
            answer = d.txtTe->text();
        }, "frmCSNTe");
        f.imgHelpTe2->click();
        EXPECT_NE(answer, "-100");
        EXPECT_EQ(target->text(), answer);
        // After the picker closes, the focus goes to the box it filled.
        EXPECT_EQ(f.focusWidget(), target);
        EXPECT_FALSE(plat::IsLoaded<kv::frmCSNTe>());
        plat::Unload<frmCSN>();
    }
}

TEST_F(Wizard, OkPutsTheWholeProtocolOnTheClipboardAsRtfOnly) {
    frmCSN& f = StartOn(kEvaloraWizard, {{20, 50, 12, 0.5}});
    f.cmdDalsi->click();
    f.cmdDalsi->click();
    ASSERT_TRUE(f.cmdOK->isEnabled());
    // A small RTF document replaces the protocol, so that the copied bytes can be recognised by
    // its word.
    f.txtVysledek->SetTextRtf("{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0\\fcharset238 Arial;}}\\f0 Vyhodnoceni\\par}");
    f.txtVysledek->selectAll();
    // Plain text is put on the clipboard first. It must be gone afterwards, leaving RTF as the
    // only format.
    QApplication::clipboard()->setText(QStringLiteral("před"));
    f.cmdOK->click();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->formats(), QStringList{"text/rtf"});
    const QByteArray rtf = data->data("text/rtf");
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_TRUE(rtf.contains("Vyhodnoceni"));
}

TEST_F(Wizard, SettingsAreReadWithTheirDefaultsAndNeverWritten) {
    const QString app = QString::fromLatin1(plat::kAppKey);
    // A paper of 12000 × 16000 twips in portrait. The default margins checked below match it:
    // 10800 = 12000 − 2 · 600 and 14400 = 16000 − 2 · 800.
    plat::test::SetPaperTwips(12000, 16000);
    plat::ProgramPrinter().setPageOrientation(QPageLayout::Portrait);
    const QString own = dir_.path() + "/data";
    QDir().mkpath(own);
    struct Case {
        const char* what;
        const char* orientation;
        QString directory;  // "<none>": not set
        float left;
        int16_t type;
        QString dataDir;
    };
    const QString dat = dir_.path() + "/DAT";
    // Margins stored for "1", the portrait orientation here, are used, and so is an existing
    // stored folder. Margins stored for the other orientation give way to the defaults, and a
    // stored folder that does not exist gives way to DAT, as when nothing is stored.
    const Case cases[] = {
        {"stored for this orientation", "1", own, 1000, 0, own},
        {"stored for the other orientation", "2", dir_.path() + "/chybi", 600, -1, dat},
        {"nothing stored", nullptr, "<none>", 600, -1, dat},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both sections are cleared at the start of each case, so no value from the previous case
        // remains.
        plat::DeleteSetting(app, "Settings");
        plat::DeleteSetting(app, "Data Directory");
        if (c.orientation) {
            plat::SaveSetting(app, "Settings", "PrintCLeft", "1000");
            plat::SaveSetting(app, "Settings", "PrintCTop", "900");
            plat::SaveSetting(app, "Settings", "PrintCWidth", "9000");
            plat::SaveSetting(app, "Settings", "PrintCHeight", "12000");
            plat::SaveSetting(app, "Settings", "PrintCOrient", c.orientation);
            plat::SaveSetting(app, "Settings", "PrintCMargins", "0");
        }
        if (c.directory != "<none>") plat::SaveSetting(app, "Data Directory", "Directory", c.directory);
        // The settings file bytes are taken before the start. They must be equal afterwards, which
        // shows that reading the defaults wrote nothing.
        const QByteArray before = QByteArray::fromStdString(kvtest::ReadBytes(plat::SettingsFilePath(app)));
        frmCSN& f = StartOn(kEvaloraWizard, {{20, 50, 12, 0.5}});
        EXPECT_FLOAT_EQ(kv::eval::ProtocolPrint.left, c.left);
        EXPECT_EQ(kv::eval::ProtocolPrint.type, c.type);
        // The type −1 marks the default layout. Only then are the default margins and orientation
        // checked.
        if (c.type == -1) {
            EXPECT_FLOAT_EQ(kv::eval::ProtocolPrint.top, 800);
            EXPECT_FLOAT_EQ(kv::eval::ProtocolPrint.width, 10800);
            EXPECT_FLOAT_EQ(kv::eval::ProtocolPrint.height, 14400);
            EXPECT_EQ(kv::eval::ProtocolPrint.orientation, 1);
        }
        EXPECT_EQ(f.DataDir, c.dataDir);
        EXPECT_EQ(QByteArray::fromStdString(kvtest::ReadBytes(plat::SettingsFilePath(app))), before);
        plat::Unload<frmCSN>();
    }
}

TEST_F(Wizard, FormActivationIsRecorded) {
    WriteCsn(WizardCsnText({{20, 50, 12, 0.5}}));
    // Starts without the fixture's helper, so that FormActivated can be seen before the window is
    // shown.
    frmCSN* f = kv::eval::StartEvaluationProgram(kEvaloraWizard, {Stem()});
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->FormActivated);
    f->show();
    QApplication::setActiveWindow(f);
    // Activation arrives as an event, so it is recorded only once pending events are handled.
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->FormActivated);
    // The wizard is a plain top-level window with neither a minimise nor a maximise button.
    EXPECT_EQ(f->windowType(), Qt::Window);
    EXPECT_FALSE(f->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(f->windowFlags() & Qt::WindowMaximizeButtonHint);
}

}  // namespace
