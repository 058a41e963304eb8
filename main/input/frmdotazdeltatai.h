// frmDotazDeltaTai: confirms the surcharge ΔTai that the boundary-conditions
// catalogue sets for a room, lets the user type another one or take one
// from the standard's table (frmDeltaTai).
//
// Caller: CenterForm (which loads it), set txtNumber to the catalogue's
// ΔTai, ShowModal, read txtRs, then read txtNumber with StrToSingle and
// Unload. txtRs is "-100" after Storno or Esc, otherwise a copy of
// txtNumber, which OK first rewrites with one decimal ("1" -> "1.0") as
// leaving the box does. The dialog checks no range and only hides itself.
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

class frmDotazDeltaTai : public QDialog {
    Q_OBJECT
public:
    frmDotazDeltaTai();  // Load

    QLineEdit* txtNumber = nullptr;      // ΔTai, K
    QLineEdit* txtRs = nullptr;          // the answer, never shown
    QPushButton* cmdUpravit = nullptr;   // ΔTai from the standard's table
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdZrusit = nullptr;    // also Esc
    std::array<QLabel*, 3> Label1{};
    std::array<QLabel*, 2> Label2{};     // "DeltaTai:" and "C" beside the box

    void cmdUpravit_Click();
    void cmdOK_Click();
    void cmdZrusit_Click();
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    plat::FocusKeyFilter* keys_ = nullptr;
};

}  // namespace kv
