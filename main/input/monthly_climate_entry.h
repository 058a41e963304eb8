// The way into the monthly climate of a task (frmFileboxMMV) for the forms
// that open it: the calculation-type dialog and the task description form.
#pragma once

namespace kv {

// Converts a stem.MMV of the older 256-byte layout of the active task panel
// (whose stem it finds itself), then loads the monthly-climate form, centres
// it and shows it modally. False, with no form loaded, when the conversion
// failed, stem.MMV could not be opened (the file-error box has then been
// shown) or is not a whole number of records (a message; the file stays as
// it was).
bool ShowMonthlyClimateForm();

}  // namespace kv
