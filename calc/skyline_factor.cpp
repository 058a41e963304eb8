// The LDLᵀ factorisation of a profile, blocked for the cache, in vector
// registers and on several cores, with every sum in an order the code fixes.
//
// Column j holds rows t_j .. j (t_j = j - height); before it is finished an
// entry holds g(r, j) = a(r, j) - Σ_{k<r} L(k, r) g(k, j), and finishing it
// divides every entry by the pivot of its row and forms the pivot of j. The
// rows are taken in blocks of four aligned on absolute row numbers (rows
// 4b .. 4b+3), the columns in chunks of 48 (96 on one or two threads). A
// block of a chunk's rows above the chunk can be worked as soon as the
// columns of its rows are finished, so threads work ahead on the chunks
// beyond the one whose own rows are being finished (the frontier), each
// chunk by one thread at a time, its blocks in order. A profile that spills is worked panel by
// panel, as many chunks as its window holds.
//
// The sum of one entry, whatever the block, the chunk or the thread:
// with r0 the first row of r's block, o = 0, 1, ... runs over k = r0 - 1 - o
// down to max(t_r, t_j); term o goes to accumulator o mod 4 as
// fma(L, g, acc); the four are added as (a0 + a1) + (a2 + a3); then the rows
// k = r0 .. r - 1 of the block follow one by one, again through fma; the
// entry becomes a - c, clamped. A pivot is a - b, b = Σ t·a over the entries
// i = 1 .. height of the column in four accumulators by (i - 1) mod 4 (plain
// products and sums), added the same way. The vector kernels do four terms
// in a register, the portable one the same fma per accumulator, so all give
// the same bits. Empty sums are zero.
#include <algorithm>
#include <climits>
#include <atomic>
#include <chrono>
#include <exception>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include <immintrin.h>

#include "calc/numerics.h"
#include "calc/skyline.h"

namespace kv::calc {

namespace skyfactor {

constexpr int kRows = 4;         // rows per block (and accumulators per sum)
constexpr int kGroup = 6;        // columns per block task
constexpr int32_t kInner = 48;   // columns finished on one thread at a time (a multiple of kRows)
// Columns per panel: enough per thread that the rows above a panel, read
// once per thread, serve many columns; its columns' entries stay in the
// thread's cache.
int32_t PanelWidth(int threads) { return std::max(2, threads) * kInner; }
constexpr int64_t kThreadedEntries = 1 << 20;  // smaller profiles: one thread

// Where the columns are: entry (r, j) at Col(j)[j - r], the diagonal at [0].
struct Columns {
    double* data = nullptr;
    int64_t first = 1;  // address of data[0]
    const int64_t* diagonal = nullptr;
    double* Col(int32_t j) const { return data + (diagonal[j] - first); }
};

// ---------------------------------------------------------------------------
// One block: rows r0 .. r0 + nr - 1 against up to six columns. Offset o of
// lp[i] and gp[c] is row r0 - 1 - o of that column (negative offsets reach
// the rows of the block itself). len < 0 marks a pair without an entry.

struct BlockTask {
    int32_t r0 = 0;
    int nr = 0, nc = 0;
    int32_t rows[kRows];
    const double* lp[kRows];
    double* gp[kGroup];
    int64_t len[kRows][kGroup];   // terms above the block, or -1
    int32_t low[kRows][kGroup];   // first row of the block in the sum
    int64_t common = 0;           // terms every pair has (a multiple of 4), kernel-run for all at once
    alignas(32) double acc[kRows * kGroup][4];
};

// The sums, the rows of the block and the store; the same source for both
// kernels, so the same operations in the same order.
__attribute__((always_inline)) inline void BlockEpilogue(const BlockTask& t, double (*acc)[4]) {
    for (int i = 0; i < t.nr; ++i) {
        const int32_t r = t.rows[i];
        const double* lr = t.lp[i];
        for (int c = 0; c < t.nc; ++c) {
            if (t.len[i][c] < 0) continue;
            const double* a = acc[i * kGroup + c];
            double s = (a[0] + a[1]) + (a[2] + a[3]);
            double* g = t.gp[c];
            for (int32_t k = t.low[i][c]; k < r; ++k) s = std::fma(lr[t.r0 - 1 - k], g[t.r0 - 1 - k], s);
            g[t.r0 - 1 - r] = Clamp38(g[t.r0 - 1 - r] - s);
        }
    }
}

// Column j finished: entry i (row j - i) divided by the pivot of its row,
// b the sum of t·a in four accumulators by i - 1 mod 4, the pivot a - b.
__attribute__((always_inline)) inline double FinishTail(double* cj, const double* pivots, int32_t j, int32_t from,
                                                        int32_t h, double* b) {
    for (int32_t i = from; i <= h; ++i) {
        const double ae = cj[i];
        const double t = ae / pivots[j - i];
        b[(i - 1) & 3] = b[(i - 1) & 3] + t * ae;
        cj[i] = Clamp38(t);
    }
    return (b[0] + b[1]) + (b[2] + b[3]);
}

void PortableBlock(BlockTask* tasks, int count) {
  for (int task = 0; task < count; ++task) {
    BlockTask& t = tasks[task];
    auto& acc = t.acc;
    for (auto& a : acc) a[0] = a[1] = a[2] = a[3] = 0;
    for (int i = 0; i < t.nr; ++i)
        for (int c = 0; c < t.nc; ++c) {
            const int64_t n = t.len[i][c];
            if (n < 0) continue;
            double* a = acc[i * kGroup + c];
            const double* x = t.lp[i];
            const double* y = t.gp[c];
            for (int64_t o = 0; o < n; ++o) a[o & 3] = std::fma(x[o], y[o], a[o & 3]);
        }
    BlockEpilogue(t, acc);
  }
}

double PortableFinish(double* cj, const double* pivots, int32_t j, int32_t h) {
    double b[4] = {};
    return FinishTail(cj, pivots, j, 1, h, b);
}

__attribute__((target("avx2,fma"))) inline __m256d LanesBelow(int64_t n) {
    // Lanes 0 .. n-1 set (n <= 4).
    const __m256i index = _mm256_set_epi64x(3, 2, 1, 0);
    return _mm256_castsi256_pd(_mm256_cmpgt_epi64(_mm256_set1_epi64x(n), index));
}

// One pair from offset `from` to n: whole groups, then the last one masked
// (a lane beyond n adds 0 · 0, which leaves its sum as it is).
__attribute__((target("avx2,fma"))) inline void VectorPair(const double* x, const double* y, int64_t from, int64_t n,
                                                           double* acc) {
    __m256d s = _mm256_loadu_pd(acc);
    int64_t o = from;
    for (; o + 4 <= n; o += 4) s = _mm256_fmadd_pd(_mm256_loadu_pd(x + o), _mm256_loadu_pd(y + o), s);
    if (o < n) {
        const __m256i mask = _mm256_castpd_si256(LanesBelow(n - o));
        s = _mm256_fmadd_pd(_mm256_maskload_pd(x + o, mask), _mm256_maskload_pd(y + o, mask), s);
    }
    _mm256_storeu_pd(acc, s);
}

// Four rows against three columns over terms [from, to) of the common ones,
// the accumulators in registers (written out by hand so that they stay there).
// Columns c0 .. c0 + 2 of the task.
__attribute__((target("avx2,fma"))) void VectorBlock43(BlockTask& t, int c0, int64_t from, int64_t to) {
    double (*acc)[4] = t.acc + c0;
    constexpr int w = kGroup;
    __m256d s00 = _mm256_load_pd(acc[0]), s01 = _mm256_load_pd(acc[1]), s02 = _mm256_load_pd(acc[2]);
    __m256d s10 = _mm256_load_pd(acc[w]), s11 = _mm256_load_pd(acc[w + 1]), s12 = _mm256_load_pd(acc[w + 2]);
    __m256d s20 = _mm256_load_pd(acc[2 * w]), s21 = _mm256_load_pd(acc[2 * w + 1]), s22 = _mm256_load_pd(acc[2 * w + 2]);
    __m256d s30 = _mm256_load_pd(acc[3 * w]), s31 = _mm256_load_pd(acc[3 * w + 1]), s32 = _mm256_load_pd(acc[3 * w + 2]);
    const double *l0 = t.lp[0], *l1 = t.lp[1], *l2 = t.lp[2], *l3 = t.lp[3];
    const double *g0 = t.gp[c0], *g1 = t.gp[c0 + 1], *g2 = t.gp[c0 + 2];
    for (int64_t o = from; o < to; o += 4) {
        const __m256d y0 = _mm256_loadu_pd(g0 + o), y1 = _mm256_loadu_pd(g1 + o), y2 = _mm256_loadu_pd(g2 + o);
        __m256d x = _mm256_loadu_pd(l0 + o);
        s00 = _mm256_fmadd_pd(x, y0, s00); s01 = _mm256_fmadd_pd(x, y1, s01); s02 = _mm256_fmadd_pd(x, y2, s02);
        x = _mm256_loadu_pd(l1 + o);
        s10 = _mm256_fmadd_pd(x, y0, s10); s11 = _mm256_fmadd_pd(x, y1, s11); s12 = _mm256_fmadd_pd(x, y2, s12);
        x = _mm256_loadu_pd(l2 + o);
        s20 = _mm256_fmadd_pd(x, y0, s20); s21 = _mm256_fmadd_pd(x, y1, s21); s22 = _mm256_fmadd_pd(x, y2, s22);
        x = _mm256_loadu_pd(l3 + o);
        s30 = _mm256_fmadd_pd(x, y0, s30); s31 = _mm256_fmadd_pd(x, y1, s31); s32 = _mm256_fmadd_pd(x, y2, s32);
    }
    _mm256_store_pd(acc[0], s00); _mm256_store_pd(acc[1], s01); _mm256_store_pd(acc[2], s02);
    _mm256_store_pd(acc[w], s10); _mm256_store_pd(acc[w + 1], s11); _mm256_store_pd(acc[w + 2], s12);
    _mm256_store_pd(acc[2 * w], s20); _mm256_store_pd(acc[2 * w + 1], s21); _mm256_store_pd(acc[2 * w + 2], s22);
    _mm256_store_pd(acc[3 * w], s30); _mm256_store_pd(acc[3 * w + 1], s31); _mm256_store_pd(acc[3 * w + 2], s32);
}

// Four rows against six columns: the same operations with the 32 vector
// registers of the wider instruction set (four lanes still, so the same bits).
__attribute__((target("avx512f,avx512vl,avx2,fma"))) void VectorBlock46(BlockTask& t, int64_t from, int64_t to) {
    double (*acc)[4] = t.acc;
    __m256d s[4][6];
#define KV_SKY_ROW(i)                                                                                    \
    s[i][0] = _mm256_load_pd(acc[i * 6]); s[i][1] = _mm256_load_pd(acc[i * 6 + 1]);                    \
    s[i][2] = _mm256_load_pd(acc[i * 6 + 2]); s[i][3] = _mm256_load_pd(acc[i * 6 + 3]);                \
    s[i][4] = _mm256_load_pd(acc[i * 6 + 4]); s[i][5] = _mm256_load_pd(acc[i * 6 + 5]);
    KV_SKY_ROW(0) KV_SKY_ROW(1) KV_SKY_ROW(2) KV_SKY_ROW(3)
#undef KV_SKY_ROW
    const double *l0 = t.lp[0], *l1 = t.lp[1], *l2 = t.lp[2], *l3 = t.lp[3];
    const double *g0 = t.gp[0], *g1 = t.gp[1], *g2 = t.gp[2], *g3 = t.gp[3], *g4 = t.gp[4], *g5 = t.gp[5];
    for (int64_t o = from; o < to; o += 4) {
        const __m256d y0 = _mm256_loadu_pd(g0 + o), y1 = _mm256_loadu_pd(g1 + o), y2 = _mm256_loadu_pd(g2 + o);
        const __m256d y3 = _mm256_loadu_pd(g3 + o), y4 = _mm256_loadu_pd(g4 + o), y5 = _mm256_loadu_pd(g5 + o);
#define KV_SKY_ROW(i, l)                                                                                 \
    {                                                                                                    \
        const __m256d x = _mm256_loadu_pd(l + o);                                                        \
        s[i][0] = _mm256_fmadd_pd(x, y0, s[i][0]); s[i][1] = _mm256_fmadd_pd(x, y1, s[i][1]);            \
        s[i][2] = _mm256_fmadd_pd(x, y2, s[i][2]); s[i][3] = _mm256_fmadd_pd(x, y3, s[i][3]);            \
        s[i][4] = _mm256_fmadd_pd(x, y4, s[i][4]); s[i][5] = _mm256_fmadd_pd(x, y5, s[i][5]);            \
    }
        KV_SKY_ROW(0, l0) KV_SKY_ROW(1, l1) KV_SKY_ROW(2, l2) KV_SKY_ROW(3, l3)
#undef KV_SKY_ROW
    }
    for (int i = 0; i < 4; ++i)
        for (int c = 0; c < 6; ++c) _mm256_store_pd(acc[i * 6 + c], s[i][c]);
}

// Terms per pass over the groups of a row block: the four rows' part of a
// pass stays in the first-level cache while every group uses it.
constexpr int64_t kTermsPerPass = 256;

// The vector kernel: per task the common terms of full column triples (or
// of all six columns at once with the wider registers) in passes, then every
// pair's own rest, the sums and the rows of the block.
// The terms of a task beyond its common ones when every column's pairs have
// the same length (a regular profile): the groups of four after `from`, a
// lane beyond a column's length multiplied by zero (the rows' own lanes read
// only entries of their columns), which leaves its sum as it is. False when
// the lengths differ within a column.
__attribute__((target("avx2,fma"))) bool VectorColumnTails(BlockTask& t, int64_t from) {
    int64_t longest = 0;
    for (int c = 0; c < t.nc; ++c) {
        for (int i = 1; i < t.nr; ++i)
            if (t.len[i][c] != t.len[0][c]) return false;
        longest = std::max(longest, t.len[0][c]);
    }
    for (int64_t o = from; o < longest; o += 4) {
        const __m256i rows = _mm256_castpd_si256(LanesBelow(std::min<int64_t>(longest - o, 4)));
        __m256d x[kRows];
        for (int i = 0; i < t.nr; ++i) x[i] = _mm256_maskload_pd(t.lp[i] + o, rows);
        for (int c = 0; c < t.nc; ++c) {
            const int64_t left = t.len[0][c] - o;
            if (left <= 0) continue;
            const __m256i lanes = _mm256_castpd_si256(LanesBelow(std::min<int64_t>(left, 4)));
            const __m256d y = _mm256_maskload_pd(t.gp[c] + o, lanes);
            for (int i = 0; i < t.nr; ++i) {
                double* a = t.acc[i * kGroup + c];
                _mm256_store_pd(a, _mm256_fmadd_pd(x[i], y, _mm256_load_pd(a)));
            }
        }
    }
    return true;
}

template <bool Wide>
__attribute__((target("avx2,fma"), always_inline)) inline void VectorBlockTasks(BlockTask* tasks, int count) {
    int64_t longest = 0;
    for (int task = 0; task < count; ++task) {
        BlockTask& t = tasks[task];
        for (auto& a : t.acc) _mm256_store_pd(a, _mm256_setzero_pd());
        if (t.nr == kRows && t.nc >= 3) longest = std::max(longest, t.common);
        else t.common = 0;
    }
    for (int64_t from = 0; from < longest; from += kTermsPerPass)
        for (int task = 0; task < count; ++task) {
            BlockTask& t = tasks[task];
            if (t.common <= from) continue;
            const int64_t to = std::min(t.common, from + kTermsPerPass);
            if constexpr (Wide) {
                if (t.nc == kGroup) {
                    VectorBlock46(t, from, to);
                    continue;
                }
            }
            for (int c0 = 0; c0 + 3 <= t.nc; c0 += 3) VectorBlock43(t, c0, from, to);
        }
    for (int task = 0; task < count; ++task) {
        BlockTask& t = tasks[task];
        const int covered = t.common > 0 ? t.nc / 3 * 3 : 0;  // columns whose common terms are done
        if (covered == t.nc && VectorColumnTails(t, t.common)) {
            BlockEpilogue(t, t.acc);
            continue;
        }
        for (int i = 0; i < t.nr; ++i)
            for (int c = 0; c < t.nc; ++c) {
                const int64_t done = c < covered ? t.common : 0;
                if (t.len[i][c] > done) VectorPair(t.lp[i], t.gp[c], done, t.len[i][c], t.acc[i * kGroup + c]);
            }
        BlockEpilogue(t, t.acc);
    }
}

__attribute__((target("avx2,fma"))) void VectorBlock(BlockTask* tasks, int count) {
    VectorBlockTasks<false>(tasks, count);
}

__attribute__((target("avx512f,avx512vl,avx2,fma"))) void WideVectorBlock(BlockTask* tasks, int count) {
    VectorBlockTasks<true>(tasks, count);
}

__attribute__((target("avx2,fma"))) double VectorFinish(double* cj, const double* pivots, int32_t j, int32_t h) {
    __m256d b = _mm256_setzero_pd();
    const __m256d high = _mm256_set1_pd(1.7e38), low = _mm256_set1_pd(-1.7e38);
    int32_t i = 1;
    for (; i + 3 <= h; i += 4) {
        const __m256d ae = _mm256_loadu_pd(cj + i);
        // Pivots of rows j - i .. j - i - 3, in that order.
        const __m256d piv = _mm256_permute4x64_pd(_mm256_loadu_pd(pivots + (j - i - 3)), 0x1B);
        __m256d t = _mm256_div_pd(ae, piv);
        b = _mm256_add_pd(b, _mm256_mul_pd(t, ae));
        t = _mm256_blendv_pd(t, high, _mm256_cmp_pd(t, high, _CMP_GT_OQ));
        t = _mm256_blendv_pd(t, low, _mm256_cmp_pd(t, low, _CMP_LT_OQ));
        _mm256_storeu_pd(cj + i, t);
    }
    alignas(32) double lanes[4];
    _mm256_store_pd(lanes, b);
    return FinishTail(cj, pivots, j, i, h, lanes);
}

bool VectorAvailable() {
    static const bool available = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return available;
}

bool WideVectorAvailable() {
    static const bool available =
        VectorAvailable() && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl");
    return available;
}

// ---------------------------------------------------------------------------

struct Factorizer {
    const Profile& p;
    Columns cols;
    void (*block)(BlockTask*, int);
    double (*finish)(double*, const double*, int32_t, int32_t);
    std::vector<double> pivots;  // by row, as the columns finish

    int32_t Top(int32_t j) const { return j - p.height[j]; }

    // Sets up the rows r of block r0 (r0 <= r < r0 + 4, r >= 1) with
    // t_j <= r < j for the columns js; false when there are none.
    bool Prepare(BlockTask& t, int32_t r0, const int32_t* js, int nc) const {
        t.r0 = r0;
        t.nc = nc;
        t.nr = 0;
        for (int32_t r = std::max(r0, 1); r < r0 + kRows && r <= p.n; ++r) t.rows[t.nr++] = r;
        if (t.nr == 0) return false;
        int64_t common = INT64_MAX;
        bool any = false;
        for (int c = 0; c < nc; ++c) t.gp[c] = cols.Col(js[c]) + (js[c] - r0 + 1);
        for (int i = 0; i < t.nr; ++i) {
            const int32_t r = t.rows[i];
            t.lp[i] = cols.Col(r) + (r - r0 + 1);
            for (int c = 0; c < nc; ++c) {
                const int32_t j = js[c];
                const int32_t top = std::max(Top(r), Top(j));
                if (Top(j) <= r && r < j) {
                    t.len[i][c] = std::max<int64_t>(0, r0 - top);
                    t.low[i][c] = std::max(r0, top);
                    any = true;
                } else {
                    t.len[i][c] = -1;
                }
                common = std::min(common, t.len[i][c]);
            }
        }
        if (!any) return false;
        // The entries of the columns two blocks on are read from memory for
        // the first time there: asked for now.
        for (int c = 0; c < nc; ++c) __builtin_prefetch(t.gp[c] - 2 * kRows - 4, 1);
        t.common = common > 0 ? common / 4 * 4 : 0;
        return true;
    }

    // The rows of block r0 in the columns [from, to), in groups; the columns
    // of the rows must be finished.
    void RowBlockColumns(int32_t r0, int32_t from, int32_t to) const {
        constexpr int kTasks = 32;
        BlockTask tasks[kTasks];
        int count = 0;
        int32_t js[kGroup];
        for (int32_t j = from; j < to; j += kGroup) {
            const int nc = static_cast<int>(std::min<int32_t>(kGroup, to - j));
            for (int c = 0; c < nc; ++c) js[c] = j + c;
            if (Prepare(tasks[count], r0, js, nc)) ++count;
            if (count == kTasks) {
                block(tasks, count);
                count = 0;
            }
        }
        if (count > 0) block(tasks, count);
    }

    // Divides the entries of column j by their pivots and forms its own.
    bool Finish(int32_t j) {
        double* cj = cols.Col(j);
        const int32_t h = p.height[j];
        if (h >= 1) cj[0] = Clamp38(cj[0] - finish(cj, pivots.data(), j, h));
        pivots[j] = cj[0];
        return cj[0] > 0;
    }

    // The rows of block r0 (a multiple of kRows) inside the columns [s0, s1)
    // of one chunk: the block's own columns in order, each finished before
    // the next uses it (false at the first pivot <= 0, *failedAt set); then,
    // by Rest, the same rows in the chunk's later columns.
    bool OwnBlock(int32_t r0, int32_t s1, int32_t* failedAt) {
        const int32_t blockEnd = std::min(r0 + kRows, s1);
        for (int32_t j = std::max(r0, 1); j < blockEnd; ++j) {
            RowBlockColumns(r0, j, j + 1);
            if (!Finish(j)) {
                *failedAt = j;
                return false;
            }
        }
        return true;
    }
    void Rest(int32_t r0, int32_t s1) {
        const int32_t blockEnd = std::min(r0 + kRows, s1);
        if (blockEnd < s1) RowBlockColumns(r0, blockEnd, s1);
    }
    // The first row block of the columns [from, s1).
    int32_t FirstBlock(int32_t from, int32_t s1) const {
        int32_t top = from;
        for (int32_t j = from; j < s1; ++j) top = std::min(top, Top(j));
        return top / kRows * kRows;
    }
};

// A pool of worker threads that run one function on all of them and the
// caller at once.
class Workers {
public:
    explicit Workers(int count) : count_(count) {
        for (int t = 1; t < count_; ++t) threads_.emplace_back([this, t] { Loop(t); });
    }
    ~Workers() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        start_.notify_all();
        for (auto& t : threads_) t.join();
    }
    int Count() const { return count_; }
    void Run(const std::function<void(int, int)>& fn) {
        if (count_ == 1) return fn(0, 1);
        {
            std::lock_guard lock(mutex_);
            job_ = &fn;
            pending_ = count_ - 1;
            ++generation_;
        }
        start_.notify_all();
        // An exception on this thread (Storno) leaves once the others are done.
        std::exception_ptr error;
        try {
            fn(0, count_);
        } catch (...) {
            error = std::current_exception();
        }
        {
            std::unique_lock lock(mutex_);
            done_.wait(lock, [this] { return pending_ == 0; });
            job_ = nullptr;
        }
        if (error) std::rethrow_exception(error);
    }

private:
    void Loop(int t) {
        uint64_t seen = 0;
        for (;;) {
            const std::function<void(int, int)>* job;
            {
                std::unique_lock lock(mutex_);
                start_.wait(lock, [&] { return stop_ || generation_ != seen; });
                if (stop_) return;
                seen = generation_;
                job = job_;
            }
            (*job)(t, count_);
            {
                std::lock_guard lock(mutex_);
                if (--pending_ == 0) done_.notify_one();
            }
        }
    }
    int count_;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable start_, done_;
    const std::function<void(int, int)>* job_ = nullptr;
    int pending_ = 0;
    uint64_t generation_ = 0;
    bool stop_ = false;
};

// The columns of one panel as chunks of `width` columns, each worked down
// its rows in blocks of four: a block above the chunk is ready once the
// columns of its rows are finished (the frontier has passed them), a block
// of the chunk's own rows once the frontier has reached it, and finishing
// that block's columns moves the frontier on. A free thread takes the
// lowest chunk with a ready block that no other thread holds and works it
// while its blocks stay ready (a few at a time above the chunk, so that the
// chunk at the frontier is never left waiting long); then it looks again.
// Any running thread can thus carry the frontier on. A thread without work
// spins briefly, then sleeps until the frontier moves or a chunk is let go.
class Pool {
public:
    Pool(Factorizer& f, int32_t j0, int32_t j1, int32_t width, FactorTimeline* timeline,
         std::chrono::steady_clock::time_point epoch)
        : f_(f), j0_(j0), j1_(j1), width_(width), timeline_(timeline), epoch_(epoch), frontier_(std::max(j0, 1)) {
        int32_t tallest = 0;
        for (int32_t s0 = j0; s0 < j1; s0 += width) {
            const int32_t from = std::max(s0, 1), s1 = std::min(s0 + width, j1);
            chunks_.emplace_back();
            Work& w = chunks_.back();
            w.s0 = s0;
            w.s1 = s1;
            w.from = from;
            w.next = from < s1 ? f.FirstBlock(from, s1) : s1;
            tallest = std::max(tallest, s0 - w.next.load());
        }
        window_ = tallest / width + 2;
    }

    // The work of one thread; `report` (the calling thread's) is told the
    // frontier between steps and may throw.
    template <class Report>
    void Run(int thread, Report&& report) {
        Span span(this, thread);
        for (;;) {
            const uint32_t seen = events_.load(std::memory_order_acquire);
            const int32_t frontier = frontier_.load(std::memory_order_acquire);
            if (frontier < 0 || frontier >= j1_) break;
            report(frontier);
            bool worked = false;
            const size_t first = static_cast<size_t>((frontier - j0_) / width_);
            const size_t last = std::min(chunks_.size(), first + static_cast<size_t>(window_));
            for (size_t c = first; c < last && !worked; ++c) {
                Work& w = chunks_[c];
                if (!Ready(w, w.next.load(std::memory_order_relaxed), frontier)) continue;
                if (w.busy.exchange(true, std::memory_order_acquire)) continue;
                worked = true;
                if (timeline_ && w.next.load(std::memory_order_relaxed) < w.s1 && !w.counted) {
                    w.counted = true;
                    ++timeline_->threads[static_cast<size_t>(thread)].chunks;
                }
                const bool ok = Advance(w, report);
                w.busy.store(false, std::memory_order_release);
                Signal();
                if (!ok) return;
            }
            if (worked) continue;
            // Nothing ready: wait for the frontier or for a chunk let go.
            span.Pause();
            for (int spins = 0; events_.load(std::memory_order_acquire) == seen; ++spins) {
                if (spins < kSpins) _mm_pause();
                else events_.wait(seen, std::memory_order_acquire);
            }
            span.Resume();
        }
    }
    // Every thread leaves at its next step.
    void Stop() {
        frontier_.store(-1, std::memory_order_release);
        Signal();
    }
    int32_t FailedAt() const { return failedAt_.load(); }

private:
    static constexpr int kSpins = 2000;
    static constexpr int kBlocksAbove = 16;  // blocks above a chunk per turn

    struct Work {
        int32_t s0 = 0, s1 = 0, from = 0;
        std::atomic<int32_t> next{0};  // first row of the next block
        std::atomic<bool> busy{false};
        bool counted = false;
        Work() = default;
        Work(Work&& o) noexcept : s0(o.s0), s1(o.s1), from(o.from), next(o.next.load()) {}
    };

    static bool Ready(const Work& w, int32_t r0, int32_t frontier) {
        if (r0 >= w.s1) return false;
        return r0 < w.s0 ? frontier >= r0 + kRows : frontier >= r0;
    }

    // Works chunk w while its blocks are ready; false after a failed pivot.
    template <class Report>
    bool Advance(Work& w, Report& report) {
        int32_t above = 0;
        for (;;) {
            const int32_t r0 = w.next.load(std::memory_order_relaxed);
            const int32_t frontier = frontier_.load(std::memory_order_acquire);
            if (frontier < 0 || !Ready(w, r0, frontier)) return true;
            report(frontier);
            if (r0 < w.s0) {
                if (above++ == kBlocksAbove) return true;
                f_.RowBlockColumns(r0, w.from, w.s1);
            } else {
                int32_t failedAt = 0;
                if (!f_.OwnBlock(r0, w.s1, &failedAt)) {
                    failedAt_ = failedAt;
                    Stop();
                    return false;
                }
                MoveFrontier(std::min(r0 + kRows, w.s1));
                Signal();
                f_.Rest(r0, w.s1);
            }
            w.next.store(r0 + kRows, std::memory_order_relaxed);
        }
    }

    // The frontier moves on unless the pool was stopped meanwhile: a stop
    // written over would leave the others waiting for ever on the chunk
    // that the stopping thread let fall (Storno thrown while it held one).
    void MoveFrontier(int32_t to) {
        int32_t at = frontier_.load(std::memory_order_relaxed);
        while (at >= 0 &&
               !frontier_.compare_exchange_weak(at, to, std::memory_order_release, std::memory_order_relaxed)) {
        }
    }

    void Signal() {
        events_.fetch_add(1, std::memory_order_release);
        events_.notify_all();
    }

    // Working spans of a thread for the time line.
    class Span {
    public:
        Span(Pool* p, int thread)
            : p_(p), t_(p->timeline_ ? &p->timeline_->threads[static_cast<size_t>(thread)] : nullptr) {
            Resume();
        }
        ~Span() { Pause(); }
        void Pause() {
            if (!t_ || from_ < 0) return;
            const double now = Now();
            t_->spans.emplace_back(from_, now);
            t_->busy += now - from_;
            from_ = -1;
            pausedAt_ = now;
        }
        void Resume() {
            if (!t_) return;
            from_ = Now();
            if (pausedAt_ >= 0) t_->waiting += from_ - pausedAt_;
        }

    private:
        double Now() const {
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - p_->epoch_).count();
        }
        Pool* p_;
        FactorTimeline::Thread* t_;
        double from_ = -1, pausedAt_ = -1;
    };

    Factorizer& f_;
    const int32_t j0_, j1_, width_;
    FactorTimeline* timeline_;
    std::chrono::steady_clock::time_point epoch_;
    std::vector<Work> chunks_;
    int window_ = 1;                   // chunks from the frontier's that may have a ready block
    std::atomic<int32_t> frontier_;    // the columns below it are finished; -1: stop
    std::atomic<uint32_t> events_{0};  // counts moves of the frontier and chunks let go
    std::atomic<int32_t> failedAt_{0};
};

// The columns a spilled profile needs for one panel, read and written back
// as whole ranges of addresses.
class SpillWindow {
public:
    SpillWindow(SkylineStore& store, int64_t capacity) : store_(store), buffer_(static_cast<size_t>(capacity)) {}
    // Makes addresses [lo, hi) present; what lies below lo is written back.
    double* Cover(int64_t lo, int64_t hi) {
        if (lo < wLo_ || lo >= wHi_) {
            WriteBack(wLo_, wHi_);
            wLo_ = wHi_ = bufFirst_ = lo;
        } else {
            WriteBack(wLo_, lo);
            wLo_ = lo;
        }
        if (hi - bufFirst_ > static_cast<int64_t>(buffer_.size())) {
            std::copy(buffer_.begin() + (wLo_ - bufFirst_), buffer_.begin() + (wHi_ - bufFirst_), buffer_.begin());
            bufFirst_ = wLo_;
        }
        if (hi > wHi_) {
            store_.ReadRange(wHi_, hi, buffer_.data() + (wHi_ - bufFirst_));
            wHi_ = hi;
        }
        return buffer_.data();
    }
    int64_t First() const { return bufFirst_; }
    void Close() {
        WriteBack(wLo_, wHi_);
        wLo_ = wHi_;
    }

private:
    void WriteBack(int64_t from, int64_t to) {
        if (to > from) store_.WriteRange(from, to, buffer_.data() + (from - bufFirst_));
    }
    SkylineStore& store_;
    std::vector<double> buffer_;
    int64_t wLo_ = 1, wHi_ = 1, bufFirst_ = 1;
};

}  // namespace skyfactor

FactorKernel FactorKernelInUse() {
    if (skyfactor::WideVectorAvailable()) return FactorKernel::Best;
    return skyfactor::VectorAvailable() ? FactorKernel::Vector : FactorKernel::Portable;
}

bool FactorizeMatrix(SkylineStore& a, const Profile& p, SolverProgress* progress, const FactorOptions& options) {
    using namespace skyfactor;
    const int32_t n = p.n;
    if (n <= 0) return true;
    const auto& d = p.diagonal;
    const bool vector = options.kernel != FactorKernel::Portable && VectorAvailable();
    const bool wide = vector && options.kernel == FactorKernel::Best && WideVectorAvailable();
    Factorizer f{p, {}, wide ? WideVectorBlock : vector ? VectorBlock : PortableBlock,
                 vector ? VectorFinish : PortableFinish, {}};
    f.cols.diagonal = d.data();
    // Pivots of finished columns by row: those before the first panel are
    // never read before they are set; columns finished already give theirs.
    f.pivots.assign(static_cast<size_t>(n) + 1, 0.0);
    const int32_t from = a.MemoryEntries() ? std::clamp(options.fromColumn, 1, n + 1) / kRows * kRows : 0;
    for (int32_t r = 1; r < from; ++r) f.pivots[r] = a.MemoryEntries()[d[r] - 1];

    int threads = options.threads;
    if (threads <= 0) {
        threads = p.Entries() >= kThreadedEntries ? static_cast<int>(std::thread::hardware_concurrency()) : 1;
    }
    threads = std::clamp(threads, 1, 64);
    // One or two threads take wider chunks: more columns per read of the rows
    // above; more threads want the chunk at the frontier done soon.
    const int32_t width = threads <= 2 ? 2 * kInner : kInner;
    Workers workers(threads);
    const auto epoch = std::chrono::steady_clock::now();
    if (options.timeline) {
        options.timeline->threads.assign(static_cast<size_t>(threads), {});
        options.timeline->wall = 0;
    }

    auto panelTop = [&](int32_t j0, int32_t j1) {
        int32_t top = j0;
        for (int32_t j = j0; j < j1; ++j) top = std::min(top, j - p.height[j]);
        return std::max(top / kRows * kRows, 1);
    };
    // In memory all columns form one panel; a spilled profile goes through
    // a window of panels.
    std::unique_ptr<SpillWindow> window;
    int32_t panel = n + 1;
    double* memory = a.MemoryEntries();
    if (memory) {
        f.cols.data = memory;
        f.cols.first = 1;
    } else {
        panel = PanelWidth(threads);
        int64_t widest = 0;
        for (int32_t j0 = 0; j0 <= n; j0 += panel) {
            const int32_t lo = std::max(j0, 1), hi = std::min(j0 + panel, n + 1);
            if (lo < hi) widest = std::max(widest, d[hi] - d[panelTop(lo, hi)]);
        }
        window = std::make_unique<SpillWindow>(a, std::max<int64_t>(2 * widest, int64_t{1} << 20));
    }

    // The status line every 50th column as the work passes it, from this
    // thread between two steps (the answer may be Storno, thrown from there).
    int32_t reported = (from - 1) / 50 * 50;
    auto report = [&](int32_t frontier) {
        if (!progress) return;
        while (reported + 50 < frontier) {
            reported += 50;
            progress->Factorizing(reported);
        }
    };
    auto quiet = [](int32_t) {};
    bool ok = true;
    for (int32_t j0 = from; j0 <= n && ok; j0 += panel) {
        const int32_t hi = std::min(j0 + panel, n + 1);
        if (std::max(j0, 1) >= hi) continue;
        if (window) {
            f.cols.data = window->Cover(d[panelTop(std::max(j0, 1), hi)], d[hi]);
            f.cols.first = window->First();
        }
        Pool pool(f, j0, hi, width, options.timeline, epoch);
        workers.Run([&](int t, int) {
            if (t != 0) return pool.Run(t, quiet);
            try {
                pool.Run(0, report);
            } catch (...) {
                pool.Stop();
                throw;
            }
        });
        ok = pool.FailedAt() == 0;
        // The other threads may have finished the panel while this one was
        // not scheduled: the columns they passed are reported here, so no
        // mark is left out and an answer of Storno is seen by the end of
        // the panel at the latest.
        if (ok) report(hi);
    }
    if (window) window->Close();
    if (options.timeline)
        options.timeline->wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - epoch).count();
    return ok;
}

}  // namespace kv::calc
