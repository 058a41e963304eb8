#include "platform/qt/forms.h"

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

}  // namespace detail

void UnloadAllDefaultInstances() {
    for (auto unload : detail::Unloaders()) unload();
}

// ---- focus and key events ----

void FocusKeyFilter::attach(QWidget* control) {
    if (control) control->installEventFilter(this);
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
    case QEvent::FocusIn:
        if (gotFocus) gotFocus(w);
        break;
    case QEvent::FocusOut:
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
