// Skyline (profile) store of the symmetric system matrix and its LDLᵀ
// factorisation and substitution.
//
// Only the upper triangle is kept, column after column: column q holds rows
// q - height .. q, its diagonal at D[q], row r < q at D[q] + (q - r); D[1] = 1
// and D[n + 1] is one past the last entry. Entries are addressed from 1. Get
// and Put reach single entries (those in the spill file through a cache of
// whole pages); the solver reads and writes whole ranges of columns.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "calc/status.h"

namespace kv::calc {

class SkylineStore {
public:
    // `inMemory`: entries kept in memory; the rest go to the spill file.
    SkylineStore(int64_t inMemory, CalcStatus* status);
    ~SkylineStore();
    SkylineStore(const SkylineStore&) = delete;
    SkylineStore& operator=(const SkylineStore&) = delete;

    // Makes room for `entries` entries. The memory part is allocated once and
    // reused by later calls of the same size (nothing is touched here). When
    // the entries exceed the memory part, the spill file is made anew at
    // `spillPath` with one zero record per further entry, exclusively and
    // never through a link: a symbolic link or a file standing under the
    // name is removed first (ClearSpillName), never what a link points to;
    // anything else there ends the run, never opened. What the run's end
    // would remove anyway (the name of anything but a folder, as
    // RemoveRunTemporaries does) goes at once, and the text follows what
    // stands there then: kErrSpillNameTakenInRun and the path, asking the
    // user to remove it; kErrSpillNameTakenInRunNowFree where nothing stands
    // there any more. A failed write removes the file and
    // ends the run: with the disk-full error where the disk has no room or
    // the quota is used up, else with kErrSpillDiskError, the path and the
    // system's name of the error.
    void Prepare(int64_t entries, const std::string& spillPath);

    double Get(int64_t a) const {
        return a <= inMemory_ ? memory_[a - 1] : GetSpilled(a);
    }
    void Put(int64_t a, double x) {
        if (a <= inMemory_) memory_[a - 1] = x;
        else PutSpilled(a, x);
    }

    // Entries [from, to) copied out of or into the store: the memory part
    // directly, the spilled part in large transfers at 64-bit offsets. A
    // failed transfer ends the run as a failed write in Prepare does.
    void ReadRange(int64_t from, int64_t to, double* out) const;
    void WriteRange(int64_t from, int64_t to, const double* in);

    // Right after Prepare: entries 1..Entries() become zero. The memory part
    // is cleared as one block; a spill file is new and zero already.
    void ClearEntries();
    // All entries as one array (entry a at [a - 1]) when none is spilled;
    // null otherwise.
    double* MemoryEntries() { return spill_ >= 0 ? nullptr : memory_.get(); }
    const double* MemoryEntries() const { return spill_ >= 0 ? nullptr : memory_.get(); }

    int64_t Entries() const { return entries_; }
    int64_t InMemoryLimit() const { return inMemory_; }
    bool Spilled() const { return spill_ >= 0; }
    // Closes and deletes the spill file (end of the run).
    void RemoveSpill();
    // Frees the memory part.
    void Release();

private:
    double GetSpilled(int64_t a) const;
    void PutSpilled(int64_t a, double x);
    // Ends the run for a fault of the spill file (`error` the system's, 0 for
    // a file found shorter than written), its file removed first.
    [[noreturn]] void SpillFailed(int error, const std::string& path) const;
    [[noreturn]] void Stop(int textId, const std::string& detail) const;
    // The page cache of the spill file (records counted from 0).
    double* CachedRecord(int64_t record, bool write) const;
    void FlushCache() const;  // dirty pages written, every page dropped
    void TransferSpill(bool write, int64_t record, int64_t count, double* data) const;

    int64_t inMemory_;
    CalcStatus* status_;
    struct FreeBlock { void operator()(double* p) const; };
    std::unique_ptr<double[], FreeBlock> memory_;
    int64_t capacity_ = 0;   // allocated entries of memory_
    int64_t entries_ = 0;
    int64_t spillRecords_ = 0;
    int spill_ = -1;          // the spill file's descriptor
    std::string spillPath_;   // the spill file this store made, while it stands
    struct CachePage {
        int64_t page = -1;
        bool dirty = false;
        std::vector<double> data;
    };
    mutable std::vector<CachePage> cache_;
    mutable bool cacheUsed_ = false;
};

// Makes the name of a spill file free for a new one: a symbolic link or a
// file standing there (an earlier run's leftover, or put there by anyone
// who may write in the folder) is removed, the name and never what a link
// points to. False when something else stands there (a folder, a named
// pipe, a socket, a device) or what stands there cannot be removed; it is
// then left as it is, and nothing is opened. A name that cannot even be
// looked at is left to the making of the file, which names the fault.
bool ClearSpillName(const std::string& path);

// How many sets of factors a run keeps: 0 (none: every solution factorises
// afresh), 1 (one store, factorised again whenever the matrix changes), 2
// (temperature and vapour) or 3 (also the vapour matrix with the
// condensation zone held). More than one set is kept only when the profile
// lies wholly in memory and the sets fit in the memory budget.
struct FactorPolicy {
    int maxSets = 3;
    int64_t memoryBudgetBytes = 0;  // 0: half the physical memory
    // Zone passes through kept factors and a small dense system; false solves
    // every pass completely.
    bool zonePassesThroughFactors = true;
    // Nodes a pass may add to the dense system before a factorisation is
    // made instead; -1: as long as their columns cost less than a quarter
    // of a factorisation.
    int maxNewNodesPerPass = -1;
    // Nodes held beyond the kept factors before the dense system (two packed
    // triangles) folds into a fresh factorisation instead of growing.
    int maxHeldNodes = 2000;
    // Threads of a factorisation (0: every core for large profiles). The
    // factors are the same bits for any count.
    int factorThreads = 0;
};

// The profile of a system: column heights and diagonal addresses, 1-based
// (D has n + 2 slots, D[n + 1] one past the last entry).
struct Profile {
    int32_t n = 0;
    std::vector<int32_t> height;     // 1..n
    std::vector<int64_t> diagonal;   // 1..n+1
    int64_t Entries() const { return diagonal[n + 1] - 1; }
    // Sizes the arrays for n unknowns (allocation only when n grows) and
    // clears the heights.
    void Reset(int32_t unknowns);
    void FillDiagonalAddresses();
};

// Progress of the solver: called with the column (or step) number at every
// 50th one, for the status line.
class SolverProgress {
public:
    virtual ~SolverProgress() = default;
    virtual void Factorizing(int32_t column) = 0;
    virtual void Substituting(int32_t step) = 0;
};

// The kernels of the factorisation, all giving the same bits: the widest
// this machine runs (AVX-512 registers), the vector one (AVX2 with FMA), the
// portable one (std::fma).
enum class FactorKernel { Best, Vector, Portable };

// What the threads of a factorisation did (for the bench): per thread the
// seconds spent working and waiting for the columns above its rows to
// finish, the chunks of columns it took, and its working spans in seconds
// from the start.
struct FactorTimeline {
    struct Thread {
        double busy = 0, waiting = 0;
        int64_t chunks = 0;
        std::vector<std::pair<double, double>> spans;
    };
    std::vector<Thread> threads;
    double wall = 0;
};

struct FactorOptions {
    int threads = 0;  // 0: every core for large profiles, one for small
    FactorKernel kernel = FactorKernel::Best;  // at most this one
    FactorTimeline* timeline = nullptr;        // filled when given
    // Columns before this one (1 or a multiple of four) hold finished
    // factors already and stay as they are; only a store wholly in memory.
    // The columns factorised then are those a whole factorisation gives.
    int32_t fromColumn = 1;
};

// In-place LDLᵀ by active columns, blocked and on several threads. Returns
// false at the first pivot <= 0 (the columns before it stay factorised).
// Sums in 8 bytes in an order fixed by the code alone, so the factors are
// the same bits for any thread count, kernel or machine; every value stored
// back is clamped to ±1.7e38. Progress every 50th column as the work passes
// it, from the calling thread only.
bool FactorizeMatrix(SkylineStore& a, const Profile& p, SolverProgress* progress, const FactorOptions& options = {});
// The widest kernel this machine runs.
FactorKernel FactorKernelInUse();
// Reduction, division and back substitution of v (by equation number, from
// 1; Singles as the field is kept).
void SolveSubstitution(const SkylineStore& a, const Profile& p, float* v, SolverProgress* progress);

// The same three steps with factors held in memory (entry a at f[a - 1]) for
// `count` right-hand sides at once, all in 8-byte reals: x[q * count + j] is
// entry q (1..n) of vector j. Rows below `first` must be zero on entry; the
// reduction starts there. Only rows from `lowest` up are solved (1: all);
// the rows below it are left unfinished. Progress every 50th column of the
// back substitution.
// Each vector is solved by its own operations in an order the code fixes
// (calc/skyline_solve.cpp), so its bits depend neither on `count`, on its
// place among the others, on `first` below its first nonzero row nor on
// `lowest` below the rows asked for; the vector paths (AVX-512, AVX2, chosen
// at run time) give the same bits as the portable one, which `portable`
// asks for. Counts in multiples of eight use the registers best.
void SolveInMemory(const double* f, const Profile& p, double* x, int count, int32_t first, int32_t lowest,
                   SolverProgress* progress, bool portable = false);

// Σ a[i]·b[i] in sixteen partial sums by i mod 16 (calc/skyline.cpp), the
// same bits on the vector and the portable path.
double DotProduct(const double* a, const double* b, int64_t len, bool portable = false);
// y[i] −= a[i]·s, the product rounded before the subtraction, each entry on
// its own: the same bits on the vector and the portable path.
void SubtractScaled(double* y, const double* a, double s, int64_t len, bool portable = false);

}  // namespace kv::calc
