// Nordena's window frmRequire: the required values of the Czech standard on
// four tabs (temperature factor, heat transfer coefficient, point thermal
// transmittance, moisture texts), the pickers that take values over from the
// design-condition dialogs, and the Return button that writes the answer
// files (tsi.wrk ← lblTsiN, rn.wrk ← lblRn, frsi.wrk ← lbl_fRsi) and ends
// the program. The close box ends it without writing anything.
//
// Every change of a tab's inputs empties that tab's results and answer
// values, so an answer is never older than the inputs it came from. The
// calculations are the plain functions of csn_requirements.h; the form only
// reads its boxes, shows the report or the refusal and keeps the answers.
// The command line (kv::req::CommandLine) "1" leaves only the first tab.
#pragma once

#include <array>

#include "requirements/form_parts.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace kv::nordena {

class frmRequire : public req::RequirementWindow {
    Q_OBJECT
public:
    frmRequire();

    // Text of the left panel.
    std::array<QLabel*, 1> Label16{};

    // Tab 0: temperature factor.
    QGroupBox* Frame3D1 = nullptr;           // conditions
    QLineEdit* txtTTi = nullptr;             // θai
    QLineEdit* txtTFii = nullptr;            // φi
    QLineEdit* txtTae = nullptr;             // θae
    QLineEdit* txtTTe = nullptr;             // θe
    QToolButton* imgHelpTap = nullptr;
    QToolButton* imgHelp2 = nullptr;
    QToolButton* imgHelpTe = nullptr;
    QGroupBox* Frame3D2 = nullptr;           // kind of space
    std::array<QRadioButton*, 2> optVyt{};   // 0 air-conditioned, 1 other
    QTabWidget* SSTab5 = nullptr;            // 0 opaque, 1 openings
    QPlainTextEdit* txtVyslTsi = nullptr;
    QPlainTextEdit* txtVyslTsiO = nullptr;
    std::array<QPushButton*, 2> cmdVypocet{};
    std::array<QLabel*, 2> Label14{};        // [1] the clause note
    QLabel* lblTsiN = nullptr;               // answer values, never shown
    QLabel* lbl_fRsi = nullptr;

    // Tab 1: heat transfer coefficient.
    QGroupBox* Frame3D3 = nullptr;           // construction type
    QComboBox* cmbTyp = nullptr;
    QGroupBox* Frame3D4 = nullptr;           // conditions
    QLineEdit* txtTi = nullptr;
    QLineEdit* txtFii = nullptr;
    QLineEdit* txtDeltaTai = nullptr;
    QLineEdit* txtTe = nullptr;
    QLineEdit* txtT_ext = nullptr;
    QToolButton* imgHelpTTi = nullptr;
    QToolButton* imgHelpDeltaTai = nullptr;
    QToolButton* imgHelpTTe = nullptr;
    QToolButton* imgHelpT_ext = nullptr;
    QGroupBox* fraAccumulation = nullptr;
    std::array<QRadioButton*, 2> optE3{};    // 0 heavy, 1 light
    QGroupBox* fraGlazing = nullptr;
    QLabel* LabelX = nullptr;
    QLineEdit* txtFw = nullptr;
    QGroupBox* Frame3D5 = nullptr;           // building
    QLineEdit* txtTiM = nullptr;
    QPlainTextEdit* txtVyslUN = nullptr;
    QPushButton* cmdPoz = nullptr;
    std::array<QLabel*, 2> Label8{};         // clause notes of tabs 1 and 2
    QLabel* lblRn = nullptr;                 // answer value, never shown

    // Tab 2: point thermal transmittance.
    QGroupBox* Frame3D6 = nullptr;           // kind of bridge
    QComboBox* cmbPsi = nullptr;
    QGroupBox* Frame3D7 = nullptr;           // building
    QLineEdit* txtTiM2 = nullptr;
    QGroupBox* Frame3D8 = nullptr;           // conditions
    QLineEdit* txtTe2 = nullptr;
    QToolButton* imgTTe = nullptr;
    QPlainTextEdit* txtVyslPsi = nullptr;
    QPushButton* cmdPsi = nullptr;

    // Labels by their control arrays.
    std::array<QLabel*, 10> Label1{};        // [7] ΔTai, [8] Ti, [9] Tai; [0..6] tab 3
    std::array<QLabel*, 17> Label2{};        // [0] Te, [15] Tae, [16] note on Tai
    std::array<QLabel*, 12> Label9{};        // [0] φi, [1] φi, [2] [8] notes, [4] [5] θim, [11] Tae
    std::array<QLabel*, 2> Label15{};        // Tae, Te of tab 0

    void SetCaptions();
    void CalcTempFactorOpaque();
    void CalcTempFactorWindow();
    void CalcUReq();
    void CalcChiReq();
    void cmdZrus_Click() override;
    void WriteResultFiles();

    // The pickers.
    void imgHelpTap_Click();
    void imgHelp2_Click();
    void imgHelpTe_Click();
    void imgHelpTTi_Click();
    void imgHelpDeltaTai_Click();
    void imgHelpTTe_Click();
    void imgHelpT_ext_Click();
    void imgTTe_Click();

private:
    void BuildTemperatureFactorTab(QWidget* page);
    void BuildHeatTransferTab(QWidget* page);
    void BuildPointBridgeTab(QWidget* page);
    void BuildMoistureTab(QWidget* page);
    void WireBoxes();
    void ClearTempFactorResults();
    void ClearUResults();
    void FollowInteriorHumidity();
    void ConstructionTypeChosen();
    void CalcTempFactor(int page);
};

}  // namespace kv::nordena
