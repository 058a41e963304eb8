// The way into the monthly climate of a task (frmFileboxMMV) for the forms
// that open it: the calculation-type dialog and the task description form.
#pragma once

namespace kv {

// Loads the monthly-climate form for the active task panel (whose stem it
// finds itself), centres it and shows it modally. False, with the form
// unloaded again, when stem.MMV could not be opened (the file-error box has
// then been shown) or is not a whole number of records (a message; the
// file stays as it was).
bool ShowMonthlyClimateForm();

}  // namespace kv
