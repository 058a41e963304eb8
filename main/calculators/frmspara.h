// frmSpara: the equivalent diffusion resistance factor μ of one layer, by
// one of three methods, one per tab of SSTab1: 0 a cladding with joints,
// 1 a mechanically fastened vapour barrier, 2 a perforated foil.
//
// Caller (the regions table editor): CenterForm (which loads it), preset
// txtNumber[3], [7], [15] and what it remembered, ShowModal, read the result
// of the tab SSTab1 shows (MuToTakeOver), Unload. OK and Storno only hide
// the dialog. A shown result is withdrawn as soon as an input of its tab
// changes: lblMi then shows "1", txtNumber[5] is emptied, txtNumber[14] too.
#pragma once

#include <QDialog>
#include <array>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace plat {
class FocusKeyFilter;
}

namespace kv {

class frmSpara : public QDialog {
    Q_OBJECT
public:
    frmSpara();
    ~frmSpara() override;

    QTabWidget* SSTab1 = nullptr;
    // 0-2, 15 joints; 3-5 barrier (5 the result); 6-13 foil (14 the result).
    std::array<QLineEdit*, 16> txtNumber{};
    std::array<QComboBox*, 2> cmbSpara{};        // transverse, longitudinal joint
    QLabel* lblRd = nullptr;                      // diffusion resistance, 10⁹ m/s
    QLabel* lblDelta = nullptr;                   // δ, 10⁻⁹ s
    QLabel* lblMi = nullptr;                      // μ of tab 0
    std::array<QRadioButton*, 4> optVolby{};      // 0, 1, 3 (2 unused)
    std::array<QCheckBox*, 2> Check1{};           // the neighbour is air
    std::array<QToolButton*, 3> cmdKatal{};       // foil, first layer, second layer
    QPushButton* cmdVypocitat = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdZrusit = nullptr;             // Esc

    void SetCaptions();
    void cmdVypocitat_Click();
    void cmdOK_Click();
    void cmdZrusit_Click();
    void cmdKatal_Click(int index);
    // Esc and closing by the system act as Storno.
    void reject() override;

    // True while lblMi shows a μ computed from the present inputs of tab 0;
    // false at load, after every change of an input and when the inputs
    // gave no result (lblMi then shows the placeholder "1").
    bool MiComputed() const { return miComputed_; }

private:
    void CalcJoints();
    void CalcBarrier();
    void CalcFoil();
    void ResetJoints();
    void Check1_Click(int index);
    void optVolby_Click(int index);

    plat::FocusKeyFilter* keys_ = nullptr;
    bool miComputed_ = false;
    // Per adjacent layer: its captions, unit, fields and catalogue button.
    std::array<std::array<QWidget*, 6>, 2> layerControls_{};
};

// The μ text the caller writes into the row, from the tab SSTab1 shows; none
// when that tab has no result: tab 0 without a computed μ, tab 1 without a
// positive result (written then with "##############0.0"), tab 2 with an
// empty result or "-100". The text carries the system's decimal separator.
std::optional<QString> MuToTakeOver(const frmSpara& form);

}  // namespace kv
