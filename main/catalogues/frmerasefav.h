// Removal of favourite materials: the caller fills Combo1 with the display
// texts and Combo2 with the section names, parallel; the user removes
// entries; lblObjem answers "1" (OK) or "-100" (Storno). The dialog writes
// no setting.
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace kv {

class frmEraseFav : public QDialog {
    Q_OBJECT
public:
    frmEraseFav();
    QComboBox* Combo1;
    QComboBox* Combo2;
    QComboBox* cmbPomName;
    QComboBox* cmbPomReg;
    QPushButton* cmdVypocitat;
    QLabel* lblObjem;
    QPushButton* cmdOK;
    QPushButton* cmdZrusit;

    void cmdVypocitat_Click();

protected:
    void reject() override;
};

}  // namespace kv
