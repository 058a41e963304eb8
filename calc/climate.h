// The monthly climate file stem.mmt for the annual balance.
#pragma once

#include <string>

#include "calc/model.h"

namespace kv::calc {

// Reads the whole file into the model's monthly arrays and converts them:
// roof variant lowers te by 2 K, floor variant averages te with the annual
// mean (shifted by one month) and sets φe = 100 %; then the interior humidity
// plus the surcharge (99 % at most when it reaches 100) and both humidities
// become partial pressures in kPa. Every call repeats the reading, so two
// calls give the same arrays. A start month that is computed, not a number or
// outside 1..12 gives startMonthText "0" (computed). Numbers are read by the
// rule of stem.trn (kv::trn::ParseLineReal: no nan, inf, text or decimal
// comma); a month of 0 days or less, a temperature below -273.15 °C and a
// humidity outside 0..100 % are faults too. Returns false with `error`
// filled (file, line, detail) when the file cannot be read as a file, is
// short or holds such a fault; nothing is thrown.
bool ReadMonthlyClimate(const std::string& path, CalcModel& m, InputError& error);

}  // namespace kv::calc
