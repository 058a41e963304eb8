// The dialog that asks for a new detail of the detail catalogue: the solver
// input (.trn) that describes it, with its preview, the category, the name
// and a one-line comment. It writes no file: a valid OK sets its hidden
// result box Pouzit to "ANO" and hides the dialog, Storno sets "NE"; the
// catalogue window reads the fields back, unloads it and inserts the detail.
#pragma once

#include <QDialog>
#include <array>
#include <memory>

#include "common/trn/scheme_model.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace plat {
class FocusKeyFilter;
class HeldFolder;
class LineControl;
class PictureBox;
}  // namespace plat

namespace kv {

class frmAddDetail : public QDialog {
    Q_OBJECT
public:
    frmAddDetail();

    QFrame* SSPanel1 = nullptr;
    plat::PictureBox* Picture1 = nullptr;
    plat::LineControl* Line1 = nullptr;
    plat::LineControl* Line2 = nullptr;
    QLineEdit* txtCesta = nullptr;
    QPushButton* cmdProchazet = nullptr;
    QPushButton* cmdAktJmeno = nullptr;
    QTabWidget* SSTab1 = nullptr;
    QComboBox* cmbKateg = nullptr;
    QLineEdit* txtNazev = nullptr;
    QPlainTextEdit* txtPozn = nullptr;
    std::array<QLabel*, 8> Label1{};  // 0, 1, 3, 5 and 7 are used
    std::array<QLabel*, 3> Label2{};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdZrusit = nullptr;
    QLineEdit* Pouzit = nullptr;  // hidden result: "ANO", "NE", "Text1" until pressed

    bool PathValid = false;
    trn::SchemeModel scheme;

    void SetCaptions();
    // True when the name stands in the index (the index's own messages shown).
    bool DetailNameExists(const QString& name);
    void txtCesta_Change();
    void cmdProchazet_Click();
    void cmdAktJmeno_Click();
    // The solver input the detail is made of: the file txtCesta names, or,
    // while it names the active task's input as cmdAktJmeno put it there,
    // that input reached through the task's folder held, wherever it went.
    QString SourceTrn() const;
    // Leaving the name: cut to 8 characters, refused when indexed, then the comma rule.
    void txtNazev_LostFocus();
    void cmdOK_Click();
    void cmdZrusit_Click();

private:
    // Leaving a field: a comma cuts the text before it, after message 347.
    static void CommaRule(QLineEdit& box);
    plat::FocusKeyFilter* keys_ = nullptr;
    // What cmdAktJmeno showed, and the file it stands for.
    QString shownTrn_, heldTrn_;
    std::shared_ptr<const plat::HeldFolder> heldFolder_;
};

}  // namespace kv
