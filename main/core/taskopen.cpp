#include "main/core/taskopen.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <filesystem>
#include <cerrno>
#include <optional>
#include <sys/stat.h>
#include <system_error>

#include "common/files.h"
#include "common/text.h"
#include "common/texts.h"
#include "main/core/catalogue_hooks.h"
#include "main/core/frmjmenoulohy.h"
#include "main/core/shared_state.h"
#include "main/core/mdimerid.h"
#include "main/core/opentasks.h"
#include "main/core/recent.h"
#include "main/task/taskfile.h"
#include "main/core/taskwindow.h"
#include "platform/core/files.h"
#include "platform/qt/forms.h"
#include "platform/qt/strings.h"
#include "platform/qt/twips.h"
#include "platform/qt/ui.h"

namespace kv {

namespace {


bool Exists(const QString& path) { return plat::FileExistsNoCase(U8(path)); }

// The existing task file that `path` names in any case (its spelling on the
// disk), else `path` itself: a task is read, rewritten and shown under the
// name its file really has, so no second file of another case is made.
QString Actual(const QString& path) {
    return QString::fromStdString(ActualTaskFilePath(U8(path)));
}

enum class Probe { Missing, Exists, Failed };

// The existence test of a task file with the file-error box: Retry tests
// again; any other answer, or an error the box does not know (then
// `unknownErrorText` is shown), ends the operation.
Probe ProbeTaskFile(const QString& path, const QString& unknownErrorText);

QString JoinTaskPath(const QString& dir, const QString& name, const QString& ext) {
    return QString::fromStdString(plat::JoinPath(U8(dir), U8(name))) + QLatin1Char('.') + ext;
}

void Warn(const QString& text) {
    plat::Beep();
    plat::MsgBox(text, plat::vbExclamation, T(28));
}

// Reads the task file by the one reading rule and writes it back at once in
// full form. A file that ends inside the settings block is accepted (its
// remaining settings empty) only where `acceptShortSettings`; otherwise it
// fails and stays unchanged. Anything but Ok when it cannot be read or
// rewritten; the write's reason when the rewrite failed.
enum class TaskOpenFault { Ok, CannotRead, FileReadOnly, FolderReadOnly, CannotWrite };

TaskOpenFault ReadAndRewriteTaskFile(const QString& path, bool acceptShortSettings, TaskWindowTexts& texts) {
    // Only a file can be a task file (a folder of that name is not read).
    if (!Exists(path)) return TaskOpenFault::CannotRead;
    TaskFileContent content;
    const TaskFileRead read = ReadTaskFile(U8(path), content);
    if (read == TaskFileRead::CannotOpen) return TaskOpenFault::CannotRead;
    if (read == TaskFileRead::EndedInSettings && !acceptShortSettings) return TaskOpenFault::CannotRead;
    switch (WriteTaskFileWithReason(U8(path), content)) {
    case TaskFileWrite::Ok: break;
    case TaskFileWrite::FileReadOnly: return TaskOpenFault::FileReadOnly;
    case TaskFileWrite::FolderReadOnly: return TaskOpenFault::FolderReadOnly;
    case TaskFileWrite::Failed: return TaskOpenFault::CannotWrite;
    }
    texts.comment = QString::fromStdString(content.comment);
    texts.settings[0] = QString::fromStdString(content.limit);
    for (int i = 0; i < 3; ++i) {
        texts.settings[size_t(1 + i)] = QString::fromStdString(content.ratio[size_t(i)]);
        texts.settings[size_t(4 + i)] = QString::fromStdString(content.length[size_t(i)]);
    }
    return TaskOpenFault::Ok;
}

// Why a task cannot be worked with, when it is known: its file or its
// folder cannot be written (every opening rewrites the task file, and the
// panel writes it again later). Empty otherwise.
QString TaskOpenReason(TaskOpenFault fault, const QString& path) {
    if (fault == TaskOpenFault::FileReadOnly) return T(24975).arg(ShownTaskPath(path));
    if (fault == TaskOpenFault::FolderReadOnly) return T(24976).arg(ShownTaskPath(QFileInfo(path).path()));
    return QString();
}

// "S úlohou nelze pracovat!" with its reason below when it is known, else
// with `fallback` (which may be empty).
void WarnCannotWork(TaskOpenFault fault, const QString& path, const QString& fallback) {
    const QString reason = TaskOpenReason(fault, path);
    if (!reason.isEmpty()) Warn(T(76) + kCrLf + kCrLf + reason + kCrLf);
    else Warn(fallback.isEmpty() ? T(76) : T(76) + kCrLf + kCrLf + fallback + kCrLf);
}

Probe ProbeTaskFile(const QString& path, const QString& unknownErrorText) {
    for (;;) {
        bool exists = false;
        const plat::FileErrorKind err = plat::ProbeFileNoCase(U8(path), exists);
        if (err == plat::FileErrorKind::None) return exists ? Probe::Exists : Probe::Missing;
        const int16_t answer = FileErrorMessage(err);
        if (answer == kFileRetry) continue;
        if (answer == kFileNoMessage) Warn(unknownErrorText);
        return Probe::Failed;
    }
}

// A task that is open already is not opened again: its panel comes to the
// front, the task file is neither read nor rewritten. The panel, or null
// when the task is not open.
TaskWindow* FrontIfOpen(const QString& path) {
    TaskWindow* open = OpenTaskWindowOf(path);
    if (!open) return nullptr;
    if (MDIMerid* main = MainWindow()) main->BringTaskWindowToFront(open);
    return open;
}

// Asks before a task file is replaced; false on Cancel.
bool ConfirmOverwrite(const QString& name) {
    const QString text = T(63) + name.toUpper() + T(64) + kCrLf + T(65);
    return plat::MsgBox(text, plat::vbOKCancel | plat::vbQuestion, T(28)) == plat::vbOK;
}

}  // namespace

bool RefuseCaseTwins(const QString& taskFilePath, const QString& header) {
    const QString reason =
        TaskNamesReason(TaskStem(taskFilePath), taskFilePath, T(kCaseTwinsTextMain), T(kAmbiguousNameTextMain));
    if (reason.isEmpty()) return false;
    Warn(header + kCrLf + kCrLf + reason + kCrLf);
    return true;
}

bool RefuseAmbiguousName(const QString& path, const QString& header) {
    const QString reason = AmbiguousNameReason(path, T(kAmbiguousNameTextMain));
    if (reason.isEmpty()) return false;
    Warn(header + kCrLf + kCrLf + reason + kCrLf);
    return true;
}

namespace {

// The folder's name cannot be looked up: a folder on its way may not be
// searched (made so while the task is open). Nothing is written there then,
// as the guard refuses a held folder whose name does not lead to it; the
// user is told why rather than that a path does not exist.
QString OutOfReachReason(const QString& shown) {
    return T(kTaskFolderOutOfReachText).arg(shown, FileErrorText(plat::FileErrorKind::PermissionDenied));
}

}  // namespace

QString TaskFolderGoneReason(const QString& taskFilePath) {
    const QString folder = QFileInfo(taskFilePath).path();
    switch (plat::HeldFolderState(U8(folder))) {
    case plat::HeldState::Named: return QString();
    case plat::HeldState::Lost: {
        // The task's folder is held, wherever it went; what its name leads
        // to now is not it. Only where nothing stands under the name is the
        // folder gone from it; a name that cannot be looked up is out of
        // reach, and one hidden by a failing disk is not said to be either.
        const QString shown = ShownTaskPath(folder);
        struct stat st {};
        if (::lstat(U8(shown).c_str(), &st) == 0) return T(kTaskFolderElsewhereText).arg(shown);
        if (errno == EACCES) return OutOfReachReason(shown);
        if (errno != ENOENT && errno != ENOTDIR) return QString();
        return T(kTaskFolderGoneText).arg(shown);
    }
    case plat::HeldState::NotHeld: break;
    }
    // A folder that could not be held is asked of by its name alone.
    const QString absolute = QFileInfo(taskFilePath).absolutePath();
    if (plat::DirExistsNoCase(U8(absolute))) return QString();
    // Only a folder that is not there is gone; one whose name cannot be
    // looked up is out of reach, and one hidden by a failing disk is not
    // said to be either.
    std::error_code error;
    const std::filesystem::file_type type = std::filesystem::status(U8(absolute), error).type();
    if (error == std::errc::permission_denied) return OutOfReachReason(QDir::toNativeSeparators(absolute));
    if (type == std::filesystem::file_type::none || type == std::filesystem::file_type::unknown)
        return QString();
    return T(kTaskFolderGoneText).arg(QDir::toNativeSeparators(absolute));
}

bool ReportTaskFolderGoneReason(const QString& reason, const QString& header) {
    if (reason.isEmpty()) return false;
    Warn(header + kCrLf + kCrLf + reason + kCrLf);
    return true;
}

bool ReportTaskFolderGone(const QString& taskFilePath, const QString& header) {
    return ReportTaskFolderGoneReason(TaskFolderGoneReason(taskFilePath), header);
}

QString NotARegularTaskFileReason(const QStringList& paths) {
    for (const QString& path : paths) {
        const std::optional<std::string> named = plat::ResolveNoCase(U8(path));
        struct stat st {};
        if (!named || ::lstat(named->c_str(), &st) != 0 || S_ISREG(st.st_mode)) continue;
        // A link that leads nowhere stands for a missing file: what makes the
        // file clears the link by its name, and nothing is made where it points.
        struct stat target {};
        if (S_ISLNK(st.st_mode) && ::stat(named->c_str(), &target) != 0 && errno == ENOENT) continue;
        return T(kNotARegularTaskFileText).arg(ShownTaskPath(QString::fromStdString(*named)));
    }
    return QString();
}

bool ReportNotARegularTaskFile(const QStringList& paths, const QString& header) {
    const QString reason = NotARegularTaskFileReason(paths);
    if (reason.isEmpty()) return false;
    Warn(header + kCrLf + kCrLf + reason + kCrLf);
    return true;
}

QString TaskNameOfFile(const QString& fileName) {
    const int dot = fileName.indexOf(QLatin1Char('.'));
    return dot < 0 ? fileName : fileName.left(dot);
}

QString TaskStem(const QString& taskFilePath) { return taskFilePath.left(taskFilePath.size() - 3); }

TaskWindow* OpenTaskWindowSteps(const QString& path, const QString& name,
                                const QString& directory, const TaskWindowTexts* texts,
                                RecentUpdate recent, std::shared_ptr<const plat::HeldFolder> folder) {
    MDIMerid* main = MainWindow();
    if (!main) return nullptr;
    const int n = GetTaskSlot();
    SetTaskFolder(n, folder ? std::move(folder) : HoldTaskFolder(path));
    TaskWindow* w = CreateTaskWindow();
    if (!w) {
        FreeTaskSlot(n);
        TakeTaskFolder(n);
        return nullptr;
    }
    TaskWindows[size_t(n)] = w->form();
    w->setTag(QString::number(n));
    w->setCaption(path);
    TaskSlots[size_t(n)].Path = directory;
    const QString upper = name.toUpper();
    const QString shown = kv::ShortenText30(upper);
    w->label4()->setText(shown);
    if (shown != upper) w->label4()->setToolTip(upper);
    if (texts) {
        w->setKomentar(texts->comment);
        for (int i = 0; i < 7; ++i) w->setGridSetting(i, texts->settings[size_t(i)]);
    }
    main->ShowTaskWindow(w);
    if (recent == RecentUpdate::Record) AddRecentFile(path);
    else ShowRecentFilesAll();
    return w;
}

TaskWindow* OpenTaskWindow(const QString& path, const QString& name, const QString& directory,
                           std::shared_ptr<const plat::HeldFolder> folder) {
    CloseDetailCatalogue();
    return OpenTaskWindowSteps(path, name, directory, nullptr, RecentUpdate::Record, std::move(folder));
}

void NewTask(const QString& extension) {
    TaskName.clear();
    TaskDir.clear();
    frmJmenoUlohy& dlg = plat::Load<frmJmenoUlohy>();
    dlg.lblDirDat->setText(DataDir.trimmed());
    plat::CenterForm(dlg);
    plat::ShowModal(dlg);
    plat::Unload<frmJmenoUlohy>();
    if (TaskName.isEmpty()) return;
    CreateNewTask(TaskName, TaskDir, extension);
}

QString NamedLikeOnDisk(const QString& namedPath, const QString& onDisk) {
    const int slash = namedPath.lastIndexOf(QLatin1Char('/'));
    return namedPath.left(slash + 1) + QFileInfo(onDisk).fileName();
}

bool ReportHeldFolderLeft(const plat::HeldFolder* folder, const QString& file, const QString& header) {
    return folder && folder->IsHeld() && ReportTaskFolderGone(file, header);
}

TaskWindow* CreateNewTask(const QString& name, const QString& directory, const QString& extension) {
    TaskName = name.left(250).trimmed();
    TaskDir = directory;
    const QString cannotCreate = T(66) + kCrLf + kCrLf + T(67) + kCrLf;
    const QString path = JoinTaskPath(TaskDir, TaskName, extension);
    // The open task's panel would go on showing and saving the old task.
    if (OpenTaskWindowOf(path)) {
        Warn(T(63) + TaskName.toUpper() + T(kTextTaskOpenInPanel));
        return nullptr;
    }
    if (RefuseCaseTwins(path, T(66))) return nullptr;
    // The task's folder is the one its name leads to now, held before the
    // question: the task file is made there and only while the name still
    // leads there, whatever is put under the name while the question stands.
    auto folder = HoldTaskFolder(path);
    QString file = ThroughHeldFolder(path, folder.get());
    const Probe probe = ProbeTaskFile(file, cannotCreate);
    if (probe == Probe::Failed) return nullptr;
    if (probe == Probe::Exists) {
        if (!ConfirmOverwrite(TaskName)) return nullptr;
        file = Actual(file);  // the task file replaced is the one that exists
    }
    if (ReportHeldFolderLeft(folder.get(), file, T(66))) return nullptr;
    if (!WriteInitialTaskFile(U8(file))) {
        // The folder may have left its name between the look and the write.
        if (!ReportHeldFolderLeft(folder.get(), file, T(66))) Warn(cannotCreate);
        return nullptr;
    }
    return OpenTaskWindowSteps(NamedLikeOnDisk(path, file), TaskName, TaskDir, nullptr, RecentUpdate::Record,
                               std::move(folder));
}

void OpenTask(const QString& extension) {
    TaskName.clear();
    plat::FileDialogOptions options;
    options.title = T(79);
    options.filter = T(77) + extension + QStringLiteral(")|*.") + extension + T(78);
    if (OfferDataDir) options.initialDir = DataDir;
    const plat::FileDialogResult picked = plat::ShowOpenDialog(options);
    if (!picked) return;

    const QString full = picked.fileName;
    const int slash = full.lastIndexOf(QLatin1Char('/'));
    const QString fileName = full.mid(slash + 1);
    const QString dir = full.left(slash + 1);
    TaskName = TaskNameOfFile(fileName);
    if (TaskName.isEmpty()) return;

    // Whatever was picked, the task file is the name's ".kvx" beside it.
    const QString cannotWork = T(76) + kCrLf + kCrLf + T(67) + kCrLf;  // a failure of the existence test
    const QString path = JoinTaskPath(dir, TaskName, extension);
    if (FrontIfOpen(path)) return;
    if (RefuseCaseTwins(path, T(76))) return;
    // Held before the task file is read: the task is the one found now.
    auto folder = HoldTaskFolder(path);
    QString file = ThroughHeldFolder(path, folder.get());
    // A pipe or a link under the task file's name is no missing task to be
    // made anew over it: it is named, and neither read nor replaced.
    if (ReportNotARegularTaskFile({file}, T(76))) return;
    const Probe probe = ProbeTaskFile(file, cannotWork);
    if (probe == Probe::Failed) return;
    if (probe == Probe::Missing) {
        const QString text = T(80) + TaskName.toUpper() + T(81) + kCrLf + T(82);
        if (plat::MsgBox(text, plat::vbOKCancel | plat::vbQuestion, T(28)) != plat::vbOK) return;
        if (ReportHeldFolderLeft(folder.get(), file, T(76))) return;
        WriteInitialTaskFile(U8(file));  // a failure shows when it is read back
    }
    file = Actual(file);
    TaskWindowTexts texts;
    if (const TaskOpenFault fault = ReadAndRewriteTaskFile(file, /*acceptShortSettings=*/true, texts);
        fault != TaskOpenFault::Ok) {
        if (!ReportHeldFolderLeft(folder.get(), file, T(76))) WarnCannotWork(fault, file, T(67));
        return;
    }
    OpenTaskWindowSteps(NamedLikeOnDisk(path, file), TaskName, dir, &texts, RecentUpdate::Record,
                        std::move(folder));
}

TaskWindow* OpenExistingTaskFile(const QString& givenPath, ExistingTaskOpening how) {
    TaskName.clear();
    if (TaskWindow* open = FrontIfOpen(givenPath)) return open;
    if (RefuseCaseTwins(givenPath, T(76))) return nullptr;
    // Held before the task file is read: the task is the one found now.
    auto folder = HoldTaskFolder(givenPath);
    // The file as the disk spells it, reached through the folder held: it
    // is read, rewritten and shown under that one name.
    const QString file = Actual(ThroughHeldFolder(givenPath, folder.get()));
    // What is no file under the task file's name (a pipe, a link) is named
    // rather than called a task that cannot be worked with.
    if (ReportNotARegularTaskFile({file}, T(76))) return nullptr;
    const QString path = NamedLikeOnDisk(givenPath, file);
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    QString fileName = path.mid(slash + 1);
    QString dir = slash < 0 ? QString() : path.left(slash);
    if (how == ExistingTaskOpening::Recent) {
        // The name as the file system has it; empty when there is no file.
        fileName = plat::FileExistsNoCase(U8(file)) ? QFileInfo(file).fileName() : QString();
        dir = path.left(path.size() - path.mid(slash + 1).size());
        TaskName = TaskNameOfFile(fileName);
        if (TaskName.isEmpty()) {
            if (!ReportHeldFolderLeft(folder.get(), file, T(76))) Warn(T(76));
            return nullptr;
        }
    } else {
        // The path as the start dialog handed it back; a task file in the
        // root has the folder "/", a bare file name none.
        const SplitPathResult split = SplitPath(givenPath);
        if (split.fileName.isEmpty() || split.directory.isEmpty()) {
            Warn(T(76));
            return nullptr;
        }
        TaskDir = split.directory;
        dir = split.directory;
        TaskName = TaskNameOfFile(SplitPath(path).fileName);
    }
    TaskWindowTexts texts;
    if (const TaskOpenFault fault = ReadAndRewriteTaskFile(file, how == ExistingTaskOpening::Recent, texts);
        fault != TaskOpenFault::Ok) {
        if (!ReportHeldFolderLeft(folder.get(), file, T(76))) WarnCannotWork(fault, file, QString());
        return nullptr;
    }
    return OpenTaskWindowSteps(path, TaskName, dir, &texts,
                               how == ExistingTaskOpening::Recent ? RecentUpdate::RefreshOnly
                                                                  : RecentUpdate::Record,
                               std::move(folder));
}

}  // namespace kv
