#include "calc/zone_passes.h"

#include <algorithm>
#include <cmath>

#include "calc/field.h"
#include "calc/numerics.h"
#include "calc/phase_times.h"
#include "calc/vapour.h"

namespace kv::calc {

namespace {

// Columns or fields solved together in one sweep through the factors (each
// entry read once for all of them).
constexpr size_t kLanes = 32;
// Passes run ahead of the whole fields at most.
constexpr int kMaxAhead = 32;
// Nodes are tracked ahead when their excess reaches this share of the
// largest excess expected, kSpare times as many as the passes before chose.
constexpr float kReach = 0.95f;
constexpr double kSpare = 1.5;
// Vectors of a sweep in whole registers: the lanes beyond a count stay zero
// and cost less than solving the last few one by one.
size_t Padded(size_t count) { return (count + 7) / 8 * 8; }

}  // namespace

ZonePasses::ZonePasses(RunContext& ctx, int mode, int month) : ctx_(ctx), mode_(mode), month_(month) {}

size_t ZonePasses::MaxDenseNodes() const { return static_cast<size_t>(std::max(1, ctx_.factorPolicy.maxHeldNodes)); }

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

    const int32_t n = ctx_.profile.n;
    taken_ = 0;
    diagBase_.assign(static_cast<size_t>(n) + 1, 0.0);
    diagAll_.assign(static_cast<size_t>(n) + 1, 0.0);
    rhsBase_.assign(static_cast<size_t>(n) + 1, 0.0f);
    rhsAll_.assign(static_cast<size_t>(n) + 1, 0.0f);
    seen_.assign(static_cast<size_t>(n) + 1, 0);
    order_.clear();
    tracked_.clear();
    trackedAt_.assign(static_cast<size_t>(n) + 1, -1);
    g_.clear();
    h_.clear();
    hFilled_.clear();
    forward_.clear();
    stash_ = {};
    stashed_ = 0;
    held_.clear();
    heldAt_.clear();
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
    z0_.assign(rhs.begin(), rhs.begin() + n + 1);
    SolveRows(z0_.data(), 1, 1, 1);

    factorCost_ = 0;
    for (int32_t q = 1; q <= n; ++q) {
        const double h = ctx_.profile.height[q];
        factorCost_ += h * (h + 1) / 2;
    }
    return true;
}

void ZonePasses::TakeListings() {
    const auto& list = ctx_.fixedNodes;
    const CalcModel& m = ctx_.m;
    for (; taken_ < list.size(); ++taken_) {
        const size_t i = taken_;
        const int32_t q = m.equationNumbers[list[i].first];
        if (seen_[q] & 2) forward_.clear();  // a held node listed again: its right-hand side grows
        if (!(seen_[q] & 1)) {
            seen_[q] |= 1;
            diagBase_[q] = diagAll_[q] = base_->diagonal[q];
            rhsBase_[q] = rhsAll_[q] = fPlain_[q];
        }
        diagAll_[q] = diagAll_[q] + 1e9;
        rhsAll_[q] = static_cast<float>(rhsAll_[q] + 1e9 * list[i].second);
        if (i < baseListed_) {
            diagBase_[q] = diagBase_[q] + 1e9;
            rhsBase_[q] = static_cast<float>(rhsBase_[q] + 1e9 * list[i].second);
        } else if (!(seen_[q] & 2)) {
            seen_[q] |= 2;
            order_.push_back(q);
        }
    }
}

bool ZonePasses::Factorize() {
    forward_.clear();
    stash_ = {};
    stashed_ = 0;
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

void ZonePasses::SolveRows(double* x, size_t count, int32_t first, int32_t lowest) {
    SolveInMemory(base_->store->MemoryEntries(), ctx_.profile, x, static_cast<int>(count), first, lowest, &ctx_);
}

bool ZonePasses::Track(std::vector<int32_t> equations) {
    // B⁻¹ e_q at the tracked rows for each new equation q: columns in sweeps
    // of kLanes, each from its own row on and down to the lowest tracked row.
    equations.erase(std::remove_if(equations.begin(), equations.end(),
                                   [&](int32_t q) { return trackedAt_[q] >= 0; }),
                    equations.end());
    std::sort(equations.begin(), equations.end());
    equations.erase(std::unique(equations.begin(), equations.end()), equations.end());
    if (equations.empty()) return true;
    const int32_t n = ctx_.profile.n;
    std::vector<double>& x = sweep_;
    for (size_t from = 0; from < equations.size(); from += kLanes) {
        const size_t m = std::min(kLanes, equations.size() - from);
        const size_t stride = Padded(m);
        x.assign(static_cast<size_t>(n + 1) * stride, 0.0);
        int32_t lowest = equations[from];  // sorted: the first is the lowest
        for (int32_t q : tracked_) lowest = std::min(lowest, q);
        for (size_t j = 0; j < m; ++j) x[static_cast<size_t>(equations[from + j]) * stride + j] = 1.0;
        SolveRows(x.data(), stride, equations[from], lowest);
        const size_t before = tracked_.size();
        for (size_t j = 0; j < m; ++j) {
            const int32_t q = equations[from + j];
            trackedAt_[q] = static_cast<int32_t>(tracked_.size());
            tracked_.push_back(q);
            g_.emplace_back(before + j + 1);
            h_.emplace_back();
            hFilled_.push_back(0);
        }
        // Each pair once, from the column of the later one; row by row, so
        // that each row of the sweep is read once for all its columns.
        for (size_t i = 0; i < tracked_.size(); ++i) {
            const double* row = &x[static_cast<size_t>(tracked_[i]) * stride];
            for (size_t j = i < before ? 0 : i - before; j < m; ++j) g_[before + j][i] = row[j];
        }
    }
    return true;
}

bool ZonePasses::AddHeld(int32_t q) {
    const size_t at = static_cast<size_t>(trackedAt_[q]);
    held_.push_back(q);
    heldAt_.push_back(at);
    heldPenalty_.push_back(diagAll_[q] - diagBase_[q]);
    // Column r of B⁻¹ at the tracked nodes against the held ones; its row at
    // the held nodes is row r of C.
    const size_t r = held_.size() - 1;
    const size_t row = r * (r + 1) / 2;
    c_.resize(row + r + 1);
    l_.resize(row + r + 1);
    const std::vector<double>& h = RowToHeld(at);
    std::copy(h.begin(), h.begin() + static_cast<std::ptrdiff_t>(r + 1), c_.begin() + row);
    // The same node after the same ones as in rows undone: the row of the
    // factor they had.
    if (stashed_ < stash_.held.size() && stash_.held[stashed_] == q &&
        stash_.penalty[stashed_] == heldPenalty_.back()) {
        const size_t offset = stash_.rows[stashed_++];
        std::copy(stash_.l.begin() + static_cast<std::ptrdiff_t>(offset),
                  stash_.l.begin() + static_cast<std::ptrdiff_t>(offset + r + 1), l_.begin() + row);
        return true;
    }
    stash_ = {};
    stashed_ = 0;
    return GrowFactor(r);
}

const std::vector<double>& ZonePasses::RowToHeld(size_t t) {
    std::vector<double>& h = h_[t];
    if (h.size() < held_.size()) h.resize(std::max(held_.size(), h.size() * 3 / 2));
    for (size_t& i = hFilled_[t]; i < held_.size(); ++i) h[i] = G(t, heldAt_[i]);
    return h;
}

bool ZonePasses::Prepare(bool& complete) {
    complete = false;
    CalcModel& m = ctx_.m;
    const auto& list = ctx_.fixedNodes;
    if (!ctx_.factorPolicy.zonePassesThroughFactors) {
        complete = true;
        return true;
    }
    // A listed node without an unknown: the complete solution reports it.
    for (size_t i = base_ ? taken_ : 0; i < list.size(); ++i) {
        const int32_t node = list[i].first;
        if (node < 1 || node > m.nodeCount || m.equationNumbers[node] == 0) {
            complete = true;
            return true;
        }
    }
    if (!ChooseBase()) {
        if (m.calcFailed) return false;
        complete = true;
        return true;
    }
    TakeListings();
    // A held node listed again holds a larger penalty: the dense system anew.
    bool refactor = false;
    for (size_t i = 0; i < held_.size(); ++i) {
        const double penalty = diagAll_[held_[i]] - diagBase_[held_[i]];
        if (penalty != heldPenalty_[i]) {
            heldPenalty_[i] = penalty;
            refactor = true;
        }
    }
    // So many nodes at once that their columns cost more than a factorisation,
    // or a dense system grown too large: a complete solution, whose factors
    // then serve as the base of the next pass.
    const size_t added = order_.size() - held_.size();
    const double sweepCost = 2.0 * static_cast<double>(ctx_.profile.Entries());
    const int limit = ctx_.factorPolicy.maxNewNodesPerPass;
    const bool tooMany = limit >= 0 ? added > static_cast<size_t>(limit)
                                    : static_cast<double>(added) * sweepCost > factorCost_ / 4;
    if (refactor && !Factorize()) {
        complete = true;
        return true;
    }
    if (order_.size() > MaxDenseNodes() || tooMany) {
        complete = true;
        return true;
    }
    if (added > 0) {
        if (!Track(std::vector<int32_t>(order_.begin() + static_cast<std::ptrdiff_t>(held_.size()), order_.end())))
            return false;
        for (size_t i = held_.size(); i < order_.size();)
            if (!AddHeld(order_[i++])) {
                complete = true;
                return true;
            }
    }
    return true;
}

std::vector<double> ZonePasses::Reactions() {
    // (Π⁻¹ + C) λ = p̃ − Uᵀ z0, through the Cholesky factor. The right-hand
    // side of a held node stays as long as its penalty, so the forward half
    // of earlier rows is kept and only the new rows are added to it.
    const size_t k = held_.size();
    for (size_t i = forward_.size(); i < k; ++i) {
        const int32_t q = held_[i];
        const double held = (static_cast<double>(rhsAll_[q]) - static_cast<double>(rhsBase_[q])) / heldPenalty_[i];
        const size_t row = i * (i + 1) / 2;
        forward_.push_back((held - z0_[q] - DotProduct(&l_[row], forward_.data(), static_cast<int64_t>(i))) /
                           l_[row + i]);
    }
    // Back through the transposed factor row by row (the rows are packed).
    std::vector<double> lambda = forward_;
    for (size_t i = k; i-- > 0;) {
        const size_t row = i * (i + 1) / 2;
        const double li = lambda[i] / l_[row + i];
        lambda[i] = li;
        SubtractScaled(lambda.data(), &l_[row], li, static_cast<int64_t>(i));
    }
    return lambda;
}

void ZonePasses::WholeFields(const std::vector<std::vector<double>>& lambdas,
                             std::vector<std::vector<float>>& fields) {
    // x = z0 + B⁻¹ U λ for every λ, kLanes to a sweep; λ of a pass belongs to
    // the first nodes of held_.
    const CalcModel& m = ctx_.m;
    const int32_t n = ctx_.profile.n;
    fields.assign(lambdas.size(), std::vector<float>(static_cast<size_t>(m.nodeCount) + 1, 0.0f));
    std::vector<double>& x = sweep_;
    for (size_t from = 0; from < lambdas.size(); from += kLanes) {
        const size_t lanes = std::min(kLanes, lambdas.size() - from);
        const size_t stride = Padded(lanes);
        x.assign(static_cast<size_t>(n + 1) * stride, 0.0);
        int32_t first = n + 1;
        for (size_t j = 0; j < lanes; ++j) {
            const std::vector<double>& lambda = lambdas[from + j];
            for (size_t i = 0; i < lambda.size(); ++i) {
                x[static_cast<size_t>(held_[i]) * stride + j] += lambda[i];
                first = std::min(first, held_[i]);
            }
        }
        if (first <= n) SolveRows(x.data(), stride, first, 1);
        // Node by node, so that each row of the sweep is read once for all
        // its vectors.
        for (int32_t node = 1; node <= m.nodeCount; ++node) {
            const int32_t q = m.equationNumbers[node];
            if (q == 0) continue;  // the fields are zero there already
            const double* row = &x[static_cast<size_t>(q) * stride];
            for (size_t j = 0; j < lanes; ++j) fields[from + j][node] = static_cast<float>(z0_[q] + row[j]);
        }
    }
}

void ZonePasses::StoreField(const std::vector<float>& field) {
    std::copy(field.begin(), field.end(), ctx_.m.nodePressures.begin());
}

bool ZonePasses::Solve() {
    exact_ = false;
    bool complete = false;
    if (!Prepare(complete)) return false;
    if (complete) return SolveComplete();
    std::vector<std::vector<float>> fields;
    WholeFields({Reactions()}, fields);
    StoreField(fields[0]);
    return true;
}

// ---------------------------------------------------------------------------
// The iteration.

ZonePasses::Choice ZonePasses::Choose(int32_t k) const {
    // As the plain pass loop does it, in Singles: every node whose excess lies
    // within the tolerance of the largest.
    const CalcModel& m = ctx_.m;
    Choice c;
    const float largest = m.nodePressures[k] - psat_[k];
    for (int32_t n = 1; n <= m.nodeCount; ++n) {
        if (std::fabs(m.nodePressures[n] - psat_[n] - largest) <= m.zoneTolerance * largest) {
            c.nodes.push_back(n);
            if (!listedNode_[n]) c.grew = true;
        }
    }
    return c;
}

void ZonePasses::List(const Choice& c) {
    for (int32_t n : c.nodes) {
        ctx_.fixedNodes.emplace_back(n, psat_[n]);
        listedNode_[n] = 1;
    }
}

void ZonePasses::CountPass() {
    ++ctx_.zonePasses;
    CountPhaseEvent(&PhaseTimes::zonePasses);
}

ZonePasses::Mark ZonePasses::Here() const { return {ctx_.fixedNodes.size(), held_.size(), order_.size()}; }

void ZonePasses::Undo(const Mark& mark) {
    // Only passes run ahead are undone; they listed new nodes only, each once.
    const CalcModel& m = ctx_.m;
    auto& list = ctx_.fixedNodes;
    for (size_t i = mark.listings; i < list.size(); ++i) {
        const int32_t node = list[i].first;
        listedNode_[node] = 0;
        if (base_) seen_[m.equationNumbers[node]] = 0;
    }
    list.resize(mark.listings);
    taken_ = std::min(taken_, mark.listings);
    order_.resize(std::min(order_.size(), mark.order));
    // The factor rows undone are kept: the passes are often run ahead again
    // through the same nodes.
    stash_ = {};
    stashed_ = 0;
    for (size_t r = mark.held; r < held_.size(); ++r) {
        stash_.held.push_back(held_[r]);
        stash_.penalty.push_back(heldPenalty_[r]);
        stash_.rows.push_back(stash_.l.size());
        stash_.l.insert(stash_.l.end(), l_.begin() + static_cast<std::ptrdiff_t>(r * (r + 1) / 2),
                        l_.begin() + static_cast<std::ptrdiff_t>((r + 1) * (r + 2) / 2));
    }
    if (mark.held < held_.size())
        for (size_t& filled : hFilled_) filled = std::min(filled, mark.held);
    held_.resize(mark.held);
    heldAt_.resize(mark.held);
    heldPenalty_.resize(mark.held);
    forward_.resize(std::min(forward_.size(), mark.held));
    const size_t packed = mark.held * (mark.held + 1) / 2;
    c_.resize(packed);
    l_.resize(packed);
}

bool ZonePasses::PredictChoice(const std::vector<double>& lambda, Choice& choice, float& expected) const {
    // The field of the pass at the tracked nodes, the choice it makes there
    // and the largest excess it expects; false when that choice would end
    // the iteration or list a node again (the whole field decides those).
    const CalcModel& m = ctx_.m;
    std::vector<float> excess(tracked_.size());
    float largest = 0.0001f;
    int32_t k = 0;
    for (size_t t : watched_) {
        const int32_t q = tracked_[t];
        if (seen_[q] & 2) continue;  // held: at saturation
        const double x = z0_[q] + DotProduct(h_[t].data(), lambda.data(), static_cast<int64_t>(lambda.size()));
        const int32_t node = nodeOf_[q];
        excess[t] = static_cast<float>(x) - psat_[node];
        if (excess[t] > largest || (k != 0 && excess[t] == largest && node < k)) {
            largest = excess[t];
            k = node;
        }
    }
    if (k == 0) return false;
    expected = largest;
    choice.nodes.clear();
    choice.grew = false;
    for (size_t t : watched_) {
        if ((seen_[tracked_[t]] & 2) || !(std::fabs(excess[t] - largest) <= m.zoneTolerance * largest)) continue;
        const int32_t node = nodeOf_[tracked_[t]];
        if (listedNode_[node]) return false;
        choice.nodes.push_back(node);
    }
    std::sort(choice.nodes.begin(), choice.nodes.end());
    choice.grew = true;
    return true;
}

std::vector<int32_t> ZonePasses::Candidates(float threshold, size_t most) const {
    // The nodes neither listed nor tracked whose excess in the current field
    // reaches the threshold (the `most` largest), and as many of the next
    // largest as fill the sweep that solves for them (those come almost free).
    const CalcModel& m = ctx_.m;
    std::vector<std::pair<float, int32_t>> ranked;
    for (int32_t n = 1; n <= m.nodeCount; ++n) {
        const int32_t q = m.equationNumbers[n];
        if (q == 0 || listedNode_[n] || trackedAt_[q] >= 0) continue;
        const float e = m.nodePressures[n] - psat_[n];
        if (e > 0.0001f) ranked.emplace_back(e, q);
    }
    auto larger = [](const auto& a, const auto& b) { return a.first > b.first || (a.first == b.first && a.second < b.second); };
    std::sort(ranked.begin(), ranked.end(), larger);
    size_t count = 0;
    while (count < ranked.size() && count < most && ranked[count].first >= threshold) ++count;
    if (count == 0) return {};
    count = std::min(ranked.size(), (count + kLanes - 1) / kLanes * kLanes);
    std::vector<int32_t> out;
    for (size_t i = 0; i < count; ++i) out.push_back(ranked[i].second);
    return out;
}

bool ZonePasses::Iterate(int32_t k) {
    CalcModel& m = ctx_.m;
    if (k == 0) return true;
    psat_.assign(static_cast<size_t>(m.nodeCount) + 1, 0.0f);
    listedNode_.assign(static_cast<size_t>(m.nodeCount) + 1, 0);
    nodeOf_.assign(static_cast<size_t>(m.unknownCount) + 1, 0);
    for (int32_t n = 1; n <= m.nodeCount; ++n) {
        psat_[n] = SaturationPressureKPa(m.nodeTemperatures[n]);
        if (m.equationNumbers[n] != 0) nodeOf_[m.equationNumbers[n]] = n;
    }
    for (const auto& f : ctx_.fixedNodes)
        if (f.first >= 1 && f.first <= m.nodeCount) listedNode_[f.first] = 1;

    Choice choice = Choose(k);
    for (;;) {
        // A pass whose choice the whole field of the pass before made.
        List(choice);
        CountPass();
        bool complete = false;
        if (!Prepare(complete)) return false;
        if (complete) {
            if (!SolveComplete()) return false;
            if (!choice.grew) return true;  // no further pass can change the zone
            k = MaxPressureExcess(ctx_, psat_.data());
            if (k == 0) return true;
            choice = Choose(k);
            continue;
        }
        exact_ = false;
        // The nodes likeliest to be chosen in the passes to be run ahead are
        // tracked first, in one sweep: a node's excess falls as the zone
        // around it grows, and the largest excess falls about as it did in
        // the passes before, so those whose excess now comes within the
        // tolerance of the largest one expected at the end (the largest
        // first, some more than the passes before chose, in whole
        // registers). Near the size at which the dense system folds into new
        // factors (and tracked columns are dropped), no more than it takes.
        const float largestNow = m.nodePressures[k] - psat_[k];
        const float expectedEnd = largestNow * std::pow(decay_, static_cast<float>(ahead_));
        const size_t wanted = static_cast<size_t>(std::ceil(joins_ * ahead_ * kSpare)) + 8;
        const size_t room = MaxDenseNodes() + 1 - std::min(MaxDenseNodes(), order_.size());
        if (!Track(Candidates((1 - m.zoneTolerance) * expectedEnd * kReach, std::min(room, wanted)))) return false;
        // Passes run ahead on the fields at the tracked nodes whose excess is
        // above half the largest one now, as far as their choices stay plain.
        watched_.clear();
        for (size_t t = 0; t < tracked_.size(); ++t) {
            const int32_t node = nodeOf_[tracked_[t]];
            if (!listedNode_[node] && m.nodePressures[node] - psat_[node] >= 0.5f * largestNow) watched_.push_back(t);
        }
        std::vector<Choice> choices{choice};
        std::vector<std::vector<double>> lambdas{Reactions()};
        std::vector<Mark> marks{Here()};
        float expected = largestNow;
        while (static_cast<int>(lambdas.size()) < ahead_) {
            for (size_t t : watched_)
                if (!(seen_[tracked_[t]] & 2)) RowToHeld(t);
            Choice next;
            if (!PredictChoice(lambdas.back(), next, expected)) break;
            const Mark before = Here();
            List(next);
            bool nextComplete = false;
            if (!Prepare(nextComplete)) return false;
            if (nextComplete) {
                Undo(before);
                break;
            }
            choices.push_back(std::move(next));
            lambdas.push_back(Reactions());
            marks.push_back(Here());
        }
        std::vector<std::vector<float>> fields;
        WholeFields(lambdas, fields);
        // Each pass's choice checked on the whole field of the pass before.
        size_t confirmed = 0;
        for (size_t i = 0;; ++i) {
            StoreField(fields[i]);
            if (i > 0) CountPass();
            const bool last = !choices[i].grew || LargestExcessNode(m, psat_.data()) == 0;
            if (last) {
                // The iteration ends on the field a complete solution gives.
                Undo(marks[i]);
                if (!SolveComplete()) return false;
                if (!choices[i].grew) return true;
                k = MaxPressureExcess(ctx_, psat_.data());
                if (k == 0) return true;
                choice = Choose(k);
                break;
            }
            k = MaxPressureExcess(ctx_, psat_.data());
            // The nodes are compared; whether they are new depends on the
            // list up to this pass, so it is decided after the undoing.
            Choice truth = Choose(k);
            if (i + 1 < choices.size() && truth.nodes == choices[i + 1].nodes) {
                ++confirmed;
                continue;
            }
            Undo(marks[i]);
            choice = Choose(k);
            break;
        }
        // How fast the largest excess fell and how many nodes a pass chose.
        if (const int32_t top = LargestExcessNode(m, psat_.data()); top != 0 && confirmed > 0 && largestNow > 0) {
            const float largestEnd = m.nodePressures[top] - psat_[top];
            if (largestEnd > 0) decay_ = std::pow(largestEnd / largestNow, 1.0f / static_cast<float>(confirmed + 1));
        }
        double joined = 0;
        for (size_t i = 0; i <= confirmed && i < choices.size(); ++i) joined += static_cast<double>(choices[i].nodes.size());
        joins_ = joined / static_cast<double>(confirmed + 1);
        // Run further ahead while the tracked fields choose right.
        if (confirmed + 1 == choices.size()) ahead_ = std::min(kMaxAhead, ahead_ * 2);
        else ahead_ = std::max(2, static_cast<int>(confirmed) + 1);
    }
}

}  // namespace kv::calc
