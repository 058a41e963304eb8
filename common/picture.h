// A picture box that keeps its drawing, and painting a picture scaled into
// a rectangle given in the target's own scale.
//
// PictureBox: a widget whose drawing lives in an image of its size, so it
// redraws itself; Cls erases it to the background colour. Its scale maps
// the inner area to ScaleWidth × ScaleHeight units from (0, 0) (by default
// twips), so a caller can draw a page preview in page coordinates.
#pragma once

#include <QColor>
#include <QImage>
#include <QTransform>
#include <QWidget>

class QPainter;

namespace kv {

class PictureBox : public QWidget {
public:
    explicit PictureBox(QWidget* parent = nullptr);

    // Position and size in twips within the parent, kept as given (the
    // widget itself is placed in whole pixels).
    void SetGeometryTwips(double left, double top, double width, double height);
    double LeftTwips() const { return left_; }
    double TopTwips() const { return top_; }
    double WidthTwips() const { return width_; }
    double HeightTwips() const { return height_; }

    // The inner area counts scaleWidth × scaleHeight units.
    void SetScale(double scaleWidth, double scaleHeight);
    double ScaleWidth() const;
    double ScaleHeight() const;
    // From scale units to pixels of the kept drawing.
    QTransform ScaleTransform() const;

    void SetBackColor(const QColor& colour);  // also erases
    QColor BackColor() const { return back_; }
    void Cls();

    // The kept drawing (what the box shows).
    QImage& Drawing() { return image_; }
    const QImage& Drawing() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FitDrawing(const QSize& size);  // a fresh drawing of that size, when it changes
    QImage image_;
    QColor back_ = Qt::white;
    double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    double scaleWidth_ = 0, scaleHeight_ = 0;  // 0: twips of the widget's size
};

// Paints `picture` stretched into the rectangle (x, y, width, height) given
// in the target's scale: the box's scale units, or the painter's current
// coordinates (a printer page, for instance).
void PaintPictureOnto(const QImage& picture, PictureBox& target, float x, float y, float width,
                      float height);
void PaintPictureOnto(const QImage& picture, QPainter& target, float x, float y, float width,
                      float height);

}  // namespace kv
