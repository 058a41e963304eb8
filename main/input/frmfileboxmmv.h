// frmFileboxMMV: the monthly climate of one task for the annual moisture
// balance. It edits record 1 of stem.MMV (days, θi, φi, θe, φe of the twelve
// months, how φi is obtained, the construction variant, the start month,
// the years and the surcharge) and, each time it closes with some monthly
// temperature or humidity given, writes stem.mmt for the calculation.
//
// The form finds its task itself: the stem is the caption of the main
// window's active task panel less its last three characters. stem.MMV is
// open from the form's loading to its unloading; a form whose file could
// not be opened, or is not a whole number of records (opened() false; the
// file stays as it was), reads and writes nothing and is not shown
// (ShowMonthlyClimateForm, monthly_climate_entry.h).
//
// In the modes 1 (humidity class) and 2 (vapour production) every φi box
// follows its inputs: any change of θi, θe or φe of a month recomputes that
// month, a change of the class, n, G or V all months, also while a record
// is being shown, so a record loaded in these modes shows computed values.
#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "main/input/monthly_climate_entry.h"
#include "main/task/records.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace plat {
class FocusKeyFilter;
}

namespace kv {

class frmFileboxMMV : public QDialog {
    Q_OBJECT
public:
    frmFileboxMMV();  // Load
    ~frmFileboxMMV() override;

    // ---- controls (month index m = 0 January .. 11 December) ----
    QMenuBar* menuBar = nullptr;
    QMenu* mnuFormular = nullptr;
    QAction* mnuClearForm = nullptr;
    QMenu* mnuPomucky = nullptr;
    std::array<QAction*, 5> mnuPomuckyItem{};  // 1 is a separator, 2 unused
    QAction* mnuKonec = nullptr;

    std::array<QGroupBox*, 2> Frame3D2{};      // 0 unused
    std::array<QRadioButton*, 3> optFi{};      // 0 typed, 1 humidity class, 2 production
    QComboBox* Combo2 = nullptr;               // humidity class 1..5
    std::array<QLabel*, 10> Label11{};         // 0..3 and 7..9 used
    std::array<QLabel*, 8> Label12{};          // 5..7 used: units of n, G, V
    std::array<QLineEdit*, 6> txtNumber{};     // 0 start month, 1 n, 2 G, 3 V, 4 years, 5 surcharge
    std::array<QPushButton*, 6> cmdNumber{};   // their warning panels

    QGroupBox* Frame3D1 = nullptr;
    QTabWidget* SSTab3 = nullptr;
    std::array<QLabel*, 12> Label1{};          // month names
    std::array<QLabel*, 16> Label6{};          // column headers, each twice
    std::array<QLineEdit*, 12> txtDelka{}, txtTi{}, txtFi{}, txtTe{}, txtFe{};
    std::array<QPushButton*, 12> cmdDny{}, cmdTi{}, cmdFi{}, cmdTe{}, cmdFe{};
    QPushButton* cmdInsert = nullptr;
    QPushButton* cmdInfo = nullptr;
    QPushButton* cmdSet = nullptr;
    QLabel* Label2 = nullptr;

    QGroupBox* Frame1 = nullptr;
    QComboBox* Combo1 = nullptr;               // construction variant
    std::array<QFrame*, 1> Frame2{};
    QLabel* Label3 = nullptr;                  // the variant's note
    QCheckBox* chkPocMes = nullptr;            // the calculation finds the start month

    // ---- form state ----
    int16_t CatalogueSide = 1;                 // 1 exterior, 2 interior: the side a catalogue pick offers
    bool CatalogueTreesPrepared = false;
    int16_t SavedClassIndex = -5;              // -5: none saved

    // ---- procedures ----
    void OpenRecord();
    void NewRecord();
    void SaveRecord();
    void ControlsToRecord();
    void RecordToControls();
    void HideWarnings();
    void SetDefaultValues();
    void SetHelpTags();
    void LoadMonthlySettings();
    void SetMonthlyFormTexts();
    // Month -1: all twelve months; 0..11 that month.
    void UpdateInteriorHumidity(int month);
    float MoistureExcess(int month, float thetaI, int classIndex, float thetaE) const;
    void ShowVapourProduction();
    void ShowContextHelp();
    // Writes stem & "MMT" from record 1 of stem.MMV; reports its own errors.
    void WriteMonthlyClimate(const QString& stem);

    bool opened() const { return MmvFileNumber != 0; }
    const RecMMV& record() const { return record_; }
    QString stem() const { return stem_; }
    int32_t RecordCount = 0;
    int32_t CurrentRecord = 1;

    // The tagged controls in control order (the context help's list).
    std::vector<QWidget*> HelpControls() const;

    // ---- handlers ----
    void optFi_Click();
    void chkPocMes_Click();
    void Combo1_Click();
    void mnuClearForm_Click();
    void mnuPomuckyItem_Click(int index);
    void mnuKonec_Click();
    void cmdInsert_Click();
    void cmdInfo_Click();
    void cmdSet_Click();

    // The value boxes: the month columns and txtNumber, one family.
    enum class Column { Delka, Ti, Fi, Te, Fe, Number };
    // A value of a month column (not Number) as its boxes show it, whichever
    // way it came (a record shown, a box left, a catalogue's pick, the
    // standard conditions, a value copied to every month): the column's
    // format "###0.0#" with the system's separator ("31,0", "30,42").
    static QString MonthText(Column column, float v);
    QLineEdit* Box(Column column, int index) const;
    QPushButton* WarningPanel(Column column, int index) const;
    void WarningPanel_Click(Column column, int index);
    void Box_DblClick(Column column, int index);

protected:
    void closeEvent(QCloseEvent* event) override;  // QueryUnload, then Unload
    void reject() override;                        // Esc: the form has no cancel button
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildMonthGrid(QWidget* page);
    void buildMenus();
    void connectHandlers();
    bool Locate(const QWidget* w, Column& column, int& index) const;
    void BoxChanged(Column column, int index);
    void BoxGotFocus(Column column, int index);
    void BoxLostFocus(Column column, int index);
    QWidget* NextOnPath(QWidget* from, bool forward) const;
    bool RangeCheckAllowed(bool numberBox) const;
    // A month box whose text is a value no physics allows (a temperature
    // below absolute zero, a humidity outside 0..100 %): false for any other
    // box or value.
    bool HoldsImpossibleValue(Column column, int index) const;
    // Beeps, says why the value of the box cannot be taken and puts the focus
    // back on it; the text stays as typed.
    void RefuseImpossibleValue(Column column, int index);
    QString ImpossibleValueText(Column column, int index) const;
    // The range check of a box as its text stands; a text that is no number
    // (a stored NaN or infinity shows as such) is out of range.
    bool BoxOutOfRange(Column column, int index) const;
    void ShowWarningPanel(Column column, int index);
    // After a record is shown: every enabled box whose value the range check
    // would flag when left, or that no physics allows, shows its warning
    // panel (without the beep), so a value read from the file is marked as a
    // typed one is. A humidity of 0 is a month not given and stays unmarked.
    void MarkStoredValues();
    // The closing check: refuses the first value no physics allows, naming
    // a box the user can change; false when there is none.
    bool RefuseImpossibleValueOnClosing();
    // The closing check of a record stem.mmt could not carry as the form
    // shows it (FirstValueTheFormCannotHold): the message names the field,
    // for a list or the options also the file and the number it holds, and
    // the focus goes to that control; false when there is none.
    bool RefuseValueTheFormCannotHold();
    // A computed φi of `month` outside 0..100 %: the message names the
    // production G when a negative G causes it, else the typed-humidity
    // option, and the focus goes there.
    void RefuseComputedHumidity(int month);
    int CountMonthlyValues() const;
    int HumidityMode() const;  // the option set, -1 none

    plat::FocusKeyFilter* keys_ = nullptr;
    int MmvFileNumber = 0;
    RecMMV record_;
    QString stem_;
    bool unloaded_ = false;
};

}  // namespace kv
