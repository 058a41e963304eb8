// frmProdukce: the vapour production G of a room (kg/h) from up to three
// kinds of moisture sources, each a built-in rate (or a typed one for the
// general source) times a number of sources.
//
// Caller: CenterForm (which loads it: every row the general source, empty
// boxes, lblG "0"), ShowModal, read lblG, Unload. lblG holds G formatted
// "#####0.000" with the system's decimal separator, "0" when it was not
// computed since the last change, or "-100" after Storno or Esc. The dialog
// only hides itself; it touches no file and no setting.
#pragma once

#include <QDialog>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace plat {
class FocusKeyFilter;
}

namespace kv {

class frmProdukce : public QDialog {
    Q_OBJECT
public:
    frmProdukce();  // Load

    std::array<QComboBox*, 3> cmbZdroj{};   // source kind, list index = kind
    std::array<QLineEdit*, 3> txtNumber{};  // rate of one source, kg/h; typed only for the general source
    std::array<QLineEdit*, 3> txtPocet{};   // number of sources
    std::array<QLabel*, 4> Label1{};        // column heads, the result's label
    std::array<QLabel*, 4> Label2{};        // "kg/h" beside the rates and the result
    std::array<QLabel*, 2> Label3{};        // explanations
    QLabel* lblG = nullptr;                 // the result and the dialog's answer
    QPushButton* cmdVypocitat = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdZrusit = nullptr;

    void cmbZdroj_Click(int row);
    void cmdVypocitat_Click();
    void cmdOK_Click();
    void cmdZrusit_Click();
    void reject() override;  // Esc acts as Storno

private:
    plat::FocusKeyFilter* keys_ = nullptr;
};

}  // namespace kv
