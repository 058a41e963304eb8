// The directory dialogs: frmDirDat (the data directory DataDir and its
// setting), frmDirDat2 (the directory of one task, through TaskDir),
// frmDirDat3 (a catalogue directory, answered in its own txtAdresar) and
// frmNovyAdresar (a new folder, opened from the first two).
//
// frmDirDat, frmDirDat2 and frmNovyAdresar unload themselves on OK and
// Storno; frmDirDat3 only hides itself so its caller can read txtAdresar
// (empty = Storno) and then unloads it.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kv {

class DirListBox;
class DriveListBox;

class DirDialog : public QDialog {
    Q_OBJECT
public:
    DriveListBox* DrvAdresar = nullptr;
    DirListBox* DirAdresar = nullptr;
    QLineEdit* txtAdresar = nullptr;
    QLabel* lblAdresar = nullptr;
    QLabel* lblDisky = nullptr;
    QLabel* lblVyberAdresar = nullptr;  // not in frmDirDat3
    QPushButton* cmdNovyAdr = nullptr;  // not in frmDirDat3
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdZrusit = nullptr;

    // Points the drive box and the tree at `dir` and shows it in
    // txtAdresar. A folder that cannot be shown is reported with the
    // file-error box; Retry tries again, any other answer leaves the lists
    // where they stood. False when it was not reached.
    bool GoTo(const QString& dir);

protected:
    DirDialog(const QString& name, bool offerNewFolder);
    void setTexts(int captionId, int adresarId);
    // The loading of frmDirDat and frmDirDat2: the process's current
    // directory first, then the start directory.
    void startAt(const QString& startDir);
    // True when txtAdresar names an existing folder; otherwise "Neplatný adresář.".
    bool acceptedFolder();
    void closeEvent(QCloseEvent* event) override;
    virtual void cmdOK_Click() = 0;
    virtual void cmdZrusit_Click() = 0;
    // The window is being closed.
    virtual void closing() {}

private:
    void driveChanged();
    void cmdNovyAdr_Click();
};

class frmDirDat : public DirDialog {
    Q_OBJECT
public:
    frmDirDat();
protected:
    void cmdOK_Click() override;
    void cmdZrusit_Click() override;
};

class frmDirDat2 : public DirDialog {
    Q_OBJECT
public:
    frmDirDat2();
protected:
    void cmdOK_Click() override;
    void cmdZrusit_Click() override;
};

class frmDirDat3 : public DirDialog {
    Q_OBJECT
public:
    frmDirDat3();
protected:
    void cmdOK_Click() override;
    void cmdZrusit_Click() override;
    void closing() override;
};

class frmNovyAdresar : public QDialog {
    Q_OBJECT
public:
    frmNovyAdresar();
    QLineEdit* txtNazev = nullptr;
    QLabel* lblNazev = nullptr;
    QLabel* lblAktAdr = nullptr;
    QLabel* lblAktAdresar = nullptr;
    QLabel* lblDD = nullptr;  // the base directory, set by the caller; not shown
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdZrusit = nullptr;

    // The folder a name makes under `base`: an absolute name as it is,
    // otherwise the base, a '/' unless it ends with one, and the name.
    static QString NewFolderPath(const QString& base, const QString& name);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void cmdOK_Click();
    QString base_;
};

// The one error message of the directory dialogs.
void InvalidDirectoryMessage();

}  // namespace kv
