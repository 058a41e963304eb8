// The numeric input box of the requirement and evaluation programs, the
// design-condition dialogs and the graphics program's dialogs: a single-line
// box that holds a signed decimal number as text, read with StrToSingle.
//
// Every box answers its events with the same few rules:
//  - gets focus: its whole text is selected, so the first key replaces it;
//  - key down: Shift+Insert (whatever else is held) beeps and pastes
//    nothing; in a ring, Enter moves the focus to the next box and
//    Ctrl+Left to the previous one;
//  - key press: Ctrl+V beeps and is swallowed; in a ring Enter types
//    nothing; every other character passes the key filter (NumericKeyPress,
//    which types a point as the separator under a decimal comma);
//  - key up: a second decimal separator just typed is removed;
//  - loses focus: the text becomes the number it reads as, in the system's
//    notation ("20,50" → "20,5", "-" or "" → "0", "007" → "7"), or that
//    number formatted by a pattern; a box may keep an empty text empty;
//  - text changed (also when code or the normalisation sets it): the box's
//    own action, typically emptying the results computed from it.
// The hooks are chained onto the form's one focus-and-key filter, so a form
// may handle other controls' events through the same filter.
#pragma once

#include "common/textbox.h"

#include <QString>
#include <functional>
#include <initializer_list>

class QLineEdit;

namespace plat {
class FocusKeyFilter;
}

namespace kv {

struct NumericBoxOptions {
    KeyFilter filter = KeyFilter::Requirement;
    // Ring neighbours: Enter moves to `next`, Ctrl+Left to `previous`.
    // Without them the box keeps the Enter character (a dialog's default
    // button may take it).
    QLineEdit* next = nullptr;
    QLineEdit* previous = nullptr;
    // The text written on leaving: nullptr the shortest text of the Single,
    // else the Single formatted by the pattern ("#####0.0000").
    const char* pattern = nullptr;
    // An empty box stays empty on leaving (a slot without a value) instead
    // of becoming the text of 0.
    bool keepEmpty = false;
    // Runs on every change of the text.
    std::function<void()> changed;
    // Runs after the text was normalised on leaving.
    std::function<void()> left;
};

void WireNumericBox(plat::FocusKeyFilter& keys, QLineEdit* box, NumericBoxOptions options);

// Wires each box of the ring as a numeric box whose Enter and Ctrl+Left go
// round the ring in the order given (the last box's next is the first).
// `changed` is asked for the text-changed action of each box.
void WireNumericRing(plat::FocusKeyFilter& keys, std::initializer_list<QLineEdit*> ring, KeyFilter filter,
                     const std::function<std::function<void()>(QLineEdit*)>& changed = {});

// The text a box shows for a value after it lost the focus: the shortest
// text of the Single with the system's decimal separator, or the value
// formatted by `pattern`.
QString NormalisedNumberText(float value, const char* pattern = nullptr);

}  // namespace kv
