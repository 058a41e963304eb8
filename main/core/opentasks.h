// The open-task table (TaskSlots, TaskWindows of the shared state): the
// choice of a slot and the task window of a slot.
#pragma once

#include <QString>
#include <memory>

namespace plat {
class HeldFolder;
}

namespace kv {

class TaskWindow;

// Number of slots (the largest slot number).
int TaskSlotCount();

// The lowest free slot, taken (Free = 0); a new last slot when none is free.
int GetTaskSlot();

// Marks a slot free when its window closes; a number outside the table is
// ignored.
void FreeTaskSlot(int slot);

// The slot number held in a window's tag; 0 when the tag names no slot.
int SlotFromTag(const QString& tag);

// The task window of a slot in use; null for a free slot or a bad number.
TaskWindow* TaskWindowOfSlot(int slot);

// True when two task-file paths name the same task: each is taken as the
// programs find task files (cleaned; the file of exactly that name, else
// its one spelling in another case), then the two are compared exactly, so
// ulohaA.kvx and ULOHAA.kvx lying side by side are two tasks, while ROH.KVX
// names roh.kvx when that is the only spelling on the disk. Names that no
// file has in any spelling (a task file removed while its panel is open)
// are compared without regard to case: a write under either creates the
// file the other then names.
bool SameTaskFile(const QString& a, const QString& b);

// Whether `taskFile` names the task of the window `w`: the folder its name
// leads to now (links followed, found without regard to case; `named` where
// the caller holds it already) is the very folder the window holds, and the
// file's name, looked up in it as the programs find task files, is the
// window's task file. So a task reached through a link to its folder, or by
// its folder's name in another case, is the open task. A window whose
// folder has left its name stands for none; one that holds no folder is
// compared by SameTaskFile.
bool NamesTaskOf(const QString& taskFile, const TaskWindow& w, const plat::HeldFolder* named = nullptr);

// The open task window whose task file is `taskFile` (other than `except`),
// by NamesTaskOf. Null when no window shows that task. A task has one
// window: an opening of a task that is open brings that window to the front
// (two windows would each write the task file when they close, and the one
// closed last would undo what was typed in the other), and nothing replaces
// the files of an open task.
TaskWindow* OpenTaskWindowOf(const QString& taskFile, const TaskWindow* except = nullptr);

// " je otevřena v panelu úlohy a nelze ji přepsat. …", after "Úloha " and
// the name in capitals: the refusal to replace the files of an open task.
inline constexpr int kTextTaskOpenInPanel = 24404;

// The task folder of `taskFilePath` held and guarded from now on
// (plat::HeldFolder, plat::GuardFolder): the task's files are reached
// through it (ThroughHeldFolder), wherever it goes, and only while its name
// still leads there. The guard ends with the last holder of the result; a
// slot's (SetTaskFolder) is kept until its window has closed.
std::shared_ptr<const plat::HeldFolder> HoldTaskFolder(const QString& taskFilePath);
// The slot's task now lies in the folder held (its opening, Save as); the
// folder held before is let go.
void SetTaskFolder(int slot, std::shared_ptr<const plat::HeldFolder> folder);
// Takes the held folder out of a slot (its window is closing): the caller
// keeps it for the window's last write, until the result goes.
std::shared_ptr<const plat::HeldFolder> TakeTaskFolder(int slot);
// The folder the task of a window holds; null where the window has none.
std::shared_ptr<const plat::HeldFolder> TaskFolderOf(const TaskWindow& w);
// The folder of an open task that `path` (a file of it as its commands
// reach it, ThroughHeldFolder) lies in; null where it lies in none.
std::shared_ptr<const plat::HeldFolder> TaskFolderReachedBy(const QString& path);

// How a task's commands reach `path`, a file of the task's folder given by
// the folder's name: through the folder held (HeldFolder::Path() and the
// file's name), so that nothing another folder put under the name holds is
// ever read or written as the task's, and two tasks whose folders stood
// under one name each work in their own; `path` itself where no folder is
// held. plat::ShownPath (ShownTaskPath) gives back the name.
QString ThroughHeldFolder(const QString& path, const plat::HeldFolder* folder);
// The task file and the stem (ending in the dot) of an open task window as
// its commands reach them: through the folder of its slot, wherever that
// folder is now, so the commands and editors read and write the task's own
// files, never what another folder put under its name holds. Empty for no
// window.
QString WorkingTaskFile(const TaskWindow& w);
QString WorkingTaskStem(const TaskWindow& w);
QString WorkingTaskStem(const TaskWindow* w);
// The main window's active task window: the task of the editors and of the
// main window's task commands. Null where none is active.
TaskWindow* ActiveTaskWindow();
// A path as the user knows it: a path through a held folder by the folder's
// name (plat::ShownPath), in the system's separators; any other as it is.
QString ShownTaskPath(const QString& path);

// Empties the table (a fresh program run; tests).
void ResetTaskSlots();

}  // namespace kv
