// Values every program sets once at start and the shared dialogs read.
#pragma once

#include "common/numbers.h"  // DecimalIsDot
#include "common/textbox.h"  // KeyFilter

#include <QString>

namespace kv {

// "CZ" or "SK": the national variant. The main program takes it from its
// window caption, the requirement and evaluation programs from their
// standard; the interior-conditions and surcharge dialogs preselect by it.
extern QString CountryCode;

// The key filter of the numeric boxes in the dialogs the programs share (the
// design-condition dialogs): Main in the main program, Requirement in the
// requirement and evaluation programs, which set it at start.
extern KeyFilter ProgramKeyFilter;

}  // namespace kv
