// Definition of one favourite material: typed, taken from the current
// table row (the hidden labels the caller fills) or from the materials
// catalogue. The dialog keeps nothing and writes no setting; the caller
// reads txtName and txtNumber(0..5) (d, λ, c, ρ, μ winter, μ summer;
// txtNumber(0) "-100" = Storno) and unloads it.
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

class frmDefFav : public QDialog {
    Q_OBJECT
public:
    frmDefFav();
    QLineEdit* txtName;
    std::array<QLineEdit*, 6> txtNumber{};
    QLabel *lblName, *lblD, *lblLa, *lblC, *lblRo, *lblMiZ, *lblMiL;
    QPushButton* cmdKatal;  // "Vybrat materiál z katalogu"
    QPushButton* cmdAdd;
    QPushButton* cmdOK;
    QPushButton* cmdZrusit;

    // The format pattern of number box i.
    static const char* Pattern(int i);

protected:
    void reject() override;

private:
    plat::FocusKeyFilter* keys_;
    void nameLostFocus();
};

}  // namespace kv
