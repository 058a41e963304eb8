#include "common/trn/value_rules.h"

#include <cmath>

namespace kv::trn {

bool TemperatureAllowed(float t) { return t >= kLowestTemperature && t <= kHighestTemperature; }

bool RelativeHumidityAllowed(float rh) { return rh >= 0.0f && rh <= 100.0f; }

bool MonthLengthAllowed(float days) { return std::isfinite(days) && days > 0.0f; }

bool StartMonthAllowed(int month) { return month >= 1 && month <= 12; }

bool ClimateFileStartMonthAllowed(int month) { return month == kStartMonthSearched || StartMonthAllowed(month); }

}  // namespace kv::trn
