// Base axes from a task's regions and conditions, the count of unknowns of a
// grid and the automatic grid generation.
//
// Plain C++: the task panel's grid boxes and the progress label are reached
// through NetPanel, messages are returned as outcomes for the caller to show.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "main/task/axes.h"

namespace kv {

// What the grid generation needs of the active task panel and of the form
// that shows its progress.
class NetPanel {
public:
    virtual ~NetPanel() = default;
    // txtGPN, txtGR(i), txtGL(i), i = 0, 1, 2 for X, Y, Z.
    virtual std::string LimitText() const = 0;
    virtual std::string RatioText(int i) const = 0;
    virtual std::string LengthText(int i) const = 0;
    virtual void SetLimitText(const std::string& t) = 0;
    virtual void SetRatioText(int i, const std::string& t) = 0;
    virtual void SetLengthText(int i, const std::string& t) = 0;
    // The system's decimal separator, used for the texts written back.
    virtual char DecimalSeparator() const { return '.'; }
    // Sets the progress label and repaints the form at once.
    virtual void ShowProgress(const std::string& caption) {}
    // Wait cursor on/off around long steps.
    virtual void WaitCursor(bool on) {}
};

// The maximum number of unknowns the task description form derives from
// the header's three minimum axis counts: 3 · X · Y · Z (0 when it does not
// fit 32 bits).
int32_t DerivedMaxUnknowns(int32_t x, int32_t y, int32_t z);

// Progress texts, which the caller takes from the string table (ids in
// kNetText*); empty texts show an empty progress label.
inline constexpr int kNetTextGenerating = 9076;  // "Generování os výpočetní sítě:"
inline constexpr int kNetTextAxes = 9081;        // "os"
inline constexpr int kNetTextChecking = 2210;    // "Kontrola počtu neznámých:"
struct NetTexts {
    std::string generating;
    std::string axes;
    std::string checking;
};

enum class NetFailure {
    None,
    TooManyAxes,        // base axes of a direction do not fit a list
    TooManyUnknowns,    // the base grid has more than 65000 unknowns
    LimitTooLow,        // targets cannot be relaxed further
    TooManyAxesRetry,   // re-reading the base axes of a direction filled its list
};

// The message box for a failure: a beep first, then the box. The texts are
// string-table ids: the title and the lines, which the caller joins by "\n".
struct NetMessage {
    bool stopIcon = false;   // stop icon; exclamation otherwise
    int titleId = 0;         // 28 "Pozor"; 0 for no failure
    std::vector<int> lineIds;
};
NetMessage NetFailureMessage(NetFailure f);

// The used region boxes of a region file, read once; the bounds are widened
// by 1e-6 m as the point test needs them.
struct RegionBoxes {
    struct Box { float lo[3]; float hi[3]; };
    std::vector<Box> boxes;
};
RegionBoxes LoadRegionBoxes(const std::string& stem);
bool PointInRegions(const RegionBoxes& regions, float x, float y, float z);
bool PointInRegions(const std::string& stem, float x, float y, float z);

// Empties the list of the direction and adds both edges of that direction of
// every used region row, then of every used condition row. flag 1 = full.
void ReadCorners(const std::string& stem, Axis a, int16_t& flag);
void ReadCornersX(const std::string& stem, int16_t& flag);
void ReadCornersY(const std::string& stem, int16_t& flag);
void ReadCornersZ(const std::string& stem, int16_t& flag);

// Builds the three base-axis lists (sorted) and checks their size and the
// number of unknowns of the base grid. Returns None or the failure.
NetFailure BaseAxes(const std::string& stem, NetPanel* panel = nullptr);

// Number of grid points of the current lists that lie in a region; the
// region file is read once. With a panel, progress is shown every 1000
// counted points.
int32_t CountGridUnknowns(const std::string& stem, NetPanel* panel = nullptr,
                          const NetTexts& texts = NetTexts());

// Interval search on one list (see the generation).
int FindLongInterval(Axis a, float length);
int FindUnevenPair(Axis a, float ratio);
// Refines one list by length, then by ratio; flag 1 when the list became
// full or an interval could not be split further.
void RefineAxis(Axis a, float ratio, float length, int16_t& flag);

// A grid the generation must not coarsen: the unknowns of the grid the task
// has now (0: none to keep). When the limit would be lower, the generation
// takes the limit the panel stores from the last generation if that is not
// lower, else those unknowns; `kept` then tells that the grid generated has
// more unknowns than the limit alone would have allowed.
struct NetKeep {
    int32_t currentUnknowns = 0;
    bool kept = false;  // out
};

// The automatic grid generation of the task `stem` with the header record's
// maximum number of unknowns and minimum axis counts. On success the axis
// lists hold the refined sorted grid, NumUnknowns its unknowns, and the
// panel's boxes the limit and the final targets; on failure the boxes and
// NumUnknowns are unchanged.
NetFailure GenerateNet(const std::string& stem, int32_t maxUnknowns,
                       int32_t minAxesX, int32_t minAxesY, int32_t minAxesZ,
                       NetPanel& panel, const NetTexts& texts = NetTexts(), NetKeep* keep = nullptr);

// A stored number text with a point or a comma as decimal separator,
// whichever the system used when it was written; false when it is no number.
bool ParseNumberText(const std::string& text, float& out);

}  // namespace kv
