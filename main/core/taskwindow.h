// What the main program's core needs of a task window (the task panel of
// one open task, an MDI child of the main window). The panel library
// implements it and registers a factory, so the core can create panels
// without depending on the panel's code.
#pragma once

#include <QString>
#include <functional>

class QAction;
class QLabel;
class QMenuBar;
class QWidget;

namespace kv {

class TaskWindow {
public:
    virtual ~TaskWindow() = default;

    // The panel as a widget (the content of its MDI sub-window).
    virtual QWidget* form() = 0;

    // Slot number in the open-task table, as decimal text.
    virtual QString tag() const = 0;
    virtual void setTag(const QString& tag) = 0;
    // The full path of the task file.
    virtual QString caption() const = 0;
    virtual void setCaption(const QString& caption) = 0;

    // The task name label.
    virtual QLabel* label4() = 0;

    // The comment and the seven grid-generation settings (0 the limit of
    // unknowns, 1..3 the ratio values, 4..6 the length values).
    virtual QString komentar() const = 0;
    virtual void setKomentar(const QString& text) = 0;
    virtual QString gridSetting(int index) const = 0;
    virtual void setGridSetting(int index, const QString& text) = 0;

    // Recent-task items of the panel's File menu: 0 the separator, 1..4.
    virtual QAction* recentFileItem(int index) = 0;
    // The panel's own menu bar, shown in the main window while it is active.
    virtual QMenuBar* panelMenuBar() = 0;

    // The panel became, or stopped being, the main window's active child.
    virtual void activatePanel() = 0;
    virtual void deactivatePanel() = 0;

    // The active panel's task now lies in other files (Save as): what the
    // panel shows of its files (the status panels' dates) is read again.
    virtual void taskFilesChanged() = 0;
};

using TaskWindowFactory = std::function<TaskWindow*()>;

// Set once by the program (and by tests) before the first task opens.
void SetTaskWindowFactory(TaskWindowFactory factory);
bool TaskWindowFactorySet();
// A new, not yet shown task window; null when no factory is set.
TaskWindow* CreateTaskWindow();

}  // namespace kv
