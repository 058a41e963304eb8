#include "calc/field.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "calc/climate.h"
#include "calc/element.h"
#include "calc/mesh.h"
#include "calc/numerics.h"
#include "calc/text_ids.h"
#include "platform/core/files.h"

namespace kv::calc {

void RunContext::Factorizing(int32_t column) { Info(txt::kInfoFactorizing, IntToText(column) + ")..."); }
void RunContext::Substituting(int32_t step) { Info(txt::kInfoSubstitution, IntToText(step) + ")..."); }

void ClearFields(CalcModel& m) {
    std::fill(m.nodeTemperatures.begin(), m.nodeTemperatures.end(), 0.0f);
    std::fill(m.nodePressures.begin(), m.nodePressures.end(), 0.0f);
}

void ColumnHeights(CalcModel& m, Profile& p, int32_t e) {
    if (m.elementMaterials[e] == 0) return;
    const int32_t ne = m.elementCount;
    int32_t q[8];
    int32_t lowest = INT32_MAX;
    for (int c = 0; c < 8; ++c) {
        q[c] = m.equationNumbers[m.elementNodes[static_cast<size_t>(c) * ne + e]];
        if (q[c] != 0 && q[c] < lowest) lowest = q[c];
    }
    for (int c = 0; c < 8; ++c)
        if (q[c] != 0) p.height[q[c]] = std::max(p.height[q[c]], q[c] - lowest);
}

void AssembleElement(RunContext& ctx, int mode, float* rhs, int32_t e) {
    CalcModel& m = ctx.m;
    const int mat = m.elementMaterials[e];
    if (mat == 0) return;
    const bool thermal = mode == kModeTemperature || mode == kModeMonthTemperature;
    const float kx = thermal ? m.materialLambdaX[mat] : m.materialDeltaX[mat];
    const float ky = thermal ? m.materialLambdaY[mat] : m.materialDeltaY[mat];
    const float kz = thermal ? m.materialLambdaZ[mat] : m.materialDeltaZ[mat];
    const ElementEdges s = ElementSizes(m, e);
    float em[8][8];
    BuildElementMatrix(s.dx, s.dy, s.dz, kx, ky, kz, em);
    float load = 0.0f;
    if (thermal && m.heatSourceFlag > 0) {
        const float v = static_cast<float>(static_cast<double>(s.dx) * s.dy * s.dz);
        load = static_cast<float>(static_cast<double>(m.materialSource[mat]) * v / 8.0);
    }
    const int32_t ne = m.elementCount;
    int32_t q[8];
    for (int c = 0; c < 8; ++c) q[c] = m.equationNumbers[m.elementNodes[static_cast<size_t>(c) * ne + e]];
    const auto& d = ctx.profile.diagonal;
    for (int a = 0; a < 8; ++a) {
        const int32_t qa = q[a];
        if (qa == 0) continue;
        rhs[qa] = rhs[qa] + load;
        for (int b = a; b < 8; ++b) {
            const int32_t qb = q[b];
            if (qb == 0) continue;
            const int64_t addr = d[std::max(qa, qb)] + std::abs(qa - qb);
            ctx.store.Put(addr, ctx.store.Get(addr) + em[a][b]);
        }
    }
}

// Adds the lumped surface terms of patch b; in mode 1 also its protocol row
// and the temperature slots. False (with the message shown) when a corner of
// the patch has no unknown.
bool ApplyBoundaryCondition(RunContext& ctx, int32_t b, bool print, int mode, int month, float* rhs) {
    CalcModel& m = ctx.m;
    bool ok = true;
    ForEachPatchFace(m, b, [&](const int32_t* c, float) {
        for (int i = 0; i < 4; ++i)
            if (m.equationNumbers[c[i]] == 0) ok = false;
    });
    if (!ok) {
        ctx.Fail(txt::kErrBoundary);
        return false;
    }
    if (mode == kModeTemperature) {
        const float t = m.bcTemperature[b];
        const bool inSlot1 = std::fabs(t - m.tempSlot1) <= 0.001f;
        const bool inSlot2 = std::fabs(t - m.tempSlot2) <= 0.001f;
        if (!inSlot1 && !inSlot2) {
            if (std::fabs(m.tempSlot1 - -10000.0f) <= 0.001f) m.tempSlot1 = t;
            else if (std::fabs(m.tempSlot2 - -10000.0f) <= 0.001f) m.tempSlot2 = t;
            ++m.tempSlotCount;
        }
        ctx.protocol.PrintBoundaryCondition(m, b, print, NodeNumber(m, m.bcI1[b], m.bcJ1[b], m.bcK1[b]),
                                            NodeNumber(m, m.bcI2[b], m.bcJ2[b], m.bcK2[b]));
    }
    const bool thermal = mode == kModeTemperature || mode == kModeMonthTemperature;
    const float coefficient = thermal ? m.bcTransfer[b] : m.bcVapourCode[b];
    float ref = 0;
    const bool interior = std::fabs(m.bcTemperature[b] - m.maxBcTemperature) < 0.01f;
    switch (mode) {
        case kModeTemperature: ref = m.bcTemperature[b]; break;
        case kModePressure: ref = m.bcPressure[b]; break;
        case kModeMonthTemperature: ref = interior ? m.monthTai[month] : m.monthTe[month]; break;
        default: ref = interior ? m.monthPi[month] : m.monthPe[month]; break;
    }
    const auto& d = ctx.profile.diagonal;
    ForEachPatchFace(m, b, [&](const int32_t* c, float surface) {
        const float cs = surface * coefficient;
        for (int i = 0; i < 4; ++i) {
            const int32_t q = m.equationNumbers[c[i]];
            const int64_t addr = d[q];
            ctx.store.Put(addr, ctx.store.Get(addr) + cs / 4.0);
            rhs[q] = static_cast<float>(rhs[q] + static_cast<double>(cs) * ref / 4.0);
        }
    });
    return true;
}

bool SolveField(RunContext& ctx, int mode, int month, bool fixedPressures) {
    CalcModel& m = ctx.m;
    const bool thermal = mode == kModeTemperature || mode == kModeMonthTemperature;
    std::vector<float>& field = thermal ? m.nodeTemperatures : m.nodePressures;
    float* rhs = field.data();

    // Sizes first: nothing below may touch more than the model holds.
    if (m.nodeCount > kMaxNodes || m.elementCount > kMaxElements || m.unknownCount > kMaxUnknowns) {
        ctx.Fail(txt::kErrTooLarge);
        return false;
    }
    ctx.profile.Reset(m.unknownCount);
    if (mode == kModeTemperature) {
        if (static_cast<int32_t>(m.materialRows.size()) < m.materialCount + 1) {
            InputError e;
            e.fileName = ctx.TrnPath();
            e.detail = "chybí řádky oblastí (jména materiálů)";
            ctx.FailInput(e);
            return false;
        }
        ctx.protocol.PrintMaterials(m);
    }
    for (int32_t e = 1; e <= m.elementCount; ++e) {
        ColumnHeights(m, ctx.profile, e);
        ctx.Info(txt::kInfoDiagonalAddresses);
    }
    ctx.profile.FillDiagonalAddresses();
    ctx.status.SetProgress(15);

    const int64_t entries = ctx.profile.Entries();
    if (entries > kMaxSkylineEntries) {
        ctx.Fail(txt::kErrTooLarge);
        return false;
    }
    ctx.Info(txt::kInfoBuildingMatrix);
    if (entries > ctx.store.InMemoryLimit()) ctx.Info(txt::kInfoMatrixOnDisk);
    ctx.store.Prepare(entries, m.taskStem + "ag");
    ctx.status.SetProgress(15);
    for (int64_t a = 1; a <= entries; ++a) ctx.store.Put(a, 0.0);
    ctx.status.SetProgress(20);

    for (int32_t e = 1; e <= m.elementCount; ++e) {
        AssembleElement(ctx, mode, rhs, e);
        if (e % 50 == 0) ctx.Info(txt::kInfoElement, IntToText(e) + "...");
    }

    if (mode == kModeTemperature) {
        ctx.protocol.PrintBoundaryConditionsHeader(m);
        m.tempSlot1 = m.tempSlot2 = -10000.0f;
        m.tempSlotCount = 0;
    }
    ctx.status.SetProgress(30);
    float prevT = 0, prevH = 0, prevP = 0, prevHp = 0;
    for (int32_t b = 1; b <= m.bcCount; ++b) {
        const bool print = !(m.bcTemperature[b] == prevT && m.bcTransfer[b] == prevH &&
                             m.bcPressure[b] == prevP && m.bcVapourCode[b] == prevHp);
        prevT = m.bcTemperature[b];
        prevH = m.bcTransfer[b];
        prevP = m.bcPressure[b];
        prevHp = m.bcVapourCode[b];
        const bool ok = ApplyBoundaryCondition(ctx, b, print, mode, month, rhs);
        ctx.Info(txt::kInfoBoundary, IntToText(b) + "...");
        if (!ok) return false;
    }
    ctx.status.SetProgress(40);
    if (mode == kModeTemperature) {
        ctx.protocol.PrintBoundaryNotes(m);
        if (m.balanceArg == "1" && plat::FileExistsNoCase(m.taskStem + "mmt")) {
            InputError e;
            if (!ReadMonthlyClimate(m.taskStem + "mmt", m, e)) {
                ctx.FailInput(e);
                return false;
            }
            ctx.protocol.PrintMonthlyClimate(m);
        }
    }

    if (fixedPressures && !thermal) {
        const auto& d = ctx.profile.diagonal;
        for (const auto& [node, pressure] : ctx.fixedNodes) {
            const int32_t q = (node >= 1 && node <= m.nodeCount) ? m.equationNumbers[node] : 0;
            if (q == 0) {
                ctx.Fail(txt::kErrBoundary);
                return false;
            }
            ctx.store.Put(d[q], ctx.store.Get(d[q]) + 1e9);
            rhs[q] = static_cast<float>(rhs[q] + 1e9 * pressure);
        }
    }

    if (!FactorizeMatrix(ctx.store, ctx.profile, &ctx)) {
        ctx.Fail(txt::kErrNotPositiveDefinite);
        ctx.status.SetProgress(75);
        return false;
    }
    ctx.status.SetProgress(75);
    SolveSubstitution(ctx.store, ctx.profile, rhs, &ctx);
    ctx.status.SetProgress(85);
    // Equation numbers grow with the node numbers and never exceed them, so
    // the solution moves to node order in place, from the top down.
    for (int32_t n = m.nodeCount; n >= 1; --n) {
        const int32_t q = m.equationNumbers[n];
        field[n] = q != 0 ? field[q] : 0.0f;
    }
    return true;
}

}  // namespace kv::calc
