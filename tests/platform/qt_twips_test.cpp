#include "platform/qt/test_seams.h"
#include "platform/qt/twips.h"
#include "tests/support/hang_guard.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

TEST(Twips, ConversionsAtCommonDpi) {
    struct Case { double dpi; double twips; int pixels; };
    const Case cases[] = {
        {96, 1440, 96}, {120, 1440, 120}, {144, 1440, 144},
        {96, 15, 1}, {120, 12, 1}, {144, 10, 1},
        {96, 400, 27}, {96, 2500, 167}, {120, 2500, 208}, {144, 2500, 250},
        {96, 0, 0}, {96, -1440, -96},
        {96, 22.5, 2}, {96, 7.5, 0},  // halves go to the even neighbour
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dpi) + " dpi, " + std::to_string(c.twips) + " twips");
        EXPECT_EQ(plat::TwipsToPixels(c.twips, c.dpi), c.pixels);
    }
    EXPECT_EQ(plat::PixelsToTwips(96, 96), 1440);
    EXPECT_EQ(plat::PixelsToTwips(1, 120), 12);
    EXPECT_EQ(plat::PixelsToTwips(333, 96), 4995);
}

TEST(Twips, XAndYFollowTheirOwnDpi) {
    plat::test::SetLogicalDpi(120, 144);
    EXPECT_EQ(plat::TwipsToPixelsX(1440), 120);
    EXPECT_EQ(plat::TwipsToPixelsY(1440), 144);
    EXPECT_EQ(plat::TwipsPerPixelX(), 12);
    EXPECT_EQ(plat::TwipsPerPixelY(), 10);
    QWidget w;
    plat::SetGeometryTwips(w, 240, 720, 2400, 1440);
    EXPECT_EQ(w.geometry(), QRect(20, 72, 200, 144));
    plat::MoveTwips(w, 120, 144);
    EXPECT_EQ(w.pos(), QPoint(10, 14));
    plat::ResizeTwips(w, 1200, 1200);
    EXPECT_EQ(w.size(), QSize(100, 120));
}

TEST(Twips, MappingExtentsAndTransform) {
    struct Case { double dpi; int extent; };
    const Case cases[] = {{96, 150}, {120, 120}, {144, 100}, {72, 200}, {110, 131}, {128, 112},  // 112.5 -> 112
                         {0, 1}, {-96, 1}};      // no resolution: no division by zero
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        EXPECT_EQ(plat::TwipMappingExtent(c.dpi), c.extent);
    }
    // 1440 twips are one inch in pixels at the common resolutions.
    EXPECT_EQ(plat::TwipMapping(96, 96).map(QPointF(1440, 1440)), QPointF(96, 96));
    EXPECT_EQ(plat::TwipMapping(120, 144).map(QPointF(1440, 1440)), QPointF(120, 144));
    // The origin stays where it is.
    EXPECT_EQ(plat::TwipMapping(120, 120).map(QPointF(0, 0)), QPointF(0, 0));
}

TEST(Twips, PolygonDrawnInTwipsLandsOnPixels) {
    QImage image(200, 200, QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(120 / 0.0254));
    image.setDotsPerMeterY(qRound(120 / 0.0254));
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    plat::SetTwipMapping(p);
    p.drawRect(QRect(1440, 0, 360, 360));  // one inch from the left, a quarter inch square
    plat::ResetMapping(p);
    p.setBrush(Qt::red);
    p.drawRect(QRect(0, 100, 10, 10));     // back in pixels
    p.end();
    EXPECT_EQ(image.pixelColor(121, 1), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(148, 28), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(118, 1), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(152, 1), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(5, 105), QColor(Qt::red));
}

TEST(CenterForm, CentresOnTheScreenAndKeepsTheSize) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    struct Case { int w, h; };
    const Case cases[] = {{300, 200}, {400, 120}, {screen.width(), 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        QWidget form;
        form.setGeometry(7, 9, c.w, c.h);
        plat::CenterForm(form);
        EXPECT_EQ(form.size(), QSize(c.w, c.h));
        EXPECT_EQ(form.frameGeometry().topLeft(),
                  screen.topLeft() + QPoint((screen.width() - c.w) / 2, (screen.height() - c.h) / 2));
    }
}

// The frame's place in twips, as the programs store it.
QRect FrameTwips(const QWidget& w) {
    return {plat::LeftTwips(w), plat::TopTwips(w), plat::WidthTwips(w), plat::HeightTwips(w)};
}

// A window stands by its frame as stored, whether the desktop knows the frame
// as the window shows (offscreen) or its window manager draws it only after
// the window shows, also when the window's own rules resized it in between;
// once it stands so, what the user does with it is left alone.
TEST(PlaceWindowTwips, TheFrameStandsAsStoredWheneverTheFrameComes) {
    struct Case { const char* what; bool frameLate; bool resizedBeforeFrame; };
    const Case cases[] = {
        {"frame known as the window shows", false, false},
        {"frame drawn after the window shows", true, false},
        {"resized by its own rules before the frame came", true, true},
    };
    plat::test::SetLogicalDpi(96, 96);
    const QRect stored(1500, 1200, 6000, 4500);  // whole pixels at 96 dpi
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plat::test::DelayWindowFrames(c.frameLate);
        QWidget window;
        plat::PlaceWindowTwips(window, stored.x(), stored.y(), stored.width(), stored.height());
        window.show();
        if (c.resizedBeforeFrame) window.resize(window.size() + QSize(30, 20));
        if (c.frameLate) {
            EXPECT_EQ(plat::FrameMargins(window), QMargins());
            plat::test::DrawWindowFrame(window);
        }
        EXPECT_FALSE(plat::FrameMargins(window).isNull());
        EXPECT_EQ(FrameTwips(window), stored);

        window.move(300, 200);
        window.resize(500, 350);
        const QRect left = FrameTwips(window);
        plat::test::DrawWindowFrame(window);
        window.hide();
        window.show();
        EXPECT_EQ(FrameTwips(window), left);
    }
}

// A window that holds its width at 300 pixels at least, as forms hold a
// minimum by resizing themselves.
class HeldWindow : public QWidget {
protected:
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        if (width() < 300) resize(300, height());
        laidOutFor = size();
    }

public:
    QSize laidOutFor;
};

// Dragged narrower than its minimum under a window manager that drops the
// window's own request while it drags: once the drag rests, the window that
// keeps its own size stands at its minimum, and Qt, the window system and
// the window's layout agree on that size; one that does not stays at the
// dragged size laid out for the size it asked.
TEST(KeepOwnSize, ADragThatDroppedTheWindowsOwnSizeEndsAtTheSizeItHolds) {
    for (bool kept : {true, false}) {
        SCOPED_TRACE(kept ? "kept" : "not kept");
        HeldWindow window;
        window.resize(400, 250);
        if (kept) plat::KeepOwnSize(window);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, kvtest::kHangGuardMs));
        QWindow* native = window.windowHandle();
        plat::test::DragWindowFrame(window, QSize(200, 220));
        ASSERT_EQ(native->size(), QSize(200, 220));  // the drop took place
        if (kept) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return native->size() == window.size(); }, 3000));
            EXPECT_EQ(native->size(), QSize(300, 220));
            EXPECT_EQ(window.laidOutFor, QSize(300, 220));
        } else {
            QTest::qWait(400);
            EXPECT_EQ(window.size(), QSize(300, 220));
            EXPECT_EQ(native->size(), QSize(200, 220));
        }
    }
}

}  // namespace
