// Delete only the selected item or the whole current category? The caller
// reads Pouzit ("ANO" after OK) and optPred, then unloads the dialog.
#pragma once

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kv {

class frmDelete : public QDialog {
    Q_OBJECT
public:
    frmDelete();
    QGroupBox* Frame3D1;
    QRadioButton* optPred;
    QRadioButton* optZa;
    QLineEdit* Pouzit;
    QPushButton* cmdOK;
    QPushButton* cmdZrus;

protected:
    void reject() override;
};

}  // namespace kv
