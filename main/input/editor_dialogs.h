// The small dialogs of the table editors: the row for a catalogue material
// (frmCisloRadky), the block of pages (frmBlock), where a row is inserted
// (frmVlozRadku), where a block of pages is inserted (frmVlozBlok) and the
// page to go to (frmGoTo).
//
// frmCisloRadky, frmBlock and frmVlozBlok hide themselves and are read and
// unloaded by the caller; frmVlozRadku and frmGoTo unload themselves and
// answer in VolbaVlozeni and GoToFormNumber (main/core/shared_state.h).
// Closing a dialog by its close box or Esc answers as its Storno does
// (frmGoTo: leaves GoToFormNumber as the caller set it). The Ask functions
// are the callers' side: centre, show modally, read, unload.
#pragma once

#include <QDialog>
#include <array>
#include <optional>
#include <utility>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace plat {
class FocusKeyFilter;
}

namespace kv {

class frmCisloRadky : public QDialog {
    Q_OBJECT
public:
    frmCisloRadky();
    QLabel* Label1 = nullptr;
    QGroupBox* Frame3D1 = nullptr;
    std::array<QRadioButton*, 10> optRadka{};  // rows 1..10; row 1 set on opening
    QLabel* Label2 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdZrusit = nullptr;          // clears all ten options
    // The index of the last option set, -1 when none is.
    int ChosenIndex() const;
protected:
    void reject() override;
};

class frmBlock : public QDialog {
    Q_OBJECT
public:
    frmBlock();
    QLabel* Label1 = nullptr;
    std::array<QLabel*, 2> Label2{};
    std::array<QLineEdit*, 2> txtNumber{};     // first and last page
    QLineEdit* txtFirst = nullptr;             // in "1", out the first page or "-1"
    QLineEdit* txtLast = nullptr;              // in the page count, out the last page or "-1"
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdZrusit = nullptr;
    void NumberLostFocus(int index);
protected:
    void reject() override;
private:
    plat::FocusKeyFilter* keys_ = nullptr;
};

class frmVlozRadku : public QDialog {
    Q_OBJECT
public:
    frmVlozRadku();  // VolbaVlozeni := 0; "after" disabled on row 10, 20 or 30
    QGroupBox* Frame3D1 = nullptr;
    QRadioButton* optPred = nullptr;
    QRadioButton* optZa = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdZrus = nullptr;
protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
};

class frmVlozBlok : public QDialog {
    Q_OBJECT
public:
    frmVlozBlok();
    QGroupBox* Frame3D1 = nullptr;
    QRadioButton* optPred = nullptr;
    QRadioButton* optZa = nullptr;             // set on opening: after the current page
    QLineEdit* Pouzit = nullptr;               // "ANO" after OK, "NE" after Storno
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdZrus = nullptr;
protected:
    void reject() override;
};

class frmGoTo : public QDialog {
    Q_OBJECT
public:
    frmGoTo();
    QLabel* Label1 = nullptr;
    QLineEdit* txtFormular = nullptr;          // digits only
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdZrusit = nullptr;
protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
private:
    plat::FocusKeyFilter* keys_ = nullptr;
};

// ---- the callers' side ----

// The row (1..10) for a material from the catalogue; empty when cancelled.
std::optional<int> AskCatalogueRow();
// A block of pages of a table of `pageCount` pages, starting from the
// current block; empty when cancelled.
std::optional<std::pair<int, int>> AskBlockOfPages(int pageCount, int first, int last);
// Where a row goes: 1 before the current row, 2 after it, 0 cancelled (also
// left in VolbaVlozeni). The caption says whether the row comes from the
// row clipboard. CurrentRow is kept across the dialog.
int AskInsertRowPlace(bool fromClipboard);
// Where a copied block goes: true before the current page, false after it;
// empty when cancelled.
std::optional<bool> AskInsertBlockBefore();
// The page typed: GoToFormNumber after the dialog (0 when nothing usable was
// typed or the window was closed, -5 after Storno).
int32_t AskGoToFormNumber();

}  // namespace kv
