#include "common/design/dialog_helpers.h"

#include "common/numbers.h"
#include "common/program_state.h"
#include "common/textbox.h"
#include "platform/core/numtext.h"
#include "platform/qt/forms.h"
#include "platform/qt/twips.h"
#include "platform/qt/ui.h"

#include <QComboBox>
#include <QDialog>
#include <QLayout>
#include <QLineEdit>

namespace kv::design {

namespace {
char Separator() { return char(SystemDecimalSeparator().unicode()); }
}  // namespace

QString SystemSingleText(float value) {
    return QString::fromStdString(plat::SingleText(value, Separator()));
}

QString SystemFormat(float value, const char* pattern) {
    return QString::fromStdString(plat::FormatSingle(value, pattern, Separator()));
}

void SetListItems(QComboBox* list, const QStringList& items) {
    const bool blocked = list->blockSignals(true);
    list->clear();
    list->addItems(items);
    list->setCurrentIndex(-1);
    list->blockSignals(blocked);
}

void WireNumericBox(plat::FocusKeyFilter& keys, QLineEdit* box, std::function<void()> left) {
    keys.attach(box);
    auto gotFocus = keys.gotFocus;
    keys.gotFocus = [box, gotFocus](QWidget* w) {
        if (w == box) SelectAllText(box);
        else if (gotFocus) gotFocus(w);
    };
    auto keyDown = keys.keyDown;
    keys.keyDown = [box, keyDown](QWidget* w, int& code, int shift) {
        if (w != box) {
            if (keyDown) keyDown(w, code, shift);
            return;
        }
        if (code == 45 && (shift & 1)) {  // Shift+Insert pastes
            code = 0;
            plat::Beep();
        }
    };
    auto keyPress = keys.keyPress;
    keys.keyPress = [box, keyPress](QWidget* w, int& key) {
        if (w != box) {
            if (keyPress) keyPress(w, key);
            return;
        }
        if (key == 22) {  // Ctrl+V
            key = 0;
            plat::Beep();
            return;
        }
        NumericKeyPress(box, key, ProgramKeyFilter);
    };
    auto keyUp = keys.keyUp;
    keys.keyUp = [box, keyUp](QWidget* w, int code, int shift) {
        if (w == box) FixDecimalSeparator(box);
        else if (keyUp) keyUp(w, code, shift);
    };
    auto lostFocus = keys.lostFocus;
    keys.lostFocus = [box, lostFocus, left = std::move(left)](QWidget* w) {
        if (w != box) {
            if (lostFocus) lostFocus(w);
            return;
        }
        box->setText(SystemSingleText(StrToSingle(box->text())));
        if (left) left();
    };
}

void MakeFixedDialog(QDialog& dialog, int widthTwips, int heightTwips) {
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dialog.setModal(true);
    plat::ResizeTwips(dialog, widthTwips, heightTwips);
    if (dialog.layout()) dialog.layout()->activate();
    dialog.setFixedSize(dialog.size().expandedTo(dialog.sizeHint()));
}

}  // namespace kv::design
