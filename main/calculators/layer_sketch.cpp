#include "main/calculators/layer_sketch.h"

#include "platform/qt/strings.h"

#include <QFrame>
#include <QPainter>

namespace kv {

LayerSketch::LayerSketch(Kind kind, QWidget* parent) : QWidget(parent), kind_(kind) {
    setMinimumSize(200, 110);
}

QFrame* LayerSketch::AddShape(const QString& name, int x, int y, int w, int h, const QColor& colour) {
    auto* shape = new QFrame(this);
    shape->setObjectName(name);
    shape->setGeometry(x, y, w, h);
    shape->setAutoFillBackground(true);
    QPalette p = shape->palette();
    p.setColor(QPalette::Window, colour);
    shape->setPalette(p);
    shape->setFrameShape(QFrame::Box);
    return shape;
}

void LayerSketch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor insulation(250, 235, 160);
    const QColor solid(190, 190, 190);
    const QColor metal(120, 130, 150);
    const int w = 200, top = 20, h = 60;
    p.setPen(Qt::black);
    switch (kind_) {
    case Kind::Joints:
        for (int i = 0; i < 4; ++i) {
            p.fillRect(QRect(10 + (i % 2) * 95, 10 + (i / 2) * 45, 90, 40), solid);
            p.drawRect(QRect(10 + (i % 2) * 95, 10 + (i / 2) * 45, 90, 40));
        }
        p.drawText(QPoint(95, 108), QStringLiteral("a"));
        p.drawText(QPoint(195, 55), QStringLiteral("b"));
        return;
    case Kind::Foil:
        p.fillRect(QRect(10, top, w, 25), solid);
        p.fillRect(QRect(10, top + 35, w, 25), solid);
        p.setPen(QPen(metal, 3));
        for (int x = 10; x < 10 + w; x += 40) p.drawLine(x, top + 30, x + 30, top + 30);
        return;
    default:
        break;
    }
    // A layer between two skins, with the heat-flow arrow.
    p.fillRect(QRect(10, top, w, 8), solid);
    p.fillRect(QRect(10, top + h - 8, w, 8), solid);
    p.fillRect(QRect(10, top + 8, w, h - 16), kind_ == Kind::AirLayer ? QColor(220, 240, 255) : insulation);
    p.setBrush(metal);
    switch (kind_) {
    case Kind::TwoMaterials:
        p.fillRect(QRect(60, top + 8, 20, h - 16), QColor(200, 150, 90));
        p.fillRect(QRect(150, top + 8, 20, h - 16), QColor(200, 150, 90));
        p.drawText(QPoint(62, top + h + 14), QStringLiteral("b"));
        break;
    case Kind::Anchor:
    case Kind::Fastener:
        p.drawRect(QRect(105, top - 6, 4, h + 2));
        break;
    case Kind::PointBridges:
        for (int x = 30; x < w; x += 45) p.drawEllipse(QPoint(x, top + h / 2), 4, 4);
        break;
    default:
        break;
    }
    p.setPen(QPen(Qt::red, 2));
    p.drawLine(w + 5, top, w + 5, top + h);
    p.drawText(QPoint(12, top + h + 28), plat::LoadResString(6451));
    p.setPen(Qt::black);
    p.drawText(QPoint(w - 10, top + h / 2), QStringLiteral("d"));
}

}  // namespace kv
