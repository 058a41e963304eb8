// The passes of a condensation-zone iteration solved through factors already
// made, without a factorisation per pass.
//
// A pass solves K' x = f', where K' is a kept matrix B (the vapour matrix,
// perhaps with the penalties of a first part of the list) plus the penalties
// of the nodes listed since, on their diagonals: K' = B + U Π Uᵀ. With
// z0 = B⁻¹ f_B (f_B the right-hand side that B belongs to) and C = Uᵀ B⁻¹ U,
// the reactions λ at the held nodes solve the small dense system
// (Π⁻¹ + C) λ = p̃ − Uᵀ z0, p̃ the pressures the penalties hold, and
// x = z0 + B⁻¹ U λ. C grows by one row per newly held node (one substitution
// for its column); the dense system is kept in Cholesky form and grows with it.
// Everything is in 8-byte reals, so a pass agrees with a complete solution to
// the rounding of the Single field; the iteration makes its last field with a
// complete solution (SolveField), which is exact.
#pragma once

#include <cstdint>
#include <vector>

#include "calc/context.h"

namespace kv::calc {

class ZonePasses {
public:
    ZonePasses(RunContext& ctx, int mode, int month);

    // Solves the vapour field of `mode`/`month` with every node of
    // ctx.fixedNodes held at its pressure into nodePressures (zero on entry).
    // Falls back to a complete solution when no kept factors serve, when the
    // dense system would grow too large, or when so many nodes join at once
    // that a factorisation is cheaper. False after a failed solution (its
    // message shown, calcFailed set).
    bool Solve();
    // The last field came from a complete solution (SolveField).
    bool Exact() const { return exact_; }

private:
    bool SolveComplete();
    bool ChooseBase();
    bool AddColumns(const std::vector<int32_t>& equations);
    bool AddColumnsByHalves(const std::vector<int32_t>& equations);
    bool GrowFactor(size_t r);  // row r of the Cholesky factor from row r of C
    bool Factorize();   // the dense system from C and Π, anew

    RunContext& ctx_;
    int mode_, month_;
    bool exact_ = false;

    const FactorSet* base_ = nullptr;
    MatrixKey baseKey_;          // the key base_ had when chosen
    size_t baseListed_ = 0;      // list entries whose penalties B holds
    std::vector<double> z0_;     // B⁻¹ f_B by equation number (from 1)
    std::vector<float> fPlain_;  // the right-hand side without penalties

    // The dense system over the nodes held beyond B (equation numbers, in
    // the order they joined), C and its Cholesky factor packed by rows.
    std::vector<int32_t> held_;
    std::vector<double> heldPenalty_;  // Π
    std::vector<double> c_;
    std::vector<double> l_;
    double factorCost_ = 0;  // multiply-adds of a factorisation of the profile
    // Per held node (while all fit): D⁻¹ L⁻¹ e_q from row q on.
    std::vector<std::vector<double>> halves_;
    std::vector<int32_t> halvesFirst_;
    size_t halvesStored_ = 0;
    bool halvesOff_ = false;  // given up for this base
};

}  // namespace kv::calc
