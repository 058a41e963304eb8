#include "main/panel/run_solver.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>

#include <array>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>
#include <fcntl.h>
#include <unistd.h>

#include "common/files.h"
#include "common/solvar_exit.h"
#include "common/texts.h"
#include "main/core/frminfo3.h"
#include "main/core/opentasks.h"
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

// After a run that did not finish (Solvar's exit code other than 0 and 2).
constexpr int kCalcNotFinished = 36100;         // "… pocházejí z dřívějšího výpočtu."
constexpr int kCalcNotFinishedBegun = 36110;    // "Výpočet nebyl dokončen, a proto se protokol nezobrazí."
constexpr int kEndedFromOutside = 36114;        // "Výpočet byl ukončen zvenčí … nebo havaroval."
constexpr int kEarlierResultsRemoved = 36111;
constexpr int kEarlierProtocolRemoved = 36119;  // "Protokol předchozího výpočtu byl odstraněn."
constexpr int kIncompleteResultsShown = 36112;
constexpr int kProtocolSaysWhy = 36113;
constexpr int kProtocolBrokenOff = 36115;       // "… je přerušen a neuvádí, proč …"
constexpr int kLeftFilesTakenOver = 36116;      // "… převezme a odstraní příští výpočet úlohy: %1"
constexpr int kLeftFilesFolderGone = 36124;     // "… vrátíte-li složku na její místo, převezme je …: %1"
constexpr int kNamelessLockLeft = 36117;        // "… soubor zámku %1, který neuvádí, který výpočet jej drží …"
constexpr int kLeftFilesAfterTheLock = 36118;   // "… až výpočet spuštěný po odstranění souboru zámku: %1"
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
};

// Whether a file of `before` is gone or replaced in `after`: removed by the
// run (or replaced by a file of its own), which an earlier one is only
// where it stood before.
bool Removed(const ResultFilesStamp::File& before, const ResultFilesStamp::File& after) {
    return before.exists && before != after;
}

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

// What the task's lock file says of its holder after the wait, as far as
// the panel can know it: a run of Solvar of this computer that runs (the
// lock's own check), a run of another computer (nothing here can check it),
// a run of this computer that has ended (a process of another program under
// its number counts as ended, as it does for the lock), a file that names
// no run, no lock file, or something else under the name (a folder, a
// link, a pipe).
struct LockSays {
    enum Kind { NoFile, RunHere, OtherComputer, RunEnded, NamesNobody, NotALockFile } kind = NoFile;
    QString host;      // OtherComputer: its name
    QString fileName;  // RunEnded, NamesNobody: the file's name on disk
};

LockSays WhatTheLockSays(const QString& stem) {
    const auto lock = plat::ResolveNoCase(U8(stem) + kRunLock);
    if (!lock) return {};
    const QString name = QString::fromStdString(plat::BaseName(*lock));
    const std::optional<plat::LockHolder> holder = plat::ReadLockHolder(*lock);
    if (!holder) {
        std::error_code error;
        const bool file = std::filesystem::symlink_status(*lock, error).type() == std::filesystem::file_type::regular;
        return file ? LockSays{LockSays::NamesNobody, {}, name} : LockSays{LockSays::NotALockFile, {}, {}};
    }
    if (!holder->thisComputer) return {LockSays::OtherComputer, QString::fromStdString(holder->host), {}};
    const QString solvar = plat::FindProgram(QStringLiteral("solvar.exe"));
    if (!solvar.isEmpty() && plat::RunsProgram(holder->pid, U8(solvar))) return {LockSays::RunHere, {}, {}};
    return {LockSays::RunEnded, {}, name};
}

// Whether the task's protocol was ended in order (its footer is its last
// text): a run that did not finish then says why above it. Its end is
// enough; a full print runs to megabytes.
bool ProtocolOnDiskEndedInOrder(const QString& stem) {
    const auto path = plat::ResolveNoCase(U8(stem + QStringLiteral("OUT")));
    if (!path) return false;
    plat::FileErrorKind kind = plat::FileErrorKind::None;
    const int fd = plat::OpenRegularFile(*path, O_RDONLY, plat::LinkRule::Refuse, kind);
    if (fd < 0) return false;
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    constexpr qint64 kEnd = 4096;
    if (file.size() > kEnd) file.seek(file.size() - kEnd);
    const QByteArray end = file.read(kEnd);
    return ProtocolEndedInOrder(std::string_view(end.constData(), size_t(end.size())));
}

// What a run that did not end in order left beside the task, by the names
// the disk has: its temporary files and its lock file. Where the lock file
// names a run that has ended (or there is none), the next run takes them
// over; one that names no run is not taken over, and the next run is
// refused until it is removed. Where another run holds the task now (or
// something else stands under the lock's name), nothing is named: what
// stands beside the task may be that run's.
struct LeftFiles {
    QStringList takenOver;
    QString namelessLock;
};

LeftFiles LeftByTheRun(const QString& stem, const LockSays& lock) {
    if (lock.kind != LockSays::NoFile && lock.kind != LockSays::RunEnded && lock.kind != LockSays::NamesNobody)
        return {};
    LeftFiles left;
    for (const char* ext : kRunTemporaries) {
        if (const auto found = plat::ResolveNoCase(U8(stem) + ext))
            left.takenOver << QString::fromStdString(plat::BaseName(*found));
    }
    if (lock.kind == LockSays::RunEnded) left.takenOver << lock.fileName;
    if (lock.kind == LockSays::NamesNobody) left.namelessLock = lock.fileName;
    return left;
}

// What the panel knows after a run that began and did not finish.
struct UnfinishedRun {
    ResultFilesStamp before, after;  // the result files before and after the wait
    bool endedFromOutside = false;   // killed, ended by the system or crashed
    bool protocolInOrder = false;    // its protocol ends with its footer
    LeftFiles left;
    QString folderGone;              // the task's folder gone from its place, named (24993)
};

// The lines of the message after a run that did not finish (RunSolver): what
// it did to the result files, how it ended where it did not end itself,
// whether its protocol says why, and what it left beside the task.
QStringList UnfinishedRunTexts(const UnfinishedRun& run) {
    const bool changed = run.before != run.after;
    QStringList texts{T(changed ? kCalcNotFinishedBegun : kCalcNotFinished)};
    if (!run.folderGone.isEmpty()) texts << run.folderGone;
    if (run.endedFromOutside) texts << T(kEndedFromOutside);
    if (changed) {
        // Said of what stood before: a protocol alone (of a run stopped
        // earlier) is no result.
        bool resultRemoved = false;
        for (size_t i = 1; i < run.before.files.size(); ++i)
            resultRemoved = resultRemoved || Removed(run.before.files[i], run.after.files[i]);
        if (resultRemoved) texts << T(kEarlierResultsRemoved);
        else if (Removed(run.before.files[0], run.after.files[0])) texts << T(kEarlierProtocolRemoved);
        // A task whose folder is gone shows no results.
        if (run.after.anyResult() && run.folderGone.isEmpty()) texts << T(kIncompleteResultsShown);
        if (run.after.files[0].exists) texts << T(run.protocolInOrder ? kProtocolSaysWhy : kProtocolBrokenOff);
    }
    const QString files = run.left.takenOver.join(QStringLiteral(", "));
    if (!run.left.namelessLock.isEmpty()) {
        texts << T(kNamelessLockLeft).arg(run.left.namelessLock);
        if (!files.isEmpty()) texts << T(kLeftFilesAfterTheLock).arg(files);
    } else if (!files.isEmpty()) {
        texts << T(run.folderGone.isEmpty() ? kLeftFilesTakenOver : kLeftFilesFolderGone).arg(files);
    }
    return texts;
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
    const QString taskFile = stem + QStringLiteral("kvx");
    // Twins of another case copied in beside the task since it was opened:
    // the region section would be appended to the other task's input.
    if (RefuseCaseTwins(taskFile, T(76))) return;
    // With the task's folder every file is gone: editing the data again, as
    // the usual advice says, would have nowhere to write. And where another
    // folder stands under its name, nothing there is the task's to check,
    // append to or compute.
    if (ReportTaskFolderGone(taskFile, T(76))) return;
    const QString trnPath = stem + QStringLiteral("TRN");
    // The input and the regions appended to it: what is no file under their
    // names is named, rather than called missing or waited on.
    // The monthly climate of the annual balance is read by Solvar: what is
    // no file under its name is named here rather than by Solvar once it
    // has started.
    if (ReportNotARegularTaskFile({trnPath, stem + QStringLiteral("DT3"), stem + QStringLiteral("MMT")}, T(76)))
        return;
    if (!FileExists(trnPath)) {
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
    // The folder may have gone while the dialog was open: it is named, as
    // before the dialog, rather than the missing input file.
    if (ReportTaskFolderGone(taskFile, T(76))) return;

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

    // Solvar finds the task by its folder's name.
    const QStringList args =
        SolverArguments(ShownTaskPath(stem), choice, check.atMostTwoEnvironments, GreyScale != 0);
    // The task's folder may be renamed or removed during the run, and
    // another folder or a link to one put under its name: the run's files
    // then stand wherever the folder went, and only the folder held still
    // leads to them; what stands under its name is not the task's. The
    // folder is the one the task window holds since the task's opening (one
    // held now where the task has no window).
    std::shared_ptr<const plat::HeldFolder> folder = TaskFolderReachedBy(taskFile);
    if (!folder) folder = std::make_shared<const plat::HeldFolder>(U8(QFileInfo(taskFile).absolutePath()));
    const QString ranIn = ThroughHeldFolder(taskFile, folder.get()).chopped(3);
    // Solvar takes up the folder under the name by itself; it is told which
    // folder was looked at here and refuses any other, so no swap between
    // this last look and its start lets it work in another folder.
    if (ReportTaskFolderGone(ranIn + QStringLiteral("kvx"), T(76))) return;
    // A folder that could not be held is named to Solvar by nothing: it
    // takes up what it finds, and says so where it cannot.
    QStringList environment;
    if (folder->IsHeld())
        environment << QStringLiteral("%1=%2").arg(QLatin1String(kTaskFolderVariable),
                                                    QString::fromStdString(folder->Identity()));
    const ResultFilesStamp before = StampResultFiles(ranIn);
    const int exitCode = plat::RunAndWait(QStringLiteral("solvar.exe"), args, environment);
    if (exitCode == -1) {
        // Nothing was calculated: no end message, no protocol of an earlier run.
        ReportProgramNotStarted(QStringLiteral("Solvar"));
        return;
    }
    const QString folderGone = TaskFolderGoneReason(ranIn + QStringLiteral("kvx"));
    if (exitCode != kSolvarFinished) {
        // What the run did and left is read in the folder it ran in,
        // wherever that has gone.
        // Solvar has said why, unless it was ended from outside or crashed;
        // a protocol on disk is an earlier run's, another run's, or this
        // run's, which says why it did not finish where it was ended in
        // order and breaks off otherwise, so none is opened as the result.
        // A refused run touched nothing, so a change is another run's; one
        // that began held the lock, so every change is its own, and what it
        // left beside the task is named.
        const ResultFilesStamp after = StampResultFiles(ranIn);
        QStringList lines;
        if (exitCode == kSolvarNotStarted) {
            // A folder gone is why the run could not start; the task shows
            // no results whoever's they were.
            lines = folderGone.isEmpty() ? RefusedRunTexts(WhatTheLockSays(ranIn), before, after)
                                         : QStringList{T(kCalcNotStarted), folderGone};
        } else {
            UnfinishedRun run;
            run.before = before;
            run.after = after;
            run.endedFromOutside = exitCode == plat::kProgramCrashed;
            run.protocolInOrder = ProtocolOnDiskEndedInOrder(ranIn);
            run.left = LeftByTheRun(ranIn, WhatTheLockSays(ranIn));
            run.folderGone = folderGone;
            lines = UnfinishedRunTexts(run);
        }
        plat::MsgBox(lines.join(kCrLf), plat::vbExclamation, T(30));
        return;
    }
    plat::MsgBox(T(312), plat::vbInformation, T(30));
    // A folder gone since keeps the protocol from being shown: the protocol
    // command names it.
    if (!folderGone.isEmpty()) ReportTaskFolderGoneReason(folderGone, T(76));
    else if (FileExists(ranIn + QStringLiteral("OUT"))) ShowProtocol(ranIn);
}

}  // namespace kv
