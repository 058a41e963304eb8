// The brick's conductivity matrix, its heat-source load and the lumped
// surface terms of a patch.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "calc/context.h"
#include "calc/element.h"
#include "calc/field.h"
#include "engine_support.h"

using namespace enginetest;

// The expected entries follow from T_x = λx·dy²·dz²/(36V) and its y and z analogues, here T_x ≈
// 0.016667, T_y ≈ 0.008333 and T_z ≈ 0.005556. The diagonal 4(T_x+T_y+T_z) is then ≈ 0.12222, and
// the x-neighbour entry −4T_x+2T_y+2T_z is ≈ −0.03889. Symmetry and zero row sums are required
// because a uniform temperature must give no nodal flux.
TEST(BrickMatrix, OrthotropicEntriesAndZeroRowSums) {
    float k[8][8];
    BuildElementMatrix(0.1f, 0.2f, 0.3f, 1, 2, 3, k);
    EXPECT_NEAR(k[0][0], 0.12222, 1e-5);
    EXPECT_NEAR(k[0][1], -0.03889, 1e-5);
    for (int a = 0; a < 8; ++a) {
        double sum = 0;
        for (int b = 0; b < 8; ++b) {
            sum += k[a][b];
            EXPECT_FLOAT_EQ(k[a][b], k[b][a]);
        }
        EXPECT_NEAR(sum, 0.0, 1e-6) << a;
    }
    // Corners differing along x, y and z (1 and 7): all three terms -1.
    const double v = 0.1 * 0.2 * 0.3;
    // With V = 0.006 this is −0.0066/0.216 ≈ −0.03056, that is −(T_x+T_y+T_z).
    EXPECT_NEAR(k[0][6], -(1 * 0.04 * 0.09 + 2 * 0.01 * 0.09 + 3 * 0.01 * 0.04) / (36 * v), 1e-6);
    // Turning the brick swaps the roles of the axes.
    float t[8][8];
    // The arrays are indexed from 0, so t[0][3] pairs corners 1 and 4 of the turned brick with
    // k[0][1], the x-neighbour pair of the original.
    BuildElementMatrix(0.2f, 0.1f, 0.3f, 2, 1, 3, t);
    EXPECT_NEAR(t[0][3], k[0][1], 1e-6);  // corner 4 is the y-neighbour of 1
}

namespace {
// One material brick dx × dy × dz with store and profile ready.
struct OneBrick {
    // The store's spill file goes under this directory, whose path becomes the task stem.
    QTemporaryDir dir;
    CalcModel m;
    RecordingStatus status;
    RecordingProtocol protocol;
    // Built last from m, status and protocol declared above it; members are destroyed in reverse
    // order, so ctx goes before them.
    std::unique_ptr<RunContext> ctx;

    // Builds one cell between planes 0 and dx, dy, dz (eight nodes, one element), then writes
    // material and patch arrays straight into the model, 1-based with slot 0 unused, so the
    // element and boundary routines see exactly these values; the patch covers the whole k = 1
    // face.
    OneBrick(float dx, float dy, float dz, float source, int heatFlag) {
        TaskBuilder t({0, dx}, {0, dy}, {0, dz});
        const int a = t.Material(1, 2, 3, 0, 0, 0, source);
        t.Zone(a, 1, 1, 1, 1, 1, 1);
        t.Patch(1, 2, 1, 2, 1, 1, 20, 8, 50, 10);
        TaskInput in = t.Build();
        m = MeshOf(in);
        m.taskStem = dir.path().toStdString() + "/b.";
        m.heatSourceFlag = heatFlag;
        for (auto* v : {&m.materialLambdaX, &m.materialLambdaY, &m.materialLambdaZ, &m.materialDeltaX,
                        &m.materialDeltaY, &m.materialDeltaZ, &m.materialSource})
            v->assign(2, 0);
        m.materialLambdaX[1] = 1;
        m.materialLambdaY[1] = 2;
        m.materialLambdaZ[1] = 3;
        m.materialDeltaX[1] = m.materialDeltaY[1] = m.materialDeltaZ[1] = 1;
        m.materialSource[1] = source;
        m.bcCount = 1;
        auto one = [](auto& v, auto x) { v.assign(2, x); };
        one(m.bcI1, 1); one(m.bcI2, 2); one(m.bcJ1, 1); one(m.bcJ2, 2); one(m.bcK1, 1); one(m.bcK2, 1);
        one(m.bcTemperature, 20.0f); one(m.bcTransfer, 8.0f); one(m.bcHumidity, 50.0f);
        one(m.bcPressure, 1.0f); one(m.bcVapourCode, 10.0f);
        m.maxBcTemperature = 20;
        // Node fields are 1-based too; nodeCount is 8 here.
        m.nodeTemperatures.assign(m.nodeCount + 1, 0);
        m.nodePressures.assign(m.nodeCount + 1, 0);
        ctx = std::make_unique<RunContext>(m, status, protocol, kSkylineEntriesInMemory);
        // The profile is sized, given column heights and diagonal addresses before the store is
        // prepared with its entry count.
        ctx->profile.Reset(m.unknownCount);
        ColumnHeights(m, ctx->profile, 1);
        ctx->profile.FillDiagonalAddresses();
        ctx->store.Prepare(ctx->profile.Entries(), m.taskStem + "ag");
        // Every entry, addressed from 1, is zeroed so the tests read a defined 0 wherever assembly
        // puts nothing, as on the k = 2 diagonals.
        for (int64_t a2 = 1; a2 <= ctx->profile.Entries(); ++a2) ctx->store.Put(a2, 0);
    }
    // Maps a node to its equation number, then to the skyline address of that equation's diagonal.
    double Diagonal(int32_t node) const {
        return ctx->store.Get(ctx->profile.diagonal[m.equationNumbers[node]]);
    }
};
}  // namespace

TEST(BrickLoad, HeatSourceOnlyInTheTemperatureModes) {
    struct Case { int mode; int flag; float expected; };
    // 0.0075 = source 10 × V 0.006 / 8, the source volume split equally over the eight corners;
    // modes 2 and 4, and a heat-source flag of 0, leave the load at zero.
    const Case cases[] = {{1, 1, 0.0075f}, {3, 1, 0.0075f}, {2, 1, 0}, {4, 1, 0}, {1, 0, 0}};
    for (const Case& c : cases) {
        OneBrick b(0.1f, 0.2f, 0.3f, 10, c.flag);
        // Index 0 is unused; entries 1..8 are the brick's unknowns.
        std::vector<float> rhs(9, 0);
        AssembleElement(*b.ctx, c.mode, rhs.data(), 1);
        for (int q = 1; q <= 8; ++q) EXPECT_NEAR(rhs[q], c.expected, 1e-7) << "mode " << c.mode;
        // The diagonal of the first unknown is the brick's (1,1) entry.
        if (c.mode == 1) { EXPECT_NEAR(b.ctx->store.Get(1), 0.12222, 1e-5); }
    }
}

TEST(BoundaryTerms, AQuarterOfTheSurfaceConductanceOnEachCorner) {
    // One Z-plane face of 1 m × 2 m, h = 8, T = 20.
    OneBrick b(1, 2, 1, 0, 0);
    std::vector<float> rhs(9, 0);
    ASSERT_TRUE(ApplyBoundaryCondition(*b.ctx, 1, true, 1, 1, rhs.data()));
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 2; ++j) {
            const int32_t n = NodeNumber(b.m, i, j, 1);
            EXPECT_DOUBLE_EQ(b.Diagonal(n), 4.0);
            EXPECT_FLOAT_EQ(rhs[b.m.equationNumbers[n]], 80.0f);
            EXPECT_DOUBLE_EQ(b.Diagonal(NodeNumber(b.m, i, j, 2)), 0.0);
        }
    // One protocol row per patch, naming its first and last corner nodes.
    ASSERT_EQ(b.protocol.rows.size(), 1u);
    EXPECT_EQ(b.protocol.rows[0].first, NodeNumber(b.m, 1, 1, 1));
    EXPECT_EQ(b.protocol.rows[0].second, NodeNumber(b.m, 2, 2, 1));
    EXPECT_EQ(b.m.tempSlotCount, 1);
    EXPECT_FLOAT_EQ(b.m.tempSlot1, 20.0f);
}

// Mode 3 uses h = 8 with the interior air 21 when the patch temperature is within a small
// tolerance of the highest patch temperature 20 (19.995 still counts, 19.9 does not), otherwise
// the exterior −3. Mode 4 uses the patch's vapour code 10 with the interior or exterior pressure.
// On this 1 m² face, for example, 8/4 × 21 = 42 and 10/4 × 0.4 = 1.
TEST(BoundaryTerms, MonthlyModesTakeInteriorOrExteriorClimate) {
    struct Case { int mode; float patchT; float expectedRef; };
    // monthTai 21, monthTe -3, monthPi 1.2, monthPe 0.4; highest patch temperature 20.
    const Case cases[] = {{3, 20.0f, 21.0f}, {3, 19.995f, 21.0f}, {3, 19.9f, -3.0f},
                          {4, 20.0f, 1.2f}, {4, 5.0f, 0.4f}};
    for (const Case& c : cases) {
        OneBrick b(1, 1, 1, 0, 0);
        b.m.bcTemperature[1] = c.patchT;
        // Month index 2 is the one passed to ApplyBoundaryCondition below.
        b.m.monthTai[2] = 21;
        b.m.monthTe[2] = -3;
        b.m.monthPi[2] = 1.2f;
        b.m.monthPe[2] = 0.4f;
        std::vector<float> rhs(9, 0);
        ASSERT_TRUE(ApplyBoundaryCondition(*b.ctx, 1, true, c.mode, 2, rhs.data()));
        const float coefficient = c.mode == 3 ? 8.0f : 10.0f;
        EXPECT_NEAR(rhs[b.m.equationNumbers[NodeNumber(b.m, 1, 1, 1)]], coefficient / 4 * c.expectedRef, 1e-5)
            << "mode " << c.mode << " T " << c.patchT;
    }
}

TEST(BoundaryTerms, APatchOnAnEmptyRegionIsRefused) {
    // Two cells, only the first has material; the patch lies on the far face.
    TaskBuilder t({0, 1, 2}, {0, 1}, {0, 1});
    const int a = t.Material(1, 1, 1);
    t.Zone(a, 1, 1, 1, 1, 1, 1);
    t.Patch(3, 3, 1, 2, 1, 2, 20, 8);
    t.Patch(1, 1, 1, 2, 1, 2, -10, 25);
    QTemporaryDir dir;
    MemoryReader reader(t.Build());
    RecordingStatus status;
    RecordingProtocol protocol;
    NullResultSink results;
    CalcModel model;
    const auto outcome = RunCalculation(ParseRunArguments({dir.path().toStdString() + "/t.", "1"}), reader,
                                        status, protocol, results, model);
    // The run must stop with exactly one reported error, still close the protocol with its footer
    // and never reach the first results print.
    EXPECT_EQ(outcome, RunOutcome::Stopped);
    EXPECT_EQ(status.errors, std::vector<int>{65195});
    EXPECT_TRUE(protocol.Called("footer"));
    EXPECT_FALSE(protocol.Called("results1"));
}
