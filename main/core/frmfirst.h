// The start dialog frmFirst: a new task (name and directory), the existing
// tasks of any folder, or a recently processed task. It opens and creates
// nothing; it hands its choice back in the hidden boxes txtFN and txtDir:
//   txtFN empty (trimmed)            nothing chosen;
//   txtDir empty, txtFN not empty    txtFN is the full path of a task file;
//   txtDir not empty                 a new task: txtFN its name, txtDir its folder.
// Its size and position are kept in the settings between showings (stored
// on Open and Storno only); it cannot be made smaller than at its first
// showing.
#pragma once

#include <QDialog>
#include <array>

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QToolBar;

namespace plat {
class FocusKeyFilter;
}

namespace kv {

class DirListBox;
class DriveListBox;
class TaskListView;

class frmFirst : public QDialog {
    Q_OBJECT
public:
    frmFirst();

    std::array<QLabel*, 2> Image1{};
    QLabel* Label5 = nullptr;
    QTabWidget* SSTab1 = nullptr;
    // tab 0
    QLabel* Label4 = nullptr;
    QLineEdit* txtJmeno = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* lblDirDat = nullptr;
    QPushButton* cmdChange = nullptr;
    QPushButton* cmdDirDat = nullptr;
    // tab 1
    QLabel* Label1 = nullptr;
    DriveListBox* Drive1 = nullptr;
    DirListBox* Dir1 = nullptr;
    QToolBar* Toolbar1 = nullptr;
    QAction* btnIcon = nullptr;       // key ICON
    QAction* btnSmallIcon = nullptr;  // key SMALLICON
    QAction* btnReport = nullptr;     // key REPORT
    TaskListView* lstView2 = nullptr;
    // tab 2
    TaskListView* lstView = nullptr;
    QCheckBox* chkShow = nullptr;
    // form
    QCheckBox* chkPristeNe = nullptr;
    QPushButton* cmdOpen = nullptr;
    QPushButton* cmdZrusit = nullptr;
    QFrame* Shape1 = nullptr;
    QLineEdit* txtFN = nullptr;
    QLineEdit* txtDir = nullptr;
    QListWidget* File1 = nullptr;

    // Height of a window's title bar in pixels, from the style.
    int TitleBarHeight() const;
    // The outer size (inside, title bar and borders) in twips.
    int OuterWidthTwips() const;
    int OuterHeightTwips() const;
    void SetOuterSizeTwips(int width, int height);
    // The minimum size kept while the dialog is loaded.
    int MinWidth() const { return minWidth_; }
    int MinHeight() const { return minHeight_; }

    // Handlers (the buttons and lists call them; tests may too).
    void cmdOpen_Click();
    void cmdZrusit_Click();
    void cmdChange_Click();
    void cmdDirDat_Click();
    void Toolbar1_ButtonClick(const QString& key);
    // Rebuilds the existing-task list from Dir1's folder.
    void FillExistingTasks();
    // Fills the recent-task list from the history.
    void FillRecentTasks();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void restoreGeometry();
    void storeGeometry();
    void placeControls();
    void storeFirstDialog();
    void tabChanged(int index);
    void existingClicked(int row);
    void recentClicked(int row);
    void headingClicked(TaskListView* list, int column);
    void driveChanged();
    void sizeColumns();

    plat::FocusKeyFilter* keys_ = nullptr;
    std::array<QWidget*, 3> pages_{};
    QString chosenExisting_;
    QString chosenRecent_;
    int minWidth_ = 0;
    int minHeight_ = 0;
    bool placing_ = false;
};

}  // namespace kv
