// Compiled on its own (CMakeLists): the X11 headers define macros such as
// None and Bool that must not reach the other files of a batch.
#include "platform/qt/keyboard.h"

#include "platform/qt/ui.h"

#include <QGuiApplication>

#if defined(KV_HAVE_XKB)
#include <QtGui/qguiapplication_platform.h>
#include <X11/XKBlib.h>
#endif

namespace plat {

std::optional<bool> CapsLockState() {
    if (IsTestMode()) return std::nullopt;
#if defined(KV_HAVE_XKB) && QT_CONFIG(xcb)
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app || QGuiApplication::platformName() != QLatin1String("xcb")) return std::nullopt;
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    Display* display = x11 ? x11->display() : nullptr;
    if (!display) return std::nullopt;
    // The indicator by its name: its bit in the state mask differs between
    // keyboard maps.
    const Atom caps = XInternAtom(display, "Caps Lock", True);
    Bool on = False;
    if (caps == None || !XkbGetNamedIndicator(display, caps, nullptr, &on, nullptr, nullptr))
        return std::nullopt;
    return on != False;
#else
    return std::nullopt;
#endif
}

}  // namespace plat
