#include "main/panel/treepictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace kv {

namespace {

enum class Shape { Square, Disc, ArrowUp, ArrowDown, Triangle };

struct Picture {
    Shape shape;
    QColor colour;
    char letter;  // drawn on squares; 0 for none
};

Picture PictureOf(int number) {
    switch (number) {
    case 1: return {Shape::Square, QColor(40, 90, 170), 'D'};     // entered detail
    case 3: return {Shape::Square, QColor(130, 130, 130), '?'};   // data cannot be shown
    case 4: return {Shape::Triangle, QColor(220, 150, 30), 0};    // a possible cause
    case 5: return {Shape::Square, QColor(30, 140, 60), 'V'};     // results
    case 6: return {Shape::Square, QColor(150, 100, 50), 'O'};    // regions
    case 7: return {Shape::Square, QColor(30, 140, 150), 'P'};    // conditions
    case 8: return {Shape::Square, QColor(90, 110, 140), '#'};    // grid
    case 9: return {Shape::Square, QColor(200, 50, 40), 'Z'};     // heat sources
    case 10: return {Shape::Square, QColor(120, 70, 160), 'N'};   // unknowns
    case 11: return {Shape::Disc, QColor(150, 100, 50), 0};       // one region
    case 13: return {Shape::ArrowUp, QColor(90, 110, 140), 0};    // largest step
    case 14: return {Shape::ArrowDown, QColor(90, 110, 140), 0};  // smallest step
    case 15: return {Shape::Disc, QColor(30, 140, 150), 0};       // one condition
    case 16: return {Shape::Square, QColor(40, 150, 200), 'W'};   // water vapour
    case 17: return {Shape::Square, QColor(220, 110, 30), 'T'};   // surface temperatures
    case 18: return {Shape::Disc, QColor(220, 110, 30), 0};
    case 19: return {Shape::Disc, QColor(40, 150, 200), 0};       // condensate
    case 20: return {Shape::Disc, QColor(120, 190, 230), 0};      // evaporation
    case 21: return {Shape::Square, QColor(190, 60, 120), 'f'};   // temperature factors
    case 22: return {Shape::Disc, QColor(190, 60, 120), 0};
    case 23: return {Shape::Square, QColor(200, 50, 40), 'Q'};    // heat flows
    case 24: return {Shape::ArrowUp, QColor(200, 50, 40), 0};     // heat leaves
    case 25: return {Shape::ArrowDown, QColor(40, 90, 170), 0};   // heat enters or none
    default: return {Shape::Disc, QColor(160, 160, 160), 0};
    }
}

}  // namespace

QIcon OverviewPicture(int number) {
    const Picture pic = PictureOf(number);
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(pic.colour.darker(140), 1));
    p.setBrush(pic.colour);
    switch (pic.shape) {
    case Shape::Square:
        p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3);
        if (pic.letter) {
            QFont f = p.font();
            f.setPixelSize(11);
            f.setBold(true);
            p.setFont(f);
            p.setPen(Qt::white);
            p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString(QLatin1Char(pic.letter)));
        }
        break;
    case Shape::Disc: p.drawEllipse(QRectF(4.5, 4.5, 7, 7)); break;
    case Shape::Triangle: {
        const QPointF pts[] = {{8, 2}, {14.5, 14}, {1.5, 14}};
        p.drawPolygon(pts, 3);
        break;
    }
    case Shape::ArrowUp:
    case Shape::ArrowDown: {
        const bool up = pic.shape == Shape::ArrowUp;
        const QPointF pts[] = {{8, up ? 1.5 : 14.5}, {14, up ? 8.0 : 8.0}, {10.5, 8}, {10.5, up ? 14.5 : 1.5},
                               {5.5, up ? 14.5 : 1.5}, {5.5, 8}, {2, 8}};
        p.drawPolygon(pts, 7);
        break;
    }
    }
    return QIcon(pm);
}

}  // namespace kv
