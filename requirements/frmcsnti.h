// frmCSNTi: Nordena's dialog of the design interior temperature θi and the
// relative humidity φi by kind of building and room, as the interior table
// gives them: no surcharge, no choice of purpose, no country variant.
//
// Caller: load and CenterForm it, ShowModal, read txtTAP and txtFii (the
// table's whole numbers as the system writes a Single: "20", "2", "-1";
// "-100" after Storno or Esc), Unload. Every load rebuilds the table and the
// lists and starts at the first building kind and its first room.
#pragma once

#include "common/design/design_tables.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace plat {
class FocusKeyFilter;
}

namespace kv::nordena {

class frmCSNTi : public QDialog {
    Q_OBJECT
public:
    frmCSNTi();
    ~frmCSNTi() override;

    QGroupBox* Frame3D1 = nullptr;
    std::array<QLabel*, 3> Label1{};     // "Budova:", "Místnost:", "Odpovídající parametry:"
    QComboBox* cmbBudova = nullptr;      // the 38 building kinds
    QComboBox* cmbMist = nullptr;        // the rooms of the chosen kind
    QLabel* SSPanel1 = nullptr;          // "Ti = 20.0 C"
    QLabel* SSPanel2 = nullptr;          // "Fii = 50 %"
    QPushButton* cmdOK = nullptr;        // "&Použít", Enter
    QPushButton* cmdZrusit = nullptr;    // "Storno", Esc
    QLineEdit* txtTAP = nullptr;         // results, never shown
    QLineEdit* txtFii = nullptr;

    kv::RoomTable RoomTable;

    void cmdOK_Click();
    void cmdZrusit_Click();
    void reject() override;  // Esc acts as Storno

    // Refills the room list for the chosen kind and selects its first room.
    void BuildingChosen();
    void RoomChosen();

private:
    QString ChosenCell() const;
    plat::FocusKeyFilter* keys_ = nullptr;
};

}  // namespace kv::nordena
