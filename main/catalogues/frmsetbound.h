// frmSetBound: the standard boundary conditions that the monthly-climate
// form inserts with one button: the exterior locality and the interior room
// kind (both picked from the boundary-conditions catalogue) and Tai, RHi,
// Ti and ΔTai. Tai follows every change of ΔTai (Tai = Ti + ΔTai). OK
// stores the six values in GlobTi … GlobRoom and the settings, Storno
// stores nothing; both unload the dialog.
#pragma once

#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace plat {
class FocusKeyFilter;
}

namespace kv {

class frmSetBound : public QDialog {
    Q_OBJECT
public:
    frmSetBound();  // Load

    std::array<QLineEdit*, 4> txtNumber{};  // 0 Tai, 1 RHi, 2 Ti, 3 ΔTai
    QLineEdit* txtLokalita = nullptr;
    QLineEdit* txtMistnost = nullptr;
    std::array<QPushButton*, 2> cmdKat{};    // 0 locality, 1 room
    QPushButton* cmdDeltaTai = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdZrus = nullptr;
    QLabel* Label11 = nullptr;

    void cmdKat_Click(int index);
    void cmdDeltaTai_Click();
    void cmdOK_Click();
    void cmdZrus_Click();

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    plat::FocusKeyFilter* keys_ = nullptr;
};

}  // namespace kv
