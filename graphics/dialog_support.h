// What the graphics program's dialogs share: their window frame, texts from
// the graphics string table, the hidden result boxes, the grid-line lists,
// and the numeric boxes of the dialog family (whole text selected on entry,
// Shift+Insert and Ctrl+V refused with a beep, the requirement key filter,
// a second separator removed on key release, the text normalised on
// leaving). Enter types nothing in a box: it goes to the dialog's default
// button, cmdOK.
#pragma once

#include <QString>
#include <initializer_list>

class QComboBox;
class QHBoxLayout;
class QDialog;
class QLineEdit;
class QPushButton;
class QWidget;

namespace plat {
class FocusKeyFilter;
}

namespace kv::graphics {

// A text of the graphics string table.
QString DialogText(int id);

// How a numeric box rewrites its text on leaving.
enum class BoxForm {
    Plain,     // the shortest text of the Single ("2.5", "2,5")
    Fixed,     // two decimals, at least one integer digit ("0.50")
    Isotherm,  // "#####0.00", an empty box left empty
};
void WireDialogNumberBox(plat::FocusKeyFilter& keys, QLineEdit* box, BoxForm form);

// The value text of a box's form ("fixed" for Fixed and Isotherm).
QString DialogNumberText(float value, BoxForm form);
// The value in a named pattern ("####0.00") with the system's separator.
QString DialogFormat(float value, const char* pattern);

// A dialog of fixed size without a taskbar entry: without any button in its
// title bar, or (toolWindow) a tool window whose close box is its Esc.
// `ok` becomes the default button (Enter).
void MakeGraphicsDialog(QDialog& dialog, QPushButton* ok, bool toolWindow = false);
// Fixes the size the layout needs (call once the controls are in place).
void FixDialogSize(QDialog& dialog);

// A hidden box that hands a result back ("ANO"/"NE", a quantity flag).
QLineEdit* MakeHiddenBox(QWidget* parent, const QString& name);
// The answer of a dialog that only hides: "ANO" (OK) or "NE" into Pouzit.
void HideWithAnswer(QDialog& dialog, QLineEdit* Pouzit, bool ok);
// The buttons side by side at the bottom right.
QHBoxLayout* DialogButtonRow(std::initializer_list<QPushButton*> buttons);

// Replaces a list's entries by the numbers first … last without raising its
// change signal, leaving no entry selected (so the next selection in code
// raises it).
void SetGridLineItems(QComboBox* list, int first, int last);
// Selects `index` (-1: none); the change signal is raised only when the
// selection changes.
void SelectListIndex(QComboBox* list, int index);

// Moves a form to the top-left corner of the screen.
void MoveToScreenTopLeft(QWidget& form);

}  // namespace kv::graphics
