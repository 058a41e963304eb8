// Form conventions: named controls, control arrays, and the life cycle of a
// form's default instance (Load on first use, Hide keeps it and its values,
// Unload discards it so the next use starts fresh), plus one event filter for
// the focus and key events that forms handle.
#pragma once

#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <type_traits>
#include <utility>

namespace plat {

// Object name of element `index` of a control array: ("Label9", 2) -> "Label9_2".
QString ControlArrayName(const QString& base, int index);

namespace detail {
// A text box whose text is set by code while it has no focus shows the text
// from its first character (setting a text puts the caret behind it, which
// shows a long text by its end). Typing and the box's own editing functions
// keep the caret where they put it.
void ShowTextFromStart(QLineEdit* box);
}  // namespace detail

// Creates a control with its object name set: MakeControl<QPushButton>(this, "cmdOK").
// A text box made here shows a text set by code from its start
// (detail::ShowTextFromStart).
template <class W, class... Args>
W* MakeControl(QWidget* parent, const QString& name, Args&&... args) {
    W* w = new W(std::forward<Args>(args)..., parent);
    w->setObjectName(name);
    if constexpr (std::is_base_of_v<QLineEdit, W>) detail::ShowTextFromStart(w);
    return w;
}
// Creates element `index` of a control array: MakeArrayControl<QLabel>(this, "Label9", 2).
template <class W, class... Args>
W* MakeArrayControl(QWidget* parent, const QString& base, int index, Args&&... args) {
    return MakeControl<W>(parent, ControlArrayName(base, index), std::forward<Args>(args)...);
}

namespace detail {
template <class F> inline QPointer<F> defaultInstance;
// Registers how to drop a form type's default instance (for UnloadAll).
void RegisterDefaultInstance(void (*unload)());
bool UnloadWidget(QWidget* w);  // close (may be refused), then delete later
}  // namespace detail

// The form's default instance, loaded (constructed) on first use.
template <class F> F& DefaultInstance() {
    if (!detail::defaultInstance<F>) {
        static bool registered = false;
        if (!registered) {
            registered = true;
            detail::RegisterDefaultInstance(+[] {
                if (F* f = detail::defaultInstance<F>.data()) {
                    detail::defaultInstance<F> = nullptr;
                    delete f;
                }
            });
        }
        detail::defaultInstance<F> = new F();
    }
    return *detail::defaultInstance<F>;
}
// Loads the form without showing it.
template <class F> F& Load() { return DefaultInstance<F>(); }
template <class F> bool IsLoaded() { return !detail::defaultInstance<F>.isNull(); }

// Unloads the default instance: its close event runs (a form may refuse by
// ignoring it; then it stays loaded and false is returned), it is hidden and
// discarded, and the next DefaultInstance<F>() loads a fresh one. Safe from
// the form's own handlers. Nothing happens when the form is not loaded.
template <class F> bool Unload() {
    F* f = detail::defaultInstance<F>.data();
    if (!f) return true;
    if (!detail::UnloadWidget(f)) return false;
    detail::defaultInstance<F> = nullptr;
    return true;
}
// Unloads one form that is not a default instance (a task window).
inline bool Unload(QWidget& form) { return detail::UnloadWidget(&form); }

// Deletes every loaded default instance at once (end of a program or test).
void UnloadAllDefaultInstances();

// The menu bar of a form that is not a main window (object name "menuBar",
// drawn by the form itself): it stays at the form's top, as wide as the form
// and as high as its captions need, from the first showing on; its height
// follows its captions, font and style, its width the form's. Esc while a
// title is highlighted leaves the bar, not the form.
class FormMenuBar : public QMenuBar {
public:
    explicit FormMenuBar(QWidget* form);
    // Puts the bar at (0, 0), the form's width and its own height.
    void Place();

protected:
    void actionEvent(QActionEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// A form without a default button: Enter presses a button of `form` only
// while that button has the focus, and does nothing where a control that
// has the focus leaves the key unused (a tab, a read-only text, an option).
// A dialog left to itself gives Enter to the first button after the focused
// control, so that Enter on a tab would open whatever that button opens.
void EnterOnlyOnFocusedButton(QWidget& form);

// Focus and key events of controls as the forms' handlers want them:
//   gotFocus / lostFocus  when a control gains / loses the keyboard focus;
//       a menu or a drop-down list opened over the control does not take
//       it: opening the form's menu bar (by mouse or keys), a context menu or
//       a combo box's list runs neither, and the control is left (lostFocus)
//       only when the focus goes on to another control from there;
//   keyDown(keyCode, shift)  before the key acts; keyCode is the key's code
//       (letters and digits their capital ASCII, Enter 13, Esc 27, Left 37,
//       Up 38, Right 39, Down 40, Insert 45, Delete 46, F1 112 ...), shift
//       1 = Shift, 2 = Ctrl, 4 = Alt; setting keyCode to 0 swallows the key;
//   keyPress(keyAscii)  for keys that type a character (also Enter 13,
//       Backspace 8, Esc 27, Ctrl+letter 1..26); setting it to 0 swallows
//       the character, another value types that character instead;
//   keyUp(keyCode, shift)  after the key is released.
// Each hook gets the control the event is for. Install with attach() on
// every control that has such handlers (the filter belongs to the form).
class FocusKeyFilter : public QObject {
    Q_OBJECT
public:
    explicit FocusKeyFilter(QObject* parent = nullptr) : QObject(parent) {}
    void attach(QWidget* control);

    std::function<void(QWidget*)> gotFocus;
    std::function<void(QWidget*)> lostFocus;
    std::function<void(QWidget*, int& keyCode, int shift)> keyDown;
    std::function<void(QWidget*, int& keyAscii)> keyPress;
    std::function<void(QWidget*, int keyCode, int shift)> keyUp;

    // The key code of a Qt key (0 for keys without one) and the shift mask.
    static int KeyCodeOf(const QKeyEvent& e);
    static int ShiftOf(const QKeyEvent& e);
    // The character code a key types (0 when it types none).
    static int KeyAsciiOf(const QKeyEvent& e);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The control a menu was opened over, until the focus comes back to it
    // or goes elsewhere.
    void Park(QWidget* control);
    void LeaveParked();
    bool resending_ = false;
    QPointer<QWidget> parked_;
    QMetaObject::Connection watch_;
};

}  // namespace plat
