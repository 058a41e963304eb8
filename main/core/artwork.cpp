#include "main/core/artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>

namespace kv {

QPixmap ProductPicture(int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    // An oblique brick: front, top and side faces.
    const QPolygonF front({{0.10 * s, 0.35 * s}, {0.65 * s, 0.35 * s}, {0.65 * s, 0.90 * s}, {0.10 * s, 0.90 * s}});
    const QPolygonF top({{0.10 * s, 0.35 * s}, {0.35 * s, 0.10 * s}, {0.90 * s, 0.10 * s}, {0.65 * s, 0.35 * s}});
    const QPolygonF side({{0.65 * s, 0.35 * s}, {0.90 * s, 0.10 * s}, {0.90 * s, 0.65 * s}, {0.65 * s, 0.90 * s}});
    QLinearGradient warm(0.10 * s, 0, 0.65 * s, 0);
    warm.setColorAt(0.0, QColor(200, 30, 30));
    warm.setColorAt(0.5, QColor(250, 200, 40));
    warm.setColorAt(1.0, QColor(40, 90, 220));
    p.setPen(QPen(Qt::black, std::max(1.0, s / 48)));
    p.setBrush(warm);
    p.drawPolygon(front);
    p.setBrush(QColor(230, 160, 60));
    p.drawPolygon(top);
    p.setBrush(QColor(70, 110, 200));
    p.drawPolygon(side);
    return pm;
}

QPixmap PanelBackgroundPicture(QSize size) {
    QPixmap pm(size);
    QPainter p(&pm);
    QLinearGradient g(0, 0, size.width(), 0);
    g.setColorAt(0.0, QColor(70, 100, 160));
    g.setColorAt(1.0, QColor(190, 210, 235));
    p.fillRect(pm.rect(), g);
    p.setPen(QColor(255, 255, 255, 40));
    for (int x = 0; x < size.width(); x += 24) p.drawLine(x, 0, x, size.height());
    return pm;
}

}  // namespace kv
