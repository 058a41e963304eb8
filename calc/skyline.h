// Skyline (profile) store of the symmetric system matrix and its LDLᵀ
// factorisation and substitution.
//
// Only the upper triangle is kept, column after column: column q holds rows
// q - height .. q, its diagonal at D[q], row r < q at D[q] + (q - r); D[1] = 1
// and D[n + 1] is one past the last entry. Entries are addressed from 1 and
// reached only through Get and Put, so the solver works the same whether an
// entry lies in memory or in the spill file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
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
    // the entries exceed the memory part, the spill file is created anew at
    // `spillPath` with one zero record per further entry; a failed write
    // removes it and ends the run with the disk-full error.
    void Prepare(int64_t entries, const std::string& spillPath);

    double Get(int64_t a) const {
        return a <= inMemory_ ? memory_[a - 1] : GetSpilled(a);
    }
    void Put(int64_t a, double x) {
        if (a <= inMemory_) memory_[a - 1] = x;
        else PutSpilled(a, x);
    }

    int64_t Entries() const { return entries_; }
    int64_t InMemoryLimit() const { return inMemory_; }
    bool Spilled() const { return spill_ != nullptr; }
    // Closes and deletes the spill file (end of the run).
    void RemoveSpill();
    // Frees the memory part.
    void Release();

private:
    double GetSpilled(int64_t a) const;
    void PutSpilled(int64_t a, double x);
    [[noreturn]] void DiskFull();

    int64_t inMemory_;
    CalcStatus* status_;
    std::unique_ptr<double[]> memory_;
    int64_t capacity_ = 0;   // allocated entries of memory_
    int64_t entries_ = 0;
    int64_t spillRecords_ = 0;
    std::FILE* spill_ = nullptr;
    std::string spillPath_;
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

// In-place LDLᵀ by active columns. Returns false at the first pivot <= 0 (the
// columns done so far stay factorised). Sums in 8 bytes; every value stored
// back is clamped to ±1.7e38.
bool FactorizeMatrix(SkylineStore& a, const Profile& p, SolverProgress* progress);
// Reduction, division and back substitution of v (by equation number, from
// 1; Singles as the field is kept).
void SolveSubstitution(const SkylineStore& a, const Profile& p, float* v, SolverProgress* progress);

}  // namespace kv::calc
