// frmVzduch: the equivalent thermal conductivity λ (and for some layers the
// heat capacity c and density ρ) of one layer, one method per main tab of
// SSTab3: 0 air layers (sub-tabs SSTab1: table, detailed, small cavities),
// 1 two materials, 2 metal profiles, 3 point bridges (sub-tabs SSTab2:
// anchors, fasteners, weighted average), 4 unused and disabled, 5 the
// approximate method.
//
// Caller (the regions table editor): CenterForm (which loads it), preset the
// fields, ShowModal, read txtLambda ("-100" = no value), chkAir, chkTZM,
// chkMi and txtNumber[0], Unload. OK computes the visible tab afresh, sets
// chkAir / chkTZM and hides the window; Storno writes "-100" and hides it.
// No calculation hands back a λ of 0 or below.
#pragma once

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace plat {
class FocusKeyFilter;
}

namespace kv {

class frmVzduch : public QDialog {
    Q_OBJECT
public:
    frmVzduch();
    ~frmVzduch() override;

    // ---- hidden results ----
    QLineEdit* txtLambda = nullptr;
    QLineEdit* txtCVysl = nullptr;
    QLineEdit* txtRoVysl = nullptr;
    QCheckBox* chkAir = nullptr;
    QCheckBox* chkTZM = nullptr;

    // ---- frame ----
    QTabWidget* SSTab3 = nullptr;
    QTabWidget* SSTab1 = nullptr;   // air-layer methods
    QTabWidget* SSTab2 = nullptr;   // point-bridge methods
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdZrusit = nullptr;   // Esc
    std::array<QLabel*, 7> Label1{};    // 4 approximate-method source, 5 top, 6 note
    std::array<QLabel*, 41> Label2{};   // 19 bridge factor caption, 40 data note
    std::array<QLabel*, 4> Label3{};    // air-layer conditions of use
    std::array<QLabel*, 67> Label4{};   // explanatory texts and fastener captions

    // ---- field families ----
    std::array<QLineEdit*, 14> txtNumber{};
    std::array<QLineEdit*, 8> txtD{};
    std::array<QLineEdit*, 22> txtLa{};
    std::array<QLineEdit*, 6> txtC{};
    std::array<QLineEdit*, 6> txtRo{};
    std::array<QLineEdit*, 10> txtNazev{};
    std::array<QToolButton*, 11> cmdKatal{};
    std::array<QPushButton*, 6> cmdShow{};

    // ---- tab 0, air layers ----
    std::array<QRadioButton*, 3> optPoloha{};
    std::array<QRadioButton*, 2> optTyp{};
    QPushButton* cmdHelp = nullptr;
    QToolButton* cmdInfo = nullptr;
    QCheckBox* chkMi = nullptr;

    // ---- tabs 1 and 2 ----
    std::array<QCheckBox*, 3> chkVlivRoC{};
    std::array<QToolButton*, 2> ToolHelp{};
    QComboBox* cmbTypCW = nullptr;
    QCheckBox* chkVzduch = nullptr;
    QToolButton* infD = nullptr;
    std::array<QFrame*, 10> Shape2{};   // 2, 3 the CW profile; 8, 9 the CD profile
    std::array<QFrame*, 2> Shape7{};    // air inside the profiles

    // ---- tab 3, point bridges ----
    QComboBox* Combo1 = nullptr;        // anchor metal
    QCheckBox* chkChi = nullptr;
    QToolButton* Toolbar1 = nullptr;    // typical cross-sections
    QPushButton* cmdInf = nullptr;      // when the fastener correction applies
    QFrame* SSPanel8 = nullptr;

    // ---- tab 5, approximate method ----
    QGroupBox* Frame3 = nullptr;
    std::array<QRadioButton*, 11> optTZM{};

    void SetCaptions();
    void cmdOK_Click();
    void cmdZrusit_Click();
    void cmdShow_Click(int index);
    void cmdKatal_Click(int index);
    // A typical anchor: "Kotva1", "Kotva2", "Kotva3".
    void Toolbar1_ButtonMenuClick(const QString& key);
    void cmdHelp_Click();
    void cmdInfo_Click();
    void cmdInf_Click();
    void infD_Click();
    void ToolHelp_Click(int index);
    void reject() override;

    // The calculations: each reads its tab, writes txtLambda ("-100" when the
    // inputs give no λ) and, with showResults, shows the results box.
    void CalcAirLayerTable(bool showResults);
    void CalcAirLayerDetailed(bool showResults);
    void CalcSmallCavity(bool showResults);
    void CalcInhomogeneousLayer(bool showResults);
    void CalcMetalProfileLayer(bool showResults);
    void CalcAnchorChi(bool showResults);
    void CalcFastenerCorrection(bool showResults);
    void CalcWeightedAverage(bool showResults);
    void CalcApproximate();

private:
    QWidget* BuildAirTab();
    QWidget* BuildTwoMaterialTab();
    QWidget* BuildProfileTab();
    QWidget* BuildPointBridgeTab();
    QWidget* BuildApproximateTab();
    void WireFields();
    void RunAirLayer(bool showResults);
    void RunPointBridge(int subTab, bool showResults);
    void optTyp_Click();
    void chkVzduch_Click();
    void chkChi_Click();
    void cmbTypCW_Click();
    void optTZM_Click();
    void ThicknessAdvice(bool onChange);
    void SetInfDShown(bool shown);

    plat::FocusKeyFilter* keys_ = nullptr;
};

}  // namespace kv
