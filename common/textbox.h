// Numeric text boxes: select-all on focus, the guard against a second decimal
// separator, and the key filter. The routines address a box only through its
// text, caret and selection, so any control offering these can be used.
#pragma once

#include <QObject>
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
// a beep) when the key is refused. Codes below 32 pass untouched.
void NumericKeyPress(TextBoxAccess& box, int& key, KeyFilter filter = KeyFilter::Main);
void NumericKeyPress(QLineEdit* box, int& key, KeyFilter filter = KeyFilter::Main);

// Runs the key filter on every key press of a QLineEdit (a refused key does
// not reach the box) and the separator guard on every key release. Install
// it on boxes that need nothing else on those events.
class NumericBoxFilter : public QObject {
    Q_OBJECT
public:
    NumericBoxFilter(KeyFilter filter, QObject* parent = nullptr)
        : QObject(parent), filter_(filter) {}
    // Installs a filter owned by the box.
    static NumericBoxFilter* Install(QLineEdit* box, KeyFilter filter = KeyFilter::Main);
protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
private:
    KeyFilter filter_;
};

}  // namespace kv
