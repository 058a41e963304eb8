#include "platform/qt/picturebox.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include "platform/qt/twips.h"

namespace plat {

PictureBox::PictureBox(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
}

void PictureBox::Cls() {
    list_.Clear();
    update();
}

void PictureBox::SetDrawList(DrawList list) {
    list_ = std::move(list);
    update();
}

double PictureBox::ScaleWidthTwips() const { return PixelsToTwipsX(contentsRect().width()); }
double PictureBox::ScaleHeightTwips() const { return PixelsToTwipsY(contentsRect().height()); }

void PictureBox::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (list_.empty()) return;
    QPainter p(this);
    p.setClipRect(contentsRect());
    const QTransform twips = TwipMapping(*this);
    const QPoint origin = contentsRect().topLeft();
    for (const DrawItem& item : list_.items) {
        QPolygon poly;
        poly.reserve(qsizetype(item.points.size()));
        for (const DrawPoint& pt : item.points) poly << QPoint(pt.x, pt.y);
        // Corners in twips; the pen keeps its width in pixels, as a line
        // width of 1 under a twip mapping is one device pixel.
        const QPolygon device = twips.map(poly).translated(origin);
        QPen pen(QColor(item.line.r, item.line.g, item.line.b));
        pen.setWidth(item.lineWidth);
        p.setPen(pen);
        if (item.kind == DrawKind::Polygon) {
            p.setBrush(item.filled ? QBrush(QColor(item.fill.r, item.fill.g, item.fill.b)) : QBrush());
            p.drawPolygon(device);
        } else {
            p.setBrush(QBrush());
            p.drawPolyline(device);
        }
    }
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    QFrame::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) emit clicked();
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent* event) {
    QFrame::mouseDoubleClickEvent(event);
    emit doubleClicked();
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
