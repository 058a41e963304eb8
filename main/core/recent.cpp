/*
 * Keeps two lists of recently used task files in the settings section "Recent Files": four menu
 * entries (RecentFile1..4) and a history of twenty (RecentFiles1..20), where a key never written
 * reads as "Not Used". A new path enters at position 1 and pushes the older ones down, and the
 * last one falls off. The menu of the main window and of every open task window is then refilled
 * from the stored entries. Opening a recent entry goes through the ordinary opening of an existing
 * task file.
 */
#include "main/core/recent.h"

#include <QAction>
#include <QFileInfo>

#include "main/core/mdimerid.h"
#include "main/core/opentasks.h"
#include "main/core/taskopen.h"
#include "main/core/taskwindow.h"
#include "platform/qt/settings.h"

namespace kv {

namespace {

const char* const kSection = "Recent Files";

QString Read(const QString& key) {
    return plat::GetSetting(QString::fromLatin1(plat::kAppKey), QString::fromLatin1(kSection), key,
                            QStringLiteral("Not Used"));
}
void Write(const QString& key, const QString& value) {
    plat::SaveSetting(QString::fromLatin1(plat::kAppKey), QString::fromLatin1(kSection), key, value);
}
QString MenuKey(int i) { return QStringLiteral("RecentFile") + QString::number(i); }
QString HistoryKey(int j) { return QStringLiteral("RecentFiles") + QString::number(j); }

// The full path is also kept as the item's data, which RecentItemPath prefers over the caption.
void SetItem(QAction* item, const QString& path) {
    // The path is the caption; '&' must not turn into an access key.
    item->setData(path);
    QString shown = path;
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    item->setText(shown);
    item->setVisible(true);
}

}  // namespace

QString RecentMenuEntry(int i) { return Read(MenuKey(i)); }
QString RecentHistoryEntry(int j) { return Read(HistoryKey(j)); }
bool RecentEntryUsed(const QString& value) { return !value.startsWith(QLatin1String("Not Used")); }

QString RecentItemPath(const QAction* item) {
    if (!item) return {};
    return item->data().isValid() ? item->data().toString() : item->text();
}

void FillRecentItems(const std::array<QAction*, 5>& items) {
    for (int i = 1; i <= 4; ++i) {
        const QString v = RecentMenuEntry(i);
        if (!RecentEntryUsed(v)) continue;
        // Item 0 is shown as soon as any stored entry is used; items 1..4 carry entries 1..4.
        if (items[0]) items[0]->setVisible(true);
        if (items[size_t(i)]) SetItem(items[size_t(i)], v);
    }
}

void ShowRecentFiles() {
    if (MDIMerid* m = MainWindow()) FillRecentItems(m->mnuRecentFile);
}

void ShowRecentFilesAll() {
    ShowRecentFiles();
    for (int n = 1; n <= TaskSlotCount(); ++n) {
        TaskWindow* w = TaskWindowOfSlot(n);
        if (!w) continue;
        std::array<QAction*, 5> items{};
        for (int i = 0; i < 5; ++i) items[size_t(i)] = w->recentFileItem(i);
        FillRecentItems(items);
    }
}

bool InRecentMenu(const QString& path) {
    MDIMerid* m = MainWindow();
    if (!m) return false;
    for (int i = 1; i <= 4; ++i) {
        QAction* item = m->mnuRecentFile[size_t(i)];
        if (item && item->isVisible() && RecentItemPath(item) == path) return true;
    }
    return false;
}

void PushRecentMenuFile(const QString& path) {
    // Runs from the bottom up so each entry is copied before it is overwritten: A,B,C,D with a new
    // P become P,A,B,C, and D is dropped.
    for (int i = 3; i >= 1; --i) {
        const QString v = RecentMenuEntry(i);
        if (RecentEntryUsed(v)) Write(MenuKey(i + 1), v);
    }
    Write(MenuKey(1), path);
}

void AddRecentFile(const QString& path) {
    if (!InRecentMenu(path)) PushRecentMenuFile(path);
    ShowRecentFilesAll();
    // Unlike the menu, the history ignores case and surrounding spaces; an entry already there
    // stays in place and nothing is moved.
    const QString wanted = path.trimmed().toUpper();
    for (int j = 1; j <= 20; ++j) {
        const QString v = RecentHistoryEntry(j);
        if (RecentEntryUsed(v) && v.trimmed().toUpper() == wanted) return;
    }
    for (int j = 19; j >= 1; --j) {
        const QString v = RecentHistoryEntry(j);
        if (RecentEntryUsed(v)) Write(HistoryKey(j + 1), v);
    }
    Write(HistoryKey(1), path);
}

void OpenRecentTask(const QString& path) {
    OpenExistingTaskFile(path, ExistingTaskOpening::Recent);
}

}  // namespace kv
