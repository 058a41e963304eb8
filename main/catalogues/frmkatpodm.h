// The catalogue of boundary conditions and climate (opodm32.mdb, table
// hodnoty): exterior localities and interior room kinds in two trees by
// category, the shown record on its pages (design values, twelve monthly
// means, note), editing with adding, storing, discarding and deleting, and
// the hand-back of a record to the form that asked for it.
//
// One default instance. Callers (kv::BrowseBoundaryCatalogue, the monthly
// climate picks, frmSetBound) preset cmdPouzit/optPouzit and the target,
// show it modally and read the bound boxes after it hid itself; txtLambda
// holds "1" (exterior target), "2" (interior target) or "-100" (no choice).
// The close box counts as cmdNavrat.
//
// What holds:
//  - Records are found by name (Lokalita) or category in memory, without
//    regard to case, first match in record-set order; no criterion is ever
//    built from a name.
//  - Moving to another record passes CommitPendingChanges first: a new
//    record is stored, edits of a shown one are stored or dropped after
//    "Uložit změny?"; a find never writes by itself.
//  - A record being added is never stored by Discard.
//  - AppliedDeltaTai is the surcharge that the shown monthly temperatures
//    contain; it changes only when cmdDelta actually shifted them.
#pragma once

#include <QDialog>
#include <QStringList>
#include <array>
#include <vector>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace plat {
class DataSource;
class FocusKeyFilter;
class PictureBox;
enum class MoveReason;
enum class PendingAction;
}  // namespace plat

namespace kv {

class frmKatPodm : public QDialog {
    Q_OBJECT
public:
    frmKatPodm();  // Form_Load
    ~frmKatPodm() override;

    // ---- data and trees (index 0 exteriors, 1 interiors) ----
    plat::DataSource* Data1;
    QTabWidget* SSTab2;
    std::array<QTreeWidget*, 2> TreeView1{};
    std::array<QLabel*, 2> SSPanel3{};
    QTabWidget* SSTab1;  // 0 design values, 1 monthly values, 2 note

    // ---- record pages ----
    QLabel* Label23;
    QLineEdit* txtNazev;
    std::array<QLineEdit*, 3> txtNazev2{};  // 0 and 2: the name on the other pages
    QTabWidget* SSTab4;                     // exterior
    QTabWidget* SSTab3;                     // interior
    QLineEdit *txtTe, *txtTe06, *txtFie, *txtPe, *txtTePrum, *txtPocetDnu, *txtZacatek, *txtMore;
    QCheckBox* chkVitr;
    QLineEdit *txtTap, *txtTi, *txtFii, *txtPi, *txtE1;
    QPushButton *cmdHelp1, *cmdHelp2, *cmdHelp3, *cmdCalcE1;
    QGroupBox* Frame3D6;
    QRadioButton *optExterier, *optInterier;
    std::array<QLineEdit*, 12> txtDelka{}, txtT{}, txtFi{}, txtP{};
    QPushButton* cmdDelta;
    plat::PictureBox* Picture1;
    QCheckBox* chkPrep;
    QPlainTextEdit* tNotes;

    // ---- warning panels ----
    QPushButton *cmdTe, *cmdTe06, *cmdFie, *cmdPe, *cmdTePrum, *cmdPocetDnu, *cmdZacatek, *cmdMore;
    QPushButton *cmdTap, *cmdTi, *cmdFii, *cmdPi, *cmdE1;
    std::array<QPushButton*, 12> cmdDny{}, cmdT{}, cmdFi{}, cmdP{};

    // ---- buttons ----
    QPushButton *cmdPridat, *cmdVymazat, *cmdUlozit, *cmdNeulozit, *cmdPouzit, *cmdNavrat;

    // ---- hidden protocol controls ----
    QCheckBox* chkShow;        // checked: the database could be opened
    QRadioButton* optPouzit;   // selection mode
    QLineEdit* txtLambda;      // "1", "2" or "-100"
    QLineEdit* txtExterier;    // bound to Exterier
    QLineEdit* txtVitr;        // bound to Vitr, mirrored by chkVitr

    // ---- window state ----
    QString CataloguePath;
    bool FirstLoad = true;
    bool RecordChanged = false;
    QString RememberedName;
    float AppliedDeltaTai = 0;

    // ---- procedures ----
    bool OpenCatalogueDatabase(const QString& path);
    void LoadCatalogue();
    void FillConditionTree(int index);
    void CollapseTree(int index);
    bool NameInTree(int index, const QString& name);
    void CommitPendingChanges(bool focusTree);
    void ShowExteriorOrInterior();
    void ApplyCatalogueRights();
    void DrawMonthlyChart();
    // The first category of a tree expanded and its first item selected
    // (the data control does not move); false for an empty tree.
    bool SelectFirstItem(int index);

    // ---- events ----
    void TreeView1_Click(int index);
    void TreeView1_DblClick(int index);
    void SSTab2_Click();
    void SSTab1_Click();
    void cmdPouzit_Click();
    void cmdNavrat_Click();
    void cmdPridat_Click();
    void cmdUlozit_Click();
    void cmdNeulozit_Click();
    void cmdVymazat_Click();
    void cmdCalcE1_Click();
    void cmdDelta_Click();
    void cmdHelp_Click(int which);  // 1 Tai, 2 Ti, 3 ΔTai
    void txtT_DblClick(int month);
    void txtFi_DblClick(int month);

    // Tree queries, in node order.
    QList<QTreeWidgetItem*> ItemNodes(int index) const;
    QStringList CategoriesWithItems(int index) const;
    // The exterior pages are shown (not hidden), whether or not the window is.
    bool ExteriorShown() const;
    bool Adding() const { return adding_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Field;
    std::vector<Field> fields_;
    plat::FocusKeyFilter* keys_ = nullptr;
    std::array<std::vector<QTreeWidgetItem*>, 2> nodes_;  // node order
    bool adding_ = false;
    bool opened_ = false;

    void buildLayout();
    void bindFields();
    void wireFields();
    void setCaptions();  // LoadCaptions
    plat::PendingAction beforeMove(plat::MoveReason reason, bool changed);
    void Data1_Reposition();
    void setButtonsAdding(bool adding);
    void afterStoreRefresh();
    Field* fieldOf(const QWidget* box);
    void fieldChanged(Field& f);
    void fieldLostFocus(Field& f);
    void nameLostFocus();
    void panelClicked(Field& f);
    void fillMonths(std::array<QLineEdit*, 12>& row, int month, int questionId);
    void focusCycle(QWidget* from, bool forward);
};

}  // namespace kv
