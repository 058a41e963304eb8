#include "common/texts.h"
#include "main/core/savetask.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <vector>

#include "common/files.h"
#include "common/text.h"
#include "main/core/artwork.h"
#include "main/core/mdimerid.h"
#include "main/core/opentasks.h"
#include "main/core/recent.h"
#include "main/core/shared_state.h"
#include "main/core/taskopen.h"
#include "main/core/taskwindow.h"
#include "main/task/taskfile.h"
#include "main/task/taskset.h"
#include "platform/core/files.h"
#include "platform/core/zipwriter.h"
#include "platform/qt/forms.h"
#include "platform/qt/strings.h"
#include "platform/qt/twips.h"
#include "platform/qt/ui.h"

namespace kv {

namespace {



// The task's folder and the name its set is listed by: the stem (the
// caption less its extension) without its dot; the folder by its name, as
// the open-task table holds it, and as the window reaches it (through the
// folder it holds).
struct TaskSet {
    QString dir;
    QString heldDir;
    QString name;
};
TaskSet SetOf(TaskWindow& w) {
    TaskSet s;
    const SplitPathResult split = SplitPath(TaskStem(w.caption()));
    s.name = split.fileName.left(split.fileName.size() - 1);
    const int slot = SlotFromTag(w.tag());
    s.dir = slot > 0 && !TaskSlots[size_t(slot)].Path.isEmpty() ? TaskSlots[size_t(slot)].Path
                                                                  : split.directory;
    s.heldDir = QFileInfo(WorkingTaskFile(w)).path();
    return s;
}

// The file-error box for `err`; an error the box does not know is told
// with `unknownText` and what the error is (a full disk, a refused
// permission). True when the user asks to try again.
bool ReportFileError(plat::FileErrorKind err, const QString& unknownText) {
    const int16_t answer = FileErrorMessage(err);
    if (answer == kFileRetry) return true;
    if (answer == kFileNoMessage) {
        plat::Beep();
        plat::MsgBox(unknownText + kCrLf + kCrLf + FileErrorText(err) + kCrLf, plat::vbExclamation, T(28));
    }
    return false;
}

// One file step with the file-error box: Retry repeats it. False when it
// finally failed.
bool RunFileStep(const std::function<plat::FileErrorKind()>& step, const QString& unknownText) {
    for (;;) {
        const plat::FileErrorKind err = step();
        if (err == plat::FileErrorKind::None) return true;
        if (!ReportFileError(err, unknownText)) return false;
    }
}

QString CleanDir(const QString& dir) { return QDir::cleanPath(dir); }

}  // namespace

// ------------------------------------------------------------ Save as

void SaveTaskAs(const QString& extension) {
    TaskName.clear();
    TaskWindow* w = ActiveTaskWindow();
    if (!w) return;
    const QString oldFile = WorkingTaskFile(*w);
    // Twins of another case beside the task (copied in since it was opened)
    // would be copied as its files.
    if (RefuseCaseTwins(oldFile, T(76))) return;
    // Without the task's folder nothing would be copied, and the panel would
    // stand for a task of no files.
    if (ReportTaskFolderGone(oldFile, T(76))) return;
    plat::FileDialogOptions options;
    options.fileName = w->caption();
    options.filter = T(77) + extension + QStringLiteral(")|*.") + extension;
    options.title = T(83);
    if (OfferDataDir) options.initialDir = DataDir;
    const plat::FileDialogResult picked = plat::ShowSaveDialog(options);
    if (!picked || picked.fileName.isEmpty()) return;
    // The folder may have gone while the dialog stood.
    if (ReportTaskFolderGone(oldFile, T(76))) return;

    const SplitPathResult chosen = SplitPath(picked.fileName);
    const QString newName = TaskNameOfFile(chosen.fileName);
    TaskName = newName;
    if (newName.isEmpty()) return;
    const QString newDir = chosen.directory.isEmpty() ? QDir::currentPath() : chosen.directory;
    const QString newTaskFile = JoinPath(newDir, newName) + QLatin1Char('.') + extension;
    const TaskSet old = SetOf(*w);
    const int slot = SlotFromTag(w->tag());
    const QString upper = newName.toUpper();
    const QString cannotWrite = T(84) + upper + T(85);

    // Another panel's task keeps its files: that panel would go on showing
    // and saving the old task over the copy.
    if (OpenTaskWindowOf(newTaskFile, w)) {
        plat::Beep();
        plat::MsgBox(T(63) + upper + T(kTextTaskOpenInPanel), plat::vbExclamation, T(28));
        return;
    }
    // At the new stem no name would tell which of two twins a copy replaces.
    if (RefuseCaseTwins(newTaskFile, cannotWrite)) return;
    // The new task's folder is the one its name leads to now, held before
    // the question: the copies go there, and only while its name still
    // leads there; the panel holds it from here on.
    std::shared_ptr<const plat::HeldFolder> newFolder = HoldTaskFolder(newTaskFile);
    const QString newFile = ThroughHeldFolder(newTaskFile, newFolder.get());
    const QString newHeldDir = QFileInfo(newFile).path();
    bool exists = false;
    if (!RunFileStep([&] { return plat::ProbeFileNoCase(U8(newFile), exists); }, cannotWrite)) return;
    // Data or results of a task at the new stem are replaced or removed only
    // after the question, also when its task file is gone.
    if (exists || HoldsTaskData(U8(newHeldDir), U8(newName))) {
        const QString text = T(63) + upper + T(64) + kCrLf + T(65);
        if (plat::MsgBox(text, plat::vbOKCancel | plat::vbQuestion, T(28)) != plat::vbOK) return;
    }
    // The task cannot be copied onto itself, under any name that names it
    // (through a link to its folder, in another case).
    if (NamesTaskOf(newTaskFile, *w, newFolder.get())) {
        plat::MsgBox(cannotWrite, plat::vbOKOnly, T(28));
        return;
    }

    // Either folder may have left its name while the question stood:
    // nothing is copied or removed then.
    if (ReportTaskFolderGone(oldFile, T(76))) return;
    if (ReportHeldFolderLeft(newFolder.get(), newFile, cannotWrite)) return;

    const SaveAsPlan plan = PlanSaveAs(U8(old.heldDir), U8(old.name), U8(newHeldDir), U8(newName));
    // A read-only file of the new task is not overwritten or removed.
    auto guarded = [](const std::string& target, const std::function<plat::FileErrorKind()>& act) {
        return plat::IsWriteProtected(target) ? plat::FileErrorKind::PermissionDenied : act();
    };
    // Every copy is written in full beside its target before anything at
    // the new stem is removed or replaced: a disk that fills, or a file
    // that cannot be read, leaves the new stem as it was.
    // What a failed round wrote is gone before the failure is told, and
    // Retry writes every copy again.
    std::vector<std::unique_ptr<plat::SafeFileWriter>> writers;
    for (;;) {
        writers.clear();
        plat::FileErrorKind failed = plat::FileErrorKind::None;
        for (const SaveAsPlan::Copy& c : plan.copies) {
            auto writer = std::make_unique<plat::SafeFileWriter>();
            failed = guarded(c.to, [&] {
                std::string bytes;
                if (const auto k = plat::ReadWholeFile(c.from, bytes); k != plat::FileErrorKind::None) return k;
                if (const auto k = writer->Open(c.to); k != plat::FileErrorKind::None) return k;
                return writer->Write(bytes);
            });
            if (failed != plat::FileErrorKind::None) break;
            writers.push_back(std::move(writer));
        }
        if (failed == plat::FileErrorKind::None) break;
        writers.clear();
        if (!ReportFileError(failed, cannotWrite)) return;
    }
    for (const std::string& stale : plan.removals) {
        if (!RunFileStep([&] { return guarded(stale, [&] { return plat::RemoveNoCase(stale); }); }, cannotWrite))
            return;
    }
    // Put in place; should that fail, what this Save as made is removed
    // again, so no part of a task stands at the new stem as a task.
    std::vector<std::string> made;
    for (size_t i = 0; i < writers.size(); ++i) {
        const std::string& target = plan.copies[i].to;
        const bool existed = plat::FileExistsNoCase(target);
        const plat::FileErrorKind committed = writers[i]->Commit();
        if (committed == plat::FileErrorKind::None) {
            if (!existed) made.push_back(target);
            continue;
        }
        for (const std::string& m : made) plat::RemoveNoCase(m);
        ReportFileError(committed, cannotWrite);
        return;
    }

    // The panel now stands for the new task, under the task file's name on
    // the disk (a task file replaced keeps its spelling), reaches its files
    // through the new folder and shows the dates of the new files.
    w->setTag(QString::number(slot));
    w->setCaption(NamedLikeOnDisk(newTaskFile, QString::fromStdString(ActualTaskFilePath(U8(newFile)))));
    if (slot > 0 && slot < int(TaskSlots.size())) TaskSlots[size_t(slot)].Path = newDir;
    SetTaskFolder(slot, std::move(newFolder));
    const QString shown = ShortenText30(upper);
    w->label4()->setText(shown);
    w->label4()->setToolTip(shown != upper ? upper : QString());
    w->taskFilesChanged();
    AddRecentFile(w->caption());
}

// ------------------------------------------------------------ ZIP export

namespace {
constexpr int kZipReportMs = 15000;  // how long the status line tells where the archive went
}  // namespace

frmZip::frmZip() {
    setObjectName(QStringLiteral("frmZip"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowTitle(T(15306));
    Panel3D2 = plat::MakeControl<QFrame>(this, QStringLiteral("Panel3D2"));
    Panel3D2->setFrameShape(QFrame::StyledPanel);
    Panel3D2->setFrameShadow(QFrame::Sunken);
    Picture1 = plat::MakeControl<QLabel>(this, QStringLiteral("Picture1"));
    Picture1->setPixmap(ProductPicture(32));
    Label1 = plat::MakeControl<QLabel>(Panel3D2, QStringLiteral("Label1"), T(15310));
    Label2 = plat::MakeControl<QLabel>(Panel3D2, QStringLiteral("Label2"));
    Label2->setTextFormat(Qt::PlainText);
    auto* texts = new QVBoxLayout(Panel3D2);
    texts->addWidget(Label1);
    texts->addWidget(Label2);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(Picture1, 0, Qt::AlignTop);
    layout->addWidget(Panel3D2, 1);
    resize(380, 90);
}

void ExportTaskZip() {
    TaskWindow* w = ActiveTaskWindow();
    if (!w) return;
    const QString caption = w->caption();
    const QString taskFile = WorkingTaskFile(*w);
    // Twins of another case beside the task would be packed as its files.
    if (RefuseCaseTwins(taskFile, T(76))) return;
    // Without the task's folder the archive would hold none of its files.
    if (ReportTaskFolderGone(taskFile, T(76))) return;
    plat::FileDialogOptions options;
    // The task file's path without its dot and extension.
    options.fileName = caption.left(caption.size() - 4);
    options.filter = T(15307);
    options.title = T(15306);
    if (OfferDataDir) options.initialDir = DataDir;
    // A name without an extension is an archive all the same: the dialog
    // gives it ".zip" (the proposed name, confirmed unchanged, would
    // otherwise be a file no program opens as an archive) before it asks
    // about replacing a file of the completed name.
    options.defaultSuffix = QStringLiteral("zip");
    options.overwritePrompt = true;
    const plat::FileDialogResult picked = plat::ShowSaveDialog(options);
    if (!picked || picked.fileName.isEmpty()) return;
    // The folder may have gone while the dialog stood.
    if (ReportTaskFolderGone(taskFile, T(76))) return;
    // The archive as it stands on disk: a file whose name matches only in
    // another case was asked about by the dialog and is replaced under its
    // own name.
    const QString archive = picked.fileName;
    const QString archiveName = SplitPath(archive).fileName;
    const TaskSet set = SetOf(*w);
    const QString cannotWrite = T(15393) + archive;
    // A folder on the way (or the archive's own name) that fits entries of
    // other spellings only: no name tells where the archive would go.
    if (RefuseAmbiguousName(archive, cannotWrite)) return;
    // The archive's folder is the one its name leads to now: the archive is
    // written there, and only while the name still leads there (else the
    // path is told not to be there, as for a folder removed).
    const plat::HeldFolder archiveFolder(U8(QFileInfo(archive).absolutePath()));
    plat::GuardFolder(archiveFolder);
    const QString archiveFile = ThroughHeldFolder(archive, &archiveFolder);
    // Whether the archive goes into the task's own folder, under whatever
    // name leads there (a link to it, its name in another case): the very
    // folder the task holds. A task that holds none is judged by the
    // folders' names.
    const std::shared_ptr<const plat::HeldFolder> taskFolder = TaskFolderOf(*w);
    const bool besideTask =
        taskFolder && taskFolder->IsHeld()
            ? archiveFolder.Is(taskFolder->Identity())
            : plat::EqualNoCase(U8(QDir::cleanPath(QFileInfo(archive).absolutePath())), U8(CleanDir(set.dir)));

    // A file of the task itself is never traded for an archive. Any other
    // file of that name stays as it is until the new archive is whole: the
    // writer renames it into place on Commit, and a packing that fails
    // leaves the old file as it was.
    if (besideTask && FileExists(archiveFile) &&
        IsTaskSetFile(plat::JoinPath(U8(set.heldDir), U8(archiveName)), U8(set.heldDir), U8(set.name)) &&
        !plat::LooksLikeZipArchive(U8(archiveFile))) {
        plat::Beep();
        plat::MsgBox(T(15390) + archiveName + T(15391), plat::vbExclamation, T(28));
        return;
    }

    frmZip& progress = plat::Load<frmZip>();
    plat::CenterForm(progress);
    progress.show();
    progress.repaint();

    // The archive is refused where its folder's name no longer leads to it
    // (the guard's "path not found"). Where the task's folder has left its
    // name, as when the archive was to lie beside the task, that is why:
    // the folder is named as every command names it, under the export's
    // header. True when the user asks to try again.
    auto tellArchiveFailure = [&](plat::FileErrorKind err) {
        if (ReportTaskFolderGone(taskFile, cannotWrite)) return false;
        return ReportFileError(err, cannotWrite);
    };
    plat::ZipWriter zip;
    for (;;) {
        const plat::FileErrorKind opened = zip.Open(U8(archiveFile));
        if (opened == plat::FileErrorKind::None) break;
        if (!tellArchiveFailure(opened)) {
            plat::Unload<frmZip>();
            return;
        }
    }
    QStringList notPacked;
    for (const std::string& name : TaskSetFiles(U8(set.heldDir), U8(set.name))) {
        // The archive may lie in the task's folder under a name of the set
        // (another archive of the task is no part of its set).
        if (besideTask && plat::EqualNoCase(name, U8(archiveName))) continue;
        progress.Label2->setText(QString::fromStdString(name));
        progress.repaint();
        if (zip.Add(plat::JoinPath(U8(set.heldDir), name), name) != plat::FileErrorKind::None)
            notPacked << QString::fromStdString(name);
    }
    // A folder that left its name during the packing is no longer the task
    // the user exported: the archive is not written, and an old archive of
    // that name stays.
    if (const QString gone = TaskFolderGoneReason(taskFile); !gone.isEmpty()) {
        zip.Abort();
        plat::Unload<frmZip>();
        ReportTaskFolderGoneReason(gone, T(76));
        return;
    }
    // An archive holding none of the task's files is no export of it: it is
    // not written, and an old archive of that name stays.
    if (zip.Count() == 0) {
        zip.Abort();
        plat::Unload<frmZip>();
        // No file to pack at all: the task file is what such an archive lacks.
        if (notPacked.isEmpty()) notPacked << SplitPath(caption).fileName;
        plat::Beep();
        plat::MsgBox(T(15392) + kCrLf + notPacked.join(kCrLf), plat::vbExclamation, T(28));
        return;
    }
    // The archive is written once; a failure is told, not repeated.
    const plat::FileErrorKind committed = zip.Commit();
    plat::Unload<frmZip>();
    if (committed != plat::FileErrorKind::None) {
        tellArchiveFailure(committed);
        return;
    }
    // The export is quiet otherwise: the status line says where it went.
    if (MDIMerid* m = MainWindow(); m && m->Status)
        m->Status->showMessage(T(15394) + QDir::toNativeSeparators(archive), kZipReportMs);
    if (!notPacked.isEmpty()) {
        plat::Beep();
        plat::MsgBox(T(15392) + kCrLf + notPacked.join(kCrLf), plat::vbExclamation, T(28));
    }
}

}  // namespace kv
