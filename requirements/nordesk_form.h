// Nordesk's window frmRequire: the required values of the Slovak standard
// on three visible tabs (inner surface temperature, heat transfer
// coefficient with its table and the UN,calc calculator, moisture texts; the
// tab of floor absorptivity keeps its place, hidden), the pickers that take
// values over from the design-condition dialogs, the information boxes on
// h,i and h,e, and the Return button that writes the answer files
// (tsi.wrk ← lblTsiN, rn.wrk ← "0"; frsi.wrk is never written) and ends the
// program. The close box ends it without writing anything.
//
// Every change of an input of the first tab, or of its heating mode, empties
// that tab's results (lblfRsi with them); a change on the calculator empties
// lblRNw. So tsi.wrk receives a value only while the inputs it came from
// stand, and stays empty otherwise. The calculations are the plain functions
// of stn_requirements.h, the table the data of stn_u_table.h.
// The command line (kv::req::CommandLine) "1" leaves only the first tab.
#pragma once

#include <array>

#include "requirements/form_parts.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTabWidget;
class QToolButton;

namespace kv::nordesk {

// SSTab1: 0 surface temperature, 1 U, 2 (hidden), 3 moisture.
class frmRequire : public req::RequirementWindow {
    Q_OBJECT
public:
    frmRequire();

    // Text of the left panel.
    QLabel* lblPanel = nullptr;

    // Tab 0: inner surface temperature.
    QGroupBox* Frame3D1 = nullptr;           // conditions
    std::array<QLabel*, 4> Label1{};         // the input rows' captions
    QLineEdit* txtTTi = nullptr;             // θai
    QLineEdit* txtTFii = nullptr;            // φi
    QLineEdit* txtAlfa = nullptr;            // h,i
    QLineEdit* txtTTe = nullptr;             // θe
    QToolButton* imgHelpTap = nullptr;       // interior conditions
    QToolButton* SSCommand1 = nullptr;       // information on h,i
    QToolButton* imgHelpTe = nullptr;        // exterior temperature
    QGroupBox* Frame3D2 = nullptr;           // heating mode
    std::array<QRadioButton*, 4> optVyt{};
    QTabWidget* SSTab2 = nullptr;            // 0 results, 1 notes
    std::array<QLabel*, 8> Label3{};         // captions of the results
    QLabel* lblTw = nullptr;
    QLabel* lblTsiN = nullptr;
    QLabel* lblTsiO = nullptr;
    QLabel* lblfRsi = nullptr;
    QLabel* lblR = nullptr;
    std::array<QLabel*, 5> lblNote{};        // notes 2506–2509, 9135
    QLabel* lblClause = nullptr;             // 3106
    QPushButton* cmdVypocet = nullptr;

    // Tab 1: heat transfer coefficient.
    QLabel* lblUHeading = nullptr;           // 3107
    QTabWidget* SSTab3 = nullptr;            // 0 the table, 1 the calculator
    QLabel* lblUColumns = nullptr;           // 9101 above the value columns
    QTableWidget* tblU = nullptr;            // column 0 the construction, 1–4 the values
    QComboBox* cmbTok = nullptr;             // heat-flow direction, below the text of its group
    QGroupBox* Frame3D4 = nullptr;           // calculator conditions
    std::array<QLabel*, 5> Label2{};
    QLineEdit* txtTi2 = nullptr;
    QLineEdit* txtFii2 = nullptr;
    QLineEdit* txtAlfaI2 = nullptr;
    QLineEdit* txtAlfaE2 = nullptr;
    QLineEdit* txtTe2 = nullptr;
    QToolButton* SSCommand3 = nullptr;       // interior conditions
    QToolButton* SSCommand4 = nullptr;       // information on h,i
    QToolButton* SSCommand5 = nullptr;       // information on h,e
    QToolButton* SSCommand2 = nullptr;       // exterior temperature
    QGroupBox* Frame3D5 = nullptr;           // heating mode
    std::array<QRadioButton*, 4> optVyt2{};
    QLabel* lblClause2 = nullptr;            // 2513
    QPushButton* Command1 = nullptr;
    QLabel* lblRNwHeading = nullptr;         // 2514
    QLabel* lblRNwCaption = nullptr;         // 2516
    QLabel* lblRNw = nullptr;
    QLabel* lblRNwNote = nullptr;            // 2515

    // Tab 3: moisture.
    std::array<QLabel*, 6> Label4{};         // 3134, 3515–3518, 2528

    void SetCaptions();
    // The first tab's calculation; a refusal leaves the labels as they were.
    void CalcSurfaceTempReq();
    // UN,calc of the calculator.
    void Command1_Click();
    // Rewrites the cells of the direction group for the list's entry.
    void cmbTok_Click();
    void cmdZrus_Click() override;
    void WriteResultFiles();

    // The pickers and information boxes.
    void imgHelpTap_Click();
    void imgHelpTe_Click();
    void SSCommand3_Click();
    void SSCommand2_Click();
    void SSCommand1_Click();
    void SSCommand4_Click();
    void SSCommand5_Click();

private:
    void BuildSurfaceTab(QWidget* page);
    void BuildUTab(QWidget* page);
    void BuildUTable(QWidget* page);
    void BuildCalculator(QWidget* page);
    void BuildMoistureTab(QWidget* page);
    void WireControls();
    void ClearSurfaceResults();
};

}  // namespace kv::nordesk
