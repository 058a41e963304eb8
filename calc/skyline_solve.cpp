// Substitution of several right-hand sides at once through factors held in
// memory, in vector registers, with every sum in an order the code fixes.
//
// The right-hand sides lie side by side: entry q of vector j at x[q·m + j].
// Each vector is solved with its own operations only (lane by lane), so its
// bits do not depend on how many others share the sweep or where it sits.
// The columns go in groups of four aligned on absolute column numbers
// (g0 = 4·⌊c/4⌋), so that four columns share each read of a row:
//
// - reduction, column c: acc = 0; the rows r = g0 - 1 down to the column's
//   top, then r = g0 .. c - 1, each as acc = fma(U(r, c), x_r, acc); then
//   x_c = x_c - acc. Rows below `first` hold zeros and are skipped: a zero
//   term leaves a sum as it is (a sum of products never becomes -0);
// - division by the pivots;
// - back substitution, columns from the last down: x_r = fma(-U(r, c), x_c,
//   x_r) for the rows of column c, so every row takes the columns above it
//   in descending order.
//
// The portable path runs the same fma in the same order per vector, the
// AVX2 and AVX-512 paths four and eight vectors per register (and the rest
// one by one with the fma instruction). The AVX-512 path's back substitution
// applies eight columns to each row it reads, in the same descending order.
#include <algorithm>
#include <climits>
#include <cmath>

#include <immintrin.h>

#include "calc/skyline.h"

namespace kv::calc {

namespace skysolve {

// The factors and the vectors of one solution.
struct Sweep {
    const double* f;        // entry a at f[a - 1]
    const int64_t* d;       // diagonal addresses
    const int32_t* height;  // column heights
    int32_t n;
    double* x;
    size_t m;      // vectors (the length of a row of x)
    size_t lanes;  // the vectors solved in this sweep: the first ones of each row
    int32_t Top(int32_t c) const { return c - height[c]; }
    // U(r, c) for rows r from c downwards at Col(c)[c - r] (the pivot at [0]).
    const double* Col(int32_t c) const { return f + (d[c] - 1); }
    double* Row(int32_t r) const { return x + static_cast<size_t>(r) * m; }
};

// One lane at a time (std::fma: the instruction where the target has it).
struct OneLane {
    static constexpr int W = 1;
    static double Load(const double* p) { return *p; }
    static void Store(double* p, double v) { *p = v; }
    static double Zero() { return 0.0; }
    static double Splat(double a) { return a; }
    static double Fma(double a, double b, double c) { return std::fma(a, b, c); }
    static double Fnma(double a, double b, double c) { return std::fma(-a, b, c); }
    static double Sub(double a, double b) { return a - b; }
    static double Div(double a, double b) { return a / b; }
};

namespace portable {
using V = OneLane;
using T = double;
#include "calc/skyline_solve_lanes.inc"
}  // namespace portable

#pragma GCC push_options
#pragma GCC target("avx2,fma")
namespace avx2 {
struct V {
    static constexpr int W = 4;
    static __m256d Load(const double* p) { return _mm256_loadu_pd(p); }
    static void Store(double* p, __m256d v) { _mm256_storeu_pd(p, v); }
    static __m256d Zero() { return _mm256_setzero_pd(); }
    static __m256d Splat(double a) { return _mm256_set1_pd(a); }
    static __m256d Fma(__m256d a, __m256d b, __m256d c) { return _mm256_fmadd_pd(a, b, c); }
    static __m256d Fnma(__m256d a, __m256d b, __m256d c) { return _mm256_fnmadd_pd(a, b, c); }
    static __m256d Sub(__m256d a, __m256d b) { return _mm256_sub_pd(a, b); }
    static __m256d Div(__m256d a, __m256d b) { return _mm256_div_pd(a, b); }
};
using T = __m256d;
#include "calc/skyline_solve_lanes.inc"
namespace lane {
using V = OneLane;
using T = double;
#include "calc/skyline_solve_lanes.inc"
}  // namespace lane
}  // namespace avx2
#pragma GCC pop_options

#pragma GCC push_options
#pragma GCC target("avx512f,avx2,fma")
namespace avx512 {
struct V {
    static constexpr int W = 8;
    static __m512d Load(const double* p) { return _mm512_loadu_pd(p); }
    static void Store(double* p, __m512d v) { _mm512_storeu_pd(p, v); }
    static __m512d Zero() { return _mm512_setzero_pd(); }
    static __m512d Splat(double a) { return _mm512_set1_pd(a); }
    static __m512d Fma(__m512d a, __m512d b, __m512d c) { return _mm512_fmadd_pd(a, b, c); }
    static __m512d Fnma(__m512d a, __m512d b, __m512d c) { return _mm512_fnmadd_pd(a, b, c); }
    static __m512d Sub(__m512d a, __m512d b) { return _mm512_sub_pd(a, b); }
    static __m512d Div(__m512d a, __m512d b) { return _mm512_div_pd(a, b); }
};
using T = __m512d;
#include "calc/skyline_solve_lanes.inc"
}  // namespace avx512
#pragma GCC pop_options

constexpr size_t kLanesPerSweep = 32;

// The three steps, every lane of a column group before the next group, so
// that each entry of the factors is read once for all vectors of the sweep:
// eight lanes to a register where they fill one, then four, then one.
template <class Steps>
void Solve(const Sweep& s, int32_t first, int32_t lowest, SolverProgress* progress, Steps steps) {
    for (int32_t g0 = first / 4 * 4; g0 <= s.n; g0 += 4) steps.reduce(g0, first);
    for (int32_t c = first; c <= s.n; ++c) steps.divide(c);
    int32_t reported = 0;
    const int32_t top = s.n / 4 * 4;
    for (int32_t g0 = top; g0 + 3 > lowest; g0 -= 4) {
        // Step l of the back substitution is column n - l + 2.
        const int32_t step = s.n - g0 + 2;
        if (progress && step / 50 > reported) {
            reported = step / 50;
            progress->Substituting(reported * 50);
        }
        // The columns in blocks of eight aligned on absolute numbers, each
        // worked at its upper group (or at the first group, when that is a
        // block's lower half).
        if (g0 % 8 == 4) steps.back(g0 - 4, lowest);
        else if (g0 == top) steps.back(g0, lowest);
    }
}

}  // namespace skysolve

void SolveInMemory(const double* f, const Profile& p, double* x, int count, int32_t first, int32_t lowest,
                   SolverProgress* progress, bool portable) {
    using namespace skysolve;
    if (p.n <= 0 || count <= 0) return;
    first = std::clamp(first, 1, p.n);
    lowest = std::clamp(lowest, 1, p.n);
    static const bool wide = __builtin_cpu_supports("avx512f");
    static const bool vector = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    struct Steps {
        const Sweep& s;
        int isa;  // 2 wide, 1 vector, 0 portable
        void reduce(int32_t g0, int32_t first) const {
            size_t j = 0;
            if (isa == 2) j = avx512::ReduceChunks(s, g0, first, j);
            if (isa >= 1) j = avx2::lane::ReduceChunks(s, g0, first, avx2::ReduceChunks(s, g0, first, j));
            portable::ReduceChunks(s, g0, first, j);
        }
        void divide(int32_t c) const {
            size_t j = 0;
            if (isa == 2) j = avx512::DivideChunks(s, c, j);
            if (isa >= 1) j = avx2::lane::DivideChunks(s, c, avx2::DivideChunks(s, c, j));
            portable::DivideChunks(s, c, j);
        }
        // The eight columns from b0 (a multiple of eight).
        void back(int32_t b0, int32_t lowest) const {
            size_t j = 0;
            if (isa == 2) j = avx512::BackEightChunks(s, b0, lowest, j);
            for (int32_t g0 : {b0 + 4, b0}) {
                size_t k = j;
                if (isa >= 1) k = avx2::lane::BackChunks(s, g0, lowest, avx2::BackChunks(s, g0, lowest, k));
                portable::BackChunks(s, g0, lowest, k);
            }
        }
    };
    // At most 32 vectors to a sweep: their rows within the band stay in the
    // second-level cache while the factors stream by.
    const size_t m = static_cast<size_t>(count);
    for (size_t j = 0; j < m; j += kLanesPerSweep) {
        const Sweep s{f, p.diagonal.data(), p.height.data(), p.n, x + j, m, std::min(kLanesPerSweep, m - j)};
        Solve(s, first, lowest, j == 0 ? progress : nullptr, Steps{s, portable ? 0 : wide ? 2 : vector ? 1 : 0});
    }
}

}  // namespace kv::calc
