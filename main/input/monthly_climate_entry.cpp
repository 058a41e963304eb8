#include "main/input/monthly_climate_entry.h"

#include "common/texts.h"
#include "main/core/maincommands.h"

namespace kv {

void ShowMonthlyClimateForm(const QString& stem) {
    (void)stem;
    NotYetAvailable(T(6072));
}

}  // namespace kv
