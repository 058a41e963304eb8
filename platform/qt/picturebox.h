// A picture box: a white area (framed unless told otherwise) that keeps its
// drawing in an image of its size, so it repaints itself, and draws display
// lists (platform/core/drawlist.h) given in twips of its inner area through
// the same twip mapping as every other drawing in twips.
//
// Its scale is twips unless a user scale is set (SetUserScale: the inner
// area counts width × height units from its top-left corner); the
// conversions between pixels, twips and user units use the box's dpi (the
// screen's logical dpi). It computes nothing: what to draw comes from the
// caller's list. The lists drawn since the last Cls are kept, and a resize
// draws them again on the fresh image.
//
// Text is drawn in the picture's font, the desktop's sans-serif (the
// programs' "MS Sans Serif"); Metrics() gives its sizes in twips behind the
// Qt-free TextMetrics interface. A click, a double click, the gaining of
// the focus and mouse moves (in the current scale units) are reported as signals.
//
// LineControl is a thin black line from corner to corner of its parent; a
// pair of them over a picture box is the cross that stands for a picture
// that cannot be drawn (the task panel, the detail catalogue's tiles and its
// dialogs).
#pragma once

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QImage>
#include <memory>
#include <span>

#include "platform/core/drawlist.h"

class QPainter;

namespace plat {

// The picture's font at `points`, bold or not.
QFont PictureFont(double points, bool bold);

// Text sizes of the picture font at a resolution, in twips.
class PictureTextMetrics : public TextMetrics {
public:
    explicit PictureTextMetrics(double dpiX, double dpiY) : dpiX_(dpiX), dpiY_(dpiY) {}
    double TextWidthTwips(std::string_view utf8, double points, bool bold) const override;
    double TextHeightTwips(double points, bool bold) const override;
    double DpiX() const { return dpiX_; }
    double DpiY() const { return dpiY_; }

private:
    double dpiX_, dpiY_;
};

// Draws `list` with the painter in device pixels of a device of the given
// resolution: corners in twips through the twip mapping, pens in pixels,
// `origin` the device pixel of twip (0, 0); a Clear item fills `area` with
// `background`.
void ReplayDrawList(QPainter& painter, const DrawList& list, double dpiX, double dpiY,
                    QPoint origin, const QRect& area, const QColor& background);

class PictureBox : public QFrame {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    // Erases the picture to the background colour and forgets the lists.
    void Cls();
    // Cls, then draws `list`.
    void SetDrawList(DrawList list);
    // Draws `list` over what the picture shows.
    void Draw(const DrawList& list);
    // Everything drawn since the last Cls, in order.
    const DrawList& drawList() const { return list_; }
    // The kept drawing of the inner area (what the box shows inside its frame).
    const QImage& Image() const;

    void SetBackColor(const QColor& colour);  // also erases
    QColor BackColor() const { return back_; }
    void SetBorder(bool framed);

    // Scale of the inner area: user units, or twips (the default).
    void SetUserScale(double scaleWidth, double scaleHeight);
    void SetTwipScale();
    bool HasUserScale() const { return userW_ > 0 && userH_ > 0; }
    double ScaleWidth() const;   // in the current units
    double ScaleHeight() const;
    // The inner area in twips.
    double ScaleWidthTwips() const;
    double ScaleHeightTwips() const;

    double DpiX() const;
    double DpiY() const;
    double PixelsToTwipsX(double pixels) const;
    double PixelsToTwipsY(double pixels) const;
    double TwipsToPixelsX(double twips) const;
    double TwipsToPixelsY(double twips) const;
    // Current scale units (user units or twips) to twips and back.
    double ScaleToTwipsX(double units) const;
    double ScaleToTwipsY(double units) const;
    double TwipsToScaleX(double twips) const;
    double TwipsToScaleY(double twips) const;
    // A position in the widget's pixels to the current scale units.
    QPointF PixelToScale(QPointF widgetPixel) const;

    const TextMetrics& Metrics() const;

signals:
    void clicked();
    void doubleClicked();
    void focusGained();
    void mouseMoved(double x, double y);  // current scale units

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void FitImage() const;  // a fresh image of the inner area's size, the lists drawn again
    void Render(const DrawList& list) const;

    DrawList list_;
    mutable QImage image_;
    QColor back_ = Qt::white;
    double userW_ = 0, userH_ = 0;
    mutable std::unique_ptr<PictureTextMetrics> metrics_;
};

// A line across its parent: from the top-left to the bottom-right corner,
// or rising from the bottom-left to the top-right. It lets the mouse through
// to the picture under it. The owner gives it the parent's rectangle.
class LineControl : public QWidget {
    Q_OBJECT
public:
    LineControl(QWidget* parent, bool rising);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool rising_;
};

// The cross over a picture box: Line1 falling, Line2 rising, both covering
// the whole picture, with their object names set.
struct CrossLines {
    LineControl* Line1 = nullptr;
    LineControl* Line2 = nullptr;
};
CrossLines MakeCrossLines(QWidget& picture);

// Shows or hides each line given; null entries are passed over.
inline void ShowLines(std::span<LineControl* const> lines, bool shown) {
    for (LineControl* l : lines)
        if (l) l->setVisible(shown);
}

}  // namespace plat
