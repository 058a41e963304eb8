// Condensation: tests on the vapour field and the iteration that holds the
// condensation zone at saturation.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "calc/context.h"

namespace kv::calc {

// The field shows condensation: some node is at or above saturation. The
// nodes of `zone` (the list the field was solved with) are held at saturation
// and count as saturated: the penalty that holds them leaves their solved
// pressure within the last bits of psat(T), on either side. Any other node
// condenses when psat(T) <= p.
bool HasCondensation(const CalcModel& m, const std::vector<std::pair<int32_t, float>>& zone);
// The node with the largest excess p - psat(T) above 0.0001 kPa (lowest
// number of equal ones), 0 when none; shows the largest excess in the heading.
// `psat`: psat(T) by node, when the caller holds it already.
int32_t MaxPressureExcess(RunContext& ctx, const float* psat = nullptr);
// The same node without the heading.
int32_t LargestExcessNode(const CalcModel& m, const float* psat = nullptr);
// The zone iteration for mode 2 (design state, month 1) or 4 (balance
// month), starting from node k returned by MaxPressureExcess: nodes whose
// excess lies within the zone tolerance of the largest join ctx.fixedNodes at
// saturation and the field is solved again, until no excess remains. False
// when a solution failed.
bool CondensationZoneIteration(RunContext& ctx, int mode, int month, int32_t k);
// Every listed node is held at the saturation pressure of the current
// temperatures (duplicates kept).
void FixCondensationNodes(CalcModel& m, std::vector<std::pair<int32_t, float>>& fixedNodes);

}  // namespace kv::calc
