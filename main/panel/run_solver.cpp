#include "main/panel/run_solver.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QFileInfo>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>

#include <array>
#include <vector>

#include "common/files.h"
#include "common/solvar_exit.h"
#include "common/texts.h"
#include "main/core/frminfo3.h"
#include "main/core/shared_state.h"
#include "main/core/taskopen.h"
#include "main/input/trn_writer.h"
#include "main/panel/frmtypvyp.h"
#include "main/panel/panel_programs.h"
#include "main/panel/trn_check.h"
#include "platform/core/file_lock.h"
#include "platform/core/filetable.h"
#include "platform/core/files.h"
#include "platform/core/numtext.h"
#include "platform/qt/forms.h"
#include "platform/qt/launcher.h"
#include "platform/qt/twips.h"
#include "platform/qt/ui.h"

namespace kv {

namespace {

// After a run that did not finish (Solvar's exit code other than 0).
constexpr int kCalcNotFinished = 36100;         // "… pocházejí z dřívějšího výpočtu."
constexpr int kCalcNotFinishedBegun = 36110;    // "Výpočet nebyl dokončen, a proto se protokol nezobrazí."
constexpr int kEarlierResultsRemoved = 36111;
constexpr int kIncompleteResultsShown = 36112;
constexpr int kProtocolSaysWhy = 36113;
// After a run refused before it touched any file (Solvar's exit code 2).
constexpr int kCalcNotStarted = 36120;          // "Výpočet nebyl spuštěn a soubory úlohy nezměnil."
constexpr int kAnotherRunsResults = 36121;      // "Úlohu zamkl jiný výpočet …"
constexpr int kResultsUnlessChangedThere = 36123; // "… pokud je mezitím nezměnil výpočet … na počítači %1."
constexpr const char* kResultExtensions[] = {"OUT", "TEP", "CSN", "BOD"};

void SolverBox(const QString& text, int icon) {
    plat::Beep();
    plat::MsgBox(text, icon, T(28));
}

// The stop of the check as the user sees it.
void ReportCheckStop(const QString& stem, const TrnCheckResult& check) {
    switch (check.stop) {
    case TrnCheckStop::None:
        return;
    case TrnCheckStop::InputFault: {
        const std::string wanted = U8(stem + QStringLiteral("TRN"));
        const QString name =
            QString::fromStdString(plat::BaseName(plat::ResolveNoCase(wanted).value_or(wanted)));
        ShowWarning(T(1062), T(1063) + kCrLf + kCrLf + name + QStringLiteral(", ") +
                                 QString::fromStdString(trn::TrnErrorText(check.error)));
        return;
    }
    case TrnCheckStop::TrnNotOpened:
        SolverBox(T(1058) + kCrLf + T(1059), plat::vbExclamation);
        return;
    case TrnCheckStop::RegionsNotRead:
        SolverBox(T(7041), plat::vbCritical);
        return;
    case TrnCheckStop::WriteFailed: {
        const std::string wanted = U8(stem + QStringLiteral("TRN"));
        const QString name =
            QString::fromStdString(plat::BaseName(plat::ResolveNoCase(wanted).value_or(wanted)));
        SolverBox(name + T(85), plat::vbExclamation);
        return;
    }
    }
}

// The region rows of stem.DT3 for the region section; a conversion of an
// older file says what it says.
trn::TrnRegionLoader RegionLoaderOf(const QString& stem) {
    const std::string dt3 = U8(stem + QStringLiteral("DT3"));
    return [dt3](int32_t& pages, std::vector<trn::TrnRegionRowInput>& rows) {
        return LoadRegionRowsForTrn(dt3, pages, rows);
    };
}

// The result files of a task (stem.out, .tep, .csn, .bod) as they stand on
// disk: for each whether it is there, with its size and its last changes.
// Two stamps are equal when no file was removed, written or replaced between.
struct ResultFilesStamp {
    struct File {
        bool exists = false;
        qint64 size = 0;
        QDateTime modified, changed;
        bool operator==(const File&) const = default;
    };
    std::array<File, 4> files;  // out, tep, csn, bod
    bool operator==(const ResultFilesStamp&) const = default;
    bool anyResult() const { return files[1].exists || files[2].exists || files[3].exists; }
    bool anyFile() const { return files[0].exists || anyResult(); }
};

ResultFilesStamp StampResultFiles(const QString& stem) {
    ResultFilesStamp stamp;
    for (size_t i = 0; i < stamp.files.size(); ++i) {
        const std::string wanted = U8(stem + QString::fromLatin1(kResultExtensions[i]));
        const auto resolved = plat::ResolveNoCase(wanted);
        if (!resolved) continue;
        const QFileInfo info(QString::fromStdString(*resolved));
        ResultFilesStamp::File& f = stamp.files[i];
        f.exists = true;
        f.size = info.size();
        f.modified = info.lastModified();
        f.changed = info.fileTime(QFileDevice::FileMetadataChangeTime);
    }
    return stamp;
}

// The texts (ids) of the message after a run that did not finish, by what
// it did to the result files (RunSolver).
std::vector<int> UnfinishedRunTexts(const ResultFilesStamp& before, const ResultFilesStamp& after) {
    if (before == after) return {kCalcNotFinished};
    std::vector<int> texts = {kCalcNotFinishedBegun};
    if (before.anyFile()) texts.push_back(kEarlierResultsRemoved);
    if (after.anyResult()) texts.push_back(kIncompleteResultsShown);
    if (after.files[0].exists) texts.push_back(kProtocolSaysWhy);
    return texts;
}

// What the task's lock file says of its holder after a refused run, as far
// as the panel can know it: a run of Solvar of this computer that runs (the
// lock's own check), a run of another computer (nothing here can check it),
// or nothing known (no lock file, one naming nobody, a run that has ended,
// a process of another program under its number, or what else stands under
// the name).
struct LockSays {
    enum Kind { NothingKnown, RunHere, OtherComputer } kind = NothingKnown;
    QString host;  // OtherComputer: its name
};

LockSays WhatTheLockSays(const QString& stem) {
    const auto lock = plat::ResolveNoCase(U8(stem + QStringLiteral("lck")));
    if (!lock) return {};
    const std::optional<plat::LockHolder> holder = plat::ReadLockHolder(*lock);
    if (!holder) return {};
    if (!holder->thisComputer) return {LockSays::OtherComputer, QString::fromStdString(holder->host)};
    const QString solvar = plat::FindProgram(QStringLiteral("solvar.exe"));
    if (!solvar.isEmpty() && plat::RunsProgram(holder->pid, U8(solvar))) return {LockSays::RunHere, {}};
    return {};
}

// The message after a run refused before it touched any file (RunSolver):
// it changed nothing (36120). The results shown are another run's only
// where that run is known: it goes on here, or it changed them during the
// wait (36121); where another computer's run holds the task, they are as
// they stood before unless that run has changed them (36123).
QStringList RefusedRunTexts(const LockSays& lock, const ResultFilesStamp& before, const ResultFilesStamp& after) {
    QStringList texts{T(kCalcNotStarted)};
    if (lock.kind == LockSays::RunHere || before != after) texts << T(kAnotherRunsResults);
    else if (lock.kind == LockSays::OtherComputer) texts << T(kResultsUnlessChangedThere).arg(lock.host);
    return texts;
}

}  // namespace

float EstimatedCalcSeconds(int32_t unknowns) {
    const double n = unknowns;
    float t = float(7e-7 * n * n + 0.0099 * n - 4.6584);
    if (t <= 2.0f) t = 2.0f;
    return t;
}

QString EstimatedCalcTimeText(int32_t unknowns) {
    return QString::fromStdString(plat::FormatSingle(EstimatedCalcSeconds(unknowns), "########0")) +
           QStringLiteral(" s");
}

QStringList SolverArguments(const QString& stem, const CalcTypeChoice& choice,
                            bool atMostTwoEnvironments, bool greyScale) {
    const int precision = choice.kind == 2 ? choice.precision : 0;
    return {stem,
            QString::number(choice.kind),
            QString::number(precision),
            choice.fullPrint ? QStringLiteral("1") : QStringLiteral("0"),
            atMostTwoEnvironments ? QStringLiteral("1") : QStringLiteral("0"),
            greyScale ? QStringLiteral("g") : QStringLiteral("c")};
}

void RunSolver(const QString& stem) {
    // Twins of another case copied in beside the task since it was opened:
    // the region section would be appended to the other task's input.
    if (RefuseCaseTwins(stem + QStringLiteral("kvx"), T(76))) return;
    const QString trnPath = stem + QStringLiteral("TRN");
    if (!FileExists(trnPath)) {
        // With the task's folder every file is gone: editing the data again,
        // as the usual advice says, would have nowhere to write.
        if (ReportTaskFolderGone(stem + QStringLiteral("kvx"), T(76))) return;
        SolverBox(T(1056) + kCrLf + T(1057), plat::vbExclamation);
        return;
    }
    if (plat::FileLengthNoCase(U8(trnPath)) == 0) {
        SolverBox(T(1058) + kCrLf + T(1059), plat::vbExclamation);
        return;
    }

    TrnCheckResult check;
    {
        plat::HourglassGuard hourglass;
        check = CheckTrnForCalc(U8(stem), RegionLoaderOf(stem));
    }
    if (check.stop != TrnCheckStop::None) {
        ReportCheckStop(stem, check);
        return;
    }
    if (check.zeroHeatTransfer) {
        SolverBox(T(1060), plat::vbCritical);
        return;
    }
    if (check.allTemperaturesZero) {
        SolverBox(T(1061), plat::vbCritical);
        return;
    }

    frmTypVyp& dlg = plat::Load<frmTypVyp>();
    plat::CenterForm(dlg);
    dlg.Label2[0]->setText(T(7022) + QString::number(check.unknowns));
    dlg.Label2[1]->setText(T(7023) + EstimatedCalcTimeText(check.unknowns));
    if (check.vapourIncomplete) dlg.optPodr->setEnabled(false);
    if (!check.atMostTwoEnvironments) dlg.SSTab1->setTabEnabled(1, false);
    plat::ShowModal(dlg);

    CalcTypeChoice choice;
    // A temperature-only run leaves no humidity results of an earlier one:
    // Solvar removes stem.bod with the other old results once it has
    // accepted its input, so a refused run leaves them all as they were.
    if (dlg.optZakl->isChecked()) choice.kind = 1;
    if (dlg.optPodr->isChecked()) {
        choice.kind = 2;
        choice.precision = dlg.optKond[0]->isChecked() ? 0 : dlg.optKond[1]->isChecked() ? 1 : 2;
    }
    choice.fullPrint = dlg.chkKomplet->isChecked();
    plat::Unload<frmTypVyp>();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (choice.kind == 0) return;

    const int file = OpenForInput(trnPath);
    if (file == 0) {
        ShowWarning(T(1062), T(1063));
        return;
    }
    plat::Files().Close(file);
    const QString solver = QStringLiteral("SOLVAR.EXE");
    if (!plat::ProgramExists(solver)) {
        ShowWarning(T(311), T(308));
        return;
    }

    const QStringList args = SolverArguments(stem, choice, check.atMostTwoEnvironments, GreyScale != 0);
    const ResultFilesStamp before = StampResultFiles(stem);
    const int exitCode = plat::RunAndWait(QStringLiteral("solvar.exe"), args);
    if (exitCode == -1) {
        // Nothing was calculated: no end message, no protocol of an earlier run.
        ReportProgramNotStarted(QStringLiteral("Solvar"));
        return;
    }
    if (exitCode != kSolvarFinished) {
        // Solvar has said why; a protocol on disk is an earlier run's,
        // another run's, or this run's saying why it did not finish, so none
        // is opened as the result. A refused run touched nothing, so a
        // change is another run's; one that began held the lock, so every
        // change is its own.
        const ResultFilesStamp after = StampResultFiles(stem);
        QStringList lines;
        if (exitCode == kSolvarNotStarted) {
            lines = RefusedRunTexts(WhatTheLockSays(stem), before, after);
        } else {
            for (int id : UnfinishedRunTexts(before, after)) lines << T(id);
        }
        plat::MsgBox(lines.join(kCrLf), plat::vbExclamation, T(30));
        return;
    }
    plat::MsgBox(T(312), plat::vbInformation, T(30));
    if (FileExists(stem + QStringLiteral("OUT"))) ShowProtocol(stem);
}

}  // namespace kv
