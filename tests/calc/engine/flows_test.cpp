// Which surfaces the vapour flows count, and against which air pressure.
#include <gtest/gtest.h>

#include "calc/flows.h"
#include "engine_support.h"

using namespace enginetest;

TEST(VapourFlows, SurfaceCodesAndAirPressures) {
    // A 2 m × 1 m × 1 m cell; one patch at a time on its 2 m² face x = 0,
    // every node at 1.0 kPa. A counted face adds (p − pe)·h,p·1000·2·1e-9 to
    // the leaving flow or (pi − p)·h,p·1000·2·1e-9 to the entering one; the
    // design state takes the patch's own pressure, month 3 the month's.
    struct Case {
        float code;
        float in, out;             // design state, kg/s
        float monthIn, monthOut;   // month 3: pi 1.5 kPa, pe 0.3 kPa
    };
    const Case cases[] = {
        {20, 0, 2.4e-5f, 0, 2.8e-5f},                  // leaving, patch pressure 0.4 kPa
        {20.0009f, 0, 2.40011e-5f, 0, 2.80013e-5f},    // within 0.001 of 20
        {10, -1.2e-5f, 0, 1e-5f, 0},                   // entering
        {10.0005f, -1.20006e-5f, 0, 1.00005e-5f, 0},
        {9.99f, 0, 0, 0, 0},                           // neither
        {15, 0, 0, 0, 0},
        {0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        TaskBuilder t({0, 1}, {0, 2}, {0, 1});
        CalcModel m = MeshOf(t.Build());
        m.bcCount = 1;
        m.bcI1 = {0, 1};
        m.bcI2 = {0, 1};
        m.bcJ1 = {0, 1};
        m.bcJ2 = {0, 2};
        m.bcK1 = {0, 1};
        m.bcK2 = {0, 2};
        m.bcPressure = {0, 0.4f};
        m.bcVapourCode = {0, c.code};
        m.nodePressures.assign(m.nodeCount + 1, 1.0f);
        m.monthPi[3] = 1.5f;
        m.monthPe[3] = 0.3f;
        float in = -1, out = -1;
        ComputeVapourFlows(m, 0, in, out);
        EXPECT_NEAR(in, c.in, 1e-10);
        EXPECT_NEAR(out, c.out, 1e-10);
        ComputeVapourFlows(m, 3, in, out);
        EXPECT_NEAR(in, c.monthIn, 1e-10);
        EXPECT_NEAR(out, c.monthOut, 1e-10);
    }
}
