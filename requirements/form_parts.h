// The pieces both requirement windows are built from: wrapped labels, the
// narrow numeric boxes, the small picker buttons beside them, and the rows
// of a conditions frame (label, box, button).
#pragma once

#include <QString>

class QGridLayout;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

namespace kv::req {

// A word-wrapping label that is element `index` of the control array `base`.
QLabel* WrappedLabel(QWidget* parent, const QString& base, int index);

// A numeric box with its initial text, narrow as the values it holds.
QLineEdit* NumberBox(QWidget* parent, const char* name, const char* text);

// A small button without caption beside a box; it takes no focus, so Tab
// and the rings go from box to box.
QToolButton* PickerButton(QWidget* parent, const char* name);

// One row of a conditions frame: label, box, button (when there is one).
void ConditionsRow(QGridLayout* grid, int row, QLabel* label, QLineEdit* box, QWidget* button = nullptr);

}  // namespace kv::req
