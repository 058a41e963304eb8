// One complete steady field on the mesh: profile, assembly, boundary terms,
// fixed pressures, factorisation and substitution.
#pragma once

#include "calc/context.h"

namespace kv::calc {

// Field modes.
inline constexpr int kModeTemperature = 1;       // design temperatures
inline constexpr int kModePressure = 2;          // design vapour pressures
inline constexpr int kModeMonthTemperature = 3;  // temperatures of a balance month
inline constexpr int kModeMonthPressure = 4;     // vapour pressures of a balance month

// Solves the field of `mode` for balance month `month` (1 in modes 1 and 2)
// into nodeTemperatures (modes 1, 3) or nodePressures (modes 2, 4), which must
// be zero on entry. With `fixedPressures` the nodes of ctx.fixedNodes are held
// at their pressures (penalty 1e9). Returns false with model.calcFailed = 1
// after a failed step (its message shown). In mode 1 it also writes the
// material and boundary tables (and the monthly climate) into the protocol.
// The factors of each matrix are kept (ctx.factorPolicy) and serve again a
// later call with the same matrix: then only the right-hand side is
// assembled and substituted, giving the result of a fresh factorisation bit
// for bit.
bool SolveField(RunContext& ctx, int mode, int month, bool fixedPressures);

// The steps of a field solution, for use by SolveField (and tests):
// raise the column heights of ctx.profile for element e;
void ColumnHeights(CalcModel& m, Profile& p, int32_t e);
// add element e's matrix into the store and its heat-source load into rhs
// (by equation number);
void AssembleElement(RunContext& ctx, int mode, float* rhs, int32_t e);
// the same into `matrix`; null assembles the right-hand side only;
void AssembleElement(RunContext& ctx, int mode, float* rhs, int32_t e, SkylineStore* matrix);
// add the lumped surface terms of patch b (mode 1: also its protocol row and
// the temperature slots); false with the message shown when a corner of the
// patch has no unknown.
bool ApplyBoundaryCondition(RunContext& ctx, int32_t b, bool print, int mode, int month, float* rhs);
bool ApplyBoundaryCondition(RunContext& ctx, int32_t b, bool print, int mode, int month, float* rhs,
                            SkylineStore* matrix);

// The matrix of `mode`, with the penalties of `held` when the fixed-pressure
// flag is set in a vapour mode; and the kept factors of that matrix, if any.
MatrixKey MatrixKeyFor(const CalcModel& m, int mode, bool fixedPressures,
                       const std::vector<std::pair<int32_t, float>>& held);
FactorSet* FindFactors(RunContext& ctx, const MatrixKey& key);
// Kept vapour factors of the same matrix holding the penalties of a first
// part of the key's list (the longest part), if any.
const FactorSet* FactorsOfListPrefix(const RunContext& ctx, const MatrixKey& key);

// True when every node temperature of the last thermal solution lies within
// the temperatures the calculation works with (kv::trn::TemperatureAllowed).
// Otherwise the input error names the range, the lowest and highest values
// and the heat sources of the regions (the only way out of the range between
// boundary temperatures within it); calcFailed is set and false returned, so
// no result is printed from such a field.
bool ComputedTemperaturesAllowed(RunContext& ctx);

// nodeTemperatures and nodePressures set to 0.
void ClearFields(CalcModel& m);

}  // namespace kv::calc
