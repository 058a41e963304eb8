// A picture box: a framed white area that draws a display list
// (platform/core/drawlist.h) given in twips of its inner area, through the
// same twip mapping as every other drawing in twips. It keeps no picture of
// its own beyond the list: Cls() empties it, SetDrawList() replaces it.
//
// A click, a double click and the gaining of the focus are reported as
// signals, so the owner can select or redraw from its data at those moments.
//
// LineControl is a thin black line from corner to corner of its parent; a
// pair of them over a picture box is the cross that stands for a picture
// that cannot be drawn (the task panel, the detail catalogue's tiles and its
// dialogs).
#pragma once

#include <QFrame>

#include "platform/core/drawlist.h"

namespace plat {

class PictureBox : public QFrame {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    // Empties the picture.
    void Cls();
    // Replaces what the picture shows.
    void SetDrawList(DrawList list);
    const DrawList& drawList() const { return list_; }

    // The inner area (inside the frame) in twips: the scale width and
    // height of the picture in twips.
    double ScaleWidthTwips() const;
    double ScaleHeightTwips() const;

signals:
    void clicked();
    void doubleClicked();
    void focusGained();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    DrawList list_;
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

}  // namespace plat
