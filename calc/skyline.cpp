#include "calc/skyline.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <filesystem>

#include <sys/mman.h>
#include <unistd.h>

#include "calc/numerics.h"
#include "calc/text_ids.h"

namespace kv::calc {

namespace {
// The memory part in 2 MB pages where the system offers them: the first
// touch of a large matrix then costs a few hundred page faults, not one per
// 4 kB.
constexpr size_t kLargePage = size_t{2} << 20;
double* AllocateBlock(int64_t entries) {
    const size_t bytes = static_cast<size_t>(entries) * sizeof(double);
    const size_t rounded = (bytes + kLargePage - 1) / kLargePage * kLargePage;
    void* p = std::aligned_alloc(kLargePage, rounded);
    if (!p) throw std::bad_alloc();
    madvise(p, rounded, MADV_HUGEPAGE);
    return static_cast<double*>(p);
}
}  // namespace

void SkylineStore::FreeBlock::operator()(double* p) const { std::free(p); }

SkylineStore::SkylineStore(int64_t inMemory, CalcStatus* status)
    : inMemory_(inMemory), status_(status) {}

SkylineStore::~SkylineStore() { RemoveSpill(); }

void SkylineStore::Prepare(int64_t entries, const std::string& spillPath) {
    entries_ = entries;
    const int64_t memoryPart = std::min(entries, inMemory_);
    if (memoryPart > capacity_) {
        memory_.reset();
        memory_.reset(AllocateBlock(memoryPart));  // not touched here
        capacity_ = memoryPart;
    }
    RemoveSpill();
    if (entries <= inMemory_) return;
    spillPath_ = spillPath;
    spill_ = std::fopen(spillPath.c_str(), "w+b");
    if (!spill_) DiskFull();
    spillRecords_ = entries - inMemory_;
    static const double zeros[4096] = {};
    int64_t left = spillRecords_;
    while (left > 0) {
        const size_t chunk = static_cast<size_t>(std::min<int64_t>(left, 4096));
        if (std::fwrite(zeros, sizeof(double), chunk, spill_) != chunk) DiskFull();
        left -= static_cast<int64_t>(chunk);
    }
    if (std::fflush(spill_) != 0) DiskFull();
}

double SkylineStore::GetSpilled(int64_t a) const {
    int64_t r = a - inMemory_;
    if (r > spillRecords_) r = spillRecords_;
    if (r < 1) r = 1;
    // One record per access, positioned directly (no stream buffer to refill).
    double x = 0;
    if (spill_ && pread(fileno(spill_), &x, sizeof x, static_cast<off_t>((r - 1) * 8)) != sizeof x) x = 0;
    return x;
}

void SkylineStore::PutSpilled(int64_t a, double x) {
    int64_t r = a - inMemory_;
    if (r > spillRecords_) r = spillRecords_;
    if (r < 1) r = 1;
    if (!spill_ || pwrite(fileno(spill_), &x, sizeof x, static_cast<off_t>((r - 1) * 8)) != sizeof x)
        DiskFull();
}

void SkylineStore::DiskFull() {
    RemoveSpill();
    if (status_) status_->FatalError(txt::kErrDiskFull);
    throw FatalRunError{};
}

void SkylineStore::RemoveSpill() {
    if (spill_) {
        std::fclose(spill_);
        spill_ = nullptr;
    }
    if (!spillPath_.empty()) {
        std::error_code ec;
        std::filesystem::remove(spillPath_, ec);
        spillPath_.clear();
    }
    spillRecords_ = 0;
}

void SkylineStore::ClearEntries() {
    const int64_t memoryPart = std::min(entries_, inMemory_);
    if (memoryPart > 0) std::fill(memory_.get(), memory_.get() + memoryPart, 0.0);
}

void SkylineStore::Release() {
    memory_.reset();
    capacity_ = 0;
}

void Profile::Reset(int32_t unknowns) {
    n = unknowns;
    if (height.size() < static_cast<size_t>(n) + 1) height.resize(static_cast<size_t>(n) + 1);
    if (diagonal.size() < static_cast<size_t>(n) + 2) diagonal.resize(static_cast<size_t>(n) + 2);
    std::fill(height.begin(), height.begin() + n + 1, 0);
}

void Profile::FillDiagonalAddresses() {
    diagonal[1] = 1;
    for (int32_t q = 1; q <= n; ++q) diagonal[q + 1] = diagonal[q] + height[q] + 1;
}

bool FactorizeMatrix(SkylineStore& a, const Profile& p, SolverProgress* progress) {
    const auto& d = p.diagonal;
    for (int32_t n = 1; n <= p.n; ++n) {
        if (progress && n % 50 == 0) progress->Factorizing(n);
        const int64_t kn = d[n];
        const int64_t kl = kn + 1;
        const int64_t ku = d[n + 1] - 1;
        const int64_t kh = ku - kl;
        if (kh > 0) {
            int64_t k = n - kh;
            int64_t ic = 0;
            int64_t klt = ku;
            for (int64_t j = 0; j < kh; ++j) {
                ++ic;
                --klt;
                const int64_t ki = d[k];
                const int64_t nd = d[k + 1] - ki - 1;
                if (nd > 0) {
                    const int64_t kk = std::min(ic, nd);
                    double c = 0;
                    for (int64_t l = 1; l <= kk; ++l) c += a.Get(ki + l) * a.Get(klt + l);
                    a.Put(klt, Clamp38(a.Get(klt) - c));
                }
                ++k;
            }
        }
        if (kh >= 0) {
            int64_t k = n;
            double b = 0;
            for (int64_t e = kl; e <= ku; ++e) {
                --k;
                const double ae = a.Get(e);
                const double t = ae / a.Get(d[k]);
                b += t * ae;
                a.Put(e, Clamp38(t));
            }
            a.Put(kn, Clamp38(a.Get(kn) - b));
        }
        if (a.Get(kn) <= 0) return false;
    }
    return true;
}

void SolveSubstitution(const SkylineStore& a, const Profile& p, float* v, SolverProgress* progress) {
    const auto& d = p.diagonal;
    const int32_t nn = p.n;
    for (int32_t n = 1; n <= nn; ++n) {
        if (progress && n % 50 == 0) progress->Substituting(n);
        const int64_t kl = d[n] + 1;
        const int64_t ku = d[n + 1] - 1;
        if (ku >= kl) {
            int64_t k = n;
            double c = 0;
            for (int64_t e = kl; e <= ku; ++e) {
                --k;
                c += a.Get(e) * v[k];
            }
            v[n] = static_cast<float>(v[n] - c);
        }
    }
    for (int32_t n = 1; n <= nn; ++n) v[n] = static_cast<float>(v[n] / a.Get(d[n]));
    if (nn > 1) {
        int32_t l = 2;
        for (int32_t n = nn; n >= 2; --n, ++l) {
            if (progress && l % 50 == 0) progress->Substituting(l);
            const int64_t kl = d[n] + 1;
            const int64_t ku = d[n + 1] - 1;
            int64_t k = n;
            const double vn = v[n];
            for (int64_t e = kl; e <= ku; ++e) {
                --k;
                v[k] = static_cast<float>(v[k] - a.Get(e) * vn);
            }
        }
    }
}

namespace {
// Σ a[i]·x[-i], i < len, in four partial sums: this path is ours alone, so no
// other result has to be matched bit for bit.
double ReversedDot(const double* __restrict a, const double* __restrict x, int64_t len) {
    double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    int64_t i = 0;
    for (; i + 4 <= len; i += 4) {
        s0 += a[i] * x[-i];
        s1 += a[i + 1] * x[-i - 1];
        s2 += a[i + 2] * x[-i - 2];
        s3 += a[i + 3] * x[-i - 3];
    }
    for (; i < len; ++i) s0 += a[i] * x[-i];
    return (s0 + s1) + (s2 + s3);
}
// y[j] -= a[len - 1 - j]·v: a column applied to the rows below its diagonal.
void ReversedAxpy(double* __restrict y, const double* __restrict a, int64_t len, double v) {
    for (int64_t j = 0; j < len; ++j) y[j] -= a[len - 1 - j] * v;
}
}  // namespace

void SolveInMemory(const double* f, const Profile& p, double* x, int count, int32_t first, int32_t lowest,
                   SolverProgress* progress) {
    const auto& d = p.diagonal;
    const int32_t nn = p.n;
    const size_t m = static_cast<size_t>(count);
    if (first < 1) first = 1;
    if (lowest < 1) lowest = 1;
    std::vector<double> c(m);
    for (int32_t n = first + 1; n <= nn; ++n) {
        // Column n holds rows n - 1, n - 2, ... from D[n] + 1 on; rows below
        // `first` meet zeros only.
        const int64_t kl = d[n] + 1;
        const int64_t ku = std::min<int64_t>(d[n + 1] - 1, kl + (n - 1 - first));
        if (ku < kl) continue;
        const double* xs = x + static_cast<size_t>(n - 1) * m;  // row n - 1, then down
        if (m == 1) {
            x[n] -= ReversedDot(f + (kl - 1), xs, ku - kl + 1);
            continue;
        }
        std::fill(c.begin(), c.end(), 0.0);
        int64_t k = n;
        for (int64_t e = kl; e <= ku; ++e) {
            --k;
            const double ae = f[e - 1];
            const double* xk = x + static_cast<size_t>(k) * m;
            for (size_t j = 0; j < m; ++j) c[j] += ae * xk[j];
        }
        double* xn = x + static_cast<size_t>(n) * m;
        for (size_t j = 0; j < m; ++j) xn[j] -= c[j];
    }
    for (int32_t n = first; n <= nn; ++n) {
        const double dn = f[d[n] - 1];
        double* xn = x + static_cast<size_t>(n) * m;
        for (size_t j = 0; j < m; ++j) xn[j] /= dn;
    }
    int32_t l = 2;
    for (int32_t n = nn; n > lowest; --n, ++l) {
        if (progress && l % 50 == 0) progress->Substituting(l);
        const int64_t kl = d[n] + 1;
        const int64_t ku = std::min<int64_t>(d[n + 1] - 1, kl + (n - 1 - lowest));
        const double* xn = x + static_cast<size_t>(n) * m;
        if (m == 1) {
            const double v = xn[0];
            if (v == 0) continue;
            const int64_t len = ku - kl + 1;
            ReversedAxpy(x + (n - len), f + (kl - 1), len, v);
            continue;
        }
        int64_t k = n;
        for (int64_t e = kl; e <= ku; ++e) {
            --k;
            const double ae = f[e - 1];
            double* xk = x + static_cast<size_t>(k) * m;
            for (size_t j = 0; j < m; ++j) xk[j] -= ae * xn[j];
        }
    }
}

}  // namespace kv::calc
