// The skyline store and its LDLᵀ factorisation, checked against a plain
// implementation of the same column scheme on an ordinary array, and on
// small systems worked by hand.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <random>

#include "calc/skyline.h"
#include "engine_support.h"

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

}  // namespace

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

TEST(SkylineSolver, MatchesThePlainColumnSchemeInMemoryAndSpilled) {
    for (unsigned seed : {1u, 2u, 3u}) {
        for (int64_t inMemory : {kSkylineEntriesInMemory, int64_t{0}, int64_t{17}}) {
            SCOPED_TRACE(::testing::Message() << "seed " << seed << " in memory " << inMemory);
            QTemporaryDir dir;
            const std::string spill = dir.path().toStdString() + "/s.ag";
            System s = RandomSystem(40, seed);
            std::vector<double> reference = s.entries;
            ASSERT_TRUE(ReferenceFactorize(reference, s.profile.diagonal, s.n));
            {
                SkylineStore store(inMemory, nullptr);
                store.Prepare(s.profile.Entries(), spill);
                EXPECT_EQ(store.Spilled(), s.profile.Entries() > inMemory);
                for (int64_t a = 1; a <= s.profile.Entries(); ++a) store.Put(a, s.entries[a]);
                ASSERT_TRUE(FactorizeMatrix(store, s.profile, nullptr));
                for (int64_t a = 1; a <= s.profile.Entries(); ++a) EXPECT_EQ(store.Get(a), reference[a]) << a;
                // The solution satisfies the original system.
                std::vector<float> u(s.n + 1);
                for (int q = 1; q <= s.n; ++q) u[q] = static_cast<float>(q % 5) - 2.0f;
                std::vector<float> f = u;
                SolveSubstitution(store, s.profile, u.data(), nullptr);
                for (int r = 0; r < s.n; ++r) {
                    double ku = 0;
                    for (int c = 0; c < s.n; ++c) ku += s.dense[r * s.n + c] * u[c + 1];
                    EXPECT_NEAR(ku, f[r + 1], 1e-4);
                }
            }
            EXPECT_FALSE(std::filesystem::exists(spill));
        }
    }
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
