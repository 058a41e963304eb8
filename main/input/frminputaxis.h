// frmInputAxis: the dialog that describes the insertion of one new grid
// axis into the existing axes of a direction, either dividing the interval
// between two neighbouring axes or shifting the axes that follow a chosen
// axis. It shows the intervals that the task panel's ReadTrnAxes left in
// AxisStepsX/Y/Z (main/core/shared_state.h), the axis numbers before and
// after the insertion, and checks the distance typed.
//
// The answer stays in its controls for the caller: Text2 ("ano" after OK,
// "ne" after Storno), Combo2 (direction), optTyp (way), Combo1(0) or (1)
// (interval or axis), Text1(0) or (1) (distance). It hides itself on OK and
// Storno; the caller unloads it. It changes neither the interval tables nor
// the axis lists nor any file. It opens with the first way chosen and the
// shift distance empty.
#pragma once

#include <QDialog>
#include <array>
#include <vector>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace plat {
class FocusKeyFilter;
}

namespace kv {

class frmInputAxis : public QDialog {
    Q_OBJECT
public:
    frmInputAxis();  // Load

    QGroupBox* Frame1 = nullptr;            // direction
    QComboBox* Combo2 = nullptr;
    QGroupBox* Frame2 = nullptr;            // way of insertion
    std::array<QRadioButton*, 2> optTyp{};
    std::array<QComboBox*, 2> Combo1{};     // (0) interval to divide, (1) axis to shift after
    std::array<QLineEdit*, 2> Text1{};      // distances, m
    std::array<QLabel*, 3> Label1{};        // interval width, remaining distance, following interval
    std::array<QLabel*, 11> Label2{};       // sketch numbers (0..7) and captions (8..10)
    std::array<QFrame*, 6> Line1{};
    std::array<QFrame*, 2> Line2{};
    std::array<QFrame*, 9> Line3{};
    std::array<QFrame*, 2> Line4{};
    QLabel* Label3 = nullptr;
    QLineEdit* Text2 = nullptr;             // hidden answer
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdZrus = nullptr;

    void Combo2_Click();
    void Combo1_Click(int index);
    void optTyp_Click();
    void Text1_Change(int index);
    void Text1_LostFocus(int index);

protected:
    void reject() override;  // Esc and the close box answer as Storno
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    void SetCaptions();
    // The controls of a way's sketch and fields.
    std::vector<QWidget*> WayGroup(int way) const;

    plat::FocusKeyFilter* keys_ = nullptr;
    bool closing_ = false;
};

}  // namespace kv
