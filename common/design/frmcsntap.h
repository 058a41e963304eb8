// frmCSNTap: the design interior conditions of a heated room. A building
// kind and one of its rooms give Ti and the relative humidity; for surface
// temperatures (optTypVyp[0]) the result is Tai = Ti + ΔTai with ΔTai from
// the surcharge group, otherwise Ti alone.
//
// Caller: load and CenterForm it, optionally disable optTypVyp[1], ShowModal,
// read txtTAP and txtFii ("#####0.0", the system's decimal separator; "-100"
// after Storno or Esc), Unload. Every load rebuilds the room table, the lists
// and the preselections; the dialog only hides itself.
#pragma once

#include "common/design/design_tables.h"
#include "common/design/surcharge_group.h"

#include <QDialog>
#include <array>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace plat {
class FocusKeyFilter;
}

namespace kv {

class frmCSNTap : public QDialog, public SurchargeGroup {
    Q_OBJECT
public:
    frmCSNTap();
    ~frmCSNTap() override;

    QFrame* Panel3D1 = nullptr;
    QGroupBox* Frame1 = nullptr;                 // purpose of the calculation
    std::array<QRadioButton*, 2> optTypVyp{};    // 0 surface temperatures (Tai), 1 heat flux (Ti)
    QGroupBox* Frame3D2 = nullptr;               // room choice
    std::array<QLabel*, 2> Label4{};
    QComboBox* cmbBudova = nullptr;              // the 38 building kinds
    QComboBox* cmbMist = nullptr;                // the rooms of the chosen kind
    QLabel* Label1 = nullptr;
    QLabel* SSPanel1 = nullptr;                  // "Tai = 20.6 C" / "Ti = 20.0 C"
    QLabel* SSPanel2 = nullptr;                  // "RHi = 50 %"
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdZrusit = nullptr;
    QLineEdit* txtTAP = nullptr;                 // results, never shown
    QLineEdit* txtFii = nullptr;

    kv::RoomTable RoomTable;   // rebuilt at every load

    void cmdOK_Click();
    void cmdZrusit_Click();
    void reject() override;  // Esc acts as Storno

    // Refills the room list from the chosen kind and selects its first room
    // (click, double click and any key released in the building list).
    void BuildingChosen();
    void ShowRoomValues();
    void StoreResult();

private:
    void LoadCaptions();
    // The chosen room's cell; false while no room is chosen.
    bool ChosenCell(QString& cell) const;
    // Ti + ΔTai for surface temperatures, else Ti; and the humidity.
    void RoomValues(float& temperature, float& humidity) const;
    plat::FocusKeyFilter* keys_ = nullptr;
};

}  // namespace kv
