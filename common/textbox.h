// Numeric text boxes: select-all on focus, the guard against a second decimal
// separator, and the key filter. The routines address a box only through its
// text, caret and selection, so any control offering these can be used.
// A form calls NumericKeyPress from a box's key-press handler (a key set to
// 0 does not reach the box) and FixDecimalSeparator from its key-up handler.
#pragma once

#include <QString>

class QLineEdit;

namespace kv {

// What the routines need of a text box. Positions count from 0.
class TextBoxAccess {
public:
    virtual ~TextBoxAccess() = default;
    virtual QString Text() const = 0;
    virtual int SelStart() const = 0;   // caret, or start of the selection
    virtual int SelLength() const = 0;
    virtual void SetSelection(int start, int length) = 0;
    virtual void ReplaceSelection(const QString& text) = 0;
};

// TextBoxAccess over a QLineEdit.
class LineEditAccess : public TextBoxAccess {
public:
    explicit LineEditAccess(QLineEdit* box) : box_(box) {}
    QString Text() const override;
    int SelStart() const override;
    int SelLength() const override;
    void SetSelection(int start, int length) override;
    void ReplaceSelection(const QString& text) override;
private:
    QLineEdit* box_;
};

// Which key filter a numeric box uses.
enum class KeyFilter {
    // The main program: digits, the separator, "-", "E" and "e" anywhere.
    Main,
    // The requirement, evaluation, graphics and viewer programs: digits and
    // the separator; "-" only at the start of the text; nothing in front of
    // a leading minus; no exponent letter.
    Requirement,
};

// Caret to 0 and the whole text selected.
void SelectAllText(TextBoxAccess& box);
void SelectAllText(QLineEdit* box);

// When the text holds the decimal separator (as DecimalIsDot selects) twice
// or more, removes the one character just before the caret. With the caret
// at the start of the text nothing is removed.
void FixDecimalSeparator(TextBoxAccess& box);
void FixDecimalSeparator(QLineEdit* box);

// The key filter: `key` is the typed character's code; it is set to 0 (after
// a beep) when the key is refused. Codes below 32 pass untouched. While the
// decimal separator is the comma, a point becomes the comma (it then counts
// as the separator, also for the one-separator rule); a comma typed while
// the separator is the point is refused.
void NumericKeyPress(TextBoxAccess& box, int& key, KeyFilter filter = KeyFilter::Main);
void NumericKeyPress(QLineEdit* box, int& key, KeyFilter filter = KeyFilter::Main);

// A number box's typed key: Ctrl+V is refused with a beep (a pasted text
// would pass the filter unchecked), Enter is swallowed, anything else goes
// through NumericKeyPress.
void NumberBoxKeyPress(QLineEdit* box, int& key);

}  // namespace kv
