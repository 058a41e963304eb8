#include "platform/qt/forms.h"

#include <QActionEvent>
#include <QApplication>
#include <QCoreApplication>
#include <QFocusEvent>
#include <vector>

namespace plat {

QString ControlArrayName(const QString& base, int index) {
    return base + QLatin1Char('_') + QString::number(index);
}

namespace detail {

namespace {
std::vector<void (*)()>& Unloaders() {
    static std::vector<void (*)()> unloaders;
    return unloaders;
}
}  // namespace

void RegisterDefaultInstance(void (*unload)()) { Unloaders().push_back(unload); }

bool UnloadWidget(QWidget* w) {
    QPointer<QWidget> guard(w);
    if (!w->close()) return false;  // the form's close handler refused
    // Deleted later, so a form may unload itself from its own handler.
    if (guard) {
        guard->hide();
        guard->deleteLater();
    }
    return true;
}

void ShowTextFromStart(QLineEdit* box) {
    // Setting a text puts the caret behind it, which scrolls a text wider
    // than the box to its end. A text set by code (which empties the undo
    // history: nothing typed since) in a box without the focus gets its caret
    // back at the start; a selection is left alone, and so is every edit,
    // typed or made through the box's own editing functions.
    const auto setByCode = [box] {
        const int end = int(box->text().size());
        return end != 0 && box->cursorPosition() == end && !box->hasSelectedText() && !box->hasFocus() &&
               !box->isUndoAvailable();
    };
    if (setByCode()) box->setCursorPosition(0);  // a text given to the constructor
    QObject::connect(box, &QLineEdit::textChanged, box, [box, setByCode] {
        if (setByCode()) box->setCursorPosition(0);
    });
    // The same text set again moves only the caret. So does code that puts
    // the caret at the end to add to the text: the caret goes back to the
    // start only when nothing was added by the time the box is drawn.
    QObject::connect(box, &QLineEdit::cursorPositionChanged, box, [box, setByCode] {
        if (!setByCode()) return;
        QMetaObject::invokeMethod(box, [box, setByCode] {
            if (setByCode()) box->setCursorPosition(0);
        }, Qt::QueuedConnection);
    });
}

}  // namespace detail

void UnloadAllDefaultInstances() {
    for (auto unload : detail::Unloaders()) unload();
}

// ---- menu bar of a form ----

FormMenuBar::FormMenuBar(QWidget* form) : QMenuBar(form) {
    setObjectName(QStringLiteral("menuBar"));
    setNativeMenuBar(false);
    form->installEventFilter(this);
    Place();
}

void FormMenuBar::Place() {
    QWidget* form = parentWidget();
    if (!form) return;
    const QRect wanted(0, 0, form->width(), sizeHint().height());
    if (geometry() != wanted) setGeometry(wanted);
    raise();
}

void FormMenuBar::actionEvent(QActionEvent* event) {
    QMenuBar::actionEvent(event);  // a caption added, changed or removed
    Place();
}

void FormMenuBar::changeEvent(QEvent* event) {
    QMenuBar::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) Place();
}

bool FormMenuBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        Place();
    // Walked onto a title without a menu ("Konec práce s daty"), the bar
    // keeps its highlight while the keys go to the form's field; Esc there
    // leaves the bar, as it does from an open menu, and not the form.
    if (watched == parentWidget() && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && activeAction()) {
        setActiveAction(nullptr);
        return true;
    }
    return QMenuBar::eventFilter(watched, event);
}

// ---- Enter without a default button ----

namespace {

// Swallows Enter that reaches the form itself: no control on the way took
// it (a focused button takes its own Enter before the form sees it).
class UnusedEnterFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != parent() || event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        return key == Qt::Key_Return || key == Qt::Key_Enter;
    }
};

}  // namespace

void EnterOnlyOnFocusedButton(QWidget& form) { form.installEventFilter(new UnusedEnterFilter(&form)); }

// ---- focus and key events ----

void FocusKeyFilter::attach(QWidget* control) {
    if (control) control->installEventFilter(this);
}

namespace {

// The focus goes to a menu (the menu bar entered by keys, a popup menu or a
// combo box's list) and comes back from it.
bool IsMenuFocusReason(Qt::FocusReason reason) {
    return reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason;
}

// A widget of a menu: the menu bar or anything inside a popup window.
bool IsMenuWidget(const QWidget* w) {
    return qobject_cast<const QMenuBar*>(w) || (w->window() && w->window()->windowType() == Qt::Popup);
}

}  // namespace

void FocusKeyFilter::Park(QWidget* control) {
    LeaveParked();
    parked_ = control;
    // The focus may go on from the menu to a control this filter does not
    // watch; the parked control is left then.
    watch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && now != parked_ && !IsMenuWidget(now)) LeaveParked();
    });
}

void FocusKeyFilter::LeaveParked() {
    QObject::disconnect(watch_);
    QPointer<QWidget> left = parked_;
    parked_ = nullptr;
    if (left && lostFocus) lostFocus(left);
}

int FocusKeyFilter::ShiftOf(const QKeyEvent& e) {
    int shift = 0;
    if (e.modifiers() & Qt::ShiftModifier) shift |= 1;
    if (e.modifiers() & Qt::ControlModifier) shift |= 2;
    if (e.modifiers() & Qt::AltModifier) shift |= 4;
    return shift;
}

int FocusKeyFilter::KeyCodeOf(const QKeyEvent& e) {
    const int k = e.key();
    const bool keypad = e.modifiers() & Qt::KeypadModifier;
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return k;          // 'A'..'Z'
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return keypad ? 96 + (k - Qt::Key_0) : k;
    if (keypad) {
        switch (k) {
        case Qt::Key_Asterisk: return 106;
        case Qt::Key_Plus: return 107;
        case Qt::Key_Minus: return 109;
        case Qt::Key_Period: case Qt::Key_Comma: return 110;
        case Qt::Key_Slash: return 111;
        default: break;
        }
    }
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return 112 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: case Qt::Key_Backtab: return 9;
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Plus: case Qt::Key_Equal: return 187;
    case Qt::Key_Minus: return 189;
    case Qt::Key_Comma: return 188;
    case Qt::Key_Period: return 190;
    default: return 0;
    }
}

int FocusKeyFilter::KeyAsciiOf(const QKeyEvent& e) {
    const int k = e.key();
    if (e.modifiers() & Qt::ControlModifier) {
        if (k >= Qt::Key_A && k <= Qt::Key_Z) return k - Qt::Key_A + 1;  // Ctrl+V = 22
    }
    switch (k) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Tab: case Qt::Key_Backtab: return 0;  // moves the focus, types nothing
    default: break;
    }
    const QString text = e.text();
    if (text.isEmpty()) return 0;
    const int c = text.at(0).unicode();
    return c >= 32 && c != 127 ? c : 0;
}

bool FocusKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || resending_) return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn: {
        if (w == parked_) {
            // Back from the menu opened over it: the control was never left.
            QObject::disconnect(watch_);
            parked_ = nullptr;
            break;
        }
        LeaveParked();  // the focus went from a menu to another control
        if (gotFocus) gotFocus(w);
        break;
    }
    case QEvent::FocusOut:
        if (IsMenuFocusReason(static_cast<QFocusEvent*>(event)->reason())) {
            Park(w);
            break;
        }
        if (w == parked_) {
            QObject::disconnect(watch_);
            parked_ = nullptr;
        }
        if (lostFocus) lostFocus(w);
        break;
    case QEvent::KeyPress: {
        auto* e = static_cast<QKeyEvent*>(event);
        if (keyDown) {
            int code = KeyCodeOf(*e);
            if (code != 0) {
                keyDown(w, code, ShiftOf(*e));
                if (code == 0) return true;
            }
        }
        if (keyPress) {
            const int ascii = KeyAsciiOf(*e);
            if (ascii == 0) break;
            int changed = ascii;
            keyPress(w, changed);
            if (changed == 0) return true;
            if (changed != ascii) {
                // Type the character the handler chose instead.
                QKeyEvent replacement(QEvent::KeyPress, 0, Qt::NoModifier,
                                      QString(QChar(changed)));
                resending_ = true;
                QCoreApplication::sendEvent(w, &replacement);
                resending_ = false;
                return true;
            }
        }
        break;
    }
    case QEvent::KeyRelease: {
        auto* e = static_cast<QKeyEvent*>(event);
        if (keyUp && !e->isAutoRepeat()) {
            const int code = KeyCodeOf(*e);
            if (code != 0) keyUp(w, code, ShiftOf(*e));
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace plat
