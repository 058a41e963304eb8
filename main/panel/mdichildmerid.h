// The task panel: the window of one open task, an MDI child of the main
// window. Its caption is the task file's full path, its tag the slot number
// in the open-task table.
#pragma once

#include <QHash>
#include <QIcon>
#include <QString>
#include <QWidget>
#include <array>
#include <optional>

#include "common/trn/scheme_model.h"
#include "main/core/shared_menus.h"
#include "main/core/taskwindow.h"

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace plat {
class FocusKeyFilter;
class PictureBox;
class LineControl;
}

namespace kv {

// Places of the stretching right column for a panel of outer size W x H
// (twips): the heading, the tree, the four tree buttons, the conversion
// button. Widths and lefts in twips, as fractions where the rules give them.
struct PanelColumnLayout {
    double W = 0, H = 0;                  // after raising to the minimum size
    double text1Width = 0;
    double treeWidth = 0, treeHeight = 0;
    double expandLeft = 0, expandWidth = 0;
    double assemblyLeft = 0, assemblyWidth = 0;
    double resultsLeft = 0, resultsWidth = 0;
    double collapsLeft = 0, collapsWidth = 0;
    double transformWidth = 0;
};
PanelColumnLayout ComputePanelColumnLayout(double outerWidthTwips, double outerHeightTwips);

// Smallest outer size of a panel (twips); a smaller panel springs back.
inline constexpr int kPanelMinWidth = 11600;
inline constexpr int kPanelMinHeight = 5670;

// Item data of the overview tree: the node's key and its picture number.
inline constexpr int kTreeKeyRole = Qt::UserRole;
inline constexpr int kTreePictureRole = Qt::UserRole + 1;

class MDIchildMerid : public QWidget, public TaskWindow {
    Q_OBJECT
public:
    MDIchildMerid();
    ~MDIchildMerid() override;

    // ---- controls ----
    QFrame* Panel3D1 = nullptr;
    QFrame* SSPanel3 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* Label4 = nullptr;
    QFrame* SSPanel4 = nullptr;
    QLabel* Label1 = nullptr;
    QFrame* SSPanel5 = nullptr;
    QPlainTextEdit* txtKomentar = nullptr;
    QFrame* Panel3D3 = nullptr;
    QFrame* SSPanel2 = nullptr;
    QPushButton* imgData = nullptr;
    QPushButton* imgVypocet = nullptr;
    QPushButton* imgGrafika = nullptr;
    QPushButton* imgProtocol = nullptr;
    plat::PictureBox* picScheme = nullptr;
    plat::LineControl* Line1 = nullptr;
    plat::LineControl* Line2 = nullptr;
    QLabel* Text1 = nullptr;
    QTreeWidget* TreeView1 = nullptr;
    QPushButton* cmdExpand = nullptr;
    QPushButton* cmdAssembly = nullptr;
    QPushButton* cmdResults = nullptr;
    QPushButton* cmdCollaps = nullptr;
    QPushButton* cmdTransform = nullptr;
    QLineEdit* txtGPN = nullptr;
    std::array<QLineEdit*, 3> txtGR{};
    std::array<QLineEdit*, 3> txtGL{};

    // ---- menus ----
    QMenuBar* menuBar = nullptr;
    QMenu* mnuSoubor = nullptr;
    std::array<QAction*, 9> mnuSouborItem{};
    std::array<QAction*, 5> mnuRecentFile{};
    QMenu* mnuData = nullptr;
    std::array<QAction*, 7> mnuDataItem{};
    QMenu* mnuVypocet = nullptr;
    std::array<QAction*, 11> mnuVypocetItem{};
    QAction* mnuEvalora = nullptr;
    QAction* mnuEvalisk = nullptr;
    QMenu* mnuGrafika = nullptr;
    std::array<QAction*, 10> mnuGrafikaItem{};
    QMenu* mnuOkna = nullptr;
    std::array<QAction*, 3> mnuOknaItem{};
    QMenu* mnuKatalog = nullptr;
    std::array<QAction*, 6> mnuKatalItem{};
    QMenu* mnuHelp = nullptr;
    std::array<QAction*, 6> mnuHelpItem{};
    QAction* mnuPozCSN = nullptr;
    QAction* mnuPozSTN = nullptr;

    // ---- TaskWindow ----
    QWidget* form() override { return this; }
    QString tag() const override;
    void setTag(const QString& tag) override;
    QString caption() const override { return windowTitle(); }
    void setCaption(const QString& caption) override { setWindowTitle(caption); }
    QLabel* label4() override { return Label4; }
    QString komentar() const override;
    void setKomentar(const QString& text) override;
    QString gridSetting(int index) const override;
    void setGridSetting(int index, const QString& text) override;
    QAction* recentFileItem(int index) override;
    QMenuBar* panelMenuBar() override { return menuBar; }
    void activatePanel() override;
    void deactivatePanel() override;
    void taskFilesChanged() override { UpdateFileInfo(); }

    // Writes the task file from the boxes (ten lines) into `file` (the
    // window's task file where empty). A failure is told with its reason
    // (the folder gone, a read-only file or folder, the file error), and
    // whether the comment or the grid settings changed since the task file
    // last took them are thereby lost; told once for the same texts and the
    // same reason, so leaving the comment and then closing the window say it
    // once, and again where it fails for another reason.
    bool WriteTaskFileFromBoxes(const QString& file = QString());
    // The status panels of the main window for this task.
    void UpdateFileInfo();
    // Shows the conversion button for task files of an older layout.
    void CheckOldLayout();

    // The model of the small picture, from the solver input (the task stem
    // followed by "trn"); a missing or damaged file leaves no model and says
    // nothing.
    void LoadScheme(const QString& path);
    // Redraws the picture from the model, or shows the cross without one.
    void QuickPaint();
    const trn::SchemeModel& scheme() const { return scheme_; }
    // Rebuilds the overview tree from the task's files; the flags unfold the
    // input leaves and the result leaves.
    void FillOverviewTree(bool ShowInputs, bool ShowResults);
    // The four buttons above the tree: FillOverviewTree with their flags,
    // or, where the task's folder is gone, the folder named (under 76).
    void TreeButtonClick(bool ShowInputs, bool ShowResults);
    // The tree node of a key, or null.
    QTreeWidgetItem* treeNode(const QString& key) const;
    // Converts the task files of an older layout, after asking; where the
    // task's folder is gone, names it (under 76) without asking.
    void cmdTransform_Click();
    // Fills the axis interval tables (AxisStepsX/Y/Z, AxisStepCountX/Y/Z) from
    // the task's solver input, for the axis insertion dialog. A missing or
    // empty file changes nothing and says nothing; a file that cannot be
    // opened, is damaged or holds more intervals than the tables take is
    // reported and leaves the tables as they were.
    void ReadTrnAxes();
    // The cross shown while the picture of the model is missing.
    bool crossShown() const;

    QSize sizeHint() const override;

    // Editing the task's data: the task description form, modal; with the
    // option to delete stale results the header file is backed up and
    // compared, and the results are deleted when the data changed.
    // EditRegionNode and EditConditionNode open the form with its regions
    // or conditions table at once.
    void EditData();
    void EditRegionNode();
    void EditConditionNode();
    // Double click in the overview tree: a region or condition leaf opens
    // its table.
    void TreeView1_DblClick();

    // The handlers of the panel's menus.
    void mnuDataItem_Click(int index);
    void mnuSouborItem_Click(int index);
    void mnuOknaItem_Click(int index);
    // The calculation menu (0 compute, 5 protocol, 7 the comparison submenu
    // opening, 10 protocol options) for the main window's active task; each
    // refreshes the status panels and the tree afterwards.
    void mnuVypocetItem_Click(int index);
    // The graphics menu: the graphics program on the active task and the
    // view of the item.
    void mnuGrafikaItem_Click(int index);
    // The calculation menu is opening: its items follow the state of the
    // active task window and the presence of the evaluation programs.
    void CalcMenuOpening();
    // Disables the comparison submenu unless the setting "CSN" is "TRUE"
    // (trimmed, any case); never enables it.
    void ApplyCsnSetting();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void SetCaptions();
    void LoadBackground();
    void layoutColumn();
    void fillWindowList();
    void setPanelControlsEnabled(bool on);
    void clearStatusPanels();
    enum class EditStart { Form, Regions, Conditions };
    void EditTaskData(EditStart start);
    // The task of a menu command: the main window's active panel, else this one.
    const TaskWindow& commandTask() const;
    // The main window's active task window is minimised.
    bool ActiveChildMinimised() const;
    // The status panels and the tree after a calculation command.
    void RefreshAfterCalc();
    // The data menu's options item: the input options, then the panel anew.
    void DataOptions_Click();

    // The comment's write once the press of the mouse that left it ends.
    void WriteWhenThePressEnds();
    // The comment and the seven grid settings, as the boxes hold them.
    using BoxTexts = std::array<QString, 8>;
    BoxTexts boxTexts() const;

    plat::FocusKeyFilter* keys_ = nullptr;
    // What the task file holds of the boxes: as they stood when the window
    // first showed (read from the file, or a new task's), then as last
    // written; and the texts whose write failed and was told, with why.
    BoxTexts saved_{};
    struct UnsavedTold {
        BoxTexts texts;
        QString reason;
        bool operator==(const UnsavedTold&) const = default;
    };
    std::optional<UnsavedTold> toldUnsaved_;
    bool unloaded_ = false;
    bool shown_ = false;
    bool sized_ = false;
    QMenu* windowList_ = nullptr;
    HelpMenu help_;
    trn::SchemeModel scheme_;
    QHash<QString, QTreeWidgetItem*> treeItems_;
    QHash<int, QIcon> pictures_;  // the tree's pictures, made once per panel
};

// Makes the main program create MDIchildMerid panels for its tasks.
void RegisterTaskPanel();

}  // namespace kv
