// Heat and vapour flows through the boundary patches, with the same cut into
// faces and the same quarter-per-corner lumping as the boundary terms.
#pragma once

#include "calc/model.h"

namespace kv::calc {

// bcHeatFlow (W, positive from the environment into the detail) and
// bcMinSurfaceT (lowest corner temperature; 100000 for a patch without faces).
void ComputeHeatFlows(CalcModel& m);
// Vapour flow entering (h,p 10) and leaving (h,p 20) the construction, kg/s;
// month 0: the patches' own pressures, 1..12: that balance month's interior
// and exterior pressures.
void ComputeVapourFlows(const CalcModel& m, int month, float& in, float& out);

}  // namespace kv::calc
