// The monthly climate file stem.mmt for the annual balance.
#pragma once

#include <string>

#include "calc/model.h"

namespace kv::calc {

// What the climate is read for: the monthly climate table of the protocol
// (every run with the balance asked for and stem.mmt present), or the
// balance itself, which alone needs the months' lengths.
enum class ClimateUse { Table, Balance };

// Reads the whole file into the model's monthly arrays and converts them:
// roof variant lowers te by 2 K, floor variant averages te with the annual
// mean (shifted by one month) and sets φe = 100 %; then the interior humidity
// plus the surcharge (held within 0..99 %: 99 when it reaches 100, 0 below
// 0) and both humidities become partial pressures in kPa. Every call repeats
// the reading, so two calls give the same arrays. startMonthText is the start
// month's number, or "0" when it is to be computed: when the flag is 1 (the
// line is then not read as a number) or, with any other flag, when the line
// holds 0 (the balance then searches the month as for the flag); any other
// number outside 1..12 is refused on its line.
// Numbers are read by the rule of stem.trn (kv::trn::ParseLineReal: no nan,
// inf, text or decimal comma), and the values the monthly-climate form
// refuses are refused here by the same rules (common/trn/value_rules.h):
// temperatures outside -273.15..10000 °C, humidities outside 0..100 %, and
// for the balance a month of 0 days or less. The construction type, the
// flag, the years and the surcharge are taken as they stand.
// Returns false with `error` filled (file, line, detail) when the file cannot
// be read as a file, is short or holds such a fault; nothing is thrown.
bool ReadMonthlyClimate(const std::string& path, CalcModel& m, InputError& error,
                        ClimateUse use = ClimateUse::Balance);

}  // namespace kv::calc
