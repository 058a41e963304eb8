// frmFileBox1: the task description form. It edits the task header record
// (record 1 of stem.DT1), opens the regions, boundary-conditions and
// monthly-climate editors with a backup and comparison of their files, and
// each time it closes has the solver input stem.TRN generated, or keeps the
// form open when the user wants to correct the data.
//
// The form finds its task itself: the stem is the caption of the main
// window's active task panel less its last three characters. Callers show it
// with ShowTaskDescriptionForm, which refuses a header file that cannot be
// opened (the file-error box has then been shown) or that is not a whole
// number of records (a message; the file stays as it was).
//
// Activation: the form is activated once when it is shown and again each
// time one of its modal children (an editor, the options or a help dialog)
// has closed. Activation opens the editors that chkOpenFB3, chkOpenFB4 and
// chkOpenFB2 ask for and closes the form when chkAutoClose is set.
#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <vector>

#include "main/input/input_editors.h"
#include "main/input/trn_writer.h"
#include "main/task/records.h"

class QAction;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace plat {
class FocusKeyFilter;
}

namespace kv {

class frmFileBox1 : public QDialog {
    Q_OBJECT
public:
    frmFileBox1();  // Load
    ~frmFileBox1() override;

    // ---- controls ----
    QMenuBar* menuBar = nullptr;
    QMenu* mnuUpravy = nullptr;
    std::array<QAction*, 6> mnuUpravyItem{};    // 2 is a separator
    QMenu* mnuPomucky = nullptr;
    std::array<QAction*, 3> mnuPomuckyItem{};   // 1 is a separator
    QAction* mnuKonec = nullptr;

    std::array<QLabel*, 5> lblString{};
    std::array<QLineEdit*, 5> txtString{};
    QTabWidget* SSTab1 = nullptr;
    QGroupBox* Frame3D2 = nullptr;
    std::array<QLabel*, 5> lblNumber{};         // 1 unused
    std::array<QLineEdit*, 5> txtNumber{};      // 1 unused: the array has no element 1
    std::array<QPushButton*, 5> cmdNumber{};    // warning panels beside 0, 2, 3, 4
    QFrame* pnlTools = nullptr;
    QToolButton* ToolHelp = nullptr;
    QLabel* Label3 = nullptr;
    QFrame* SSPanel3 = nullptr;
    std::array<QLabel*, 2> Label4{};
    QTabWidget* SSTab3 = nullptr;
    std::vector<QLabel*> Label1;                // the notes, by their text order
    QWidget* picAxes = nullptr;                 // sketch of the three axes
    QTabWidget* SSTab2 = nullptr;
    QPushButton* cmdOblasti = nullptr;
    QPushButton* cmdPodminky = nullptr;
    QPushButton* cmdMesice = nullptr;
    QLabel* Label2 = nullptr;
    QCheckBox* chkOpenFB2 = nullptr;            // never shown: flags between the forms
    QCheckBox* chkOpenFB3 = nullptr;
    QCheckBox* chkOpenFB4 = nullptr;
    QCheckBox* chkAutoClose = nullptr;

    // ---- procedures ----
    void SetCaptions();
    void SetHelpTags();
    void InitRecord();
    void AppendEmptyRecord();
    void ClearHeader();
    void ShowRecord();
    void ControlsToRecord();
    void SaveRecord();
    void HideWarningPanels();

    // The header file could be opened when the form loaded.
    bool opened() const { return fileNumber_ != 0; }
    const RecDT1& record() const { return record_; }
    QString stem() const { return stem_; }

    // The form's activation (see the file comment).
    void Activate();

    // Handlers.
    void cmdOblasti_Click();
    void cmdPodminky_Click();
    void cmdMesice_Click();
    void cmdNumber_Click(int index);
    void mnuUpravyItem_Click(int index);
    void mnuPomuckyItem_Click(int index);
    void mnuKonec_Click();
    void ToolHelp_Click();

    // The help routines on this form: its tagged fields in control order.
    std::vector<QWidget*> HelpControls() const;
    void ShowFieldHelp();
    void ShowHelpTopics();

    // The maximum number of unknowns of three axis counts: 3 * X * Y * Z in
    // single precision, as the unknowns field shows it.
    static float UnknownsOf(const QString& x, const QString& y, const QString& z);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;  // QueryUnload, then Unload
    void reject() override;                        // Esc closes like the close box
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void connectFields();
    struct EditorRow;
    void RunEditor(const EditorRow& row);
    void NumberChanged(int index);
    void NumberLostFocus(int index);
    void StringLostFocus(int index);
    void MoveAlongRing(QWidget* from, bool forward);
    void RequestActivation();

    plat::FocusKeyFilter* keys_ = nullptr;
    int fileNumber_ = 0;
    int32_t recordCount_ = 0;
    int32_t currentRecord_ = 1;
    RecDT1 record_;
    QString stem_;
    TrnWriterState trnState_;
    // The minimum axis counts as the record was shown: while the user leaves
    // them so, closing never coarsens the task's grid (GenerateTrn).
    std::array<int32_t, 3> shownAxisCounts_{};
    bool unloaded_ = false;
    bool loading_ = true;
    bool activating_ = false;
};

// Loads the form for the active task panel and shows it modally. False,
// with the form unloaded again, when its header file could not be opened.
bool ShowTaskDescriptionForm();

}  // namespace kv
