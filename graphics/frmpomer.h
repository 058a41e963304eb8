// frmPomer: the Y/X display ratio of the picture, a tool window whose close
// box acts as Storno. The caller centres it, puts the ratio into txtNumber
// ("fixed"), shows it modally, reads Pouzit ("ANO" from OK, "NE" from
// Storno, Esc or the close box; both only hide it), limits and stores the
// ratio itself and unloads it. Enter in the box goes to OK.
#pragma once

#include <QDialog>
#include <array>

#include "platform/qt/forms.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace plat {
class PictureBox;
}

class frmPomer : public QDialog {
    Q_OBJECT
public:
    frmPomer();

    std::array<QLabel*, 3> Label1{};  // 2 beside the box
    std::array<QLabel*, 3> Label2{};
    QLineEdit* txtNumber = nullptr;
    plat::PictureBox* Picture1 = nullptr;  // the fixed X/Y sketch
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdZrusit = nullptr;
    QLineEdit* Pouzit = nullptr;

    void cmdOK_Click();
    void cmdZrusit_Click();
    void reject() override;

private:
    plat::FocusKeyFilter keys_;
};
