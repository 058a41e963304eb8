// Opening tasks into task windows: new task, open task, the common steps
// of every opening, and the opening of an existing task file.
#pragma once

#include "common/files.h"  // SplitPath

#include <QString>
#include <QStringList>
#include <array>
#include <memory>

namespace plat {
class HeldFolder;
}

namespace kv {

class TaskWindow;

// What the openings that read a task file put into the new window.
struct TaskWindowTexts {
    QString comment;
    std::array<QString, 7> settings;  // limit of unknowns, 3 ratios, 3 lengths
};

// Asks for a name and a directory (frmJmenoUlohy), writes the initial task
// file and opens its window.
void NewTask(const QString& extension);
// Picks a task file in the Open dialog (offering to create a missing task),
// reads and rewrites it, and opens its window; the window of a task that is
// open already comes to the front instead.
void OpenTask(const QString& extension);
// Opens the window of a task that a stored detail has just become, with the
// folder held before its files were written (held here where none is given).
TaskWindow* OpenTaskWindow(const QString& path, const QString& name, const QString& directory,
                           std::shared_ptr<const plat::HeldFolder> folder = nullptr);

// Creates the task `name` (cut to 250 characters and trimmed; sets TaskName
// and TaskDir) in `directory` once its name and folder are chosen: asks
// before replacing an existing task file (only that file is replaced, the
// task's other files stay; the task of an open panel is refused), writes
// the initial task file and opens its window. Failures are reported; null when nothing was opened.
TaskWindow* CreateNewTask(const QString& name, const QString& directory, const QString& extension);

// The common steps of every opening: a slot, a new panel with tag, caption
// and name label, the task directory in the slot, the texts read (when
// given), showing the panel, and the recent-task lists (recorded, or only
// refreshed for an opening from the recent menu), and the task's folder
// held for the window (`folder`, held by the opening before it read the
// task file; held here where none is given). Null when no panel can be
// made.
enum class RecentUpdate { Record, RefreshOnly };
TaskWindow* OpenTaskWindowSteps(const QString& path, const QString& name,
                                const QString& directory, const TaskWindowTexts* texts,
                                RecentUpdate recent,
                                std::shared_ptr<const plat::HeldFolder> folder = nullptr);

// The opening of an existing task file by its own path: read, rewrite in
// full form, open the window. The recent-task opening and the start
// dialog differ in what they accept and say. A task that is open already
// is not read again: its panel comes to the front and is returned.
enum class ExistingTaskOpening { Recent, Extended };
TaskWindow* OpenExistingTaskFile(const QString& path, ExistingTaskOpening how);

// A task two of whose files have names that differ only in letter case
// (ulohaA.kvx beside ULOHAA.kvx: two tasks copied into one folder) is not
// worked with, since no name tells which file is the task's and a write
// could replace the other task's file: shows `header`, then the reason
// naming both files, and returns true. The same, by RefuseAmbiguousName,
// where a folder on the way to the task file is named ambiguously. False
// when there is neither.
bool RefuseCaseTwins(const QString& taskFilePath, const QString& header);
// A path a name on which (a folder on the way, or the file's own) fits two
// or more entries whose names differ only in letter case, none spelled as
// the path has it (folders Data and data side by side, the path saying
// DATA): no name tells which is meant, so nothing is read, made or written
// there, nor offered to be made. Shows `header`, then the reason naming the
// entries and the path (AmbiguousNameReason, text 24978), and returns true;
// false, and nothing shown, where no name of the path is ambiguous.
bool RefuseAmbiguousName(const QString& path, const QString& header);

// A task whose folder has left its name while the task is open (removed,
// renamed or moved, its disk unmounted, and for a folder held since the
// task's opening also where another folder or a link now stands under its
// name) has lost every file at once: the usual advice for one missing file
// (edit the data again) cannot help, and nothing of it is read or written.
// `taskFilePath` is a file of the task as its commands reach it: through
// its held folder (ThroughHeldFolder), else by the folder's name. Where the
// folder is gone, shows `header`, then the reason naming the folder by the
// name the user knows (TaskFolderGoneReason), and returns true. The same
// where the folder's name cannot be looked up because this user may not
// search a folder on the way to it: it is not called gone, but out of
// reach, and nothing of it is written either. False, and nothing shown,
// while the folder is where it was.
bool ReportTaskFolderGone(const QString& taskFilePath, const QString& header);
// The same for a folder an opening, Save as or a detail made a task has
// held (`file` reached through it): named under `header` where it has left
// its name since (while a question stood, or between a look and a write),
// and nothing is written there then. False where it is where it was, or
// where nothing could be held (a folder not there yet is no folder gone).
bool ReportHeldFolderLeft(const plat::HeldFolder* folder, const QString& file, const QString& header);
// That reason, with the folder in the place of %1: 24993 where nothing
// stands under the folder's name, 24995 where another folder, a file or a
// link does, 24998 where the name cannot be looked up for want of the right
// to search a folder on the way (the system's reason as %2); empty while
// the folder is where it was, and where its name fails otherwise.
QString TaskFolderGoneReason(const QString& taskFilePath);
// Shows `header`, then a reason found before (TaskFolderGoneReason); true,
// and nothing shown where it is empty, false.
bool ReportTaskFolderGoneReason(const QString& reason, const QString& header);
// "Příčina: složka úlohy již neexistuje (…):" and the folder on a line of
// its own.
inline constexpr int kTaskFolderGoneText = 24993;
// "Příčina: jméno složky úlohy nyní vede jinam …:" and the folder on a line
// of its own: another folder, a file or a link stands under its name.
inline constexpr int kTaskFolderElsewhereText = 24995;
// "Příčina: ke složce úlohy se nelze dostat. … (%2):" and the folder on a
// line of its own: a folder on the way to it may not be searched.
inline constexpr int kTaskFolderOutOfReachText = 24998;

// A task's file under whose name stands something other than a regular file
// (a folder, a symbolic link, a named pipe, a device: another user may put
// one into a folder open to everyone). Such a thing is never opened, so no
// command waits on a pipe or reads through a link. Shows `header`, then the
// reason naming the first such of `paths` (each found without regard to
// case), and returns true; false, and nothing shown, where each is a regular
// file or missing.
bool ReportNotARegularTaskFile(const QStringList& paths, const QString& header);
// That reason (24994 with the file); empty where there is none.
QString NotARegularTaskFileReason(const QStringList& paths);
// "Příčina: pod jménem souboru úlohy není obyčejný soubor, …:" and the file
// on a line of its own.
inline constexpr int kNotARegularTaskFileText = 24994;

// The task file's path by the name the user gave its folder, with the
// file's name as the disk spells it (`onDisk`, found through the folder
// held): the window's caption, the recent lists' entry.
QString NamedLikeOnDisk(const QString& namedPath, const QString& onDisk);

// Task name of a file name: up to, not including, its first dot.
QString TaskNameOfFile(const QString& fileName);
// The task stem of a task-file path (the path less its three-letter
// extension, ending in the dot).
QString TaskStem(const QString& taskFilePath);

}  // namespace kv
