// frmCSNTe: the temperature acting on the exterior surface of a
// construction, on two pages. Page 1 (pnl0): exterior air, interior air or
// the ground. Page 2 for exterior air (pnl1): a district and the site's
// altitude give the design exterior temperature; page 2 otherwise (pnl3): a
// building kind or unheated space and its room give the temperature.
//
// Caller: load and CenterForm it, optionally disable optProstredi[1] and [2],
// ShowModal, read txtTe ("-100" after Storno or Esc, else a whole number of
// degrees in the system's number text), Unload. txtFie holds the chosen
// room's relative humidity for interior air and the ground ("-100" after
// Storno). The country code plays no part. The dialog only hides itself.
#pragma once

#include "common/design/design_tables.h"

#include <QDialog>
#include <QFrame>
#include <array>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace plat {
class FocusKeyFilter;
}

namespace kv {

// A plain outline sketch of the two republics beside the district list.
class DistrictSketch : public QFrame {
public:
    explicit DistrictSketch(QWidget* parent = nullptr);
    QSize sizeHint() const override;
protected:
    void paintEvent(QPaintEvent* event) override;
};

class frmCSNTe : public QDialog {
    Q_OBJECT
public:
    frmCSNTe();
    ~frmCSNTe() override;

    QFrame* Panel3D1 = nullptr;
    QFrame* pnl0 = nullptr;                        // page 1
    QFrame* pnl1 = nullptr;                        // page 2, exterior air
    QFrame* pnl3 = nullptr;                        // page 2, interior air and ground
    // Page 1.
    QGroupBox* SSFrame1 = nullptr;
    std::array<QRadioButton*, 3> optProstredi{};   // exterior air, interior air, ground
    QLabel* Image2 = nullptr;
    QLabel* Label1 = nullptr;                      // note of the chosen option
    // Page 2, exterior air.
    DistrictSketch* Image1 = nullptr;
    QGroupBox* Frame3D1 = nullptr;
    std::array<QRadioButton*, 2> optVyska{};       // consider / ignore the altitude
    std::array<QLabel*, 2> Label2{};
    QLineEdit* txtVNM = nullptr;                   // altitude in m
    QGroupBox* Frame3D2 = nullptr;
    QComboBox* cmbOkres = nullptr;                 // the 108 districts
    QLabel* SSPanel1 = nullptr;                    // "Te = -15.0 C"
    // Page 2, interior air and ground.
    std::array<QLabel*, 2> Label4{};
    QComboBox* cmbBudova = nullptr;                // the 46 kinds
    QComboBox* cmbMist = nullptr;
    QLabel* SSPanel2 = nullptr;                    // "Te = 5 C"
    QLabel* Label3 = nullptr;
    // Buttons and results.
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdZpet = nullptr;
    QPushButton* cmdDalsi = nullptr;
    QPushButton* cmdZrusit = nullptr;
    QLineEdit* txtTe = nullptr;
    QLineEdit* txtFie = nullptr;

    std::vector<QString> DistrictTable;
    ExteriorRoomTable RoomTable;
    float CurrentTe = 0.0f;

    // Mode 1 takes the altitude from the chosen district (and writes it into
    // txtVNM), any other mode from txtVNM.
    void UpdateExteriorTemperature(int mode);
    void ShowExteriorResult();
    void cmdOK_Click();
    void cmdZpet_Click();
    void cmdDalsi_Click();
    void cmdZrusit_Click();
    void reject() override;  // Esc acts as Storno

private:
    void SetCaptions();
    void BuildingChosen();
    void RoomChosen();
    void SelectBuilding(int row);
    QString ChosenRoomCell() const;
    plat::FocusKeyFilter* keys_ = nullptr;
};

}  // namespace kv
