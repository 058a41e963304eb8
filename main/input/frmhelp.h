// The dialogs of the input help: frmHELP, the help of one topic with the
// values to take over; frmVyberHelp, the choice of a topic; frmHELP2, a
// help-text window that no form opens.
//
// frmHELP and frmVyberHelp open the table "help" of HELP32.MDB (program
// folder) on their data control Data1 when they load, read-only. Both
// answer in HelpResult (main/core/shared_state.h) and unload themselves:
// frmHELP's OK hands back the chosen value (trimmed) when its list is
// enabled, Storno an empty text; frmVyberHelp's OK or a double click hands
// back the chosen title, Storno an empty text.
#pragma once

#include <QDialog>
#include <array>

class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace plat {
class DataSource;
}

namespace kv {

// The help database's path: HELP32.MDB in the program folder, which is the
// main program's current directory.
QString HelpDatabasePath();

class frmHELP : public QDialog {
    Q_OBJECT
public:
    frmHELP();
    plat::DataSource* Data1 = nullptr;
    QLabel* Label2 = nullptr;          // HelpTitle of the current record
    QPlainTextEdit* txtHelp = nullptr; // HelpX of the current record
    QLabel* Label1 = nullptr;
    QLabel* Label3 = nullptr;
    QComboBox* lstHelp = nullptr;      // descriptions
    QComboBox* lstValue = nullptr;     // values, parallel to lstHelp
    std::array<QPushButton*, 3> cmdWizard{};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdNavrat = nullptr;

    // The activation: the wizard buttons of the current topic, the focus on
    // the text.
    void Activate();
    void cmdWizard_Click(int index);

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;  // Esc: no choice
    void closeEvent(QCloseEvent* event) override;  // unloads; the close box chooses nothing

private:
    void showCurrent();
};

class frmVyberHelp : public QDialog {
    Q_OBJECT
public:
    frmVyberHelp();
    plat::DataSource* Data1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QListWidget* lstHelp = nullptr;    // topic titles, filled by the caller
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdZrusit = nullptr;

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void choose();
};

// A help text with its title; the caller fills both (no form opens it).
class frmHELP2 : public QDialog {
    Q_OBJECT
public:
    frmHELP2();
    QLabel* lblHelpTitle = nullptr;
    QPlainTextEdit* txtHelp = nullptr;  // typing changes nothing
    QPushButton* cmdOK = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
};

// True when frmHELP is loaded and visible (the fields skip their range
// checks while it is).
bool HelpWindowVisible();

}  // namespace kv
