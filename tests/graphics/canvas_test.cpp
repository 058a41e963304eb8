// The picture canvas: the display list's corners and its replay through the
// twip mapping at two resolutions, and the picture box's scales.
#include "platform/core/drawlist.h"
#include "platform/qt/picturebox.h"
#include "platform/qt/test_seams.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(DrawListCorners, RoundHalfToEvenAndDropWhatDoesNotFit) {
    struct Case {
        double v;
        std::optional<int32_t> expected;
    };
    const Case cases[] = {
        {2.5, 2},          {3.5, 4},           {-2.5, -2},          {1439.6, 1440},
        {2147483647.0, 2147483647}, {2147483648.0, std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(plat::RoundTwip(c.v), c.expected);
    }
    plat::DrawList list;
    EXPECT_TRUE(list.PolygonF({{0.5, 0.5}, {10.5, 0}, {10, 10}}, plat::BrushStyle::Solid, {}));
    EXPECT_FALSE(list.PolygonF({{0, 0}, {std::nan(""), 0}, {10, 10}}, plat::BrushStyle::Solid, {}));
    EXPECT_FALSE(list.PolygonF({{0, 0}, {4e9, 0}, {10, 10}}, plat::BrushStyle::Solid, {}));
    EXPECT_FALSE(list.Line({0, 0}, {std::numeric_limits<double>::infinity(), 1}));
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.items[0].points, (std::vector<plat::DrawPoint>{{0, 0}, {10, 0}, {10, 10}}));
}

TEST(DrawListReplay, AnInchIsTheDevicesDotsPerInch) {
    for (double dpi : {96.0, 144.0}) {
        SCOPED_TRACE(dpi);
        QImage image(300, 300, QImage::Format_RGB32);
        image.fill(Qt::white);
        plat::DrawList list;
        list.PolygonF({{0, 0}, {1440, 0}, {1440, 1440}, {0, 1440}}, plat::BrushStyle::Solid, {0, 0, 255},
                      plat::PenStyle::Invisible);
        list.Line({0, 2160}, {2880, 2160}, {255, 0, 0});  // 1.5 inch down
        {
            QPainter p(&image);
            plat::ReplayDrawList(p, list, dpi, dpi, QPoint(0, 0), image.rect(), Qt::white);
        }
        const int inch = int(dpi);
        EXPECT_EQ(image.pixelColor(inch - 2, inch - 2), QColor(0, 0, 255));
        EXPECT_EQ(image.pixelColor(inch + 1, inch + 1), QColor(Qt::white));
        EXPECT_EQ(image.pixelColor(inch + 1, inch * 3 / 2), QColor(255, 0, 0));
        EXPECT_EQ(image.pixelColor(inch + 1, inch * 3 / 2 - 3), QColor(Qt::white));
    }
}

TEST(DrawListReplay, ClearPaintsTheBackground) {
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    plat::DrawList list;
    list.Polygon({{0, 0}, {600, 0}, {600, 600}, {0, 600}}, {0, 0, 0});
    list.ClearPicture();
    QPainter p(&image);
    plat::ReplayDrawList(p, list, 96, 96, QPoint(0, 0), image.rect(), QColor(200, 200, 200));
    p.end();
    EXPECT_EQ(image.pixelColor(10, 10), QColor(200, 200, 200));
}

TEST(PictureBoxScale, UserUnitsTwipsAndPixels) {
    plat::test::SetLogicalDpi(96, 96);
    plat::PictureBox box;
    box.SetBorder(false);
    box.resize(150, 100);  // 2250 x 1500 twips
    EXPECT_DOUBLE_EQ(box.ScaleWidthTwips(), 2250);
    EXPECT_DOUBLE_EQ(box.ScaleHeight(), 1500);
    box.SetUserScale(1000, 500);
    EXPECT_DOUBLE_EQ(box.ScaleWidth(), 1000);
    EXPECT_DOUBLE_EQ(box.ScaleToTwipsX(500), 1125);
    EXPECT_DOUBLE_EQ(box.TwipsToScaleY(750), 250);
    const QPointF at = box.PixelToScale(QPointF(75, 50));
    EXPECT_DOUBLE_EQ(at.x(), 500);
    EXPECT_DOUBLE_EQ(at.y(), 250);
    EXPECT_DOUBLE_EQ(box.TwipsToPixelsX(1440), 96);

    // The drawing is kept: a list drawn before a resize is there after it.
    plat::DrawList list;
    list.Polygon({{0, 0}, {300, 0}, {300, 300}, {0, 300}}, {255, 0, 0});
    box.SetDrawList(list);
    EXPECT_EQ(box.Image().pixelColor(5, 5), QColor(255, 0, 0));
    box.resize(200, 120);
    EXPECT_EQ(box.Image().size(), QSize(200, 120));
    EXPECT_EQ(box.Image().pixelColor(5, 5), QColor(255, 0, 0));
    box.Cls();
    EXPECT_EQ(box.Image().pixelColor(5, 5), QColor(Qt::white));
    EXPECT_TRUE(box.drawList().empty());

    // Text sizes grow with the font; the fixed metric is what tests lay out by.
    const plat::TextMetrics& m = box.Metrics();
    EXPECT_GT(m.TextWidthTwips("LEGENDA:", 12, false), m.TextWidthTwips("LEGENDA:", 8.25, false));
    EXPECT_GT(m.TextHeightTwips(8.25, false), 0);
    EXPECT_DOUBLE_EQ(plat::FixedTextMetrics().TextWidthTwips("Úl", 10, false), 200);
}

}  // namespace
