// List of the materials a find matched; the find fills Combo1 and
// Label1(0), shows it modally and reads the choice. Label1(1) emptied means
// Storno (also after the close box).
#pragma once

#include <QDialog>
#include <array>

class QComboBox;
class QLabel;
class QPushButton;

namespace kv {

class frmFindList : public QDialog {
    Q_OBJECT
public:
    frmFindList();
    std::array<QLabel*, 2> Label1{};
    QComboBox* Combo1;
    QPushButton* cmdOK;
    QPushButton* cmdNavrat;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
};

}  // namespace kv
