// The road of one task end to end: a new task is created and its data
// entered through the real forms, its description form closes and writes the
// solver input, and its panel computes it with the built calculation program,
// started as the panel starts it. The results are checked as the panel's
// tree and the programs that read them see them.
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidgetItem>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "common/trn/trn_reader.h"
#include "evaluation/csn_results.h"
#include "main/catalogues/register.h"
#include "main/core/frmjmenoulohy.h"
#include "main/core/shared_state.h"
#include "main/core/taskopen.h"
#include "main/input/frmfilebox1.h"
#include "main/input/frmfilebox3.h"
#include "main/input/frmfilebox4.h"
#include "main/input/frmfileboxmmv.h"
#include "main/input/input_editors.h"
#include "main/input/register_editors.h"
#include "main/panel/frmtypvyp.h"
#include "main/panel/mdichildmerid.h"
#include "platform/core/cp1250.h"
#include "platform/core/file_lock.h"
#include "platform/core/files.h"
#include "platform/core/textfile.h"
#include "platform/qt/forms.h"
#include "platform/qt/launcher.h"
#include "platform/qt/strings.h"
#include "platform/qt/test_seams.h"
#include "platform/qt/ui.h"
#include "tests/main/catalogues/detail_opening_steps.h"
#include "tests/main/core/korvex_fixture.h"
#include "tests/support/flock_failure.h"
#include "tests/support/test_support.h"
#include "tools/detailgen/detail_seed.h"

namespace road_test {

// One run of the calculation may take this long (a small task takes
// seconds): a deadline for a hang, kept by a loaded machine.
constexpr int kSolvarDeadlineMs = kvtest::kHangGuardMs;

constexpr float kOutsideT = -15.0f, kInsideT = 20.0f;
constexpr float kOutsideRh = 84.0f, kInsideRh = 50.0f;

// The lines of a result file (CR LF), without an empty last one.
std::vector<std::string> FileLines(const QString& path) {
    const std::string bytes = kvtest::ReadBytes(path);
    std::vector<std::string> lines;
    size_t from = 0;
    while (from < bytes.size()) {
        size_t at = bytes.find("\r\n", from);
        if (at == std::string::npos) at = bytes.size();
        lines.push_back(bytes.substr(from, at - from));
        from = at + 2;
    }
    return lines;
}

double Number(const std::string& line) { return QString::fromStdString(line).trimmed().toDouble(); }

class RoadOfOneTask : public kvtest::KorvexTest {
protected:
    void SetUp() override {
        KorvexTest::SetUp();
        kv::RegisterInputEditors();
        // The built calculation program in the fixture's program folder, where
        // the panel looks for it; a stand-in viewer for the protocol.
        ASSERT_TRUE(QFile::link(QStringLiteral(KV_SOLVAR_PATH), programDir() + "/Solvar")) << KV_SOLVAR_PATH;
        kvtest::WriteBytes(programDir() + "/Pagemo", "");
        plat::SetLauncher([this](const plat::LaunchRequest& r) {
            if (r.kind == plat::LaunchRequest::Wait) return RunWithDeadline(r);
            started.push_back(r);
            return 1;
        });
    }
    void TearDown() override {
        kv::UnregisterInputEditors();
        // The catalogues, when a test registered them.
        kv::UnregisterCatalogues();
        KorvexTest::TearDown();
    }

    // The real start of the program the panel waits for, in a process of its
    // own outside test mode; a run past the deadline fails with its output.
    int RunWithDeadline(const plat::LaunchRequest& r) {
        ++solvarRuns;
        EXPECT_EQ(r.name.toLower(), "solvar.exe");
        lastSolvarArgs = r.args;
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("KV_TEST_MODE"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(r.program, r.args);
        if (!p.waitForStarted(kvtest::kHangGuardMs)) {
            ADD_FAILURE() << "Solvar did not start: " << r.program.toStdString();
            return -1;
        }
        if (!p.waitForFinished(kSolvarDeadlineMs)) {
            p.kill();
            p.waitForFinished(5000);
            ADD_FAILURE() << "Solvar did not end within " << kSolvarDeadlineMs / 1000 << " s; its output:\n"
                          << QString::fromLocal8Bit(p.readAll()).toStdString();
            return -1;
        }
        const QString output = QString::fromLocal8Bit(p.readAll());
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << output.toStdString();
        EXPECT_EQ(p.exitCode(), solvarExitCode) << output.toStdString();
        solvarOutput = output;
        return p.exitCode();
    }

    static void Leave(QLineEdit* box, const QString& text) {
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(box, &in);
        box->setText(text);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(box, &out);
    }

    // The new task through the new-task dialog.
    void CreateTask(const QString& name) {
        plat::test::ScriptModal([name](QWidget& form) {
            auto& dlg = static_cast<kv::frmJmenoUlohy&>(form);
            dlg.txtJmeno->setText(name);
            dlg.cmdOK->click();
        }, "frmJmenoUlohy");
        main().mnuSouborItem[0]->trigger();
        panel = panelOfSlot(1);
        ASSERT_NE(panel, nullptr);
        stem = kv::TaskStem(panel->caption());
    }

    struct RegionRow { const char* name; const char* lambda; const char* mu; const char* box[6]; };
    struct ConditionRow { const char* box[6]; const char* t; const char* alfa; const char* fi; const char* alfaP; };

    // A masonry wall 0.3 m thick and 2 m high, outside at x = 0, with a
    // concrete floor slab on its inner side; 1 m deep.
    static std::vector<RegionRow> CornerRegions() {
        return {{"Zdivo", "0.8", "8", {"0", "0.3", "0", "2", "0", "1"}},
                {"Beton", "1.58", "29", {"0.3", "1.3", "1", "1.2", "0", "1"}}};
    }
    // The exterior on the outer face; the interior air on both sides of the
    // slab (a box with volume stands for the air around the body).
    static std::vector<ConditionRow> CornerConditions() {
        return {{{"0", "0", "0", "2", "0", "1"}, "-15", "0.04", "84", "20"},
                {{"0.3", "1.3", "0", "2", "0", "1"}, "20", "0.25", "50", "10"}};
    }

    // The rows of the first form of each editor, typed and left; then the
    // editor's end command.
    static void EnterRegions(kv::frmFileBox3& f, const std::vector<RegionRow>& rows) {
        for (size_t r = 0; r < rows.size(); ++r) {
            const RegionRow& row = rows[r];
            f.chkVrstva[r]->setChecked(true);
            Leave(f.txtNazev[r], QString::fromUtf8(row.name));
            Leave(f.txtLambda[r], QString::fromLatin1(row.lambda));
            Leave(f.txtMi[r], QString::fromLatin1(row.mu));
            for (int e = 0; e < 6; ++e)
                Leave(f.Field(kv::frmFileBox3::kColX1 + e, int(r)), QString::fromLatin1(row.box[e]));
        }
        plat::test::ScriptMsgBox(plat::vbYes);  // end the work with the data
        f.mnuKonec->trigger();
    }
    static void EnterConditions(kv::frmFileBox4& f, const std::vector<ConditionRow>& rows) {
        for (size_t r = 0; r < rows.size(); ++r) {
            const ConditionRow& row = rows[r];
            f.chkVrstva[r]->setChecked(true);
            for (int e = 0; e < 6; ++e)
                Leave(f.Field(kv::frmFileBox4::kColX1 + e, int(r)), QString::fromLatin1(row.box[e]));
            Leave(f.txtT[r], QString::fromLatin1(row.t));
            Leave(f.txtAlfa[r], QString::fromLatin1(row.alfa));
            Leave(f.txtFi[r], QString::fromLatin1(row.fi));
            Leave(f.txtAlfaP[r], QString::fromLatin1(row.alfaP));
        }
        plat::test::ScriptMsgBox(plat::vbYes);  // end the work with the data
        f.mnuKonec->trigger();
    }

    // The task description with both tables, closed: stem.trn is written.
    void EnterData(const QString& name = QStringLiteral("Roh se stropem"),
                   const std::vector<RegionRow>& regions = CornerRegions(),
                   const std::vector<ConditionRow>& conditions = CornerConditions()) {
        plat::test::ScriptModal([&](QWidget& w) {
            auto& f = static_cast<kv::frmFileBox1&>(w);
            f.txtString[0]->setText(name);
            // Few axes: a small limit of unknowns keeps the run short.
            for (int i : {0, 2, 3}) f.txtNumber[size_t(i)]->setText(QStringLiteral("4"));
            plat::test::ScriptModal([&](QWidget& e) { EnterRegions(static_cast<kv::frmFileBox3&>(e), regions); },
                                    "frmFileBox3");
            f.cmdOblasti->click();
            plat::test::ScriptModal(
                [&](QWidget& e) { EnterConditions(static_cast<kv::frmFileBox4&>(e), conditions); }, "frmFileBox4");
            f.cmdPodminky->click();
            f.mnuKonec->trigger();
        }, "frmFileBox1");
        panel->imgData->click();
    }

    // One calculation from the panel's compute button; `choose` plays the
    // calculation-type dialog up to its OK.
    void Compute(const std::function<void(kv::frmTypVyp&)>& choose) {
        started.clear();
        const int runs = solvarRuns;
        plat::test::ScriptModal([&choose](QWidget& w) {
            auto& f = static_cast<kv::frmTypVyp&>(w);
            EXPECT_TRUE(f.Label2[0]->text().startsWith(QString::fromUtf8("Počet neznámých hodnot: ")));
            choose(f);
            plat::test::ScriptMsgBox(plat::vbOK);  // the calculation has ended
            f.cmdOK->click();
        }, "frmTypVyp");
        panel->imgVypocet->click();
        EXPECT_EQ(solvarRuns, runs + 1);
        ASSERT_FALSE(plat::test::ShownMessages().empty());
        EXPECT_EQ(plat::test::ShownMessages().back().text, QString::fromUtf8("Výpočet byl ukončen."));
        // The new protocol in the viewer.
        ASSERT_EQ(started.size(), 1u);
        EXPECT_EQ(started[0].name, "PAGEMO.EXE");
        ASSERT_EQ(started[0].args.size(), 2);
        EXPECT_EQ(started[0].args[0].toLower(), (stem + "out").toLower());
        EXPECT_TRUE(QFile::exists(started[0].args[0]));
    }

    // One calculation from the panel's compute button that Solvar ends with
    // `exitCode` (1: it began and did not finish; 2: it was refused before
    // it touched anything), after its message; the panel's message is
    // confirmed.
    void ComputeUnfinished(int exitCode, const std::function<void(kv::frmTypVyp&)>& choose) {
        started.clear();
        solvarExitCode = exitCode;
        plat::test::ScriptModal([&choose](QWidget& w) {
            auto& f = static_cast<kv::frmTypVyp&>(w);
            choose(f);
            plat::test::ScriptMsgBox(plat::vbOK);  // the calculation did not finish
            f.cmdOK->click();
        }, "frmTypVyp");
        panel->imgVypocet->click();
        solvarExitCode = 0;
    }

    // What every run leaves: node temperatures between the air temperatures,
    // and the task's two environments with a temperature factor inside the
    // room between 0 and 1. Returns the node count.
    size_t CheckTemperatureResults() {
        const std::vector<std::string> tep = FileLines(stem + "tep");
        EXPECT_GT(tep.size(), 8u);
        int inside = 0;
        for (const std::string& line : tep) {
            const double t = Number(line);
            EXPECT_GE(t, kOutsideT - 1e-3) << line;
            EXPECT_LE(t, kInsideT + 1e-3) << line;
            if (t != 0.0) ++inside;
        }
        EXPECT_GT(inside, 8);

        plat::TextReader in;
        EXPECT_EQ(in.Open((stem + "csn").toStdString()), plat::FileErrorKind::None);
        kv::eval::CsnEnvironments env;
        kv::eval::ReadCsnResults(in, {}, env);
        EXPECT_EQ(env.EnvUpper, 1);
        int room = -1, outside = -1;
        for (int e = 0; e <= env.EnvUpper && e < 2; ++e) {
            // The task name as the solver input holds it, blank-padded.
            EXPECT_EQ(QString::fromStdString(env.EnvName[size_t(e)]).trimmed(), "Roh se stropem");
            if (env.EnvAirTemp[size_t(e)] == kInsideT) room = e;
            if (env.EnvAirTemp[size_t(e)] == kOutsideT) outside = e;
        }
        EXPECT_GE(room, 0);
        EXPECT_GE(outside, 0);
        if (room >= 0) {
            EXPECT_FLOAT_EQ(env.EnvHumidity[size_t(room)], kInsideRh);
            const float fRsi = env.EnvTempFactor[size_t(room)];
            EXPECT_GT(fRsi, 0.0f);
            EXPECT_LT(fRsi, 1.0f);
            const float tsi = env.EnvMinSurfaceTemp[size_t(room)];
            EXPECT_GT(tsi, kOutsideT);
            EXPECT_LT(tsi, kInsideT);
        }
        if (outside >= 0) {
            EXPECT_FLOAT_EQ(env.EnvHumidity[size_t(outside)], kOutsideRh);
        }
        // The panel's tree shows the results.
        EXPECT_NE(panel->treeNode(QStringLiteral("Cal")), nullptr);
        EXPECT_NE(panel->treeNode(QStringLiteral("fRsiM1")), nullptr);
        return tep.size();
    }

    // A monthly climate typed into its form (interior humidity from the
    // humidity class the form offers), closed with its end command.
    static void EnterMonthlyClimate(kv::frmFileboxMMV& f) {
        const char* te[12] = {"-2.1", "-0.8", "3", "7.7", "12.7", "15.9", "17.5", "17", "13.3", "8.1", "2.7", "-0.6"};
        const char* fe[12] = {"81", "80", "79", "74", "74", "74", "74", "74", "77", "81", "84", "84"};
        for (size_t m = 0; m < 12; ++m) {
            Leave(f.txtTi[m], QStringLiteral("20"));
            Leave(f.txtTe[m], QString::fromLatin1(te[m]));
            Leave(f.txtFe[m], QString::fromLatin1(fe[m]));
        }
        plat::test::ScriptMsgBox(plat::vbYes);  // end the work with the data
        f.mnuKonec->trigger();
    }

    bool HasBalance() const {
        return kvtest::ReadBytes(stem + "csn").find("@#$@@") != std::string::npos;
    }

    kv::MDIchildMerid* panel = nullptr;
    QString stem;
    std::vector<plat::LaunchRequest> started;
    QStringList lastSolvarArgs;
    int solvarRuns = 0;
    int solvarExitCode = 0;  // expected of the next runs: 0 a finished calculation
    QString solvarOutput;    // of the last run (its messages, without a screen)
};

}  // namespace road_test

using road_test::RoadOfOneTask;

TEST_F(RoadOfOneTask, NewTaskEnteredThroughTheFormsIsComputedFromItsPanel) {
    main();
    kv::AutoShowProtocol = -1;
    kv::PreferInternalEditor = -1;
    kv::AllowPrint = 0;
    kv::GreyScale = 0;

    CreateTask(QStringLiteral("roh stropu"));
    ASSERT_FALSE(HasFatalFailure());
    EnterData();
    // Only the editors' closing questions were asked.
    for (const auto& m : plat::test::ShownMessages())
        EXPECT_EQ(m.text, QString::fromUtf8("Chcete opravdu ukončit práci s daty?"));
    EXPECT_EQ(plat::test::ShownMessages().size(), 2u);
    ASSERT_TRUE(QFile::exists(stem + "TRN"));
    EXPECT_NE(panel->treeNode(QStringLiteral("OO1")), nullptr);  // two materials
    EXPECT_EQ(panel->treeNode(QStringLiteral("Cal")), nullptr);

    {
        SCOPED_TRACE("temperatures only");
        Compute([](kv::frmTypVyp& f) { f.optZakl->setChecked(true); });
        EXPECT_EQ(lastSolvarArgs, (QStringList{stem, "1", "0", "0", "1", "c"}));
        CheckTemperatureResults();
        EXPECT_FALSE(QFile::exists(stem + "bod"));
        EXPECT_FALSE(HasBalance());
        EXPECT_EQ(panel->treeNode(QStringLiteral("Cond")), nullptr);
    }
    {
        SCOPED_TRACE("with vapour, no monthly climate");
        Compute([](kv::frmTypVyp& f) {
            EXPECT_TRUE(f.optPodr->isEnabled());  // every μ and every RH and hp given
            f.optPodr->setChecked(true);
        });
        EXPECT_EQ(lastSolvarArgs, (QStringList{stem, "2", "1", "0", "1", "c"}));
        const size_t nodes = CheckTemperatureResults();
        const std::vector<std::string> bod = road_test::FileLines(stem + "bod");
        ASSERT_EQ(bod.size(), nodes + 2);  // no balance tail without a monthly climate
        for (size_t n = 0; n < nodes; ++n) {
            EXPECT_GE(road_test::Number(bod[n]), 0.0) << n;
            EXPECT_LE(road_test::Number(bod[n]), 100.0) << n;
        }
        EXPECT_FALSE(HasBalance());
        EXPECT_EQ(panel->treeNode(QStringLiteral("Cond")), nullptr);
    }
    {
        SCOPED_TRACE("with vapour and the annual balance of a monthly climate");
        Compute([](kv::frmTypVyp& f) {
            f.optPodr->setChecked(true);
            EXPECT_TRUE(f.SSTab1->isTabEnabled(1));  // two environments allow the balance
            plat::test::ScriptModal([](QWidget& w) { EnterMonthlyClimate(static_cast<kv::frmFileboxMMV&>(w)); },
                                    "frmFileboxMMV");
            f.cmdData->click();
        });
        ASSERT_TRUE(plat::FileExistsNoCase((stem + "mmt").toStdString()));
        EXPECT_EQ(lastSolvarArgs, (QStringList{stem, "2", "1", "0", "1", "c"}));
        const size_t nodes = CheckTemperatureResults();
        // Start month, twelve months of rate and amount, the annual condensate.
        EXPECT_EQ(road_test::FileLines(stem + "bod").size(), nodes + 2 + 1 + 24 + 1);
        EXPECT_TRUE(HasBalance());
        EXPECT_NE(panel->treeNode(QStringLiteral("Cond")), nullptr);
        EXPECT_NE(panel->treeNode(QStringLiteral("Ma")), nullptr);
    }
    {
        SCOPED_TRACE("another calculation of the task runs: refused, its results are shown as its own");
        std::map<QString, std::string> before;
        for (const char* ext : {"out", "tep", "csn", "bod"}) before[ext] = kvtest::ReadBytes(stem + ext);
        // The other run: a process under Solvar's name that holds the lock.
        kvtest::RunningCopy other("Solvar", (stem + "lck").toStdString());
        ASSERT_EQ(other.lockResult(), plat::ExclusiveFileLock::Result::Acquired);
        const int otherPid = other.pid();
        ComputeUnfinished(2, [](kv::frmTypVyp& f) { f.optPodr->setChecked(true); });
        other.Kill();
        QFile::remove(stem + "lck");  // the killed run's
        EXPECT_TRUE(solvarOutput.contains(QString::number(otherPid))) << solvarOutput.toStdString();
        ASSERT_FALSE(plat::test::ShownMessages().empty());
        EXPECT_EQ(plat::test::ShownMessages().back().text,
                  plat::LoadResString(36120) + "\r\n" + plat::LoadResString(36121));
        EXPECT_TRUE(started.empty());  // no viewer
        for (const auto& [ext, bytes] : before) EXPECT_TRUE(kvtest::ReadBytes(stem + ext) == bytes) << ext.toStdString();
    }
    {
        SCOPED_TRACE("a climate Solvar refuses: the earlier protocol is not shown as this run's");
        const std::string mmt = *plat::ResolveNoCase((stem + "mmt").toStdString());
        std::string climate = kvtest::ReadBytes(QString::fromStdString(mmt));
        const size_t line3 = climate.find("\r\n", climate.find("\r\n") + 2) + 2;
        climate.replace(line3, climate.find("\r\n", line3) - line3, "nan");
        kvtest::WriteBytes(QString::fromStdString(mmt), climate);
        std::map<QString, std::string> before;
        for (const char* ext : {"out", "tep", "csn", "bod"}) before[ext] = kvtest::ReadBytes(stem + ext);
        ASSERT_FALSE(before["out"].empty());
        const QString protocolDate = main().Status->Panels("PNLVYPOCET")->text();

        ComputeUnfinished(2, [](kv::frmTypVyp& f) { f.optPodr->setChecked(true); });
        // Solvar named the file and its line; the panel says the rest: the
        // run changed nothing.
        EXPECT_TRUE(solvarOutput.contains(QString::fromUtf8("na řádku 3"))) << solvarOutput.toStdString();
        ASSERT_FALSE(plat::test::ShownMessages().empty());
        EXPECT_EQ(plat::test::ShownMessages().back().text,
                  plat::LoadResString(36120));
        EXPECT_TRUE(started.empty());  // no viewer on the old protocol
        for (const auto& [ext, bytes] : before) EXPECT_TRUE(kvtest::ReadBytes(stem + ext) == bytes) << ext.toStdString();
        EXPECT_EQ(main().Status->Panels("PNLVYPOCET")->text(), protocolDate);
        EXPECT_NE(panel->treeNode(QStringLiteral("Cond")), nullptr);
    }
}

// Every detail of the shipped catalogue, opened as a task from the catalogue
// window and computed; its task description opened and closed with its own
// command; computed again: the solver input and every result stay the same.
TEST_F(RoadOfOneTask, ShippedDetailsComputeTheSameAfterTheirDescriptionIsOpenedAndClosed) {
    kv::RegisterCatalogues();
    kv::DetailCatDir = programDir() + QStringLiteral("/KAT");
    kv::DataDir = dataDir();
    std::string error;
    ASSERT_EQ(kv::GenerateDetailCatalogue(kvtest::SourceDir().toStdString() + "/resources/details/details.txt",
                                          kv::DetailCatDir.toStdString(), error),
              0)
        << error;
    main();
    kv::AutoShowProtocol = -1;
    kv::PreferInternalEditor = -1;
    kv::AllowPrint = 0;
    kv::AutoDate = 0;
    kv::AutoUserName = 0;
    auto lowestSurface = [this] {
        plat::TextReader in;
        EXPECT_EQ(in.Open((stem + "csn").toStdString()), plat::FileErrorKind::None);
        kv::eval::CsnEnvironments env;
        kv::eval::ReadCsnResults(in, {}, env);
        float warmest = -1000, tsi = 0;
        for (int e = 0; e <= env.EnvUpper; ++e)
            if (env.EnvAirTemp[size_t(e)] > warmest) {
                warmest = env.EnvAirTemp[size_t(e)];
                tsi = env.EnvMinSurfaceTemp[size_t(e)];
            }
        return tsi;
    };
    auto nodes = [this] {
        const auto read = kv::trn::ReadTrnFile(*plat::ResolveNoCase((stem + "trn").toStdString()),
                                               kv::trn::TrnCaller::Panel, kv::trn::TrnSection::Header);
        EXPECT_TRUE(read.ok());
        return read.content.header.nodeCount;
    };
    int n = 0;
    for (const auto& [category, detail] : kvtest::CatalogueDetails()) {
        SCOPED_TRACE(detail);
        const QString task = QStringLiteral("detail%1").arg(++n);
        kvtest::OpenCatalogueDetail(main(), category, detail, task);
        panel = panelOfSlot(n);
        ASSERT_NE(panel, nullptr);
        stem = kv::TaskStem(panel->caption());
        const int32_t shippedNodes = nodes();
        Compute([](kv::frmTypVyp& f) { f.optZakl->setChecked(true); });
        const std::string tep = kvtest::ReadBytes(stem + "tep");
        const float tsi = lowestSurface();
        EXPECT_GT(tsi, -15.0f);
        EXPECT_LT(tsi, 21.0f);

        const size_t shown = plat::test::ShownMessages().size();
        plat::test::ScriptModal([](QWidget& w) { static_cast<kv::frmFileBox1&>(w).mnuKonec->trigger(); },
                                "frmFileBox1");
        panel->mnuDataItem[2]->trigger();
        EXPECT_EQ(plat::test::ShownMessages().size(), shown);
        EXPECT_EQ(nodes(), shippedNodes);

        Compute([](kv::frmTypVyp& f) { f.optZakl->setChecked(true); });
        EXPECT_EQ(lowestSurface(), tsi);
        EXPECT_TRUE(kvtest::ReadBytes(stem + "tep") == tep);
    }
}

// A condition row whose face lies in the air beside a wall (X1 = X2 = 2 m on
// a wall 0.42 m thick): Solvar refuses it naming the row as the conditions
// editor shows it and what to correct, and its protocol says so above its
// footer; the panel opens no protocol, says what became of the results and
// shows the disk as it is: the protocol of the refused run (which the
// protocol command opens), no results.
TEST_F(RoadOfOneTask, AConditionInTheAirIsRefusedNamingItsRow) {
    main();
    kv::AutoShowProtocol = -1;
    kv::PreferInternalEditor = -1;
    kv::AllowPrint = 0;
    CreateTask(QStringLiteral("stena"));
    ASSERT_FALSE(HasFatalFailure());
    EnterData(QStringLiteral("Stena"), {{"Zdivo", "0.8", "8", {"0", "0.42", "0", "1", "0", "1"}}},
              {{{"0", "0", "0", "1", "0", "1"}, "-15", "0.04", "84", "20"},
               {{"0.42", "0.42", "0", "1", "0", "1"}, "20", "0.13", "50", "10"},
               {{"2", "2", "0", "1", "0", "1"}, "20", "0.13", "50", "10"}});  // in the air
    ASSERT_TRUE(QFile::exists(stem + "TRN"));

    ComputeUnfinished(1, [](kv::frmTypVyp& f) { f.optZakl->setChecked(true); });
    EXPECT_TRUE(solvarOutput.contains(QString::fromUtf8(
        "Chyba v zadání okrajových podmínek!\nOkrajová podmínka č. 3 (formulář č. 1) leží aspoň zčásti mimo "
        "povrch detailu")))
        << solvarOutput.toStdString();
    EXPECT_TRUE(solvarOutput.contains(QString::fromUtf8("V popisu okrajových podmínek upravte")))
        << solvarOutput.toStdString();
    ASSERT_FALSE(plat::test::ShownMessages().empty());
    EXPECT_EQ(plat::test::ShownMessages().back().text,
              plat::LoadResString(36110) + "\r\n" + plat::LoadResString(36113));
    EXPECT_TRUE(started.empty());  // no viewer
    const std::string out = kvtest::ReadBytes(stem + "out");
    EXPECT_NE(out.find(plat::ToCp1250("VÝPOČET NEBYL DOKONČEN")), std::string::npos);
    for (const char* ext : {"tep", "csn", "bod"}) EXPECT_FALSE(QFile::exists(stem + ext)) << ext;
    // The panel shows the disk: the protocol is there, no results.
    EXPECT_TRUE(main().Status->Panels("PNLVYPOCET")->text().startsWith(plat::LoadResString(315)));
    EXPECT_EQ(main().Status->Panels("PNLGRAF")->text(), plat::LoadResString(318));
    EXPECT_EQ(panel->treeNode(QStringLiteral("Cal")), nullptr);
    panel->imgProtocol->click();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].name, "PAGEMO.EXE");
}
