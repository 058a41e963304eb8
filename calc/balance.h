// Annual moisture balance: the start month and the twelve monthly solutions.
#pragma once

#include <functional>

#include "calc/context.h"

namespace kv::calc {

// The month in which the balance starts, from a test of each calendar month
// (true = something condenses): when month 1 is dry, the first wet month
// after it (0 when none); when month 1 is wet, the first month of the wet
// period containing it, walking backwards; month 2 when all are wet.
int SearchStartMonth(const std::function<bool(int)>& wet);

// Rotates the five climate arrays so that calendar month `start` comes first.
void RotateMonths(CalcModel& m, int start);

// The whole balance after the design vapour field: reads stem.mmt, finds the
// start month, solves the months and prints the balance (or the statement
// that nothing condenses). False when a monthly solution failed (the run then
// ends in order). A failed solution while the start month is searched ends
// the program (FatalError).
bool RunAnnualBalance(RunContext& ctx);

}  // namespace kv::calc
