#include "common/ruler.h"

#include "platform/core/numtext.h"

#include <QPaintDevice>
#include <QPainter>
#include <QTransform>

namespace kv {

int TwipWindowExtent(double dpi) {
    int32_t extent = 0;
    // Rounded as the whole-number conversion does: halves to the even number.
    if (!(dpi > 0) || !plat::CLng(14400.0 / dpi, extent) || extent < 1) return 1;
    return extent;
}

void SetTwipMapping(QPainter& painter) {
    const QPaintDevice* device = painter.device();
    if (!device) return;
    const double ex = TwipWindowExtent(device->logicalDpiX());
    const double ey = TwipWindowExtent(device->logicalDpiY());
    painter.setWorldTransform(QTransform::fromScale(10.0 / ex, 10.0 / ey));
}

void ResetMapping(QPainter& painter) { painter.resetTransform(); }

}  // namespace kv
