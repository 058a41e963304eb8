#include "common/picture.h"

#include "platform/qt/twips.h"

#include <QPainter>
#include <QResizeEvent>

namespace kv {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::SetGeometryTwips(double left, double top, double width, double height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    plat::SetGeometryTwips(*this, left, top, width, height);
    FitDrawing(size());
}

void PictureBox::SetScale(double scaleWidth, double scaleHeight) {
    scaleWidth_ = scaleWidth;
    scaleHeight_ = scaleHeight;
}

double PictureBox::ScaleWidth() const {
    return scaleWidth_ > 0 ? scaleWidth_ : plat::PixelsToTwips(width(), plat::LogicalDpiX());
}

double PictureBox::ScaleHeight() const {
    return scaleHeight_ > 0 ? scaleHeight_ : plat::PixelsToTwips(height(), plat::LogicalDpiY());
}

QTransform PictureBox::ScaleTransform() const {
    const double sw = ScaleWidth(), sh = ScaleHeight();
    if (sw <= 0 || sh <= 0) return {};
    return QTransform::fromScale(image_.width() / sw, image_.height() / sh);
}

void PictureBox::SetBackColor(const QColor& colour) {
    back_ = colour;
    Cls();
}

void PictureBox::Cls() {
    if (!image_.isNull()) image_.fill(back_);
    update();
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, image_);
}

void PictureBox::resizeEvent(QResizeEvent* event) { FitDrawing(event->size()); }

void PictureBox::FitDrawing(const QSize& wanted) {
    const QSize size = wanted.expandedTo(QSize(1, 1));
    if (image_.size() == size) return;
    QImage fresh(size, QImage::Format_RGB32);
    fresh.fill(back_);
    image_ = fresh;
}

void PaintPictureOnto(const QImage& picture, PictureBox& target, float x, float y, float width,
                      float height) {
    QPainter painter(&target.Drawing());
    painter.setTransform(target.ScaleTransform());
    PaintPictureOnto(picture, painter, x, y, width, height);
    painter.end();
    target.update();
}

void PaintPictureOnto(const QImage& picture, QPainter& target, float x, float y, float width,
                      float height) {
    target.save();
    target.setRenderHint(QPainter::SmoothPixmapTransform);
    target.drawImage(QRectF(x, y, width, height), picture);
    target.restore();
}

}  // namespace kv
