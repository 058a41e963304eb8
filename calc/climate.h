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
// calls give the same arrays. startMonthText is the start month's number, or
// "0" when the flag asks for it to be computed (the line is then not read as
// a number). Numbers are read by the rule of stem.trn
// (kv::trn::ParseLineReal: no nan, inf, text or decimal comma), and every
// value must have its meaning: a month of more than 0 and at most 31 days,
// temperatures the calculation can hold (kv::trn::CalcTemperatureFault),
// humidities 0..100 %, construction type 0..2, flag 0 or 1, start month
// 1..12, 1..249 years (what the form writes), a surcharge of 0..100 %.
// Returns false with `error` filled (file, line, detail) when the file cannot
// be read as a file, is short or holds such a fault; nothing is thrown.
bool ReadMonthlyClimate(const std::string& path, CalcModel& m, InputError& error);

}  // namespace kv::calc
