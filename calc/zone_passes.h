// The passes of a condensation-zone iteration solved through factors already
// made, without a factorisation per pass.
//
// A pass solves K' x = f', where K' is a kept matrix B (the vapour matrix,
// perhaps with the penalties of a first part of the list) plus the penalties
// of the nodes listed since, on their diagonals: K' = B + U Π Uᵀ. With
// z0 = B⁻¹ f_B (f_B the right-hand side that B belongs to) and C = Uᵀ B⁻¹ U,
// the reactions λ at the held nodes solve the small dense system
// (Π⁻¹ + C) λ = p̃ − Uᵀ z0, p̃ the pressures the penalties hold, and
// x = z0 + B⁻¹ U λ. C grows by one row per newly held node; the dense system
// is kept in Cholesky form and grows with it.
//
// The entries of B⁻¹ between the nodes of a tracked set (the held nodes and
// the likeliest next ones) are solved for in sweeps of many columns at once,
// from each column's own row on and down to the lowest tracked row only. The
// field a pass gives at the tracked nodes then costs a product with λ, and
// the iteration runs several passes ahead on those fields; the whole fields
// of the passes run ahead are then solved together in one sweep through the
// factors, and each pass's choice of nodes is checked on its whole field.
// The first pass whose choice the whole field does not confirm is where the
// iteration goes on (the passes after it are undone), so the passes, the
// nodes they list and the headings shown are those of solving every pass's
// whole field in turn.
//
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

    // The zone iteration from node k of the current field (the node of the
    // largest excess, its heading shown): nodes whose excess lies within the
    // zone tolerance of the largest join ctx.fixedNodes at saturation and
    // the field is solved again, until no excess remains; the last field is
    // a complete solution. False when a solution failed.
    bool Iterate(int32_t k);

private:
    // The nodes a pass lists (in node order) from the field in nodePressures,
    // given the node of its largest excess; grew: one of them is new.
    struct Choice {
        std::vector<int32_t> nodes;
        bool grew = false;
        bool operator==(const Choice&) const = default;
    };
    Choice Choose(int32_t k) const;
    void List(const Choice& c);
    void CountPass();

    bool SolveComplete();
    size_t MaxDenseNodes() const;
    bool ChooseBase();
    // Substitution of `count` vectors (rows by equation number) through B's
    // factors, zero below row `first`, wanted from row `lowest` up.
    void SolveRows(double* x, size_t count, int32_t first, int32_t lowest);
    // Brings the dense system up to the list: false when a step failed;
    // `complete` set when a complete solution serves instead.
    bool Prepare(bool& complete);
    void TakeListings();
    bool Track(std::vector<int32_t> equations);
    bool AddHeld(int32_t q);
    bool GrowFactor(size_t r);  // row r of the Cholesky factor from row r of C
    bool Factorize();           // the dense system from C and Π, anew
    std::vector<double> Reactions();
    // Whole fields x = z0 + B⁻¹ U λ of the given reactions, as Singles by node.
    void WholeFields(const std::vector<std::vector<double>>& lambdas, std::vector<std::vector<float>>& fields);
    void StoreField(const std::vector<float>& field);

    // The speculative passes: the state to go back to, and the choice the
    // tracked fields made for the pass after.
    struct Mark {
        size_t listings, held, order;
    };
    Mark Here() const;
    void Undo(const Mark& mark);
    bool PredictChoice(const std::vector<double>& lambda, Choice& choice, float& expected) const;
    std::vector<int32_t> Candidates(float threshold, size_t most) const;

    RunContext& ctx_;
    int mode_, month_;
    bool exact_ = false;
    // For the iteration: saturation pressure and "listed" by node, the node
    // of each equation.
    std::vector<float> psat_;
    std::vector<uint8_t> listedNode_;
    std::vector<int32_t> nodeOf_;

    const FactorSet* base_ = nullptr;
    MatrixKey baseKey_;          // the key base_ had when chosen
    size_t baseListed_ = 0;      // list entries whose penalties B holds
    std::vector<double> z0_;     // B⁻¹ f_B by equation number (from 1)
    std::vector<float> fPlain_;  // the right-hand side without penalties
    double factorCost_ = 0;      // multiply-adds of a factorisation of the profile

    // The list as taken so far, per equation: the diagonal and right-hand
    // side formed as a complete solution forms them, listing after listing,
    // once with B's listings only and once with all.
    size_t taken_ = 0;
    std::vector<double> diagBase_, diagAll_;
    std::vector<float> rhsBase_, rhsAll_;
    std::vector<uint8_t> seen_;   // 1: listed, 2: listed beyond B
    std::vector<int32_t> order_;  // equations listed beyond B, as they joined

    // Tracked equations and B⁻¹ between them: row t of g_ holds the entries
    // to the nodes tracked up to t (the lower triangle), row t of h_ those
    // to the first hFilled_[t] held nodes in their order, copied from g_
    // when a row is read (RowToHeld). A row of its own per node, so tracking
    // or holding another node moves nothing.
    std::vector<int32_t> tracked_;
    std::vector<int32_t> trackedAt_;  // by equation: index in tracked_, -1
    std::vector<std::vector<double>> g_, h_;
    std::vector<size_t> hFilled_;
    double G(size_t i, size_t j) const { return i >= j ? g_[i][j] : g_[j][i]; }
    // Row t of h_ up to the nodes held now.
    const std::vector<double>& RowToHeld(size_t t);
    // The vectors of one sweep through the factors, kept between sweeps.
    std::vector<double> sweep_;

    // The dense system over the nodes held beyond B (a first part of order_),
    // C and its Cholesky factor packed by rows.
    std::vector<int32_t> held_;
    std::vector<size_t> heldAt_;  // index in tracked_
    std::vector<double> heldPenalty_;  // Π
    std::vector<double> c_;
    std::vector<double> l_;
    std::vector<double> forward_;  // the forward half of the reactions, by row
    // Rows of the factor undone last (node, penalty, start of its row in l),
    // and how many of them were taken again.
    struct Stash {
        std::vector<int32_t> held;
        std::vector<double> penalty;
        std::vector<size_t> rows;
        std::vector<double> l;
    } stash_;
    size_t stashed_ = 0;

    // Passes run ahead per check of whole fields; the tracked nodes their
    // choices are looked for among.
    int ahead_ = 4;
    std::vector<size_t> watched_;
    // The largest excess's fall per pass and the nodes a pass chose, lately.
    float decay_ = 0.98f;
    double joins_ = 2;
};

}  // namespace kv::calc
