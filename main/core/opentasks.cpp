#include "main/core/opentasks.h"

#include "main/core/mdimerid.h"
#include "main/core/shared_state.h"
#include "main/core/taskwindow.h"
#include "platform/core/files.h"

#include <QDir>
#include <QFileInfo>
#include <optional>
#include <utility>

namespace kv {

namespace {
TaskWindowFactory g_factory;
}

void SetTaskWindowFactory(TaskWindowFactory factory) { g_factory = std::move(factory); }
bool TaskWindowFactorySet() { return bool(g_factory); }

TaskWindow* CreateTaskWindow() { return g_factory ? g_factory() : nullptr; }

static void EnsureIndexZero() {
    if (TaskSlots.empty()) TaskSlots.resize(1);
    if (TaskWindows.size() < TaskSlots.size()) TaskWindows.resize(TaskSlots.size());
}

int TaskSlotCount() {
    EnsureIndexZero();
    return int(TaskSlots.size()) - 1;
}

int GetTaskSlot() {
    EnsureIndexZero();
    for (int n = 1; n <= TaskSlotCount(); ++n) {
        if (TaskSlots[size_t(n)].Free != 0) {
            TaskSlots[size_t(n)].Free = 0;
            return n;
        }
    }
    TaskSlots.push_back(TaskSlot{});
    TaskWindows.emplace_back();
    return TaskSlotCount();
}

void FreeTaskSlot(int slot) {
    if (slot < 1 || slot > TaskSlotCount()) return;
    TaskSlots[size_t(slot)].Free = -1;
}

int SlotFromTag(const QString& tag) {
    bool ok = false;
    const int n = tag.trimmed().toInt(&ok);
    return ok && n >= 1 && n <= TaskSlotCount() ? n : 0;
}

TaskWindow* TaskWindowOfSlot(int slot) {
    if (slot < 1 || slot > TaskSlotCount() || TaskSlots[size_t(slot)].Free != 0) return nullptr;
    return dynamic_cast<TaskWindow*>(TaskWindows[size_t(slot)].data());
}

namespace {
// The file a task-file path stands for: cleaned ("//", "/./"), then as the
// disk spells it when the name resolves (exactly, or its one spelling in
// another case). A name that no file has yet in any spelling stands for the
// file a write would create, which each of its other spellings would then
// name: such names are keyed without regard to case (marked, so that they
// never equal the key of an existing file). A name that matches only twins
// keeps its own spelling.
std::string TaskFileKey(const QString& path) {
    const std::string clean = QDir::cleanPath(path).toStdString();
    if (const auto resolved = plat::ResolveNoCase(clean)) return *resolved;
    std::string created;
    if (plat::ResolveForWrite(clean, created) == plat::FileErrorKind::None)
        return '\n' + QString::fromStdString(created).toCaseFolded().toStdString();
    return clean;
}
}  // namespace

bool SameTaskFile(const QString& a, const QString& b) { return TaskFileKey(a) == TaskFileKey(b); }

bool NamesTaskOf(const QString& taskFile, const TaskWindow& w, const plat::HeldFolder* named) {
    const auto folder = TaskFolderOf(w);
    if (!folder || !folder->IsHeld()) return SameTaskFile(taskFile, w.caption());
    // A window whose folder has left its name stands for no task by any
    // name: its task is wherever its folder went, and it writes nothing.
    if (!folder->StillNamed()) return false;
    // The folder the name leads to now (through any link, in any case) is
    // the window's own; the file's name is then looked up in it as the
    // window's task file is, so twins of another case stay two tasks.
    std::optional<plat::HeldFolder> heldNow;
    if (!named) named = &heldNow.emplace(QFileInfo(QDir::cleanPath(taskFile)).absolutePath().toStdString());
    if (!named->IsHeld() || !folder->Is(named->Identity())) return false;
    const QString inFolder = ThroughHeldFolder(QDir::cleanPath(taskFile), folder.get());
    return TaskFileKey(inFolder) == TaskFileKey(WorkingTaskFile(w));
}

TaskWindow* OpenTaskWindowOf(const QString& taskFile, const TaskWindow* except) {
    if (taskFile.trimmed().isEmpty()) return nullptr;
    const plat::HeldFolder named(QFileInfo(QDir::cleanPath(taskFile)).absolutePath().toStdString());
    for (int n = 1; n <= TaskSlotCount(); ++n) {
        TaskWindow* w = TaskWindowOfSlot(n);
        if (w && w != except && NamesTaskOf(taskFile, *w, &named)) return w;
    }
    return nullptr;
}

std::shared_ptr<const plat::HeldFolder> HoldTaskFolder(const QString& taskFilePath) {
    const std::string folder = QFileInfo(taskFilePath).absolutePath().toStdString();
    auto held = std::make_shared<const plat::HeldFolder>(folder);
    plat::GuardFolder(*held);
    return held;
}

void SetTaskFolder(int slot, std::shared_ptr<const plat::HeldFolder> folder) {
    if (slot < 1 || slot > TaskSlotCount()) return;
    TaskSlots[size_t(slot)].Folder = std::move(folder);
}

std::shared_ptr<const plat::HeldFolder> TakeTaskFolder(int slot) {
    if (slot < 1 || slot > TaskSlotCount()) return nullptr;
    return std::exchange(TaskSlots[size_t(slot)].Folder, nullptr);
}

std::shared_ptr<const plat::HeldFolder> TaskFolderOf(const TaskWindow& w) {
    const int slot = SlotFromTag(w.tag());
    return slot > 0 ? TaskSlots[size_t(slot)].Folder : nullptr;
}

std::shared_ptr<const plat::HeldFolder> TaskFolderReachedBy(const QString& path) {
    const std::string folder = QFileInfo(path).path().toStdString();
    for (int n = 1; n <= TaskSlotCount(); ++n) {
        const auto& held = TaskSlots[size_t(n)].Folder;
        if (held && held->IsHeld() && held->Path() == folder) return held;
    }
    return nullptr;
}

QString ThroughHeldFolder(const QString& path, const plat::HeldFolder* folder) {
    if (!folder || !folder->IsHeld()) return path;
    return QString::fromStdString(folder->Path()) + QLatin1Char('/') + QFileInfo(path).fileName();
}

QString WorkingTaskFile(const TaskWindow& w) { return ThroughHeldFolder(w.caption(), TaskFolderOf(w).get()); }

QString WorkingTaskStem(const TaskWindow& w) {
    const QString file = WorkingTaskFile(w);
    return file.left(file.size() - 3);
}

QString WorkingTaskStem(const TaskWindow* w) { return w ? WorkingTaskStem(*w) : QString(); }

TaskWindow* ActiveTaskWindow() {
    MDIMerid* main = MainWindow();
    return main ? main->ActiveForm() : nullptr;
}

QString ShownTaskPath(const QString& path) {
    return QDir::toNativeSeparators(QString::fromStdString(plat::ShownPath(path.toStdString())));
}

void ResetTaskSlots() {
    TaskSlots.assign(1, TaskSlot{});
    TaskWindows.assign(1, nullptr);
    plat::StopGuardingAllFolders();
}

}  // namespace kv
