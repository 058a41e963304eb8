#include "common/numeric_box.h"

#include "common/numbers.h"
#include "platform/core/numtext.h"
#include "platform/qt/forms.h"
#include "platform/qt/ui.h"

#include <QLineEdit>
#include <vector>

namespace kv {

namespace {

constexpr int kNumericKeyEnter = 13;
constexpr int kNumericKeyLeft = 37;
constexpr int kNumericKeyInsert = 45;
constexpr int kNumericCtrlV = 22;

}  // namespace

QString NormalisedNumberText(float value, const char* pattern) {
    const char sep = char(SystemDecimalSeparator().unicode());
    if (pattern) return QString::fromStdString(plat::FormatSingle(value, pattern, sep));
    return QString::fromStdString(plat::SingleText(value, sep));
}

void WireNumericBox(plat::FocusKeyFilter& keys, QLineEdit* box, NumericBoxOptions options) {
    keys.attach(box);
    const KeyFilter filter = options.filter;
    QLineEdit* next = options.next;
    QLineEdit* previous = options.previous;
    const bool ring = next || previous;

    auto gotFocus = keys.gotFocus;
    keys.gotFocus = [box, gotFocus](QWidget* w) {
        if (w == box) SelectAllText(box);
        else if (gotFocus) gotFocus(w);
    };
    auto keyDown = keys.keyDown;
    keys.keyDown = [box, keyDown, next, previous](QWidget* w, int& code, int shift) {
        if (w != box) {
            if (keyDown) keyDown(w, code, shift);
            return;
        }
        if (code == kNumericKeyInsert && (shift & 1)) {  // Shift+Insert pastes
            code = 0;
            plat::Beep();
        }
        if (code == kNumericKeyEnter && next) next->setFocus(Qt::TabFocusReason);
        if (code == kNumericKeyLeft && (shift & 2) && previous) previous->setFocus(Qt::BacktabFocusReason);
    };
    auto keyPress = keys.keyPress;
    keys.keyPress = [box, keyPress, filter, ring](QWidget* w, int& key) {
        if (w != box) {
            if (keyPress) keyPress(w, key);
            return;
        }
        if (key == kNumericCtrlV) {
            key = 0;
            plat::Beep();
            return;
        }
        if (ring && key == kNumericKeyEnter) {
            key = 0;
            return;
        }
        NumericKeyPress(box, key, filter);
    };
    auto keyUp = keys.keyUp;
    keys.keyUp = [box, keyUp](QWidget* w, int code, int shift) {
        if (w == box) FixDecimalSeparator(box);
        else if (keyUp) keyUp(w, code, shift);
    };
    auto lostFocus = keys.lostFocus;
    keys.lostFocus = [box, lostFocus, pattern = options.pattern, keepEmpty = options.keepEmpty,
                      left = std::move(options.left)](QWidget* w) {
        if (w != box) {
            if (lostFocus) lostFocus(w);
            return;
        }
        if (!(keepEmpty && box->text().isEmpty()))
            box->setText(NormalisedNumberText(StrToSingle(box->text()), pattern));
        if (left) left();
    };
    if (options.changed) QObject::connect(box, &QLineEdit::textChanged, box, std::move(options.changed));
}

void WireNumericRing(plat::FocusKeyFilter& keys, std::initializer_list<QLineEdit*> ring, KeyFilter filter,
                     const std::function<std::function<void()>(QLineEdit*)>& changed) {
    const std::vector<QLineEdit*> boxes(ring);
    const size_t n = boxes.size();
    for (size_t i = 0; i < n; ++i) {
        NumericBoxOptions options;
        options.filter = filter;
        options.next = boxes[(i + 1) % n];
        options.previous = boxes[(i + n - 1) % n];
        if (changed) options.changed = changed(boxes[i]);
        WireNumericBox(keys, boxes[i], std::move(options));
    }
}

}  // namespace kv
