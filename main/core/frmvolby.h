// The option dialogs of the main program:
//   frmVolby   options of the input editors and the user name (LimitCheck,
//              ConsistencyCheck, AutoDate, AutoUserName, UserName,
//              AutoDeleteResults);
//   frmVolby2  options of the calculation protocol (PreferInternalEditor,
//              AutoShowProtocol, AllowPrint, ProtocolEditor, GreyScale,
//              OfferDataDir);
//   frmVolby4  the look of the task panel's name bar (settings "CenterName",
//              "Background", "BackgroundName"; no variable).
// Each loads from the shared state (frmVolby4 from the settings), is centred
// and shown modally by its caller. OK sets the variables first, then writes
// the settings (one warning when the store cannot be written; the variables
// keep the new values for this run), then unloads the dialog. Storno, Esc
// and frmVolby4's close box unload it without any change.
#pragma once

#include <QDialog>
#include <array>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace plat {
class FocusKeyFilter;
}

namespace kv {

class frmVolby : public QDialog {
    Q_OBJECT
public:
    frmVolby();

    QFrame* SSPanel1 = nullptr;
    QCheckBox* chkKontrola = nullptr;
    QCheckBox* chkRada = nullptr;
    QCheckBox* chkDatum = nullptr;
    QCheckBox* chkJmeno = nullptr;
    QLabel* lblJmeno = nullptr;
    QLineEdit* txtJmeno = nullptr;   // "{", ",", "}" and "\" are refused
    QCheckBox* chkZmenaDat = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdZrusit = nullptr;

    void LoadCaptions();

protected:
    void reject() override;  // Esc acts as Storno

private:
    void chkJmeno_Click();
    void cmdOK_Click();
    void cmdZrusit_Click();
    plat::FocusKeyFilter* keys_ = nullptr;
};

class frmVolby2 : public QDialog {
    Q_OBJECT
public:
    frmVolby2();

    QFrame* SSPanel1 = nullptr;
    QCheckBox* chkGrey = nullptr;
    QFrame* SSPanel2 = nullptr;          // holds the two icons
    QLabel* Image1 = nullptr;            // the protocol viewer is preferred
    QLabel* Image2 = nullptr;            // an external program shows the protocol
    QCheckBox* chkUkazovat = nullptr;
    QCheckBox* chkInterni = nullptr;
    QCheckBox* chkTisk = nullptr;
    QLabel* Label1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    std::array<QRadioButton*, 2> optTyp{};  // 0 the desktop's application ("WRITE"), 1 a program
    QPushButton* cmdProhledat = nullptr;
    QLabel* lblJmeno = nullptr;
    QLineEdit* txtJmeno = nullptr;       // the program's path; "," is refused
    QCheckBox* chkImplAdr = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdZrusit = nullptr;

    void LoadCaptions();

protected:
    void reject() override;

private:
    // Which controls may be used, after every click of chkUkazovat,
    // chkInterni and optTyp, and after loading.
    void ApplyEnabling();
    void cmdProhledat_Click();
    void cmdOK_Click();
    void cmdZrusit_Click();
    plat::FocusKeyFilter* keys_ = nullptr;
};

class frmVolby4 : public QDialog {
    Q_OBJECT
public:
    frmVolby4();

    QGroupBox* Frame1 = nullptr;
    std::array<QRadioButton*, 3> optPict{};  // 0 standard picture, 1 a file, 2 none
    QLineEdit* txtPict = nullptr;            // the file; set only by cmdHledat
    QPushButton* cmdHledat = nullptr;
    QGroupBox* Frame3 = nullptr;
    QCheckBox* chkJmeno = nullptr;           // name centred, else right-aligned
    QGroupBox* Frame2 = nullptr;             // the preview
    QFrame* SSPanel1 = nullptr;
    QLabel* Image1 = nullptr;                // the name bar's picture
    QLabel* Label4 = nullptr;                // the sample name over it
    QFrame* Line1 = nullptr;
    QPlainTextEdit* txtKomentar = nullptr;
    QLabel* Image2 = nullptr;                // hidden: the standard picture
    QLabel* Label1 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdZrusit = nullptr;

    void LoadCaptions();
    // The picture of txtPict in Image1: a missing file clears it, a file
    // that is no readable picture leaves it as it was.
    void ShowPreview();

protected:
    void reject() override;  // Esc and the close box act as Storno

private:
    void chkJmeno_Click();
    void optPict_Click();
    void cmdHledat_Click();
    void cmdOK_Click();
    void cmdZrusit_Click();
};

}  // namespace kv
