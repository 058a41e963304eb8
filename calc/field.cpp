/*
 * Assembles and solves the steady temperature or partial-pressure field on a skyline store,
 * keeping factors for reuse. SolveField forms the matrix key and looks for kept factors with it.
 * Failing that, it builds the profile and assembles the elements, or only the columns from a split
 * on when a kept vapour set holds a first part of the held-node list, then adds the patch terms
 * and held-node penalties and factorises. Substitution overwrites the field array that held the
 * right-hand side, and the result moves to node order. The profile, factor sets, held nodes and
 * temperature slots persist in RunContext.
 */
#include "calc/field.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <unistd.h>

#include "calc/climate.h"
#include "calc/element.h"
#include "calc/mesh.h"
#include "calc/numerics.h"
#include "calc/origins.h"
#include "calc/phase_times.h"
#include "calc/text_ids.h"
#include "common/trn/value_rules.h"
#include "platform/core/cp1250.h"
#include "platform/core/files.h"
#include "platform/core/numtext.h"

namespace kv::calc {

// The case-insensitive match of stem + "trn" on disk, or that name unchanged when none is found.
std::string RunContext::TrnPath() const {
    return plat::ResolveNoCase(m.taskStem + "trn").value_or(m.taskStem + "trn");
}

// Both go through Info, so a cancel asked for during factorisation or substitution throws
// CancelledRunError there.
void RunContext::Factorizing(int32_t column) { Info(txt::kInfoFactorizing, IntToText(column) + ")..."); }
void RunContext::Substituting(int32_t step) { Info(txt::kInfoSubstitution, IntToText(step) + ")..."); }

void ClearFields(CalcModel& m) {
    std::fill(m.nodeTemperatures.begin(), m.nodeTemperatures.end(), 0.0f);
    std::fill(m.nodePressures.begin(), m.nodePressures.end(), 0.0f);
}

bool ComputedTemperaturesAllowed(RunContext& ctx) {
    const CalcModel& m = ctx.m;
    bool allowed = true;
    float lowest = 0, highest = 0;
    bool first = true;
    // Only nodes with an unknown are tested; a nan counts against the result but is left out of
    // the lowest and highest values, and with no other value the range is not printed.
    for (int32_t n = 1; n <= m.nodeCount; ++n) {
        if (m.equationNumbers[n] == 0) continue;
        const float t = m.nodeTemperatures[n];
        allowed = allowed && kv::trn::TemperatureAllowed(t);
        if (std::isnan(t)) continue;
        lowest = first ? t : std::min(lowest, t);
        highest = first ? t : std::max(highest, t);
        first = false;
    }
    if (allowed) return true;
    // Between the boundary temperatures, which are all within the range,
    // only the heat sources of the regions can drive the field out of it.
    auto text = [](float v) { return plat::SingleText(v, ','); };
    std::string sources;
    if (m.heatSourceFlag > 0) {
        // Each region with a nonzero source is listed, named from materialRows when that row
        // exists and with an empty name otherwise.
        for (int32_t i = 1; i <= m.materialCount; ++i) {
            if (m.materialSource[i] == 0.0f) continue;
            sources += sources.empty() ? " " : ", ";
            const std::string name =
                i < static_cast<int32_t>(m.materialRows.size()) ? std::string(plat::TrimBlanks(m.materialRows[i].name)) : "";
            sources += MaterialText(i, name, ctx.input ? ctx.input->materialForms : std::vector<FormRow>{});
            sources += " " + text(m.materialSource[i]) + " W/m3";
        }
    }
    InputError e;
    e.fileName = ctx.TrnPath();
    e.detail = "vypočtené teploty leží mimo rozsah -273,15 °C až 10000 °C, se kterým výpočet pracuje";
    if (!first) e.detail += " (nejnižší " + text(lowest) + " °C, nejvyšší " + text(highest) + " °C)";
    if (!sources.empty())
        e.detail += "; příčinou jsou zdroje tepla oblastí:" + sources + ". Opravte je v popisu homogenních oblastí.";
    ctx.FailInput(e);
    return false;
}

void ColumnHeights(CalcModel& m, Profile& p, int32_t e) {
    // A column's height is its equation number minus the lowest equation number among the
    // element's corners, kept at the largest over all elements: corners with 5, 6 and 12 give at
    // least 0, 1 and 7. Corners without an unknown (0) take no part.
    if (m.elementMaterials[e] == 0) return;
    const int32_t ne = m.elementCount;
    int32_t q[8];
    int32_t lowest = INT32_MAX;
    for (int c = 0; c < 8; ++c) {
        // Corner c of element e stands at c × elementCount + e.
        q[c] = m.equationNumbers[m.elementNodes[static_cast<size_t>(c) * ne + e]];
        if (q[c] != 0 && q[c] < lowest) lowest = q[c];
    }
    for (int c = 0; c < 8; ++c)
        if (q[c] != 0) p.height[q[c]] = std::max(p.height[q[c]], q[c] - lowest);
}

void AssembleElement(RunContext& ctx, int mode, float* rhs, int32_t e) {
    AssembleElement(ctx, mode, rhs, e, &ctx.store);
}

// A null matrix adds only the heat-source load, as when kept factors serve.
void AssembleElement(RunContext& ctx, int mode, float* rhs, int32_t e, SkylineStore* matrix) {
    CalcModel& m = ctx.m;
    const int mat = m.elementMaterials[e];
    if (mat == 0) return;
    const bool thermal = mode == kModeTemperature || mode == kModeMonthTemperature;
    const ElementEdges s = ElementSizes(m, e);
    float em[8][8];
    if (matrix) {
        const float kx = thermal ? m.materialLambdaX[mat] : m.materialDeltaX[mat];
        const float ky = thermal ? m.materialLambdaY[mat] : m.materialDeltaY[mat];
        const float kz = thermal ? m.materialLambdaZ[mat] : m.materialDeltaZ[mat];
        BuildElementMatrix(s.dx, s.dy, s.dz, kx, ky, kz, em);
    }
    float load = 0.0f;
    if (thermal && m.heatSourceFlag > 0) {
        const float v = static_cast<float>(static_cast<double>(s.dx) * s.dy * s.dz);
        // The source times the brick volume is shared equally by the eight corners: 2 W/m3 in a
        // 0.1 m cube gives 0.002 W, 0.00025 W per corner.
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
        if (!matrix) continue;
        // Only pairs with b ≥ a are added; the entry lies at the diagonal address of the larger
        // equation number plus the difference, so qa = 5, qb = 12 with d[12] = 40 goes to 47.
        for (int b = a; b < 8; ++b) {
            const int32_t qb = q[b];
            if (qb == 0) continue;
            const int64_t addr = d[std::max(qa, qb)] + std::abs(qa - qb);
            matrix->Put(addr, matrix->Get(addr) + em[a][b]);
        }
    }
}

namespace {

// The off-diagonal entries of element e's matrix in the columns from `from`
// on, added as AssembleElement adds them (entry a at entries[a - 1]).
void AssembleElementColumns(RunContext& ctx, int mode, int32_t e, double* entries, int32_t from) {
    CalcModel& m = ctx.m;
    const int mat = m.elementMaterials[e];
    if (mat == 0) return;
    const int32_t ne = m.elementCount;
    int32_t q[8];
    int32_t highest = 0;
    for (int c = 0; c < 8; ++c) {
        q[c] = m.equationNumbers[m.elementNodes[static_cast<size_t>(c) * ne + e]];
        highest = std::max(highest, q[c]);
    }
    // An element whose equations all lie before `from` touches no column that is rebuilt.
    if (highest < from) return;
    const bool thermal = mode == kModeTemperature || mode == kModeMonthTemperature;
    const ElementEdges s = ElementSizes(m, e);
    float em[8][8];
    const float kx = thermal ? m.materialLambdaX[mat] : m.materialDeltaX[mat];
    const float ky = thermal ? m.materialLambdaY[mat] : m.materialDeltaY[mat];
    const float kz = thermal ? m.materialLambdaZ[mat] : m.materialDeltaZ[mat];
    BuildElementMatrix(s.dx, s.dy, s.dz, kx, ky, kz, em);
    const auto& d = ctx.profile.diagonal;
    for (int a = 0; a < 8; ++a) {
        const int32_t qa = q[a];
        if (qa == 0) continue;
        // Diagonal entries are skipped because SolveField restores the whole diagonal from the
        // kept one afterwards; addresses count from 1, hence the -1 below.
        for (int b = a + 1; b < 8; ++b) {
            const int32_t qb = q[b];
            if (qb == 0 || std::max(qa, qb) < from) continue;
            double& entry = entries[d[std::max(qa, qb)] + std::abs(qa - qb) - 1];
            entry = entry + em[a][b];
        }
    }
}

}  // namespace

// Adds the lumped surface terms of patch b; in mode 1 also its protocol row
// and the temperature slots. False (with the message shown) when a corner of
// the patch has no unknown.
bool ApplyBoundaryCondition(RunContext& ctx, int32_t b, bool print, int mode, int month, float* rhs) {
    return ApplyBoundaryCondition(ctx, b, print, mode, month, rhs, &ctx.store);
}

bool ApplyBoundaryCondition(RunContext& ctx, int32_t b, bool print, int mode, int month, float* rhs,
                            SkylineStore* matrix) {
    CalcModel& m = ctx.m;
    bool ok = true;
    // Every corner is checked before anything is added, so a failing patch changes neither the
    // matrix nor the right-hand side.
    ForEachPatchFace(m, b, [&](const int32_t* c, float) {
        for (int i = 0; i < 4; ++i)
            if (m.equationNumbers[c[i]] == 0) ok = false;
    });
    if (!ok) {
        // The face lies in the air: named as the condition row that made it.
        ctx.Fail(txt::kErrBoundary, ctx.input ? PatchFaultDetail(*ctx.input, b, PatchFault::NotOnSurface,
                                                                 plat::BaseName(ctx.TrnPath()))
                                              : std::string());
        return false;
    }
    // Distinct patch temperatures fill the two slots (empty at -10000); each temperature matching
    // neither slot raises the count, even past two: 20, -15, 20, 5 leave the slots at 20 and -15
    // and the count at 3.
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
    // A patch within 0.01 of the highest boundary temperature takes the month's interior value,
    // any other patch the exterior one.
    const bool interior = std::fabs(m.bcTemperature[b] - m.maxBcTemperature) < 0.01f;
    switch (mode) {
        case kModeTemperature: ref = m.bcTemperature[b]; break;
        case kModePressure: ref = m.bcPressure[b]; break;
        case kModeMonthTemperature: ref = interior ? m.monthTai[month] : m.monthTe[month]; break;
        default: ref = interior ? m.monthPi[month] : m.monthPe[month]; break;
    }
    const auto& d = ctx.profile.diagonal;
    // The surface times the coefficient is shared equally by the four corners, on the diagonal and
    // on the right-hand side: 0.5 m² with h = 8 adds 1 to each diagonal and, at 20 °C, 20 to each
    // right-hand entry.
    ForEachPatchFace(m, b, [&](const int32_t* c, float surface) {
        const float cs = surface * coefficient;
        for (int i = 0; i < 4; ++i) {
            const int32_t q = m.equationNumbers[c[i]];
            if (matrix) {
                const int64_t addr = d[q];
                matrix->Put(addr, matrix->Get(addr) + cs / 4.0);
            }
            rhs[q] = static_cast<float>(rhs[q] + static_cast<double>(cs) * ref / 4.0);
        }
    });
    return true;
}

MatrixKey MatrixKeyFor(const CalcModel& m, int mode, bool fixedPressures,
                       const std::vector<std::pair<int32_t, float>>& held) {
    MatrixKey k;
    k.thermal = mode == kModeTemperature || mode == kModeMonthTemperature;
    k.kx = k.thermal ? m.materialLambdaX : m.materialDeltaX;
    k.ky = k.thermal ? m.materialLambdaY : m.materialDeltaY;
    k.kz = k.thermal ? m.materialLambdaZ : m.materialDeltaZ;
    k.surface = k.thermal ? m.bcTransfer : m.bcVapourCode;
    // The held nodes enter only vapour keys with fixedPressures, so thermal solutions share one
    // key whatever the list holds.
    if (fixedPressures && !k.thermal) {
        k.heldNodes.reserve(held.size());
        for (const auto& h : held) k.heldNodes.push_back(h.first);
    }
    return k;
}

FactorSet* FindFactors(RunContext& ctx, const MatrixKey& key) {
    if (ctx.factorPolicy.maxSets <= 0) return nullptr;
    for (FactorSet& f : ctx.factorSets)
        if (f.valid && f.key == key) return &f;
    return nullptr;
}

const FactorSet* FactorsOfListPrefix(const RunContext& ctx, const MatrixKey& key) {
    // The longest such list part among the sets wholly in memory.
    if (ctx.factorPolicy.maxSets <= 0 || key.thermal || key.heldNodes.empty()) return nullptr;
    // A candidate must be a vapour set in memory with the same coefficients and surfaces, holding
    // fewer nodes that match the key's list from its start; the longest wins, as it leaves the
    // fewest columns to redo.
    const FactorSet* best = nullptr;
    for (const FactorSet& f : ctx.factorSets) {
        if (!f.valid || !f.store || !f.store->MemoryEntries() || f.key.thermal) continue;
        if (f.key.kx != key.kx || f.key.ky != key.ky || f.key.kz != key.kz || f.key.surface != key.surface) continue;
        if (f.key.heldNodes.size() >= key.heldNodes.size() ||
            !std::equal(f.key.heldNodes.begin(), f.key.heldNodes.end(), key.heldNodes.begin()))
            continue;
        if (!best || f.key.heldNodes.size() > best->key.heldNodes.size()) best = &f;
    }
    return best;
}

namespace {

int64_t DefaultMemoryBudget() {
    // Half the physical memory, or 0 when the system cannot tell.
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long size = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || size <= 0) return 0;
    return static_cast<int64_t>(pages) * size / 2;
}

// How many sets this run keeps, decided from the first profile: one when
// the matrix spills to disk, else as many as the policy and the memory allow.
int SetsToKeep(const RunContext& ctx, int64_t entries) {
    // A matrix that spills keeps a single set; otherwise the budget over 8 bytes per entry, capped
    // by maxSets and held within 1..3: 10 million entries and a 200 MB budget give 2, and a budget
    // of 0 still keeps 1.
    if (entries > ctx.store.InMemoryLimit()) return 1;
    const int64_t budget =
        ctx.factorPolicy.memoryBudgetBytes > 0 ? ctx.factorPolicy.memoryBudgetBytes : DefaultMemoryBudget();
    const int64_t bytes = std::max<int64_t>(entries, 1) * 8;
    const int64_t fit = budget / bytes;
    return static_cast<int>(std::clamp<int64_t>(std::min<int64_t>(fit, ctx.factorPolicy.maxSets), 1, 3));
}

// The set that a matrix of `key` is built into.
FactorSet& SetFor(RunContext& ctx, const MatrixKey& key) {
    // With one set every matrix goes to slot 0; with two, thermal to 0 and vapour to 1; with
    // three, vapour without held nodes to 1 and with them to 2. Slot 0 uses ctx.store; the others
    // get their own store on first use, with the same in-memory limit.
    int slot = 0;
    if (ctx.setsKept == 2) slot = key.thermal ? 0 : 1;
    if (ctx.setsKept >= 3) slot = key.thermal ? 0 : key.heldNodes.empty() ? 1 : 2;
    FactorSet& f = ctx.factorSets[static_cast<size_t>(slot)];
    if (!f.store) {
        if (slot == 0) {
            f.store = &ctx.store;
        } else {
            auto& extra = ctx.extraStores[static_cast<size_t>(slot - 1)];
            if (!extra) extra = std::make_unique<SkylineStore>(ctx.store.InMemoryLimit(), &ctx.status);
            f.store = extra.get();
        }
    }
    return f;
}

}  // namespace

bool SolveField(RunContext& ctx, int mode, int month, bool fixedPressures) {
    CalcModel& m = ctx.m;
    const bool thermal = mode == kModeTemperature || mode == kModeMonthTemperature;
    // Loads and surface terms are added onto the field array as it stands, so whatever it holds
    // becomes part of the right-hand side; substitution then overwrites it with the solution in
    // equation order.
    std::vector<float>& field = thermal ? m.nodeTemperatures : m.nodePressures;
    float* rhs = field.data();

    // Sizes first: nothing below may touch more than the model holds.
    if (m.nodeCount > kMaxNodes || m.elementCount > kMaxElements || m.unknownCount > kMaxUnknowns) {
        ctx.Fail(txt::kErrTooLarge);
        return false;
    }
    if (mode == kModeTemperature) {
        // Regions are numbered 1..materialCount, so the rows need materialCount + 1 entries.
        if (static_cast<int32_t>(m.materialRows.size()) < m.materialCount + 1) {
            InputError e;
            e.fileName = ctx.TrnPath();
            e.detail = "chybí řádky oblastí (jména materiálů)";
            ctx.FailInput(e);
            return false;
        }
        ctx.protocol.PrintMaterials(m);
    }
    // Factors of the same matrix made earlier serve again: only the
    // right-hand side is assembled, and the solution is the one a fresh
    // factorisation would give, bit for bit.
    const MatrixKey key = MatrixKeyFor(m, mode, fixedPressures, ctx.fixedNodes);
    FactorSet* set = FindFactors(ctx, key);
    const bool build = set == nullptr;
    SkylineStore* matrix = nullptr;
    // Factors kept of the same matrix with the penalties of a first part of
    // the list: their columns before the first row the further listings
    // touch are this matrix's factors already; only the columns from there
    // on are assembled and factorised anew, which gives the bits of a whole
    // factorisation.
    const FactorSet* prefix = build ? FactorsOfListPrefix(ctx, key) : nullptr;
    int32_t from = 1;
    if (prefix) {
        // from becomes the lowest equation number among the nodes added after the prefix; a node
        // without an unknown drives it to 0.
        from = m.unknownCount + 1;
        for (size_t i = prefix->key.heldNodes.size(); i < ctx.fixedNodes.size(); ++i) {
            const int32_t node = ctx.fixedNodes[i].first;
            const int32_t q = node >= 1 && node <= m.nodeCount ? m.equationNumbers[node] : 0;
            from = q == 0 ? 0 : std::min(from, q);
        }
        // Rounded down to a multiple of 4: 27 becomes 24.
        from = from / 4 * 4;
        // Worth it when a good part of the columns is spared.
        if (from < m.unknownCount / 8) {
            prefix = nullptr;
            from = 1;
        }
    }
    if (build) {
        // Built at the first build of the run and again only when the unknown count differs from
        // the profile's.
        if (!ctx.profileBuilt || ctx.profile.n != m.unknownCount) {
            ScopedPhase phase(Phase::Unknowns);
            ctx.profile.Reset(m.unknownCount);
            for (int32_t e = 1; e <= m.elementCount; ++e) {
                ColumnHeights(m, ctx.profile, e);
                ctx.Info(txt::kInfoDiagonalAddresses);
            }
            ctx.profile.FillDiagonalAddresses();
            ctx.profileBuilt = true;
        }
        ctx.status.SetProgress(15);
        const int64_t entries = ctx.profile.Entries();
        if (entries > kMaxSkylineEntries) {
            ctx.Fail(txt::kErrTooLarge);
            return false;
        }
        ScopedPhase phase(Phase::Assembly);
        ctx.Info(txt::kInfoBuildingMatrix);
        // The number of sets is fixed at the run's first build, from that first profile.
        if (ctx.setsKept == 0) ctx.setsKept = SetsToKeep(ctx, entries);
        set = &SetFor(ctx, key);
        matrix = set->store;
        // The store is prepared unless it already holds exactly these entries in memory, and never
        // when it is the prefix's own store, whose leading columns are kept; a store not in memory
        // after this drops the prefix and builds whole.
        if (prefix && (!matrix->MemoryEntries() || matrix->Entries() != entries) && matrix != prefix->store)
            matrix->Prepare(entries, m.taskStem + "ag");
        if (prefix && !matrix->MemoryEntries()) {
            prefix = nullptr;
            from = 1;
        }
        if (prefix) {
            // The leading columns from the kept factors (unless they lie in
            // this very store), the rest cleared and assembled again.
            double* to = matrix->MemoryEntries();
            const double* kept = prefix->store->MemoryEntries();
            // split counts the entries before column from's diagonal (addresses from 1); those
            // come factorised from the kept set, and the rest is zeroed for assembly.
            const int64_t split = ctx.profile.diagonal[from] - 1;
            if (to != kept) std::copy(kept, kept + split, to);
            std::fill(to + split, to + entries, 0.0);
            if (set != prefix) set->diagonal = prefix->diagonal;
            // The set stays invalid until factorisation succeeds, so a failure leaves no set under
            // a wrong key.
            set->valid = false;
            ctx.status.SetProgress(15);
            ctx.status.SetProgress(20);
            for (int32_t e = 1; e <= m.elementCount; ++e) {
                AssembleElementColumns(ctx, mode, e, to, from);
                if (e % 50 == 0) ctx.Info(txt::kInfoElement, IntToText(e) + "...");
            }
            // The diagonal as elements and patches leave it.
            for (int32_t q = from; q <= m.unknownCount; ++q) to[ctx.profile.diagonal[q] - 1] = set->diagonal[q];
        } else {
            set->valid = false;
            if (entries > matrix->InMemoryLimit()) ctx.Info(txt::kInfoMatrixOnDisk);
            matrix->Prepare(entries, m.taskStem + "ag");
            ctx.status.SetProgress(15);
            matrix->ClearEntries();
            ctx.status.SetProgress(20);
            for (int32_t e = 1; e <= m.elementCount; ++e) {
                AssembleElement(ctx, mode, rhs, e, matrix);
                if (e % 50 == 0) ctx.Info(txt::kInfoElement, IntToText(e) + "...");
            }
        }
    } else {
        ScopedPhase phase(Phase::Assembly);
        ctx.status.SetProgress(20);
        // With kept factors only the heat-source loads are assembled; the patch terms below go to
        // the right-hand side alone, as matrix is null.
        if (thermal && m.heatSourceFlag > 0)
            for (int32_t e = 1; e <= m.elementCount; ++e) AssembleElement(ctx, mode, rhs, e, nullptr);
    }

    ScopedPhase assembly(Phase::Assembly);
    if (mode == kModeTemperature) {
        ctx.protocol.PrintBoundaryConditionsHeader(m);
        // The slots are emptied at each temperature solution before the patches fill them.
        m.tempSlot1 = m.tempSlot2 = -10000.0f;
        m.tempSlotCount = 0;
    }
    ctx.status.SetProgress(30);
    float prevT = 0, prevH = 0, prevP = 0, prevHp = 0;
    for (int32_t b = 1; b <= m.bcCount; ++b) {
        // A patch row is printed only when one of its four values differs from the previous
        // patch's; the first patch is compared with zeros, so an all-zero first patch is not
        // printed.
        const bool print = !(m.bcTemperature[b] == prevT && m.bcTransfer[b] == prevH &&
                             m.bcPressure[b] == prevP && m.bcVapourCode[b] == prevHp);
        prevT = m.bcTemperature[b];
        prevH = m.bcTransfer[b];
        prevP = m.bcPressure[b];
        prevHp = m.bcVapourCode[b];
        // With a prefix the surface terms are already in the restored diagonal, so only their
        // right-hand side is added.
        const bool ok = ApplyBoundaryCondition(ctx, b, print, mode, month, rhs, prefix ? nullptr : matrix);
        ctx.Info(txt::kInfoBoundary, IntToText(b) + "...");
        if (!ok) return false;
    }
    ctx.status.SetProgress(40);
    if (mode == kModeTemperature) {
        ctx.protocol.PrintBoundaryNotes(m);
        // Read only in kModeTemperature when the balance was asked for ("1") and stem.mmt exists;
        // it is read for the table, so month lengths are not checked.
        if (m.balanceArg == "1" && plat::FileExistsNoCase(m.taskStem + "mmt")) {
            InputError e;
            if (!ReadMonthlyClimate(m.taskStem + "mmt", m, e, ClimateUse::Table)) {
                ctx.FailInput(e);
                return false;
            }
            ctx.protocol.PrintMonthlyClimate(m);
        }
    }

    const auto& d = ctx.profile.diagonal;
    // The diagonal is kept before the penalties, so a later build from a list prefix can restore
    // it without them.
    if (matrix && !prefix) {
        set->diagonal.resize(static_cast<size_t>(m.unknownCount) + 1);
        for (int32_t q = 1; q <= m.unknownCount; ++q) set->diagonal[q] = matrix->Get(d[q]);
    }
    if (fixedPressures && !thermal) {
        for (const auto& [node, pressure] : ctx.fixedNodes) {
            const int32_t q = (node >= 1 && node <= m.nodeCount) ? m.equationNumbers[node] : 0;
            if (q == 0) {
                ctx.Fail(txt::kErrBoundary);
                return false;
            }
            // The penalty 1e9 on the diagonal and 1e9 × p on the right-hand side pin the node at
            // p: 1.2 kPa adds 1.2e9. With a prefix only columns from `from` on take the diagonal
            // penalty, as the earlier ones carry it in the kept factors; the right-hand side
            // always takes it.
            if (matrix && q >= from) matrix->Put(d[q], matrix->Get(d[q]) + 1e9);
            rhs[q] = static_cast<float>(rhs[q] + 1e9 * pressure);
        }
    }

    if (matrix) {
        ScopedPhase phase(Phase::Factorisation);
        CountPhaseEvent(&PhaseTimes::factorisations);
        FactorOptions options;
        options.threads = ctx.factorPolicy.factorThreads;
        // Columns before `from` are already factors, so factorisation starts there.
        options.fromColumn = prefix ? from : 1;
        if (!FactorizeMatrix(*matrix, ctx.profile, &ctx, options)) {
            ctx.Fail(txt::kErrNotPositiveDefinite);
            ctx.status.SetProgress(75);
            return false;
        }
        set->key = key;
        set->valid = true;
    } else {
        CountPhaseEvent(&PhaseTimes::keptFactorsUsed);
    }
    ctx.status.SetProgress(75);
    ScopedPhase phase(Phase::Substitution);
    CountPhaseEvent(&PhaseTimes::substitutions);
    // The store is either the one just factorised or the kept set found by key.
    SolveSubstitution(*set->store, ctx.profile, rhs, &ctx);
    ctx.status.SetProgress(85);
    // Equation numbers grow with the node numbers and never exceed them, so
    // the solution moves to node order in place, from the top down.
    for (int32_t n = m.nodeCount; n >= 1; --n) {
        const int32_t q = m.equationNumbers[n];
        // Nodes without an unknown get 0.
        field[n] = q != 0 ? field[q] : 0.0f;
    }
    return true;
}

}  // namespace kv::calc
