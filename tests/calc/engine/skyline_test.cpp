// The skyline store and its LDLᵀ factorisation, checked against a plain
// implementation of the same column scheme on an ordinary array, and on
// small systems worked by hand.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <thread>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "calc/skyline.h"
#include "calc/text_ids.h"
#include "engine_support.h"
#include "tests/calc/calc_run_support.h"
#include "tests/support/flock_failure.h"
#include "tests/support/test_support.h"

using namespace enginetest;

namespace {

// The active-column scheme on a plain 1-based array (no store, no clamp).
bool ReferenceFactorize(std::vector<double>& a, const std::vector<int64_t>& d, int n) {
    for (int j = 1; j <= n; ++j) {
        const int64_t kn = d[j], kl = kn + 1, ku = d[j + 1] - 1, kh = ku - kl;
        if (kh > 0) {
            int64_t k = j - kh, ic = 0, klt = ku;
            for (int64_t s = 0; s < kh; ++s) {
                ++ic;
                --klt;
                const int64_t ki = d[k], nd = d[k + 1] - ki - 1;
                if (nd > 0) {
                    double c = 0;
                    for (int64_t l = 1; l <= std::min(ic, nd); ++l) c += a[ki + l] * a[klt + l];
                    a[klt] -= c;
                }
                ++k;
            }
        }
        if (kh >= 0) {
            int64_t k = j;
            double b = 0;
            for (int64_t e = kl; e <= ku; ++e) {
                --k;
                const double t = a[e] / a[d[k]];
                b += t * a[e];
                a[e] = t;
            }
            a[kn] -= b;
        }
        if (a[kn] <= 0) return false;
    }
    return true;
}

struct System {
    Profile profile;
    std::vector<double> entries;  // 1-based
    std::vector<double> dense;    // n × n
    int n = 0;
};

// A random symmetric, diagonally dominant matrix with a random profile.
System RandomSystem(int n, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> value(-1, 1);
    System s;
    s.n = n;
    s.profile.Reset(n);
    for (int q = 2; q <= n; ++q) s.profile.height[q] = std::uniform_int_distribution<int>(0, q - 1)(rng);
    s.profile.FillDiagonalAddresses();
    s.entries.assign(s.profile.Entries() + 1, 0);
    s.dense.assign(n * n, 0);
    for (int q = 1; q <= n; ++q)
        for (int r = q - s.profile.height[q]; r < q; ++r) {
            const double x = value(rng);
            s.entries[s.profile.diagonal[q] + (q - r)] = x;
            s.dense[(r - 1) * n + q - 1] = s.dense[(q - 1) * n + r - 1] = x;
        }
    for (int q = 1; q <= n; ++q) {
        double row = 0;
        for (int c = 0; c < n; ++c) row += std::fabs(s.dense[(q - 1) * n + c]);
        s.entries[s.profile.diagonal[q]] = s.dense[(q - 1) * n + q - 1] = row + 1 + value(rng) * 0.5;
    }
    return s;
}

TEST(SkylineSolver, HandWorkedTwoByTwoSystems) {
    QTemporaryDir dir;
    SkylineStore store(kSkylineEntriesInMemory, nullptr);
    Profile p;
    p.Reset(2);
    p.height[2] = 1;
    p.FillDiagonalAddresses();
    ASSERT_EQ(p.diagonal[3], 4);
    store.Prepare(3, dir.path().toStdString() + "/s.ag");
    // K = [[4, 2], [2, 3]], f = (2, 1): A(3) = 0.5, A(2) = 2, u = (0.5, 0).
    store.Put(1, 4);
    store.Put(2, 3);
    store.Put(3, 2);
    ASSERT_TRUE(FactorizeMatrix(store, p, nullptr));
    EXPECT_DOUBLE_EQ(store.Get(3), 0.5);
    EXPECT_DOUBLE_EQ(store.Get(2), 2);
    float v[3] = {0, 2, 1};
    SolveSubstitution(store, p, v, nullptr);
    EXPECT_FLOAT_EQ(v[1], 0.5f);
    EXPECT_FLOAT_EQ(v[2], 0.0f);
    // K = [[1, 2], [2, -1]]: second pivot -1 - 2·2 = -5, the first column stays factorised.
    store.Put(1, 1);
    store.Put(2, -1);
    store.Put(3, 2);
    EXPECT_FALSE(FactorizeMatrix(store, p, nullptr));
    EXPECT_DOUBLE_EQ(store.Get(2), -5);
    EXPECT_DOUBLE_EQ(store.Get(1), 1);
    // A single unknown: u = f / K.
    Profile one;
    one.Reset(1);
    one.FillDiagonalAddresses();
    store.Put(1, 4);
    ASSERT_TRUE(FactorizeMatrix(store, one, nullptr));
    float w[2] = {0, 3};
    SolveSubstitution(store, one, w, nullptr);
    EXPECT_FLOAT_EQ(w[1], 0.75f);
}

// Factors as FactorizeMatrix leaves them in a store of the given in-memory
// part (all entries, 1-based).
std::vector<double> FactorInStore(const System& s, int64_t inMemory, const FactorOptions& options,
                                  const std::string& spill, bool* ok = nullptr) {
    SkylineStore store(inMemory, nullptr);
    store.Prepare(s.profile.Entries(), spill);
    EXPECT_EQ(store.Spilled(), s.profile.Entries() > inMemory);
    for (int64_t a = 1; a <= s.profile.Entries(); ++a) store.Put(a, s.entries[a]);
    const bool done = FactorizeMatrix(store, s.profile, nullptr, options);
    if (ok) *ok = done;
    else EXPECT_TRUE(done);
    std::vector<double> f(s.profile.Entries() + 1);
    for (int64_t a = 1; a <= s.profile.Entries(); ++a) f[a] = store.Get(a);
    return f;
}

void ExpectCloseToReference(const std::vector<double>& f, const std::vector<double>& reference, int64_t upTo) {
    int64_t far = 0;
    for (int64_t a = 1; a <= upTo; ++a)
        if (std::fabs(f[a] - reference[a]) > 1e-10 * std::max(1.0, std::fabs(reference[a])) && far++ < 5)
            ADD_FAILURE() << "entry " << a << ": " << f[a] << " against " << reference[a];
    EXPECT_EQ(far, 0);
}

// A profile of ragged columns (heights from 0 up to `band`, some of them 0),
// or with `regular` every column as high as the band allows (a mesh's).
System RaggedSystem(int n, int band, unsigned seed, bool regular = false) {
    System s = RandomSystem(1, seed);
    std::mt19937 rng(seed);
    s.n = n;
    s.profile.Reset(n);
    for (int q = 2; q <= n; ++q) {
        const int h = std::uniform_int_distribution<int>(0, std::min(q - 1, band))(rng);
        s.profile.height[q] = regular ? std::min(q - 1, band) : q % 7 == 0 ? 0 : h;
    }
    s.profile.FillDiagonalAddresses();
    std::uniform_real_distribution<double> value(-1, 1);
    s.entries.assign(s.profile.Entries() + 1, 0);
    std::vector<double> rowSum(n + 1, 0);
    for (int q = 1; q <= n; ++q)
        for (int r = q - s.profile.height[q]; r < q; ++r) {
            const double x = value(rng);
            s.entries[s.profile.diagonal[q] + (q - r)] = x;
            rowSum[q] += std::fabs(x);
            rowSum[r] += std::fabs(x);
        }
    for (int q = 1; q <= n; ++q) s.entries[s.profile.diagonal[q]] = rowSum[q] + 1 + value(rng) * 0.5;
    return s;
}

}  // namespace

TEST(SkylineSolver, MatchesThePlainColumnSchemeInMemoryAndSpilled) {
    struct Case { const char* what; int n, band; bool regular; };
    const Case cases[] = {
        {"a single unknown", 1, 0, false},
        {"a few ragged columns", 40, 39, false},
        {"ragged columns over several panels", 260, 70, false},
        {"a narrow band", 300, 9, false},
        {"a regular band", 260, 61, true},
    };
    for (const Case& c : cases) {
        for (unsigned seed : {1u, 2u}) {
            SCOPED_TRACE(::testing::Message() << c.what << ", seed " << seed);
            const System s = RaggedSystem(c.n, c.band, seed, c.regular);
            std::vector<double> reference = s.entries;
            ASSERT_TRUE(ReferenceFactorize(reference, s.profile.diagonal, s.n));
            QTemporaryDir dir;
            const std::string spill = dir.path().toStdString() + "/s.ag";
            // Wholly in memory, wholly spilled, and split at columns on
            // either side of row-block and panel boundaries.
            std::vector<int64_t> limits{kSkylineEntriesInMemory, 0};
            for (int q : {4, 5, 96, 97, 192, 193})
                if (q <= s.n)
                    for (int64_t shift : {-1, 0, 1}) limits.push_back(s.profile.diagonal[q] - 1 + shift);
            for (int64_t inMemory : limits) {
                SCOPED_TRACE(::testing::Message() << "in memory " << inMemory);
                const std::vector<double> f = FactorInStore(s, inMemory, {}, spill);
                ExpectCloseToReference(f, reference, s.profile.Entries());
                EXPECT_FALSE(std::filesystem::exists(spill) && inMemory >= s.profile.Entries());
            }
            // The solution satisfies the original system.
            SkylineStore store(kSkylineEntriesInMemory, nullptr);
            store.Prepare(s.profile.Entries(), spill);
            for (int64_t a = 1; a <= s.profile.Entries(); ++a) store.Put(a, s.entries[a]);
            ASSERT_TRUE(FactorizeMatrix(store, s.profile, nullptr));
            std::vector<float> u(s.n + 1);
            for (int q = 1; q <= s.n; ++q) u[q] = static_cast<float>(q % 5) - 2.0f;
            const std::vector<float> f = u;
            SolveSubstitution(store, s.profile, u.data(), nullptr);
            std::vector<double> ku(s.n + 1, 0);
            for (int q = 1; q <= s.n; ++q) {
                const int64_t dq = s.profile.diagonal[q];
                ku[q] += s.entries[dq] * u[q];
                for (int r = q - s.profile.height[q]; r < q; ++r) {
                    ku[q] += s.entries[dq + (q - r)] * u[r];
                    ku[r] += s.entries[dq + (q - r)] * u[q];
                }
            }
            for (int q = 1; q <= s.n; ++q) EXPECT_NEAR(ku[q], f[q], 1e-3 * std::max(1.0, std::fabs(s.entries[s.profile.diagonal[q]])));
        }
    }
}

TEST(SkylineSolver, SameBitsForAnyThreadCountKernelAndSpill) {
  for (bool regular : {false, true}) {
    SCOPED_TRACE(regular ? "regular band" : "ragged columns");
    const System s = RaggedSystem(420, 90, 7, regular);
    QTemporaryDir dir;
    const std::string spill = dir.path().toStdString() + "/s.ag";
    FactorOptions one;
    one.threads = 1;
    const std::vector<double> base = FactorInStore(s, kSkylineEntriesInMemory, one, spill);
    using K = FactorKernel;
    struct Case { const char* what; int threads; K kernel; int64_t inMemory; };
    const Case cases[] = {
        {"two threads", 2, K::Best, kSkylineEntriesInMemory},
        {"three threads", 3, K::Best, kSkylineEntriesInMemory},
        {"eight threads", 8, K::Best, kSkylineEntriesInMemory},
        {"AVX2 kernel", 1, K::Vector, kSkylineEntriesInMemory},
        {"portable kernel", 1, K::Portable, kSkylineEntriesInMemory},
        {"portable kernel, four threads", 4, K::Portable, kSkylineEntriesInMemory},
        {"half spilled, three threads", 3, K::Best, s.profile.Entries() / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FactorOptions o;
        o.threads = c.threads;
        o.kernel = c.kernel;
        const std::vector<double> f = FactorInStore(s, c.inMemory, o, spill);
        int64_t differ = 0;
        for (int64_t a = 1; a <= s.profile.Entries(); ++a) differ += std::memcmp(&f[a], &base[a], sizeof(double)) != 0;
        EXPECT_EQ(differ, 0);
    }
  }
    if (FactorKernelInUse() != FactorKernel::Best)
        std::puts("(this machine lacks the widest kernel: the kernels it runs were compared)");
}

TEST(SkylineSolver, FactorisingFromAColumnGivesTheBitsOfAWholeFactorisation) {
    // A matrix whose columns from `from` on changed (larger diagonals, as a
    // penalty makes them): the factors of the old matrix before `from`, the
    // new entries after it, factorised from `from` on.
    for (bool regular : {false, true}) {
        const System s = RaggedSystem(420, 90, 9, regular);
        QTemporaryDir dir;
        const std::string spill = dir.path().toStdString() + "/s.ag";
        const std::vector<double> old = FactorInStore(s, kSkylineEntriesInMemory, {}, spill);
        struct Case { int32_t from; int threads; };
        for (const Case c : {Case{4, 1}, Case{96, 3}, Case{200, 1}, Case{300, 8}, Case{420, 2}}) {
            SCOPED_TRACE(::testing::Message() << (regular ? "regular" : "ragged") << ", from " << c.from << ", "
                                              << c.threads << " threads");
            System changed = s;
            for (int32_t q = c.from; q <= s.n; q += 7) changed.entries[s.profile.diagonal[q]] += 1e9;
            FactorOptions whole;
            whole.threads = c.threads;
            const std::vector<double> expected = FactorInStore(changed, kSkylineEntriesInMemory, whole, spill);
            SkylineStore store(kSkylineEntriesInMemory, nullptr);
            store.Prepare(s.profile.Entries(), spill);
            const int64_t split = s.profile.diagonal[c.from];
            for (int64_t a = 1; a <= s.profile.Entries(); ++a) store.Put(a, a < split ? old[a] : changed.entries[a]);
            FactorOptions part = whole;
            part.fromColumn = c.from;
            ASSERT_TRUE(FactorizeMatrix(store, s.profile, nullptr, part));
            int64_t differ = 0;
            for (int64_t a = 1; a <= s.profile.Entries(); ++a) {
                const double v = store.Get(a);
                differ += std::memcmp(&v, &expected[a], sizeof v) != 0;
            }
            EXPECT_EQ(differ, 0);
        }
    }
}

TEST(SkylineSolver, ZonePassSubstitutionsGiveTheSameBitsOnEveryPath) {
    // The vector loops of SolveInMemory, DotProduct and SubtractScaled
    // against the portable ones, for the counts the zone passes use
    // (multiples of eight) and some they do not; each vector of a sweep as it
    // comes out alone, from its own first nonzero row; and the solutions
    // against the system itself.
    const System s = RaggedSystem(150, 40, 11);
    SkylineStore store(kSkylineEntriesInMemory, nullptr);
    QTemporaryDir dir;
    store.Prepare(s.profile.Entries(), dir.path().toStdString() + "/s.ag");
    for (int64_t a = 1; a <= s.profile.Entries(); ++a) store.Put(a, s.entries[a]);
    ASSERT_TRUE(FactorizeMatrix(store, s.profile, nullptr));
    std::mt19937 rng(4);
    std::uniform_real_distribution<double> value(-1, 1);
    struct Case { int count; int32_t first, lowest; };
    for (const Case& c : {Case{1, 1, 1}, Case{1, 37, 90}, Case{2, 5, 1}, Case{3, 60, 20}, Case{4, 1, 1},
                          Case{8, 17, 33}, Case{5, 2, 149}, Case{16, 3, 1}, Case{24, 40, 41}, Case{13, 1, 7}}) {
        SCOPED_TRACE(::testing::Message() << "count " << c.count << " first " << c.first << " lowest " << c.lowest);
        const size_t m = static_cast<size_t>(c.count);
        // Vector j is zero below row first + 3·j.
        auto own = [&](size_t j) { return std::min(c.first + 3 * static_cast<int32_t>(j), s.n); };
        std::vector<double> in((s.n + 1) * m, 0.0);
        for (int32_t q = 1; q <= s.n; ++q)
            for (size_t j = 0; j < m; ++j)
                if (q >= own(j)) in[q * m + j] = value(rng);
        std::vector<double> x = in, y = in;
        SolveInMemory(store.MemoryEntries(), s.profile, x.data(), c.count, c.first, c.lowest, nullptr);
        SolveInMemory(store.MemoryEntries(), s.profile, y.data(), c.count, c.first, c.lowest, nullptr, true);
        EXPECT_EQ(std::memcmp(x.data(), y.data(), x.size() * sizeof(double)), 0);
        for (size_t j = 0; j < m; ++j) {
            std::vector<double> alone(s.n + 1);
            for (int32_t q = 1; q <= s.n; ++q) alone[q] = in[q * m + j];
            SolveInMemory(store.MemoryEntries(), s.profile, alone.data(), 1, own(j), c.lowest, nullptr);
            int32_t differ = 0;
            for (int32_t q = c.lowest; q <= s.n; ++q)
                differ += std::memcmp(&alone[q], &x[q * m + j], sizeof(double)) != 0;
            EXPECT_EQ(differ, 0) << "vector " << j;
            if (c.lowest > 1) continue;
            // K x = f.
            std::vector<double> kx(s.n + 1, 0.0);
            for (int32_t q = 1; q <= s.n; ++q) {
                const int64_t dq = s.profile.diagonal[q];
                kx[q] += s.entries[dq] * x[q * m + j];
                for (int32_t r = q - s.profile.height[q]; r < q; ++r) {
                    kx[q] += s.entries[dq + (q - r)] * x[r * m + j];
                    kx[r] += s.entries[dq + (q - r)] * x[q * m + j];
                }
            }
            for (int32_t q = 1; q <= s.n; ++q) EXPECT_NEAR(kx[q], in[q * m + j], 1e-9) << "vector " << j << " row " << q;
        }
    }
    std::vector<double> a(70), b(70);
    for (size_t i = 0; i < a.size(); ++i) a[i] = value(rng), b[i] = value(rng) * 1e3;
    for (int64_t len : {0, 1, 15, 16, 17, 33, 70}) {
        const double fast = DotProduct(a.data(), b.data(), len), plain = DotProduct(a.data(), b.data(), len, true);
        EXPECT_EQ(std::memcmp(&fast, &plain, sizeof fast), 0) << len;
        std::vector<double> y = b, z = b;
        SubtractScaled(y.data(), a.data(), 0.37, len);
        SubtractScaled(z.data(), a.data(), 0.37, len, true);
        EXPECT_EQ(std::memcmp(y.data(), z.data(), y.size() * sizeof(double)), 0) << len;
        for (int64_t i = 0; i < len; ++i) EXPECT_EQ(y[i], b[i] - a[i] * 0.37) << len << " entry " << i;
    }
}

TEST(SkylineSolver, NonPositivePivotStopsThereWithTheColumnsBeforeFinished) {
    System s = RaggedSystem(300, 60, 3);
    const int bad = 203;
    s.entries[s.profile.diagonal[bad]] = -1;
    std::vector<double> reference = s.entries;
    EXPECT_FALSE(ReferenceFactorize(reference, s.profile.diagonal, s.n));
    QTemporaryDir dir;
    for (int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        FactorOptions o;
        o.threads = threads;
        bool ok = true;
        const std::vector<double> f = FactorInStore(s, kSkylineEntriesInMemory, o, dir.path().toStdString() + "/s.ag", &ok);
        EXPECT_FALSE(ok);
        ExpectCloseToReference(f, reference, s.profile.diagonal[bad + 1] - 1);
    }
}

TEST(SkylineSolver, StornoDuringAThreadedFactorisation) {
    // The status line is asked from the calling thread between steps; an
    // answer of Storno leaves the solver at once, its threads ended, also
    // when it comes while the calling thread holds a chunk and another
    // thread just finishes a block (the others must not be left waiting for
    // ever on the chunk let fall). A band much wider than a chunk keeps
    // every thread at work on rows above later chunks, so the calling thread
    // mostly holds one when Storno comes; the meeting is still rare in one
    // factorisation, so they are run one after another for about a second,
    // on a thread of their own: one that does not end is reported after a
    // deadline instead of holding up the tests for ever (its threads are
    // left waiting, and what they use is kept alive with them).
    struct Cancelling : SolverProgress {
        int calls = 0;
        void Factorizing(int32_t) override {
            if (++calls == 2) throw CancelledRunError{};
        }
        void Substituting(int32_t) override {}
    };
    struct Race {
        const System s = RaggedSystem(600, 200, 5);
        QTemporaryDir dir;
        std::atomic<int> runs{0}, notCancelled{0};
        std::mutex mutex;
        std::condition_variable ended;
        bool done = false;
    };
    const auto race = std::make_shared<Race>();
    std::thread runner([race] {
        const System& s = race->s;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        do {
            Cancelling progress;
            SkylineStore store(kSkylineEntriesInMemory, nullptr);
            store.Prepare(s.profile.Entries(), race->dir.path().toStdString() + "/s.ag");
            for (int64_t a = 1; a <= s.profile.Entries(); ++a) store.Put(a, s.entries[a]);
            FactorOptions o;
            o.threads = 4;
            bool cancelled = false;
            try {
                FactorizeMatrix(store, s.profile, &progress, o);
            } catch (const CancelledRunError&) {
                cancelled = true;
            } catch (...) {
            }
            if (!cancelled || progress.calls != 2) ++race->notCancelled;
            ++race->runs;
        } while (std::chrono::steady_clock::now() < until);
        std::lock_guard lock(race->mutex);
        race->done = true;
        race->ended.notify_all();
    });
    bool done = false;
    {
        std::unique_lock lock(race->mutex);
        done = race->ended.wait_for(lock, kvtest::kHangGuard, [&] { return race->done; });
    }
    if (!done) {
        runner.detach();
        FAIL() << "a factorisation cancelled by Storno did not end (after " << race->runs << " that did)";
    }
    runner.join();
    EXPECT_GT(race->runs, 0);
    EXPECT_EQ(race->notCancelled, 0) << "of " << race->runs
                                     << " runs, these did not end with Storno at the second mark";
}

TEST(SkylineStore, SpillFileHoldsExactlyTheEntriesBeyondMemory) {
    QTemporaryDir dir;
    const std::string spill = dir.path().toStdString() + "/s.ag";
    SkylineStore store(10, nullptr);
    store.Prepare(10, spill);
    EXPECT_FALSE(std::filesystem::exists(spill));
    store.Prepare(11, spill);
    ASSERT_TRUE(std::filesystem::exists(spill));
    EXPECT_EQ(std::filesystem::file_size(spill), 8u);
    EXPECT_EQ(store.Get(11), 0.0);
    store.Put(11, 2.5);
    store.Put(10, 1.5);
    EXPECT_EQ(store.Get(11), 2.5);
    EXPECT_EQ(store.Get(10), 1.5);
    store.RemoveSpill();
    EXPECT_FALSE(std::filesystem::exists(spill));
}

// What stands under the spill file's name when the store makes it. A link
// or a file is a leftover of an earlier run, or was put there by anyone who
// may write in the folder: it goes, the name only, so the file a link leads
// to and a file's other name keep their bytes, and a link that leads
// nowhere makes nothing where it leads. Anything else stops the run naming
// the path, never opened: a named pipe would keep an open waiting for ever.
// What the run's end removes anyway (the name of anything but a folder) goes
// at once: a named pipe, whose text then says that nothing stands there any
// more; a folder and a file that may not be removed stay, and their text
// asks the user to remove them.
TEST(SkylineStore, SpillFileIsMadeAnewNeverThroughWhatStandsUnderItsName) {
    using Stands = kvtest::SpillNameHolds;
    struct Case {
        const char* what;
        Stands stands;
        bool made;     // the spill file is made; else the run stops
        int message;   // of a run that stops
    };
    const Case cases[] = {
        {"a link to a file outside the folder", Stands::LinkToFile, true, 0},
        {"a link that leads nowhere", Stands::LinkToNothing, true, 0},
        {"a file with another name outside the folder", Stands::FileWithAnotherName, true, 0},
        {"a folder", Stands::Folder, false, kv::calc::txt::kErrSpillNameTakenInRun},
        {"a named pipe", Stands::NamedPipe, false, kv::calc::txt::kErrSpillNameTakenInRunNowFree},
        {"a file that may not be removed", Stands::FileNotRemovable, false, kv::calc::txt::kErrSpillNameTakenInRun},
    };
    const std::string bytes = "A file of somebody else's that no run may change.";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir, outside;
        const std::string spill = dir.path().toStdString() + "/s.ag";
        const std::string other = outside.path().toStdString() + "/data";
        auto otherBytes = [&] { return kvtest::ReadBytes(QString::fromStdString(other)); };
        std::optional<kvtest::UnlinkFails> kept;
        ASSERT_TRUE(kvtest::PutUnderSpillName(c.stands, spill, other, bytes, kept));
        const auto typeBefore = std::filesystem::symlink_status(spill).type();
        RecordingStatus status;
        SkylineStore store(10, &status);
        bool stopped = false;
        const bool inTime = kvtest::EndsWithin(
            kvtest::kHangGuard,
            [&] {
                try {
                    store.Prepare(1000, spill);
                } catch (const FatalRunError&) {
                    stopped = true;
                }
            },
            [&] { ::close(::open(spill.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC)); });
        ASSERT_TRUE(inTime) << "the spill file's making waited on what stands under its name";
        if (c.made) {
            ASSERT_FALSE(stopped);
            EXPECT_TRUE(status.fatal.empty());
            EXPECT_EQ(std::filesystem::symlink_status(spill).type(), std::filesystem::file_type::regular);
            EXPECT_EQ(std::filesystem::file_size(spill), 990u * 8u);
            store.Put(1000, 2.5);
            EXPECT_EQ(store.Get(1000), 2.5);
            store.RemoveSpill();
            EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(spill)));
        } else {
            EXPECT_TRUE(stopped);
            EXPECT_FALSE(store.Spilled());
            EXPECT_EQ(status.fatal, std::vector<int>{c.message});
            EXPECT_EQ(status.fatalPaths, std::vector<std::string>{spill});
            if (c.message == kv::calc::txt::kErrSpillNameTakenInRun) {
                EXPECT_EQ(std::filesystem::symlink_status(spill).type(), typeBefore);
            } else {
                EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(spill)));
            }
            if (c.stands == Stands::FileNotRemovable) {
                EXPECT_TRUE(kvtest::ReadBytes(QString::fromStdString(spill)) == bytes) << "the file was written";
            }
        }
        if (c.stands == Stands::LinkToNothing) {
            EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(other)));
        } else if (c.stands == Stands::LinkToFile || c.stands == Stands::FileWithAnotherName) {
            EXPECT_TRUE(otherBytes() == bytes) << "the file outside the folder was changed";
        }
    }
}

TEST(SkylineSolver, ValuesBeyondTheRangeAreClamped) {
    QTemporaryDir dir;
    SkylineStore store(kSkylineEntriesInMemory, nullptr);
    Profile p;
    p.Reset(2);
    p.height[2] = 1;
    p.FillDiagonalAddresses();
    store.Prepare(3, dir.path().toStdString() + "/s.ag");
    store.Put(1, 1e-300);
    store.Put(2, 1e300);
    store.Put(3, 1e-5);
    FactorizeMatrix(store, p, nullptr);
    EXPECT_EQ(store.Get(3), 1.7e38);
}
