// The region section of the solver input: the end-marker line and one block
// of lines per used region row, appended before a calculation so that the
// calculation can name the regions in its protocol.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace kv::trn {

// One row of a region page, as much of it as the section needs.
struct TrnRegionRowInput {
    int32_t used = 0;        // the row is written when this is exactly 1
    std::string nameBytes;   // the 20-byte name field as stored (Windows-1250)
    float lambda[3] = {};    // X, Y, Z
    float mu[3] = {};
    float heatSource = 0;
    float box[6] = {};       // X1, X2, Y1, Y2, Z1, Z2
};

// The section's bytes: the end-marker line, then 14 lines per row whose used
// flag is 1, in the order given (page by page, rows 1 to 10). Lines end with
// CR LF; numbers are in the Str form; a λ of 0 or less is written as 1E-05,
// μ, the heat source and the box as stored. A region file without any page
// gives nothing at all, not even the marker.
std::string RegionSectionBytes(int32_t pageCount, std::span<const TrnRegionRowInput> rows);

enum class TrnAppendStatus {
    Appended,        // the section (or nothing, for a file without pages) was appended
    TrnNotOpened,    // the solver input cannot be opened for appending
    RegionsNotRead,  // the region file could not be converted or read: nothing appended
    WriteFailed,     // writing failed: the solver input is left as it was
};

// Reads the region pages for the section: the page count and the rows of all
// pages in order. False when the region file cannot be converted or read.
using TrnRegionLoader = std::function<bool(int32_t& pageCount, std::vector<TrnRegionRowInput>& rows)>;

// Appends the region section to the solver input at `trnPath` (found without
// regard to case). The solver input is opened for appending first; only then
// are the regions loaded, so a missing solver input is reported before the
// region file is touched. Nothing is appended when loading fails, and a
// failed write leaves the file as it was (no half section).
TrnAppendStatus AppendDt3ToTrn(const std::string& trnPath, const TrnRegionLoader& loadRegions);

}  // namespace kv::trn
