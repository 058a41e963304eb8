// The one rule for each value that a form of the main program stores and the
// calculation reads back (stem.trn, stem.mmt): the form refuses, when its box
// is left, exactly what the calculation would refuse, so nothing a form
// stores without a word stops a calculation. The evaluation programs hold
// their computed temperatures to the same range. Plain C++, no Qt.
#pragma once

namespace kv::trn {

// The temperatures the calculation works with, °C, both ends included:
// nothing is colder than absolute zero, and the saturation pressure of water
// vapour is 0 from -273 °C down (calc::SaturationPressureKPa), so every
// temperature of the range has one. Above 10000 °C nothing is computed: a
// result there is a fault of the input (a heat source far too large).
inline constexpr float kLowestTemperature = -273.15f;
inline constexpr float kHighestTemperature = 10000.0f;
// True for a finite temperature within that range.
bool TemperatureAllowed(float t);

// A relative humidity, %: 0 to 100, both included.
bool RelativeHumidityAllowed(float rh);

// The length of a balance month in days: any finite number above 0 (the
// monthly-climate form writes values below 0.1 as 1). Needed only by the
// balance; a run without it never refuses a month's length.
bool MonthLengthAllowed(float days);

// The month the annual balance begins with, where the calculation is to
// take it rather than find it: 1 (January) to 12. The monthly-climate form
// writes no other into stem.mmt.
bool StartMonthAllowed(int month);

// What the start-month line of stem.mmt may hold where the flag does not ask
// for the month to be computed: one of those months, or
// kStartMonthSearched, with which the calculation finds the month itself,
// as the flag of 1 asks (the form never writes it; a file edited by hand
// may hold it). Solvar refuses anything else.
inline constexpr int kStartMonthSearched = 0;
bool ClimateFileStartMonthAllowed(int month);

}  // namespace kv::trn
