// The main program's MDI main window: menus, toolbar, status bar and the
// frame in which every task panel lives.
#pragma once

#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>

#include "common/statusbar.h"
#include "main/core/shared_menus.h"

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QMenuBar;
class QToolBar;
class QToolButton;

namespace kv {

class TaskWindow;

// Window position and size in twips.
struct TwipGeometry {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const TwipGeometry&) const = default;
};

// The stored geometry (texts as read; missing or no number: the default)
// corrected for a screen of SW x SH twips.
TwipGeometry CorrectWindowGeometry(const QString& left, const QString& top,
                                   const QString& width, const QString& height,
                                   int screenWidth, int screenHeight);

// Reads a directory setting, takes `defaultDir` when the stored text names
// no folder in any letter case (NamesAFolder: as the folder dialogs judge
// it), and writes the result back in every case; a folder named in another
// case than on disk is kept as typed.
QString ReadDirectorySetting(const QString& section, const QString& key,
                             const QString& defaultDir);

class MDIMerid : public QMainWindow {
    Q_OBJECT
public:
    // Loading: update check, captions, current directory, directories,
    // recent tasks, geometry, options.
    MDIMerid();
    ~MDIMerid() override;

    // ---- controls ----
    QWidget* Picture1 = nullptr;
    QToolBar* Toolbar1 = nullptr;
    QLabel* lblTime = nullptr;
    KeyedStatusBar* Status = nullptr;
    QMdiArea* mdiArea = nullptr;

    QMenuBar* mainMenuBar = nullptr;
    QMenu* mnuSoubor = nullptr;
    std::array<QAction*, 7> mnuSouborItem{};
    std::array<QAction*, 5> mnuRecentFile{};
    QMenu* mnuKatalog = nullptr;
    std::array<QAction*, 6> mnuKatalItem{};
    QMenu* mnuNapoveda = nullptr;
    std::array<QAction*, 6> mnuNapovedaItem{};
    QMenu* mnuPozadavky = nullptr;  // sub-menu of item 3
    QAction* mnuPozCSN = nullptr;
    QAction* mnuPozSTN = nullptr;

    // Toolbar button by key (NEW, NEW2, OPEN, VOLBY1..3, KATMAT, KATDET,
    // KATPODM, COMP, REQ, HELP, WEB, BLOG); null for an unknown key.
    QToolButton* Button(const QString& key) const { return buttons_.value(key); }
    // Drop-down entry by key (CSN, STN of COMP; CSN2, STN2 of REQ).
    QAction* ButtonMenu(const QString& key) const { return buttonMenus_.value(key); }

    // The active task panel (the MDI area's current child); null when none.
    // Stays what it was while a modal dialog or message box is up.
    TaskWindow* ActiveForm() const;

    // ---- handlers (the task panel's menu twins call the same) ----
    void mnuSouborItem_Click(int index);
    void mnuRecentFile_Click(int index);
    void Toolbar1_ButtonClick(const QString& key);
    void Toolbar1_ButtonMenuClick(const QString& key);

    // Adds a new task panel as an MDI child, shows it and makes it active.
    QMdiSubWindow* ShowTaskWindow(TaskWindow* window);
    // Makes an open task panel the active child again (restored when it
    // was minimised), as a switch of windows by the user does.
    void BringTaskWindowToFront(TaskWindow* window);
    // Tells the main window that a task panel is closing.
    void TaskWindowClosing(TaskWindow* window);

    // Menu bar shown in the window (the main one or the active panel's).
    QMenuBar* ShownMenuBar() const;

    // Geometry stored when the window closes (twips); tests read it.
    void RestoreWindowGeometry();
    void CheckForUpdate();

    // How the program ends at once (File menu "Konec"); tests replace it.
    static std::function<void()>& EndProgramNow();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildMenus();
    void buildToolbar();
    void buildStatusBar();
    void SetMainCaptions();
    void ApplyDirDatSetting();
    void placeDateLabel();
    void subWindowActivated(QMdiSubWindow* window);
    void setActivePanel(TaskWindow* window);
    void showMenuBarOf(TaskWindow* window);

    QMap<QString, QToolButton*> buttons_;
    QMap<QString, QAction*> buttonMenus_;
    QWidget* menuHolder_ = nullptr;
    HelpMenu help_;
    TaskWindow* active_ = nullptr;
};

// The main window of the running program (null before it is created).
MDIMerid* MainWindow();

}  // namespace kv
