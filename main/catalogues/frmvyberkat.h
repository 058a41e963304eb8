// Category of a new material: the own tree's categories that hold at least
// one material, or a typed name. The caller reads Combo1's text (empty =
// Storno) and unloads the dialog.
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace kv {

class frmVyberKat : public QDialog {
    Q_OBJECT
public:
    frmVyberKat();
    QLabel* Label1;
    QComboBox* Combo1;
    QPushButton* cmdOK;
    QPushButton* cmdNavrat;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
};

}  // namespace kv
