// Pictures drawn by the program itself: the product picture, the built-in
// background of a task panel's title strip.
#pragma once

#include <QPixmap>
#include <QSize>

namespace kv {

// A brick of three materials with isotherm-like bands, `size` pixels square.
QPixmap ProductPicture(int size);
// A soft horizontal gradient with faint grid lines.
QPixmap PanelBackgroundPicture(QSize size);

}  // namespace kv
