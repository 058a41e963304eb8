// Showing what a conversion of older task files reports: a beep, then a
// box with the texts of its string-table numbers one per line, the critical
// or the exclamation icon, title 28 "Pozor". Shared by every caller of the
// conversions (the task panel, the task description form).
#pragma once

#include "main/task/convert.h"

namespace kv {

// Nothing is shown for an empty message.
void ShowConvertMessage(const ConvertMessage& message);

}  // namespace kv
