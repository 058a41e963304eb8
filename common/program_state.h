// Values every program sets once at start and the shared dialogs read.
#pragma once

#include "common/numbers.h"  // DecimalIsDot

#include <QString>

namespace kv {

// "CZ" or "SK": the national variant. The main program takes it from its
// window caption, the requirement and evaluation programs from their
// standard; the interior-conditions and surcharge dialogs preselect by it.
extern QString CountryCode;

}  // namespace kv
