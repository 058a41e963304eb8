#include "calc/skyline.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <thread>

#include <fcntl.h>
#include <immintrin.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "calc/numerics.h"
#include "calc/text_ids.h"
#include "platform/core/new_file.h"

namespace kv::calc {

namespace {
// Spill transfers: zeros in pieces of 8 MB; the entry cache in 128 pages of
// 512 kB (an element's entries lie within a few dozen consecutive pages).
constexpr int64_t kSpillTransfer = int64_t{1} << 20;
constexpr int kCachePageShift = 16;
constexpr int64_t kCachePages = 128;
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
    // Made by this store alone (O_EXCL) and never through a link: a link put
    // under the name (the folder may be one that others can write to) would
    // have the matrix written into whatever it points to. What stands there
    // is a leftover (the run holds the task's lock) or was put there: a link
    // or file goes once, anything else stops the run unopened (a named pipe
    // would not even open).
    int fd = plat::CreateNewFile(spillPath, O_RDWR);
    int error = fd < 0 ? errno : 0;
    if (error == EEXIST && ClearSpillName(spillPath)) {
        fd = plat::CreateNewFile(spillPath, O_RDWR);
        error = fd < 0 ? errno : 0;
    }
    if (error == EEXIST) {
        // The run's end removes what stands under its temporaries' names
        // (RemoveRunTemporaries: the name, never a folder). Done now, so
        // that the message asks the user to remove only what still stands.
        Stop(plat::ClearName(spillPath) ? txt::kErrSpillNameTakenInRunNowFree : txt::kErrSpillNameTakenInRun,
             spillPath);
    }
    if (fd < 0) SpillFailed(error, spillPath);
    spill_ = fd;
    spillPath_ = spillPath;
    spillRecords_ = entries - inMemory_;
    // Zeros written out (not a sparse file), so a full disk shows here.
    std::vector<double> zeros(std::min<int64_t>(spillRecords_, kSpillTransfer));
    for (int64_t at = 0; at < spillRecords_;) {
        const int64_t count = std::min<int64_t>(spillRecords_ - at, kSpillTransfer);
        TransferSpill(true, at, count, zeros.data());
        at += count;
    }
}

bool ClearSpillName(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return true;
    if (!S_ISLNK(st.st_mode) && !S_ISREG(st.st_mode)) return false;
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

void SkylineStore::TransferSpill(bool write, int64_t record, int64_t count, double* data) const {
    if (spill_ < 0) Stop(txt::kErrDiskFull, {});
    const int fd = spill_;
    char* p = reinterpret_cast<char*>(data);
    int64_t left = count * static_cast<int64_t>(sizeof(double));
    off_t offset = static_cast<off_t>(record) * static_cast<off_t>(sizeof(double));
    static_assert(sizeof(off_t) == 8, "spill offsets need 64 bits");
    while (left > 0) {
        const size_t chunk = static_cast<size_t>(std::min<int64_t>(left, int64_t{1} << 30));
        const ssize_t done = write ? ::pwrite(fd, p, chunk, offset) : ::pread(fd, p, chunk, offset);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) SpillFailed(done < 0 ? errno : 0, spillPath_);
        p += done;
        offset += done;
        left -= done;
    }
}

double* SkylineStore::CachedRecord(int64_t record, bool write) const {
    if (cache_.empty()) cache_.resize(kCachePages);
    const int64_t page = record >> kCachePageShift;
    CachePage& c = cache_[static_cast<size_t>(page % kCachePages)];
    if (c.page != page) {
        const int64_t pageEntries = int64_t{1} << kCachePageShift;
        if (c.page >= 0 && c.dirty)
            TransferSpill(true, c.page * pageEntries, std::min(pageEntries, spillRecords_ - c.page * pageEntries),
                          c.data.data());
        c.data.resize(static_cast<size_t>(pageEntries));
        c.page = page;
        c.dirty = false;
        TransferSpill(false, page * pageEntries, std::min(pageEntries, spillRecords_ - page * pageEntries),
                      c.data.data());
        cacheUsed_ = true;
    }
    c.dirty = c.dirty || write;
    return &c.data[static_cast<size_t>(record & ((int64_t{1} << kCachePageShift) - 1))];
}

void SkylineStore::FlushCache() const {
    if (!cacheUsed_) return;
    const int64_t pageEntries = int64_t{1} << kCachePageShift;
    for (CachePage& c : cache_) {
        if (c.page >= 0 && c.dirty && spill_ >= 0)
            TransferSpill(true, c.page * pageEntries, std::min(pageEntries, spillRecords_ - c.page * pageEntries),
                          c.data.data());
        c.page = -1;
        c.dirty = false;
    }
    cacheUsed_ = false;
}

double SkylineStore::GetSpilled(int64_t a) const {
    int64_t r = a - inMemory_;
    if (r > spillRecords_) r = spillRecords_;
    if (r < 1) r = 1;
    if (spill_ < 0) return 0;
    return *CachedRecord(r - 1, false);
}

void SkylineStore::PutSpilled(int64_t a, double x) {
    int64_t r = a - inMemory_;
    if (r > spillRecords_) r = spillRecords_;
    if (r < 1) r = 1;
    *CachedRecord(r - 1, true) = x;
}

void SkylineStore::ReadRange(int64_t from, int64_t to, double* out) const {
    const int64_t split = std::min(to, inMemory_ + 1);
    if (split > from) std::copy(memory_.get() + (from - 1), memory_.get() + (split - 1), out);
    if (to > split) {
        FlushCache();
        const int64_t start = std::max(from, split);
        TransferSpill(false, start - inMemory_ - 1, to - start, out + (start - from));
    }
}

void SkylineStore::WriteRange(int64_t from, int64_t to, const double* in) {
    const int64_t split = std::min(to, inMemory_ + 1);
    if (split > from) std::copy(in, in + (split - from), memory_.get() + (from - 1));
    if (to > split) {
        FlushCache();
        const int64_t start = std::max(from, split);
        TransferSpill(true, start - inMemory_ - 1, to - start, const_cast<double*>(in + (start - from)));
    }
}

void SkylineStore::SpillFailed(int error, const std::string& path) const {
    // Only a disk without room (or a quota used up) is reported as such; any
    // other fault names the file and the system's name of the error.
    if (error == ENOSPC || error == EDQUOT) Stop(txt::kErrDiskFull, {});
    std::string detail = path;
    if (error != 0) {
        const char* name = ::strerrorname_np(error);
        detail += " (" + (name ? std::string(name) : "chyba č. " + std::to_string(error)) + ")";
    }
    Stop(txt::kErrSpillDiskError, detail);
}

void SkylineStore::Stop(int textId, const std::string& detail) const {
    auto* self = const_cast<SkylineStore*>(this);
    self->cache_.clear();
    self->cacheUsed_ = false;
    self->RemoveSpill();
    if (status_) status_->FatalError(textId, detail);
    throw FatalRunError{};
}

void SkylineStore::RemoveSpill() {
    for (CachePage& c : cache_) c.page = -1;
    cacheUsed_ = false;
    if (spill_ >= 0) {
        ::close(spill_);
        spill_ = -1;
    }
    // The name only: never a folder, never what a link put there points to.
    if (!spillPath_.empty()) {
        ::unlink(spillPath_.c_str());
        spillPath_.clear();
    }
    spillRecords_ = 0;
}

void SkylineStore::ClearEntries() {
    const int64_t memoryPart = std::min(entries_, inMemory_);
    if (memoryPart <= 0) return;
    // A large block is cleared in slices on several cores: its first touch
    // makes the system supply (and zero) every page, which one core does
    // slowly.
    const int64_t slices = std::clamp<int64_t>(memoryPart / (int64_t{1} << 23), 1,
                                               std::max(1u, std::thread::hardware_concurrency()));
    auto clear = [&](int64_t slice) {
        double* from = memory_.get() + memoryPart * slice / slices;
        double* to = memory_.get() + memoryPart * (slice + 1) / slices;
        std::fill(from, to, 0.0);
    };
    std::vector<std::thread> helpers;
    for (int64_t slice = 1; slice < slices; ++slice) helpers.emplace_back(clear, slice);
    clear(0);
    for (auto& t : helpers) t.join();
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

namespace {
// Visits the columns of a store in runs whose entries lie in one array:
// fn(q0, q1, entries, first), entry a of columns q0..q1-1 at entries[a - first].
// In memory that is one run; a spilled store is read in runs of about 32 MB
// (at least one column), upwards or downwards.
template <class Fn>
void SkylineColumnRuns(const SkylineStore& a, const Profile& p, bool upwards, Fn fn) {
    const auto& d = p.diagonal;
    if (const double* memory = a.MemoryEntries()) {
        fn(1, p.n + 1, memory, int64_t{1});
        return;
    }
    constexpr int64_t kRun = int64_t{1} << 22;
    std::vector<double> buffer;
    auto read = [&](int32_t q0, int32_t q1) {
        buffer.resize(static_cast<size_t>(d[q1] - d[q0]));
        a.ReadRange(d[q0], d[q1], buffer.data());
        fn(q0, q1, buffer.data(), d[q0]);
    };
    if (upwards) {
        for (int32_t q0 = 1; q0 <= p.n;) {
            int32_t q1 = q0 + 1;
            while (q1 <= p.n && d[q1 + 1] - d[q0] <= kRun) ++q1;
            read(q0, q1);
            q0 = q1;
        }
    } else {
        for (int32_t q1 = p.n + 1; q1 > 1;) {
            int32_t q0 = q1 - 1;
            while (q0 > 1 && d[q1] - d[q0 - 1] <= kRun) --q0;
            read(q0, q1);
            q1 = q0;
        }
    }
}
}  // namespace

void SolveSubstitution(const SkylineStore& a, const Profile& p, float* v, SolverProgress* progress) {
    const auto& d = p.diagonal;
    const int32_t nn = p.n;
    std::vector<double> pivots(static_cast<size_t>(nn) + 1);
    SkylineColumnRuns(a, p, true, [&](int32_t q0, int32_t q1, const double* f, int64_t first) {
        for (int32_t n = q0; n < q1; ++n) {
            if (progress && n % 50 == 0) progress->Substituting(n);
            const int64_t kl = d[n] + 1;
            const int64_t ku = d[n + 1] - 1;
            pivots[n] = f[d[n] - first];
            if (ku >= kl) {
                int64_t k = n;
                double c = 0;
                for (int64_t e = kl; e <= ku; ++e) {
                    --k;
                    c += f[e - first] * v[k];
                }
                v[n] = static_cast<float>(v[n] - c);
            }
        }
    });
    for (int32_t n = 1; n <= nn; ++n) v[n] = static_cast<float>(v[n] / pivots[n]);
    if (nn > 1) {
        SkylineColumnRuns(a, p, false, [&](int32_t q0, int32_t q1, const double* f, int64_t first) {
            for (int32_t n = q1 - 1; n >= std::max(q0, 2); --n) {
                const int32_t l = nn - n + 2;
                if (progress && l % 50 == 0) progress->Substituting(l);
                const int64_t kl = d[n] + 1;
                const int64_t ku = d[n + 1] - 1;
                int64_t k = n;
                const double vn = v[n];
                for (int64_t e = kl; e <= ku; ++e) {
                    --k;
                    v[k] = static_cast<float>(v[k] - f[e - first] * vn);
                }
            }
        });
    }
}

namespace {
// Σ a[i]·b[i] in sixteen partial sums by i mod 16 over the whole groups of
// sixteen, added as t_l = (s_l + s_{4+l}) + (s_{8+l} + s_{12+l}) and
// (t0 + t1) + (t2 + t3); the rest follows one by one. The vector form below
// does the same products and sums lane by lane (four registers of four), so
// both paths give the same bits.
double PlainDot(const double* __restrict a, const double* __restrict b, int64_t len) {
    double s[16] = {};
    int64_t i = 0;
    for (; i + 16 <= len; i += 16)
        for (int l = 0; l < 16; ++l) s[l] += a[i + l] * b[i + l];
    double t[4];
    for (int l = 0; l < 4; ++l) t[l] = (s[l] + s[4 + l]) + (s[8 + l] + s[12 + l]);
    double r = (t[0] + t[1]) + (t[2] + t[3]);
    for (; i < len; ++i) r += a[i] * b[i];
    return r;
}

__attribute__((target("avx2"))) double PlainDotAvx2(const double* a, const double* b, int64_t len) {
    __m256d s0 = _mm256_setzero_pd(), s1 = s0, s2 = s0, s3 = s0;
    int64_t i = 0;
    for (; i + 16 <= len; i += 16) {
        s0 = _mm256_add_pd(s0, _mm256_mul_pd(_mm256_loadu_pd(a + i), _mm256_loadu_pd(b + i)));
        s1 = _mm256_add_pd(s1, _mm256_mul_pd(_mm256_loadu_pd(a + i + 4), _mm256_loadu_pd(b + i + 4)));
        s2 = _mm256_add_pd(s2, _mm256_mul_pd(_mm256_loadu_pd(a + i + 8), _mm256_loadu_pd(b + i + 8)));
        s3 = _mm256_add_pd(s3, _mm256_mul_pd(_mm256_loadu_pd(a + i + 12), _mm256_loadu_pd(b + i + 12)));
    }
    alignas(32) double t[4];
    _mm256_store_pd(t, _mm256_add_pd(_mm256_add_pd(s0, s1), _mm256_add_pd(s2, s3)));
    double r = (t[0] + t[1]) + (t[2] + t[3]);
    for (; i < len; ++i) r += a[i] * b[i];
    return r;
}

void PlainSubtractScaled(double* __restrict y, const double* __restrict a, double s, int64_t len) {
    for (int64_t i = 0; i < len; ++i) y[i] -= a[i] * s;
}

__attribute__((target("avx2"))) void SubtractScaledAvx2(double* y, const double* a, double s, int64_t len) {
    const __m256d sv = _mm256_set1_pd(s);
    int64_t i = 0;
    for (; i + 4 <= len; i += 4)
        _mm256_storeu_pd(y + i, _mm256_sub_pd(_mm256_loadu_pd(y + i), _mm256_mul_pd(_mm256_loadu_pd(a + i), sv)));
    for (; i < len; ++i) y[i] -= a[i] * s;
}

}  // namespace

double DotProduct(const double* a, const double* b, int64_t len, bool portable) {
    static const bool available = __builtin_cpu_supports("avx2");
    return available && !portable ? PlainDotAvx2(a, b, len) : PlainDot(a, b, len);
}

void SubtractScaled(double* y, const double* a, double s, int64_t len, bool portable) {
    static const bool available = __builtin_cpu_supports("avx2");
    if (available && !portable) SubtractScaledAvx2(y, a, s, len);
    else PlainSubtractScaled(y, a, s, len);
}

}  // namespace kv::calc
