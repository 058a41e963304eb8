// Captions of check boxes and option buttons that take more than one line:
// such a caption wraps at blanks when its control is drawn tall enough for
// the lines, as the forms' designs expect.
#pragma once

#include <QString>

class QAbstractButton;

namespace plat {

// Gives `button` (a check box or an option button, already placed and in
// its font) `caption` broken into lines at blanks, each as wide as the room
// beside the button's box allows; a word wider than that room stays whole
// on a line of its own. A caption that fits on one line is set unchanged.
void SetWrappedCaption(QAbstractButton& button, const QString& caption);

}  // namespace plat
