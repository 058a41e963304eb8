#include "common/ruler.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

QImage PictureAt(int dpiX, int dpiY) {
    QImage image(200, 200, QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dpiX / 0.0254));
    image.setDotsPerMeterY(qRound(dpiY / 0.0254));
    return image;
}

TEST(TwipMapping, WindowExtentsByResolution) {
    const struct { double dpi; int extent; } cases[] = {
        {96, 150}, {120, 120}, {144, 100}, {72, 200}, {128, 112} /* 112.5: halves to even */,
    };
    for (const auto& c : cases) EXPECT_EQ(kv::TwipWindowExtent(c.dpi), c.extent) << c.dpi;
}

TEST(TwipMapping, TwipsLandOnPixelsAndResetRestoresPixels) {
    const struct { int dpiX, dpiY; QPointF twips, pixels; } cases[] = {
        {96, 96, {1500, 750}, {100, 50}},
        {120, 144, {1200, 1000}, {100, 100}},
    };
    for (const auto& c : cases) {
        QImage image = PictureAt(c.dpiX, c.dpiY);
        QPainter painter(&image);
        painter.translate(5, 5);  // a transformation set before is replaced
        kv::SetTwipMapping(painter);
        const QPointF mapped = painter.worldTransform().map(c.twips);
        EXPECT_DOUBLE_EQ(mapped.x(), c.pixels.x()) << c.dpiX;
        EXPECT_DOUBLE_EQ(mapped.y(), c.pixels.y()) << c.dpiY;
        EXPECT_EQ(painter.worldTransform().map(QPointF(0, 0)), QPointF(0, 0));
        kv::ResetMapping(painter);
        EXPECT_TRUE(painter.worldTransform().isIdentity());
    }
}

}  // namespace
