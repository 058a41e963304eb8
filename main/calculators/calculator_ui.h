// What both layer calculators share around their formulas: number text with
// the system's decimal separator, the field rules of their boxes, the
// results box, the refusal boxes and the pick of a material from the
// materials catalogue.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <optional>

class QLineEdit;
class QWidget;

namespace plat {
class FocusKeyFilter;
}

namespace kv::calc {

// The Single formatted by `pattern` ("###0.000", "fixed" …) with the
// system's decimal separator.
QString Format(float value, const char* pattern);
// A box's number as StrToSingle reads it (an empty box is 0).
float Value(const QLineEdit* box);

// A numeric box: whole text selected on entry, Shift+Insert and Ctrl+V
// refused with a beep, keys through the main program's filter, a second
// separator removed, and on leaving the text rewritten as its number in
// `pattern`; `left` runs after that.
void WireNumberField(plat::FocusKeyFilter& keys, QLineEdit* box, const char* pattern,
                     std::function<void()> left = {});
// A material name: whole text selected on entry, Enter swallowed, "{", ",",
// "}" and "\" refused with a beep, trimmed on leaving.
void WireNameField(plat::FocusKeyFilter& keys, QLineEdit* box);

// A beep, then a critical box with the text and the title "Pozor".
void ShowRefusal(const QString& text);
// The results box: the text in frmInfo3, centred, shown modally, unloaded
// when the user closes it.
void ShowResultsBox(const QString& text);
// The lines of a results box: CR LF, three blanks, the label of string
// `labelId`, the number in `pattern` and the unit.
QString ResultLine(int labelId, float value, const char* pattern, const char* unit);
// A help box: the texts of `ids` joined by CR LF; 0 in the list stands for
// an empty line between two blocks.
void ShowHelpBox(std::initializer_list<int> ids, int icon, int titleId = 167);
QString JoinTexts(std::initializer_list<int> ids);

// One material as the materials catalogue hands it back: texts with the
// system's decimal separator; thickness empty when the catalogue chose none.
struct CatalogueMaterial {
    QString name, lambda, heatCapacity, density, mu, thickness;
};
// Lets the user pick a material from the materials catalogue in selection
// mode (kv::PickCatalogueMaterial); nothing when the catalogue is missing
// (reported with strings 26 and 97) or unusable, or the user leaves without
// a choice.
std::optional<CatalogueMaterial> PickMaterial();

}  // namespace kv::calc
