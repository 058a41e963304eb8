// Korvex starts the evaluation programs on the active task: what it passes
// must be what their start reads, also for a task in a folder whose name
// has blanks and Czech letters.
#include "evaluation/evaluation_start.h"
#include "evaluation/frmcsn.h"

#include "main/core/maincommands.h"
#include "main/core/taskopen.h"
#include "platform/core/numtext.h"
#include "platform/qt/forms.h"
#include "platform/qt/launcher.h"
#include "platform/qt/test_seams.h"
#include "tests/main/core/korvex_fixture.h"
#include "tests/support/test_support.h"

#include "common/richtext/richtextbox.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QToolButton>

namespace {

using KorvexStartsEvaluation = kvtest::KorvexTest;

TEST_F(KorvexStartsEvaluation, EvaluationStartsOnTheActiveTaskWithItsStemAsOneArgument) {
    struct Case {
        const char* entry;
        const char* program;
        const kv::eval::WizardVariant* variant;
    };
    const Case cases[] = {{"CSN", "evalora.exe", &kv::eval::kEvaloraWizard},
                          {"STN", "evalisk.exe", &kv::eval::kEvaliskWizard}};
    kv::MDIMerid& m = main();
    const QString folder = dataDir() + QStringLiteral("/Úlohy a detaily");
    QDir().mkpath(folder);
    const QString taskFile = folder + QStringLiteral("/Roh stěny.kvx");
    kvtest::WriteBytes(taskFile, "@#$%^&*\r\n");
    ASSERT_NE(kv::OpenTaskWindow(taskFile, QStringLiteral("Roh stěny"), folder), nullptr);
    const QString stem = folder + QStringLiteral("/Roh stěny.");
    std::string csn = "Roh\r\n";
    for (double v : {20.6, 50.0, 15.0, 0.75}) csn += plat::PasE(v, 23) + "\r\n";
    kvtest::WriteBytes(stem + "csn", csn);
    for (const char* program : {"Evalora", "Evalisk"}) kvtest::WriteBytes(programDir() + "/" + program, "");

    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        std::vector<plat::LaunchRequest> starts;
        plat::SetLauncher([&](const plat::LaunchRequest& r) {
            starts.push_back(r);
            return 1;
        });
        m.ButtonMenu(QString::fromLatin1(c.entry))->trigger();
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_EQ(starts[0].name, QString::fromLatin1(c.program));
        EXPECT_EQ(starts[0].kind, plat::LaunchRequest::Start);
        ASSERT_EQ(starts[0].args, QStringList{stem});

        kv::eval::frmCSN* wizard = kv::eval::StartEvaluationProgram(*c.variant, starts[0].args);
        ASSERT_NE(wizard, nullptr);
        EXPECT_EQ(wizard->lblUloha->text(), taskFile);
        ASSERT_EQ(wizard->Combo1->count(), 1);
        EXPECT_FLOAT_EQ(wizard->Env.EnvTempFactor[0], 0.75f);
        plat::Unload<kv::eval::frmCSN>();
        plat::SetLauncher({});
    }
    kv::eval::ProgramVariant = &kv::eval::kEvaloraWizard;
}

// A task the calculation computed (its golden results with the annual
// balance): started from Korvex, an environment chosen, the conditions
// completed, the protocol shown, edited, saved, copied and printed.
TEST_F(KorvexStartsEvaluation, ComputedTaskIsEvaluatedEndToEnd) {
    struct Case {
        const char* entry;
        const kv::eval::WizardVariant* variant;
        const char* verdict;      // a line the protocol must hold
    };
    const Case cases[] = {{"CSN", &kv::eval::kEvaloraWizard, "Kondenzát se nestačí odpařit."},
                          {"STN", &kv::eval::kEvaliskWizard, "Kondenzát se nemože odpariť."}};
    kv::MDIMerid& m = main();
    const QString taskFile = dataDir() + QStringLiteral("/stena.kvx");
    kvtest::WriteBytes(taskFile, "@#$%^&*\r\n");
    ASSERT_NE(kv::OpenTaskWindow(taskFile, QStringLiteral("stena"), dataDir()), nullptr);
    kvtest::WriteBytes(dataDir() + "/stena.csn",
                       kvtest::ReadBytes(kvtest::SourceDir() + "/tests/calc/golden/balance_condensing/task.csn"));
    for (const char* program : {"Evalora", "Evalisk"}) kvtest::WriteBytes(programDir() + "/" + program, "");
    QTemporaryDir prints;
    plat::test::SetPrintFolder(prints.path());

    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        QStringList args;
        plat::SetLauncher([&](const plat::LaunchRequest& r) {
            args = r.args;
            return 1;
        });
        m.ButtonMenu(QString::fromLatin1(c.entry))->trigger();
        plat::SetLauncher({});
        ASSERT_EQ(args, QStringList{dataDir() + QStringLiteral("/stena.")});
        kv::eval::frmCSN* f = kv::eval::StartEvaluationProgram(*c.variant, args);
        ASSERT_NE(f, nullptr);
        f->show();
        QApplication::setActiveWindow(f);
        ASSERT_EQ(f->Combo1->count(), 2);
        f->Combo1->setCurrentIndex(0);
        f->cmdDalsi->click();
        f->txtFii->setText(QStringLiteral("55"));
        f->cmdDalsi->click();
        ASSERT_EQ(f->VisiblePage(), 3);
        ASSERT_TRUE(f->cmdOK->isEnabled());
        const QString text = f->txtVysledek->toPlainText();
        EXPECT_TRUE(text.contains(QStringLiteral("Stěna kondenzující"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.verdict))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("55.00 %")));
        EXPECT_TRUE(QDir(dataDir()).entryList({"*.wrk"}, QDir::Files).isEmpty());

        // Edited: the heading in italics.
        QTextCursor cursor = f->txtVysledek->textCursor();
        cursor.setPosition(0);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        f->txtVysledek->setTextCursor(cursor);
        f->Button("ITALIC")->click();
        EXPECT_EQ(f->txtVysledek->SelItalic(), std::optional<bool>(true));

        // Saved, copied, printed to PDF.
        const QString saved = dataDir() + "/protokol-" + c.entry + ".rtf";
        plat::test::ScriptSaveDialog(saved);
        f->Button("SAVE")->click();
        EXPECT_EQ(kvtest::ReadBytes(saved), f->txtVysledek->TextRtf() + "\r\n");
        f->cmdOK->click();
        EXPECT_EQ(QApplication::clipboard()->mimeData()->data("text/rtf").toStdString(), f->txtVysledek->TextRtf());
        const size_t jobs = plat::test::PrintedJobs().size();
        plat::test::ScriptPrintDialog(true, 1);
        f->Button("PRINT")->click();
        ASSERT_EQ(plat::test::PrintedJobs().size(), jobs + 1);
        EXPECT_TRUE(plat::test::PrintedJobs().back().ok);
        EXPECT_GT(QFileInfo(plat::test::PrintedJobs().back().file).size(), 1000);
        EXPECT_TRUE(plat::test::ShownMessages().empty());
        plat::Unload<kv::eval::frmCSN>();
        QCoreApplication::processEvents();
    }
    kv::eval::ProgramVariant = &kv::eval::kEvaloraWizard;
}

}  // namespace
