// Category of new boundary conditions: the categories (nodes with items) of
// the boundary catalogue's tree on the tab it shows, or a typed name ("|" is
// refused with a beep). The caller reads Combo1's text (empty = Storno) and
// unloads the dialog.
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace kv {

class frmVyberOkr : public QDialog {
    Q_OBJECT
public:
    frmVyberOkr();
    QLabel* Label1;
    QLabel* Label2;
    QComboBox* Combo1;
    QPushButton* cmdOK;
    QPushButton* cmdNavrat;

    // A character typed into the combo box (changed in place, 0 = refused).
    void Combo1_KeyPress(int& keyAscii);

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace kv
