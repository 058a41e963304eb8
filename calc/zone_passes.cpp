#include "calc/zone_passes.h"

#include <algorithm>
#include <cmath>

#include "calc/field.h"
#include "calc/phase_times.h"

namespace kv::calc {

namespace {

// Beyond this many held nodes the dense system (two packed triangles) is
// folded into a fresh factorisation instead of growing further.
constexpr size_t kMaxDenseNodes = 2000;
// Columns substituted together (each matrix entry read once for all).
constexpr int kColumnsPerSweep = 8;

}  // namespace

ZonePasses::ZonePasses(RunContext& ctx, int mode, int month) : ctx_(ctx), mode_(mode), month_(month) {}

bool ZonePasses::SolveComplete() {
    exact_ = true;
    base_ = nullptr;  // the next pass chooses its base among the sets now kept
    std::fill(ctx_.m.nodePressures.begin(), ctx_.m.nodePressures.end(), 0.0f);
    return SolveField(ctx_, mode_, month_, true);
}

bool ZonePasses::ChooseBase() {
    const auto& list = ctx_.fixedNodes;
    auto isPrefix = [&](const std::vector<int32_t>& held) {
        if (held.size() > list.size()) return false;
        for (size_t i = 0; i < held.size(); ++i)
            if (held[i] != list[i].first) return false;
        return true;
    };
    if (base_ && base_->valid && base_->key == baseKey_ && isPrefix(baseKey_.heldNodes)) return true;

    // The kept vapour factors whose penalties are a first part of the list,
    // the longest such part first.
    MatrixKey plain = MatrixKeyFor(ctx_.m, mode_, false, {});
    const FactorSet* best = nullptr;
    for (const FactorSet& f : ctx_.factorSets) {
        if (!f.valid || !f.store || !f.store->MemoryEntries() || f.key.thermal) continue;
        if (f.key.kx != plain.kx || f.key.ky != plain.ky || f.key.kz != plain.kz || f.key.surface != plain.surface)
            continue;
        if (!isPrefix(f.key.heldNodes)) continue;
        if (!best || f.key.heldNodes.size() > best->key.heldNodes.size()) best = &f;
    }
    if (!best) return false;
    base_ = best;
    baseKey_ = best->key;
    baseListed_ = baseKey_.heldNodes.size();
    held_.clear();
    halves_.clear();
    halvesFirst_.clear();
    halvesStored_ = 0;
    halvesOff_ = false;
    heldPenalty_.clear();
    c_.clear();
    l_.clear();

    // f_B: the right-hand side of the mode and month with the penalties B holds.
    CalcModel& m = ctx_.m;
    std::vector<float> rhs(static_cast<size_t>(m.nodeCount) + 1, 0.0f);
    for (int32_t b = 1; b <= m.bcCount; ++b)
        if (!ApplyBoundaryCondition(ctx_, b, false, mode_, month_, rhs.data(), nullptr)) return false;
    fPlain_ = rhs;
    for (size_t i = 0; i < baseListed_; ++i) {
        const int32_t q = m.equationNumbers[list[i].first];
        rhs[q] = static_cast<float>(rhs[q] + 1e9 * list[i].second);
    }
    z0_.assign(rhs.begin(), rhs.end());
    SolveInMemory(base_->store->MemoryEntries(), ctx_.profile, z0_.data(), 1, 1, 1, &ctx_);

    factorCost_ = 0;
    for (int32_t q = 1; q <= ctx_.profile.n; ++q) {
        const double h = ctx_.profile.height[q];
        factorCost_ += h * (h + 1) / 2;
    }
    return true;
}

bool ZonePasses::Factorize() {
    l_.assign(c_.size(), 0.0);
    for (size_t r = 0; r < held_.size(); ++r)
        if (!GrowFactor(r)) return false;
    return true;
}

bool ZonePasses::GrowFactor(size_t r) {
    const size_t row = r * (r + 1) / 2;
    for (size_t i = 0; i <= r; ++i) {
        const size_t rowI = i * (i + 1) / 2;
        const double s = c_[row + i] + (i == r ? 1.0 / heldPenalty_[r] : 0.0) -
                         DotProduct(&l_[row], &l_[rowI], static_cast<int64_t>(i));
        if (i < r) {
            l_[row + i] = s / l_[rowI + i];
        } else {
            if (!(s > 0)) return false;
            l_[row + r] = std::sqrt(s);
        }
    }
    return true;
}

bool ZonePasses::AddColumnsByHalves(const std::vector<int32_t>& equations) {
    // z = D⁻¹ L⁻¹ e_q from row q on (B = L D Lᵀ), kept per held node; then
    // e_pᵀ B⁻¹ e_q = Σ_r z_p[r] d_r z_q[r] over the rows both reach.
    const int32_t n = ctx_.profile.n;
    const double* f = base_->store->MemoryEntries();
    const auto& d = ctx_.profile.diagonal;
    std::vector<double> x, w;
    for (size_t e = 0; e < equations.size(); ++e) {
        const int32_t q = equations[e];
        x.assign(static_cast<size_t>(n) + 1, 0.0);
        x[static_cast<size_t>(q)] = 1.0;
        SolveInMemory(f, ctx_.profile, x.data(), 1, q, n, nullptr);  // forward and pivots only
        halves_.emplace_back(x.begin() + q, x.end());
        halvesFirst_.push_back(q);
        halvesStored_ += static_cast<size_t>(n - q + 1);
        w.assign(static_cast<size_t>(n - q + 1), 0.0);
        for (int32_t row = q; row <= n; ++row) w[static_cast<size_t>(row - q)] = x[static_cast<size_t>(row)] * f[d[row] - 1];
        const size_t r = held_.size() - equations.size() + e;
        const size_t row = r * (r + 1) / 2;
        c_.resize(row + r + 1);
        l_.resize(row + r + 1);
        for (size_t i = 0; i <= r; ++i) {
            const int32_t from = std::max(halvesFirst_[i], q);
            const double* zi = halves_[i].data() + (from - halvesFirst_[i]);
            const double* wq = w.data() + (from - q);
            c_[row + i] = DotProduct(zi, wq, n - from + 1);
        }
        if (!GrowFactor(r)) return false;
    }
    return true;
}

bool ZonePasses::AddColumns(const std::vector<int32_t>& equations) {
    // By halves while every held node has its half and they fit in a
    // twentieth of the matrix (at least 32 MB); else by full columns.
    const int32_t n = ctx_.profile.n;
    size_t needed = halvesStored_;
    for (int32_t q : equations) needed += static_cast<size_t>(n - q + 1);
    const size_t limit = std::max<size_t>(static_cast<size_t>(ctx_.profile.Entries()) / 20, size_t{4} << 20);
    if (!halvesOff_ && halves_.size() + equations.size() == held_.size() && needed <= limit)
        return AddColumnsByHalves(equations);
    halves_.clear();
    halvesFirst_.clear();
    halvesStored_ = 0;
    halvesOff_ = true;
    const double* f = base_->store->MemoryEntries();
    std::vector<double> x;
    const int32_t lowestHeld = *std::min_element(held_.begin(), held_.end());
    for (size_t from = 0; from < equations.size(); from += kColumnsPerSweep) {
        const int count = static_cast<int>(std::min<size_t>(kColumnsPerSweep, equations.size() - from));
        // Rows of 1, 2, 4 or 8 entries (the rest zero) suit the vector
        // registers; each column is solved with the same operations whatever
        // its row.
        const int stride = count <= 2 ? count : count <= 4 ? 4 : 8;
        x.assign(static_cast<size_t>(n + 1) * stride, 0.0);
        int32_t first = n;
        for (int j = 0; j < count; ++j) {
            const int32_t q = equations[from + j];
            x[static_cast<size_t>(q) * stride + j] = 1.0;
            first = std::min(first, q);
        }
        // C needs the columns at the held nodes only: rows from the lowest up.
        SolveInMemory(f, ctx_.profile, x.data(), stride, first, lowestHeld, &ctx_);
        for (int j = 0; j < count; ++j) {
            // Row r of C: the column of the new node at every node held so far.
            const size_t r = held_.size() - equations.size() + from + j;
            const size_t row = r * (r + 1) / 2;
            c_.resize(row + r + 1);
            l_.resize(row + r + 1);
            for (size_t i = 0; i <= r; ++i) c_[row + i] = x[static_cast<size_t>(held_[i]) * stride + j];
            // The Cholesky factor grows by the same row.
            if (!GrowFactor(r)) return false;
        }
    }
    return true;
}

bool ZonePasses::Solve() {
    exact_ = false;
    CalcModel& m = ctx_.m;
    const auto& list = ctx_.fixedNodes;
    if (!ctx_.factorPolicy.zonePassesThroughFactors) return SolveComplete();
    // A listed node without an unknown: the complete solution reports it.
    for (const auto& [node, p] : list)
        if (node < 1 || node > m.nodeCount || m.equationNumbers[node] == 0) return SolveComplete();
    if (!ChooseBase()) {
        if (m.calcFailed) return false;
        return SolveComplete();
    }

    // The penalties beyond B, per equation: the diagonal and the right-hand
    // side formed as a complete solution forms them, listing after listing,
    // once with B's listings only and once with all.
    const int32_t n = ctx_.profile.n;
    std::vector<double> diagBase(static_cast<size_t>(n) + 1), diagAll(static_cast<size_t>(n) + 1);
    std::vector<float> rhsBase(static_cast<size_t>(n) + 1), rhsAll(static_cast<size_t>(n) + 1);
    std::vector<uint8_t> seen(static_cast<size_t>(n) + 1, 0);
    std::vector<int32_t> order;  // equations with penalties beyond B, as they joined
    for (size_t i = 0; i < list.size(); ++i) {
        const int32_t q = m.equationNumbers[list[i].first];
        if (!(seen[q] & 1)) {
            seen[q] |= 1;
            diagBase[q] = diagAll[q] = base_->diagonal[q];
            rhsBase[q] = rhsAll[q] = fPlain_[q];
        }
        diagAll[q] = diagAll[q] + 1e9;
        rhsAll[q] = static_cast<float>(rhsAll[q] + 1e9 * list[i].second);
        if (i < baseListed_) {
            diagBase[q] = diagBase[q] + 1e9;
            rhsBase[q] = static_cast<float>(rhsBase[q] + 1e9 * list[i].second);
        } else if (!(seen[q] & 2)) {
            seen[q] |= 2;
            order.push_back(q);
        }
    }
    // held_ is a first part of `order`: the list only grows.
    bool refactor = false;
    for (size_t i = 0; i < held_.size(); ++i) {
        const double penalty = diagAll[held_[i]] - diagBase[held_[i]];
        if (penalty != heldPenalty_[i]) {
            heldPenalty_[i] = penalty;
            refactor = true;
        }
    }
    std::vector<int32_t> added(order.begin() + static_cast<std::ptrdiff_t>(held_.size()), order.end());
    // So many nodes at once that their columns cost more than a factorisation,
    // or a dense system grown too large: a complete solution, whose factors
    // then serve as the base of the next pass.
    const double sweepCost = 2.0 * static_cast<double>(ctx_.profile.Entries());
    const int limit = ctx_.factorPolicy.maxNewNodesPerPass;
    const bool tooMany = limit >= 0 ? added.size() > static_cast<size_t>(limit)
                                    : static_cast<double>(added.size()) * sweepCost > factorCost_ / 4;
    if (order.size() > kMaxDenseNodes || tooMany) return SolveComplete();
    if (refactor && !Factorize()) return SolveComplete();
    for (int32_t q : added) {
        held_.push_back(q);
        heldPenalty_.push_back(diagAll[q] - diagBase[q]);
    }
    if (!added.empty()) {
        ScopedPhase phase(Phase::ZonePasses);
        if (!AddColumns(added)) return SolveComplete();
    }

    // (Π⁻¹ + C) λ = p̃ − Uᵀ z0, through the Cholesky factor.
    const size_t k = held_.size();
    std::vector<double> lambda(k);
    for (size_t i = 0; i < k; ++i) {
        const int32_t q = held_[i];
        const double held = (static_cast<double>(rhsAll[q]) - static_cast<double>(rhsBase[q])) / heldPenalty_[i];
        lambda[i] = held - z0_[q];
    }
    for (size_t i = 0; i < k; ++i) {
        const size_t row = i * (i + 1) / 2;
        lambda[i] = (lambda[i] - DotProduct(&l_[row], lambda.data(), static_cast<int64_t>(i))) / l_[row + i];
    }
    // Back through the transposed factor row by row (the rows are packed).
    for (size_t i = k; i-- > 0;) {
        const size_t row = i * (i + 1) / 2;
        const double li = lambda[i] / l_[row + i];
        lambda[i] = li;
        for (size_t j = 0; j < i; ++j) lambda[j] -= l_[row + j] * li;
    }

    // x = z0 + B⁻¹ U λ.
    std::vector<double> x(static_cast<size_t>(n) + 1, 0.0);
    int32_t first = n;
    for (size_t i = 0; i < k; ++i) {
        x[held_[i]] += lambda[i];
        first = std::min(first, held_[i]);
    }
    if (k > 0) SolveInMemory(base_->store->MemoryEntries(), ctx_.profile, x.data(), 1, first, 1, &ctx_);
    std::vector<float>& field = m.nodePressures;
    for (int32_t node = 1; node <= m.nodeCount; ++node) {
        const int32_t q = m.equationNumbers[node];
        field[node] = q != 0 ? static_cast<float>(z0_[q] + x[q]) : 0.0f;
    }
    return true;
}

}  // namespace kv::calc
