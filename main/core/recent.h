// The recent tasks: the four newest paths in the File menus of the main
// window and of every task panel, and a history of twenty paths for the
// start dialog, both kept in the settings ("Recent Files").
#pragma once

#include <QString>
#include <array>

class QAction;

namespace kv {

// "RecentFile1".."RecentFile4" (menu) and "RecentFiles1".."RecentFiles20"
// (history); a missing value reads as "Not Used".
QString RecentMenuEntry(int i);
QString RecentHistoryEntry(int j);
// An entry whose first eight characters are "Not Used" is unused.
bool RecentEntryUsed(const QString& value);

// The path an item of a recent-task menu stands for (its caption).
QString RecentItemPath(const QAction* item);
// Fills items 1..4 (and shows the separator 0) from the used menu entries;
// items of unused entries are left as they are, none is ever hidden again.
void FillRecentItems(const std::array<QAction*, 5>& items);

// The main window's items.
void ShowRecentFiles();
// The main window's items and those of every task panel in use.
void ShowRecentFilesAll();
// True when one of the main window's items 1..4 shows exactly `path`.
bool InRecentMenu(const QString& path);
// Puts `path` at the top of the menu list; the fourth path drops out.
void PushRecentMenuFile(const QString& path);
// Records `path` in both lists and refreshes every menu.
void AddRecentFile(const QString& path);
// Opens the task of a clicked recent item without reordering the lists.
void OpenRecentTask(const QString& path);

}  // namespace kv
