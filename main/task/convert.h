// Conversion of older layouts of stem.DT3, stem.DT4 and stem.MMV in place.
//
// An older layout is recognised by the file length; a length that is a whole
// multiple of the current record length always counts as current. Box edges
// given by axis numbers become coordinates taken from the axis spacing of
// stem.DT2. The converted records go to a temporary file of a name of its
// own beside the data file (plat::SafeFileWriter), which replaces the data
// file in one step only when the whole conversion succeeded.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kv {

enum class OldLayout { None, Dt3Old560, Dt3Old760, Dt3Old7000, Dt4Old440, MmvOld256 };

// Layout by file length (negative = missing, never an older layout).
OldLayout RecogniseDt3(int64_t length);
OldLayout RecogniseDt4(int64_t length);
OldLayout RecogniseMmv(int64_t length);

// Axis positions of stem.DT2: entry 0 is 0, entry n the sum of the first n
// intervals; upper is the last filled entry (-1 = none).
struct Dt2Axes {
    std::array<float, 100> x{}, y{}, z{};
    int32_t upperX = -1, upperY = -1, upperZ = -1;
    // Coordinate of a 1-based axis number of direction d (0 x, 1 y, 2 z):
    // 0 for 0 and for numbers outside 1..100.
    float Coordinate(int d, int32_t number) const;
};

// A message for the caller to show: a beep, then a box with the texts of the
// given string-table numbers on separate lines, title 28 "Pozor".
struct ConvertMessage {
    bool critical = false;  // critical icon; exclamation otherwise
    std::vector<int> textIds;
    bool empty() const { return textIds.empty(); }
};

struct ConvertOutcome {
    int16_t result = 0;  // 0 converted or nothing to convert; -1 failed
    ConvertMessage message;
};

// Reads stem.DT2 (created empty when missing, never through a link that
// leads nowhere) into fresh tables. Result 0
// when each direction has at least one interval, else 1 with the warning,
// whose second line is `messageId`.
ConvertOutcome CheckAxes(const std::string& dt2Path, int messageId, Dt2Axes& axes);

// Converts the file when it has an older layout; a missing file is created
// empty (never through a link that leads nowhere: such a link goes by its
// name). The data file is unchanged on every failure.
ConvertOutcome TransformDt3(const std::string& path);
ConvertOutcome TransformDt4(const std::string& path);
ConvertOutcome TransformMmv(const std::string& path);

// True when the panel regards the task as of an older layout: stem.DT3 not
// a multiple of 7640 bytes or stem.DT4 not a multiple of 1080.
bool HasOldLayoutLengths(int64_t dt3Length, int64_t dt4Length);

}  // namespace kv
