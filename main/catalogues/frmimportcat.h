// frmImportCat: at the first start, the offer to take over the previous
// version's materials catalogue. The start-up writes txtKatMat, shows the
// dialog modally, reads chkKatMat and txtKatMat and unloads it (see
// RunCatalogueTakeover). The construction-catalogue row is shown but cannot
// be used. Storno empties both paths; the close box acts as Storno.
#pragma once

#include <QDialog>
#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kv {

class frmImportCat : public QDialog {
    Q_OBJECT
public:
    frmImportCat();

    QLabel* Label7;
    std::array<QLabel*, 3> Label5{};
    QCheckBox* chkKatMat;
    QLabel* Label6;
    QLineEdit* txtKatMat;
    QCheckBox* chkKatKci;
    QLabel* Label1;
    QLineEdit* txtKatKci;
    std::array<QPushButton*, 2> cmdProchazet{};
    QPushButton* cmdOK;
    QPushButton* cmdZrusit;

    void cmdOK_Click();
    void cmdZrusit_Click();
    void cmdProchazet_Click(int index);  // 0 materials, 1 constructions
    void chkKatMat_Click();
    void chkKatKci_Click();

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
};

}  // namespace kv
