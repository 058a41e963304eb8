// What the design-condition dialogs share beyond the surcharge group: number
// text with the system's decimal separator, quiet list filling, the wiring of
// their numeric boxes and the fixed dialog frame.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>

class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace plat {
class FocusKeyFilter;
}

namespace kv::design {

// The shortest text of a Single (up to seven significant digits) with the
// system's decimal separator: 2 → "2", 0.6 → "0.6" or "0,6".
QString SystemSingleText(float value);
// The Single formatted by `pattern` ("0.0", "###0", "#####0.0") with the
// system's decimal separator.
QString SystemFormat(float value, const char* pattern);

// Replaces the items of a list without raising its change signal and leaves
// it with no selection, so that the next selection made in code raises it.
void SetListItems(QComboBox* list, const QStringList& items);

// A numeric box of these dialogs: its whole text selected on entry,
// Shift+Insert and Ctrl+V refused with a beep, every other key through the
// program's key filter (ProgramKeyFilter), a second decimal separator
// removed on key release, and on leaving the text rewritten as the number it
// reads as ("" and non-numbers become "0"); `left` runs after that.
void WireNumericBox(plat::FocusKeyFilter& keys, QLineEdit* box, std::function<void()> left = {});
// The same rules, but on leaving the text becomes the number it reads as
// formatted by `pattern` (SystemFormat), e.g. "#####0.0000".
void WireNumericBox(plat::FocusKeyFilter& keys, QLineEdit* box, const char* pattern,
                    std::function<void()> left = {});

// A building list: `chosen` runs on every change of its selection (also in
// code), on a pick of the same item, on a double click and on the release of
// any key while it has the focus.
void WireBuildingList(plat::FocusKeyFilter& keys, QComboBox* list, std::function<void()> chosen);
// Fills a room list with `names` and selects the first (raising its change).
void SetRoomList(QComboBox* list, const QStringList& names);

// A sunken panel that shows a computed value.
QLabel* MakeValuePanel(QWidget* parent, const QString& name);

// A hidden box that hands a result back to the caller.
QLineEdit* MakeResultBox(QDialog* dialog, const QString& name, const QString& text = QString());
// The dialog's layout: its panel, then the buttons side by side at the
// bottom right. The first button is the default one (Enter).
void LayOutDialog(QDialog* dialog, QWidget* panel, std::initializer_list<QPushButton*> buttons);

// A dialog without close, minimise and maximise buttons, not in the task
// bar, sized from twips (at least as large as its layout needs) and fixed.
void MakeFixedDialog(QDialog& dialog, int widthTwips, int heightTwips);

}  // namespace kv::design
