// frmRange: a fixed colour range for the temperature or humidity fields.
//
// The view sets the quantity (SetQuantity: the hidden quantity box Check2,
// the caption and texts, the unit labels, the band picture shown), the
// offered range in txtNumber(0..1) and the detail's own range in Text1 and
// Text2 ("fixed"), shows it modally and reads Pouzit. cmdImport copies Text1
// and Text2 into the boxes. OK refuses a range whose upper end is not above
// the lower one by 1 or more (beep, message 408, the dialog stays open);
// otherwise it writes "ANO", stores the range as "ThermMin"/"ThermMax" or
// "HumMin"/"HumMax" when Check1 is ticked (ticked at load), and hides the
// dialog. Storno and Esc write "NE" and hide it; nothing is stored.
#pragma once

#include <QDialog>
#include <array>

#include "platform/qt/forms.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace plat {
class PictureBox;
}

class frmRange : public QDialog {
    Q_OBJECT
public:
    frmRange();
    // The texts, units and band picture of the temperature or humidity range.
    void SetQuantity(bool temperature);

    QGroupBox* Frame3D2 = nullptr;
    std::array<QLabel*, 8> Label1{};  // 7 and 3 the box labels, 1 and 2 the units, 0, 4, 5 texts
    std::array<QLineEdit*, 2> txtNumber{};
    plat::PictureBox* Image1 = nullptr;  // temperature bands
    plat::PictureBox* Image2 = nullptr;  // humidity bands
    QPushButton* cmdImport = nullptr;
    QCheckBox* Check1 = nullptr;  // store the range
    QCheckBox* Check2 = nullptr;  // hidden: ticked for a temperature range
    QLineEdit* Text1 = nullptr;   // hidden: the detail's range
    QLineEdit* Text2 = nullptr;
    QLineEdit* Pouzit = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdZrusit = nullptr;

    void cmdImport_Click();
    void cmdOK_Click();
    void cmdZrusit_Click();
    void reject() override;

private:
    plat::FocusKeyFilter keys_;
};
