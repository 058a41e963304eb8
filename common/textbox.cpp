#include "common/textbox.h"

#include "common/numbers.h"
#include "platform/qt/ui.h"

#include <QLineEdit>

namespace kv {

QString LineEditAccess::Text() const { return box_->text(); }

int LineEditAccess::SelStart() const {
    return box_->hasSelectedText() ? box_->selectionStart() : box_->cursorPosition();
}

int LineEditAccess::SelLength() const {
    return box_->hasSelectedText() ? int(box_->selectedText().size()) : 0;
}

void LineEditAccess::SetSelection(int start, int length) {
    if (length > 0) box_->setSelection(start, length);
    else box_->setCursorPosition(start);
}

void LineEditAccess::ReplaceSelection(const QString& text) { box_->insert(text); }

void SelectAllText(TextBoxAccess& box) { box.SetSelection(0, int(box.Text().size())); }

void SelectAllText(QLineEdit* box) {
    LineEditAccess access(box);
    SelectAllText(access);
}

void FixDecimalSeparator(TextBoxAccess& box) {
    const QChar sep = DecimalSeparatorChar();
    const QString text = box.Text();
    const auto first = text.indexOf(sep);
    if (first < 0 || text.indexOf(sep, first + 1) < 0) return;
    const int caret = box.SelStart();
    // Text put into the box other than by typing can leave the caret at the
    // start: there is nothing before it to remove.
    if (caret <= 0) return;
    box.SetSelection(caret - 1, 1);
    box.ReplaceSelection(QString());
}

void FixDecimalSeparator(QLineEdit* box) {
    LineEditAccess access(box);
    FixDecimalSeparator(access);
}

namespace {

bool IsDigitKey(int key) { return key >= '0' && key <= '9'; }

}  // namespace

void NumericKeyPress(TextBoxAccess& box, int& key, KeyFilter filter) {
    if (key < 32) return;
    FixDecimalSeparator(box);
    const int sep = DecimalSeparatorChar().unicode();
    // Under a decimal comma a point typed (the numeric keypad of many
    // keyboards gives one) is the separator too, never a dropped key that
    // turns 0.5 into 5.
    if (key == '.' && sep == ',') key = sep;
    if (filter == KeyFilter::Main) {
        if (IsDigitKey(key) || key == sep || key == '-' || key == 'E' || key == 'e') return;
        key = 0;
        plat::Beep();
        return;
    }
    if (!IsDigitKey(key) && key != sep) {
        if (!(key == '-' && box.SelStart() == 0)) {
            key = 0;
            plat::Beep();
        }
    }
    // Nothing may be typed in front of a leading minus sign.
    const QString text = box.Text();
    const int after = box.SelStart() + box.SelLength();
    if (after >= 0 && after < text.size() && text.at(after) == QChar('-')) {
        key = 0;
        plat::Beep();
    }
}

void NumericKeyPress(QLineEdit* box, int& key, KeyFilter filter) {
    LineEditAccess access(box);
    NumericKeyPress(access, key, filter);
}

void NumberBoxKeyPress(QLineEdit* box, int& key) {
    if (key == 22) {
        key = 0;
        plat::Beep();
        return;
    }
    if (key == 13) {
        key = 0;
        return;
    }
    NumericKeyPress(box, key);
}

}  // namespace kv
