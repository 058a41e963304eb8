// The way into the monthly climate of a task (frmFileboxMMV) for the forms
// that open it: the calculation-type dialog and the task description form.
#pragma once

#include <QString>

namespace kv {

// Centres the monthly-climate form of the task `stem` (its path with the
// final dot) and shows it modally; the caller has made sure that stem.MMV
// can be opened. While the form is not part of the program, the command
// says that it is not yet available.
void ShowMonthlyClimateForm(const QString& stem);

}  // namespace kv
