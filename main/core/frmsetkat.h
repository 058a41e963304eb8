// frmSetKat, the catalogue settings: how the catalogues sort their items,
// whether they may be changed, and the folder of the catalogue databases.
// It reads section "Catalogue Directory" only and writes the same three
// values into "Catalogue Directory", "Windows Catalogue Directory" and
// "Boundary Directory" ("Enabled" and "Sorting" as "True"/"False"; the
// folder only when it exists). No variable changes: the running program
// keeps CatDir and BoundaryCatDir until its next start.
// Loaded, centred and shown modally by its caller; OK and Storno (Esc, the
// close box) unload it.
#pragma once

#include <QDialog>
#include <array>

#include "main/core/shared_state.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kv {

// A truth value of a catalogue's settings section ("Catalogue Directory",
// "Boundary Directory") as the catalogues read it: "True"/"False" in any
// case, or a number (non-zero is true); anything else and a missing value
// give true.
bool CatalogueOptionOn(const QString& key, const char* section = kCatDirSection);

class frmSetKat : public QDialog {
    Q_OBJECT
public:
    frmSetKat();

    QGroupBox* Frame1 = nullptr;
    std::array<QRadioButton*, 2> optSort{};  // 0 alphabetically, 1 as stored
    QGroupBox* Frame3 = nullptr;
    QCheckBox* chkOpen = nullptr;            // changes to the catalogues allowed
    QGroupBox* Frame2 = nullptr;
    QLabel* lblJmeno = nullptr;
    QLineEdit* txtJmeno = nullptr;           // the folder; changed through cmdProhledat
    QPushButton* cmdProhledat = nullptr;
    std::array<QLabel*, 2> Label2{};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdZrusit = nullptr;

    void LoadCaptions();

protected:
    void reject() override;  // Esc and the close box act as Storno

private:
    void cmdProhledat_Click();
    void cmdOK_Click();
    void cmdZrusit_Click();
};

}  // namespace kv
