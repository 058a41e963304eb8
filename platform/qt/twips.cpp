#include "platform/qt/twips.h"

#include "platform/qt/seam_state.h"

#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace plat {

namespace {

constexpr double kTwipsPerInch = 1440.0;

// Whole numbers are rounded half to even, as the programs' arithmetic does
// when it stores a value into a whole-number variable.
int RoundEven(double v) { return int(std::nearbyint(v)); }

QScreen* ScreenOf(const QWidget* w) {
    if (w && w->screen()) return w->screen();
    return QGuiApplication::primaryScreen();
}

}  // namespace

double LogicalDpiX() {
    if (detail::State().dpiX > 0) return detail::State().dpiX;
    const QScreen* s = ScreenOf(nullptr);
    return s ? s->logicalDotsPerInchX() : 96.0;
}

double LogicalDpiY() {
    if (detail::State().dpiY > 0) return detail::State().dpiY;
    const QScreen* s = ScreenOf(nullptr);
    return s ? s->logicalDotsPerInchY() : 96.0;
}

int TwipsToPixels(double twips, double dpi) { return RoundEven(twips * dpi / kTwipsPerInch); }
int PixelsToTwips(double pixels, double dpi) { return RoundEven(pixels * kTwipsPerInch / dpi); }

int TwipsToPixelsX(double twips) { return TwipsToPixels(twips, LogicalDpiX()); }
int TwipsToPixelsY(double twips) { return TwipsToPixels(twips, LogicalDpiY()); }
int PixelsToTwipsX(double pixels) { return PixelsToTwips(pixels, LogicalDpiX()); }
int PixelsToTwipsY(double pixels) { return PixelsToTwips(pixels, LogicalDpiY()); }
int TwipsPerPixelX() { return RoundEven(kTwipsPerInch / LogicalDpiX()); }
int TwipsPerPixelY() { return RoundEven(kTwipsPerInch / LogicalDpiY()); }

int ScreenWidthTwips(const QWidget* on) {
    const QScreen* s = ScreenOf(on);
    return PixelsToTwipsX(s ? s->geometry().width() : 0);
}

int ScreenHeightTwips(const QWidget* on) {
    const QScreen* s = ScreenOf(on);
    return PixelsToTwipsY(s ? s->geometry().height() : 0);
}

void SetGeometryTwips(QWidget& w, double left, double top, double width, double height) {
    w.setGeometry(TwipsToPixelsX(left), TwipsToPixelsY(top), TwipsToPixelsX(width),
                  TwipsToPixelsY(height));
}

void MoveTwips(QWidget& w, double left, double top) {
    w.move(TwipsToPixelsX(left), TwipsToPixelsY(top));
}

void ResizeTwips(QWidget& w, double width, double height) {
    w.resize(TwipsToPixelsX(width), TwipsToPixelsY(height));
}

// A window is measured by its frame, as its position and size are kept in
// twips with the border; a control by its own rectangle.
static QRect Outer(const QWidget& w) { return w.isWindow() ? w.frameGeometry() : w.geometry(); }
int LeftTwips(const QWidget& w) { return PixelsToTwipsX(Outer(w).x()); }
int TopTwips(const QWidget& w) { return PixelsToTwipsY(Outer(w).y()); }
int WidthTwips(const QWidget& w) { return PixelsToTwipsX(Outer(w).width()); }
int HeightTwips(const QWidget& w) { return PixelsToTwipsY(Outer(w).height()); }

void CenterForm(QWidget& form) {
    const QScreen* s = ScreenOf(&form);
    if (!s) return;
    const QRect screen = s->geometry();
    const QSize size = form.frameGeometry().size();
    form.move(screen.x() + (screen.width() - size.width()) / 2,
              screen.y() + (screen.height() - size.height()) / 2);
}

int TwipMappingExtent(double dpi) {
    // Rounded as the whole-number conversion does: halves to the even number
    // (14400 / 128 = 112.5 -> 112). No resolution, or an extent that is not a
    // whole positive Long, gives 1 rather than a division by zero.
    if (!(dpi > 0)) return 1;
    const double extent = std::nearbyint(14400.0 / dpi);
    return extent >= 1 && extent <= 2147483647.0 ? int(extent) : 1;
}

QTransform TwipMapping(double dpiX, double dpiY) {
    return QTransform::fromScale(10.0 / TwipMappingExtent(dpiX), 10.0 / TwipMappingExtent(dpiY));
}

QTransform TwipMapping(const QPaintDevice& device) {
    return TwipMapping(device.logicalDpiX(), device.logicalDpiY());
}

void SetTwipMapping(QPainter& painter) {
    if (painter.device()) painter.setWorldTransform(TwipMapping(*painter.device()));
}

void ResetMapping(QPainter& painter) { painter.resetTransform(); }

}  // namespace plat
