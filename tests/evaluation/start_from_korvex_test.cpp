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

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>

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

}  // namespace
