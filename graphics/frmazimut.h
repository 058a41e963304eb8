// The two angle dialogs of the 3D views, opened from the settings menu and
// the toolbar.
//
// frmAzimut: the azimuth (txtNumber(0)) and zenith (txtNumber(1)). Bind is
// the part of its load that needs the view: it remembers the angles and
// shows them. OK and Náhled take the boxes by TakeViewAngles (Náhled then
// redraws through the given preview and stays open); Storno and Esc put the
// remembered angles back. OK and Storno unload the dialog.
//
// frmKrok: the rotation step. OK limits the box to 1 … 50, keeps it in
// RotationStep and stores it as "AZStep"; Storno and Esc change nothing.
// Both unload the dialog.
#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "graphics/render/view_state.h"
#include "platform/qt/forms.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmAzimut : public QDialog {
    Q_OBJECT
public:
    frmAzimut();
    void Bind(kv::graphics::ViewState& state, std::function<void()> preview);

    QGroupBox* Frame3D2 = nullptr;
    std::array<QLabel*, 8> Label1{};  // 7 and 2 beside the boxes, 1 and 0 their units
    std::array<QLabel*, 2> Label2{};
    std::array<QLineEdit*, 2> txtNumber{};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdPreview = nullptr;
    QPushButton* cmdZrusit = nullptr;

    void cmdOK_Click();
    void cmdPreview_Click();
    void cmdZrusit_Click();
    void reject() override;

private:
    void TakeBoxes();

    plat::FocusKeyFilter keys_;
    kv::graphics::ViewState* state_ = nullptr;
    std::function<void()> preview_;
    float openingAzimuth_ = 0.0f, openingZenith_ = 0.0f;
};

class frmKrok : public QDialog {
    Q_OBJECT
public:
    frmKrok();
    void Bind(kv::graphics::ViewState& state);

    QGroupBox* Frame3D2 = nullptr;
    std::array<QLabel*, 8> Label1{};  // 7 beside the box, 1 its unit
    std::array<QLabel*, 1> Label2{};
    std::array<QLineEdit*, 1> txtNumber{};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdZrusit = nullptr;

    void cmdOK_Click();
    void cmdZrusit_Click();
    void reject() override;

private:
    plat::FocusKeyFilter keys_;
    kv::graphics::ViewState* state_ = nullptr;
};
