#include "platform/qt/picturebox.h"

#include <QFontDatabase>
#include <algorithm>
#include <cmath>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include "platform/qt/twips.h"

namespace plat {

namespace {

constexpr double kPictureTwipsPerInch = 1440.0;

QColor PictureQColor(DrawColour c) { return QColor(c.r, c.g, c.b); }

Qt::PenStyle PicturePenStyle(PenStyle s) {
    switch (s) {
    case PenStyle::Solid: return Qt::SolidLine;
    case PenStyle::Dash: return Qt::DashLine;
    case PenStyle::Dot: return Qt::DotLine;
    case PenStyle::DashDot: return Qt::DashDotLine;
    case PenStyle::DashDotDot: return Qt::DashDotDotLine;
    case PenStyle::Invisible: return Qt::NoPen;
    }
    return Qt::SolidLine;
}

QBrush PictureBrush(const DrawItem& item) {
    switch (item.brush) {
    case BrushStyle::Transparent: return QBrush();
    case BrushStyle::Solid: return QBrush(PictureQColor(item.fill), Qt::SolidPattern);
    case BrushStyle::DiagonalCross: return QBrush(PictureQColor(item.fill), Qt::DiagCrossPattern);
    }
    return QBrush();
}

// The font at a resolution: its pixel size is what `points` make at dpiY.
QFont PictureFontAt(double points, bool bold, double dpiY) {
    QFont f = PictureFont(points, bold);
    f.setPixelSize(std::max(1, int(std::lround(points * dpiY / 72.0))));
    return f;
}

}  // namespace

QFont PictureFont(double points, bool bold) {
    QFont f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points > 0 ? points : 8.25);
    f.setBold(bold);
    return f;
}

double PictureTextMetrics::TextWidthTwips(std::string_view utf8, double points, bool bold) const {
    const QFontMetricsF fm(PictureFontAt(points, bold, dpiY_));
    const double px = fm.horizontalAdvance(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
    return px * kPictureTwipsPerInch / dpiX_;
}

double PictureTextMetrics::TextHeightTwips(double points, bool bold) const {
    const QFontMetricsF fm(PictureFontAt(points, bold, dpiY_));
    return fm.height() * kPictureTwipsPerInch / dpiY_;
}

void ReplayDrawList(QPainter& p, const DrawList& list, double dpiX, double dpiY, QPoint origin,
                    const QRect& area, const QColor& background) {
    const QTransform twips = TwipMapping(dpiX, dpiY);
    for (const DrawItem& item : list.items) {
        QPen pen(PictureQColor(item.line));
        pen.setWidth(item.lineWidth);
        pen.setStyle(PicturePenStyle(item.pen));
        switch (item.kind) {
        case DrawKind::Clear:
            p.fillRect(area, background);
            break;
        case DrawKind::Polygon:
        case DrawKind::Polyline: {
            QPolygon poly;
            poly.reserve(qsizetype(item.points.size()));
            for (const DrawPoint& pt : item.points) poly << QPoint(pt.x, pt.y);
            // Corners in twips; the pen keeps its width in pixels, as a line
            // width of 1 under a twip mapping is one device pixel.
            const QPolygon device = twips.map(poly).translated(origin);
            p.setPen(pen);
            if (item.kind == DrawKind::Polygon) {
                p.setBrush(PictureBrush(item));
                p.drawPolygon(device);
            } else {
                p.setBrush(QBrush());
                p.drawPolyline(device);
            }
            break;
        }
        case DrawKind::Line: {
            p.setPen(pen);
            const QPointF a = twips.map(QPointF(item.from.x, item.from.y)) + QPointF(origin);
            const QPointF b = twips.map(QPointF(item.to.x, item.to.y)) + QPointF(origin);
            p.drawLine(a, b);
            break;
        }
        case DrawKind::Text: {
            p.setPen(QPen(PictureQColor(item.line)));
            p.setFont(PictureFontAt(item.points_size, item.bold, dpiY));
            const QPointF at = twips.map(QPointF(item.from.x, item.from.y)) + QPointF(origin);
            p.drawText(QRectF(at, QSizeF(1e6, 1e6)), Qt::AlignLeft | Qt::AlignTop,
                       QString::fromStdString(item.text));
            break;
        }
        }
    }
}

PictureBox::PictureBox(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::Box);
    setAttribute(Qt::WA_OpaquePaintEvent);
    FitImage();
}

void PictureBox::Cls() {
    list_.Clear();
    FitImage();
    image_.fill(back_);
    update();
}

void PictureBox::SetDrawList(DrawList list) {
    Cls();
    Render(list);
    list_ = std::move(list);
    update();
}

void PictureBox::Draw(const DrawList& list) {
    FitImage();
    Render(list);
    list_.items.insert(list_.items.end(), list.items.begin(), list.items.end());
    update();
}

void PictureBox::SetBackColor(const QColor& colour) {
    back_ = colour;
    Cls();
}

void PictureBox::SetBorder(bool framed) {
    setFrameShape(framed ? QFrame::Box : QFrame::NoFrame);
    FitImage();
}

void PictureBox::SetUserScale(double scaleWidth, double scaleHeight) {
    userW_ = scaleWidth;
    userH_ = scaleHeight;
}

void PictureBox::SetTwipScale() { userW_ = userH_ = 0; }

double PictureBox::ScaleWidth() const { return HasUserScale() ? userW_ : ScaleWidthTwips(); }
double PictureBox::ScaleHeight() const { return HasUserScale() ? userH_ : ScaleHeightTwips(); }
double PictureBox::ScaleWidthTwips() const { return PixelsToTwipsX(contentsRect().width()); }
double PictureBox::ScaleHeightTwips() const { return PixelsToTwipsY(contentsRect().height()); }

double PictureBox::DpiX() const { return LogicalDpiX(); }
double PictureBox::DpiY() const { return LogicalDpiY(); }
double PictureBox::PixelsToTwipsX(double pixels) const { return pixels * kPictureTwipsPerInch / DpiX(); }
double PictureBox::PixelsToTwipsY(double pixels) const { return pixels * kPictureTwipsPerInch / DpiY(); }
double PictureBox::TwipsToPixelsX(double twips) const { return twips * DpiX() / kPictureTwipsPerInch; }
double PictureBox::TwipsToPixelsY(double twips) const { return twips * DpiY() / kPictureTwipsPerInch; }

double PictureBox::ScaleToTwipsX(double units) const {
    return HasUserScale() ? units * ScaleWidthTwips() / userW_ : units;
}
double PictureBox::ScaleToTwipsY(double units) const {
    return HasUserScale() ? units * ScaleHeightTwips() / userH_ : units;
}
double PictureBox::TwipsToScaleX(double twips) const {
    const double w = ScaleWidthTwips();
    return HasUserScale() ? (w > 0 ? twips * userW_ / w : 0) : twips;
}
double PictureBox::TwipsToScaleY(double twips) const {
    const double h = ScaleHeightTwips();
    return HasUserScale() ? (h > 0 ? twips * userH_ / h : 0) : twips;
}

QPointF PictureBox::PixelToScale(QPointF widgetPixel) const {
    const QPointF inner = widgetPixel - QPointF(contentsRect().topLeft());
    return {TwipsToScaleX(PixelsToTwipsX(inner.x())), TwipsToScaleY(PixelsToTwipsY(inner.y()))};
}

const TextMetrics& PictureBox::Metrics() const {
    if (!metrics_ || metrics_->DpiX() != DpiX() || metrics_->DpiY() != DpiY())
        metrics_ = std::make_unique<PictureTextMetrics>(DpiX(), DpiY());
    return *metrics_;
}

const QImage& PictureBox::Image() const {
    FitImage();
    return image_;
}

void PictureBox::Render(const DrawList& list) const {
    if (list.empty() || image_.isNull()) return;
    QPainter p(&image_);
    ReplayDrawList(p, list, DpiX(), DpiY(), QPoint(0, 0), image_.rect(), back_);
}

void PictureBox::FitImage() const {
    const QSize size = contentsRect().size().expandedTo(QSize(1, 1));
    if (image_.size() == size) return;
    image_ = QImage(size, QImage::Format_RGB32);
    image_.fill(back_);
    Render(list_);
}

void PictureBox::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    FitImage();
    QPainter p(this);
    p.drawImage(contentsRect().topLeft(), image_);
}

void PictureBox::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    FitImage();
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    QFrame::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) emit clicked();
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent* event) {
    QFrame::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

void PictureBox::mouseMoveEvent(QMouseEvent* event) {
    QFrame::mouseMoveEvent(event);
    const QPointF at = PixelToScale(event->position());
    emit mouseMoved(at.x(), at.y());
}

void PictureBox::focusInEvent(QFocusEvent* event) {
    QFrame::focusInEvent(event);
    emit focusGained();
}

LineControl::LineControl(QWidget* parent, bool rising) : QWidget(parent), rising_(rising) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LineControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(QPen(Qt::black, 1));
    if (rising_) p.drawLine(0, height() - 1, width() - 1, 0);
    else p.drawLine(0, 0, width() - 1, height() - 1);
}

CrossLines MakeCrossLines(QWidget& picture) {
    CrossLines c;
    c.Line1 = new LineControl(&picture, false);
    c.Line1->setObjectName(QStringLiteral("Line1"));
    c.Line2 = new LineControl(&picture, true);
    c.Line2->setObjectName(QStringLiteral("Line2"));
    c.Line1->setGeometry(picture.rect());
    c.Line2->setGeometry(picture.rect());
    return c;
}

}  // namespace plat
