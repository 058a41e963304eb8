// Whether a form's texts can be read whole: each visible label, button,
// check box, option button, group box title and tab is measured in its own
// font against the place its control (and the controls around it) leave it,
// and so are the text a text box shows and the entry a drop-down list shows.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace kvtest {

// One line per text that cannot be read whole in `form`, saying which
// control, the text, and the room it needs against the room it has:
// - wider or taller than its control leaves it (a word-wrapped label: its
//   lines taller than the label);
// - cut by a parent (a frame, a tab page) it sticks out of;
// - running into another control's text or into an input control that lies
//   over it;
// - a label without a partner control that shows its access-key '&';
// - a text box's text or a list box's chosen entry wider than the box
//   leaves it (its end hidden).
// Boxes and lists are measured as they stand: a test that wants a long
// value measured shows it first.
// The form is measured as it stands and with each page of each tab strip
// shown in turn (the pages shown at the start are shown again at the end);
// the form should be shown, so that its tab strips lay out their pages.
// `clipped` names controls (object names) whose cut text is wanted; they
// are skipped. Empty when everything fits.
QStringList TextFitFaults(QWidget& form, const QStringList& clipped = {});

// Shows `form` offscreen (a modal one too, as the test's own doing), lets
// it lay out, and fails the running test with every fault of TextFitFaults.
void ExpectTextsFit(QWidget& form, const QStringList& clipped = {});

}  // namespace kvtest
