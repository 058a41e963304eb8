// A picture box: a framed white area that draws a display list
// (platform/core/drawlist.h) given in twips of its inner area, through the
// same twip mapping as every other drawing in twips. It keeps no picture of
// its own beyond the list: Cls() empties it, SetDrawList() replaces it.
//
// A double click and the gaining of the focus are reported as signals, so
// the owner can redraw from its data at those moments.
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
    void doubleClicked();
    void focusGained();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    DrawList list_;
};

}  // namespace plat
