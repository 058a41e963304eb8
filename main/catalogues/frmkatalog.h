// The materials catalogue window: the user's own catalogue (katal32.mdb,
// Data1, TreeView1) and the standard one (katal32bp.mdb, Data2, TreeView2,
// never written) side by side, the selected material's values on four
// property pages, and the hand-back of a material to the form that asked
// for it (the caller side is kv::PickCatalogueMaterial).
//
// One default instance, loaded at start-up when the own file exists and
// hidden between uses, so its records, trees and tabs survive; the close
// box unloads it. Every stored field shows in a visible box and reaches the
// database through a hidden pair of bound copies (element 0 the own,
// element 1 the standard catalogue).
//
// Tree nodes carry keys of two kinds, one for categories and one for
// materials, so a material named like a category keeps a node of its own
// and is the node selected when it becomes current.
#pragma once

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QFrame;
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
enum class MoveReason;
enum class PendingAction;
}  // namespace plat

namespace kv {

class frmKatalog : public QDialog {
    Q_OBJECT
public:
    frmKatalog();
    ~frmKatalog() override;

    // ---- data sources and trees ----
    plat::DataSource* Data1;
    plat::DataSource* Data2;
    QTabWidget* SSTab2;  // 0 own, 1 standard
    QTabWidget* SSTab1;  // property pages
    QTreeWidget* TreeView1;
    QTreeWidget* TreeView2;
    QLabel* SSPanel3;  // own count
    QLabel* SSPanel1;  // standard count
    QPushButton* cmdFind;
    QPushButton* cmdFind2;

    // ---- visible fields ----
    QLineEdit* txtNazev;
    std::array<QLineEdit*, 3> txtNazev2{};
    QLineEdit* txtLambdaP;
    QLineEdit* txtCp;
    QLineEdit* txtRop;
    QLineEdit* txtMip;
    QLineEdit* txtDeltaP;
    QLineEdit* txtLambdaK;
    QLineEdit* txtZw;
    QLineEdit* txtFu;
    QLineEdit* txtWmk;
    QLineEdit* txtZ2;
    QLineEdit* txtWmp;
    QLineEdit* txtTi;
    QLineEdit* txtFii;
    QPlainTextEdit* tNotes;
    QComboBox* cmbD;
    std::array<QLineEdit*, 2> txtMi{};

    // ---- hidden bound copies (0 own, 1 standard) ----
    std::array<QLineEdit*, 2> txtNazevClip{}, txtLambdaPClip{}, txtCpClip{}, txtRopClip{}, txtMipClip{},
        txtDeltaPClip{}, txtLambdaKClip{}, txtZwClip{}, txtFuClip{}, txtWmKClip{}, txtZ2Clip{};
    std::array<QPlainTextEdit*, 2> tNotesClip{};

    // ---- range indicator panels ----
    QPushButton *cmdLambdaP, *cmdCp, *cmdRop, *cmdMip, *cmdDeltaP, *cmdLambdaK, *cmdWmk, *cmdWmp, *cmdTi, *cmdFii;

    // ---- options ----
    QRadioButton *optVypoctova, *optCharakter, *optVypoctena;
    QRadioButton *optVnejsiStenova, *optVnejsiStresni, *optVnitrni;
    QCheckBox *chkKondenzuje, *chkNaStyku;

    // ---- hidden protocol controls ----
    QCheckBox* chkShow;      // 1: both databases opened
    QRadioButton* optPouzit; // true: selection mode
    QLineEdit* txtLambda;    // hand-back, "-100" = no choice

    // ---- buttons ----
    QPushButton *cmdPouzit, *cmdNavrat, *cmdPridat, *cmdVymazat, *cmdUlozit, *cmdNeulozit;
    QPushButton *Command1, *cmdSet, *cmdGoTo;
    QFrame* Shape1;

    // ---- window state ----
    QString OwnPath, StandardPath;
    bool FirstOwnFill = true, FirstStandardFill = true;
    bool RecordChanged = false, NameChanged = false;
    QString RecordName;
    int LoadHeight = 0, LoadWidth = 0;  // twips
    bool PressureLow = false, PressureMedium = false, PressureHigh = false;
    float DeltaAir = 0.18824f;

    // ---- operations ----
    void LoadCatalogues();
    void FillMaterialTrees(int catalogue);     // 0 own, 1 standard
    void CollapseMaterialTree(int catalogue);
    void ShowMaterialRecord();
    void FillProductionThicknesses();
    void ShowWinterSummerMu();
    // A material node of the own tree bears the name (trimmed, any case).
    // `except` leaves out the node of that stored name (the record being
    // edited), null leaves out nothing.
    bool OwnNameExists(const QString& name, const QString* except = nullptr);
    void CommitOwnRecord(bool refocus);
    void GetTlak();

    // ---- events ----
    void TreeView_Click(int catalogue);
    void TreeView_DblClick(int catalogue);
    void SSTab2_Click();
    void cmdPouzit_Click();
    void cmdNavrat_Click();
    void cmdPridat_Click();
    void cmdUlozit_Click();
    void cmdNeulozit_Click();
    void cmdVymazat_Click();
    void cmdFind_Click(int catalogue);
    void cmdSet_Click();
    void Command1_Click();
    void optVypoctena_Click();
    void Form_Resize();

    // The material nodes of a tree, in node order.
    QList<QTreeWidgetItem*> MaterialNodes(int catalogue) const;
    // The category nodes of a tree that have at least one child, in node order.
    QStringList CategoriesWithItems(int catalogue) const;
    bool IsMaterialNode(const QTreeWidgetItem* node) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void reject() override;

private:
    struct Field;
    std::vector<Field> fields_;
    plat::FocusKeyFilter* keys_;
    std::vector<QTreeWidgetItem*> nodes_[2];  // node order (insertion order)
    bool resizing_ = false;
    bool adding_ = false;

    void setCaptions();
    void buildLayout();
    void bindCopies();
    void wireFields();
    bool openCatalogue(const QString& path, const char* shownName);
    void applyCatalogueRights();
    void afterMove(int catalogue);
    plat::PendingAction beforeMove(int catalogue, plat::MoveReason reason, bool changed);
    void setButtonsAdding(bool adding);
    void showRecordAll();
    bool editingAllowed() const;
    Field* fieldOf(const QWidget* box);
    void fieldChanged(Field& f);
    void fieldLostFocus(Field& f);
    void nameLostFocus();
    void clipChanged(QWidget* clip0, bool isName);
    void panelClicked(Field& f);
    QTreeWidget* tree(int catalogue) const;
    plat::DataSource* data(int catalogue) const;
};

}  // namespace kv
