#include "platform/qt/twips.h"

#include "platform/qt/seam_state.h"

#include <QCoreApplication>
#include <QEvent>
#include <QExposeEvent>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cmath>

namespace plat {

namespace {

constexpr double kTwipsPerInch = 1440.0;
// Set on a window whose frame a test has drawn (test::DrawWindowFrame).
constexpr const char* kFrameDrawnProperty = "plat_frameDrawn";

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

namespace {

// The frame as Qt knows it from the desktop: the one reading of Qt's frame.
QMargins DesktopFrame(const QWidget& w) {
    const QRect inside = w.geometry(), frame = w.frameGeometry();
    return {inside.left() - frame.left(), inside.top() - frame.top(), frame.right() - inside.right(),
            frame.bottom() - inside.bottom()};
}

// Where FrameMargins learns a window's frame: the desktop, unless a test
// plays a window manager of its own (test::DelayWindowFrames).
QMargins (*frameSource)(const QWidget&) = &DesktopFrame;

}  // namespace

QMargins FrameMargins(const QWidget& w) { return w.isWindow() ? frameSource(w) : QMargins(); }

// A window is measured by its frame, as its position and size are kept in
// twips with the border; a control by its own rectangle.
static QRect Outer(const QWidget& w) { return w.geometry().marginsAdded(FrameMargins(w)); }
int LeftTwips(const QWidget& w) { return PixelsToTwipsX(Outer(w).x()); }
int TopTwips(const QWidget& w) { return PixelsToTwipsY(Outer(w).y()); }
int WidthTwips(const QWidget& w) { return PixelsToTwipsX(Outer(w).width()); }
int HeightTwips(const QWidget& w) { return PixelsToTwipsY(Outer(w).height()); }

namespace {

// Holds the place a window is to have until it has been given it with its
// frame known. An X11 window manager draws the frame after the window is
// shown, and Qt learns of it by the events of the window's native window (a
// move, or only its exposure when the inside stayed where it was): placed by
// its inside before, the window stands larger than stored by the frame, and
// where anything resized it before the frame came, moved by the frame's top
// left part.
class FramePlacer : public QObject {
public:
    FramePlacer(QWidget& window, int left, int top, int width, int height)
        : QObject(&window), window_(window), left_(left), top_(top), width_(width), height_(height) {
        setObjectName(QString::fromLatin1(kName));
        window.installEventFilter(this);
        watchNativeWindow();
    }
    static constexpr const char* kName = "plat_FramePlacer";

    // Places the window with the frame as known now; once that frame is a
    // real one the place is given and nothing more is watched.
    void Place() {
        const QMargins frame = FrameMargins(window_);
        applied_ = frame;
        placing_ = true;
        const QRect outer(TwipsToPixelsX(left_), TwipsToPixelsY(top_), TwipsToPixelsX(width_),
                          TwipsToPixelsY(height_));
        if (frame.isNull()) {
            // The frame's corner is asked for: a window not yet shown keeps
            // that wish, and a desktop that frames it puts the frame there
            // (also the place it goes back to from maximised).
            window_.move(outer.topLeft());
            window_.resize(outer.size());
        } else {
            // The inside within the frame as read here, not as Qt's move
            // would reckon it.
            window_.setGeometry(outer.marginsRemoved(frame));
        }
        placing_ = false;
        if (!frame.isNull()) Stop();
    }

    void Stop() {
        done_ = true;
        window_.removeEventFilter(this);
        if (native_) native_->removeEventFilter(this);
        setObjectName(QString());
        deleteLater();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (placing_ || done_) return false;
        const QEvent::Type t = e->type();
        if (watched == &window_ && t == QEvent::Show) watchNativeWindow();
        const bool mayTellOfFrame =
            watched == &window_ ? (t == QEvent::Show || t == QEvent::Move || t == QEvent::Resize)
                                : (watched == native_ && t == QEvent::Expose);
        // Only while the window is visible: a resize within the move event
        // Qt sends as it makes the window leaves the window's layout behind.
        if (mayTellOfFrame && window_.isVisible() && isNormal() && FrameMargins(window_) != applied_)
            Place();
        return false;
    }

private:
    bool isNormal() const {
        return !(window_.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    }
    // The native window exists from the showing on (or once something asked
    // for it); its exposure is the last news of a frame that left the inside
    // where it stood.
    void watchNativeWindow() {
        QWindow* native = window_.windowHandle();
        if (!native || native == native_) return;
        if (native_) native_->removeEventFilter(this);
        native_ = native;
        native_->installEventFilter(this);
    }

    QWidget& window_;
    QPointer<QWindow> native_;
    int left_, top_, width_, height_;
    QMargins applied_;
    bool placing_ = false, done_ = false;
};

}  // namespace

void PlaceWindowTwips(QWidget& window, int left, int top, int width, int height) {
    // A later placing replaces one still waiting for the frame.
    if (auto* waiting = dynamic_cast<FramePlacer*>(window.findChild<QObject*>(
            QString::fromLatin1(FramePlacer::kName), Qt::FindDirectChildrenOnly)))
        waiting->Stop();
    (new FramePlacer(window, left, top, width, height))->Place();
}

namespace {

class SizeKeeper : public QObject {
public:
    explicit SizeKeeper(QWidget& window) : QObject(&window), window_(window) {
        setObjectName(QString::fromLatin1(kName));
        rest_.setSingleShot(true);
        // Long enough for a window manager to have answered the window's own
        // request, short enough that a released drag settles at once.
        rest_.setInterval(200);
        connect(&rest_, &QTimer::timeout, this, [this] { Check(); });
        window.installEventFilter(this);
    }
    static constexpr const char* kName = "plat_SizeKeeper";

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == &window_ && e->type() == QEvent::Resize) {
            // A resize not of the keeper's asking is the desktop's or the
            // form's news: the count of unanswered askings starts anew.
            if (!asking_) tries_ = 0;
            rest_.start();
        }
        return false;
    }

private:
    void Check() {
        QWindow* native = window_.windowHandle();
        if (!native || !window_.isVisible() ||
            (window_.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
            return;
        const QSize has = native->size();
        if (has.isEmpty() || has == window_.size()) {
            tries_ = 0;
            return;
        }
        if (++tries_ > kTries) return;
        // Qt takes the size the window has as its own, and the window's
        // handler lays it out for it and asks for its size again.
        asking_ = true;
        window_.resize(has);
        asking_ = false;
        rest_.start();
    }

    static constexpr int kTries = 20;
    QWidget& window_;
    QTimer rest_;
    int tries_ = 0;
    bool asking_ = false;
};

// Eats the resize news of a native window: what a window manager that drops
// a request does not send.
class DropResizes : public QObject {
public:
    explicit DropResizes(QWindow& native) : native_(native) { native_.installEventFilter(this); }
    ~DropResizes() override { native_.removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        return watched == &native_ && e->type() == QEvent::Resize;
    }

private:
    QWindow& native_;
};

}  // namespace

void KeepOwnSize(QWidget& window) {
    if (window.findChild<QObject*>(QString::fromLatin1(SizeKeeper::kName), Qt::FindDirectChildrenOnly)) return;
    new SizeKeeper(window);
}

namespace {

// The frame a test's late window manager draws: a border of one pixel, a
// title bar of 20 and a lower edge of 5. It is not the one Qt's platform
// gives the window, so only what reads the frame through FrameMargins sees
// it, as under a real window manager only that sees it in time.
constexpr QMargins kLateFrame(1, 20, 1, 5);

QMargins LateFrame(const QWidget& w) {
    return w.property(kFrameDrawnProperty).toBool() ? kLateFrame : QMargins();
}

}  // namespace

namespace detail {
void ResetFrames() { frameSource = &DesktopFrame; }
}  // namespace detail

namespace test {

void DelayWindowFrames(bool delay) { frameSource = delay ? &LateFrame : &DesktopFrame; }

void DrawWindowFrame(QWidget& window) {
    window.setProperty(kFrameDrawnProperty, true);
    // The inside stays where it was: the desktop tells of the frame only by
    // exposing the window anew.
    if (QWindow* native = window.windowHandle()) {
        QExposeEvent exposed(QRegion(QRect(QPoint(), native->size())));
        QCoreApplication::sendEvent(native, &exposed);
    }
}

void DragWindowFrame(QWidget& window, QSize inside) {
    QWindow* native = window.windowHandle();
    if (!native || !window.isVisible()) return;
    // The window manager sizes the window as the pointer goes, and the window
    // hears of it: its handler may ask for a size of its own.
    native->resize(inside);
    QCoreApplication::processEvents();
    // Every size the window asks for while the drag lasts is dropped: the
    // window stays at the dragged size, and Qt passes no news of it on to the
    // widget.
    DropResizes drop(*native);
    for (int round = 0; round < 10 && native->size() != inside; ++round) {
        native->resize(inside);
        QCoreApplication::processEvents();
    }
}

}  // namespace test

void CenterForm(QWidget& form) {
    const QScreen* s = ScreenOf(&form);
    if (!s) return;
    const QRect screen = s->geometry();
    const QSize size = Outer(form).size();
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
