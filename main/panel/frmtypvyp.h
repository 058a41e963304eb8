// The calculation-type dialog: temperatures only or with the vapour field
// (and the precision of the condensation zone), the complete protocol, and
// the way into the monthly climate for the annual balance.
//
// Loaded anew for each calculation. The caller sets Label2[0] and Label2[1],
// may disable optPodr and tab 1 of SSTab1, shows it modally, reads optZakl,
// optPodr, optKond and chkKomplet and unloads it; both options cleared means
// cancelled. OK stores the kind ("TypeCalc") and the complete-protocol
// choice ("ComplProt"); Storno, Esc and the close box store nothing. The
// precision is not stored: every opening starts at the medium one.
#pragma once

#include <QDialog>
#include <array>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace kv {

// The text id of the description of what the results hold.
int CalcTypeNoteId(bool temperatureOnly, bool completeProtocol, bool balanceTabEnabled);

class frmTypVyp : public QDialog {
    Q_OBJECT
public:
    frmTypVyp();

    QFrame* SSPanel1 = nullptr;
    QGroupBox* Frame3D1 = nullptr;
    QRadioButton* optZakl = nullptr;   // temperature field only
    QRadioButton* optPodr = nullptr;   // temperature and vapour-pressure fields
    QLabel* Image1 = nullptr;          // shown with optZakl
    QLabel* Image2 = nullptr;          // shown with optPodr
    QCheckBox* chkKomplet = nullptr;
    QLabel* Note = nullptr;
    QTabWidget* SSTab1 = nullptr;      // 0 condensation zone, 1 annual balance
    QGroupBox* Frame1 = nullptr;
    std::array<QRadioButton*, 3> optKond{};  // low, medium, high precision
    QLabel* Label1 = nullptr;
    QPushButton* cmdData = nullptr;
    QFrame* SSPanel2 = nullptr;
    std::array<QLabel*, 4> Label2{};   // 0 unknowns, 1 estimate (set by the caller), 2, 3 notes
    QFrame* SSPanel3 = nullptr;
    QFrame* Frame2 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdZrusit = nullptr;

protected:
    void reject() override;  // Esc and the close box act as Storno

private:
    void LoadCaptions();
    void optZakl_Click();
    void optPodr_Click();
    void chkKomplet_Click();
    void cmdData_Click();
    void cmdOK_Click();
    void cmdZrusit_Click();
    void ShowNote();
};

}  // namespace kv
