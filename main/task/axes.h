// The three shared grid axis lists of the main program and the procedures
// that add, find and sort coordinates in them.
//
// The lists belong to no task: every user (editor previews, the grid
// generation, the solver-input writer) fills them afresh before reading.
// All users run on the GUI thread, one after the other.
#pragma once

#include <array>
#include <cstdint>

namespace kv {

constexpr int kAxisCapacity = 200;
// Value of an entry that is not in use after BaseAxes has cleared a list.
constexpr float kAxisUnused = -100.0f;

using AxisArray = std::array<float, kAxisCapacity>;

// Coordinates in m, rounded to four decimals, ascending after SortAxes.
extern AxisArray AxisX;
extern AxisArray AxisY;
extern AxisArray AxisZ;
// Index of the last used entry; -1 when the list is empty.
extern int32_t AxisUpperX;
extern int32_t AxisUpperY;
extern int32_t AxisUpperZ;
// Number of unknowns of the last generated grid.
extern int32_t NumUnknowns;

enum class Axis { X = 0, Y = 1, Z = 2 };

// Direct access to one list by direction.
AxisArray& AxisValues(Axis a);
int32_t& AxisUpper(Axis a);

// |x - a| < 5e-6, the difference formed in double from the two singles and
// rounded to single, compared with 5e-6 as a single.
bool AxisMatch(float x, float a);

// True when a used value of the list matches the coordinate (as passed, or
// rounded to four decimals); false for an empty list.
bool InAxis(Axis a, float value);
bool InAxisX(float value);
bool InAxisY(float value);
bool InAxisZ(float value);

// 1-based position of the first used value that matches the coordinate;
// when none matches the coordinate as passed, the first that matches it
// rounded to four decimals; 0 when none matches or the list is empty.
int16_t AxisIndex(Axis a, float value);
int16_t AxisIndexX(float value);
int16_t AxisIndexY(float value);
int16_t AxisIndexZ(float value);

// Sets flag to 0. When the coordinate (as passed or rounded to four
// decimals) matches a used value nothing else happens; when the list already
// holds 200 values flag becomes 1 and the list is unchanged; otherwise the
// coordinate rounded to four decimals (Round4) is appended.
void AddAxis(Axis a, float value, int16_t& flag);
void AddAxisX(float value, int16_t& flag);
void AddAxisY(float value, int16_t& flag);
void AddAxisZ(float value, int16_t& flag);

// Empties one list (upper index -1; entries untouched).
void ClearAxis(Axis a);
// Empties all three lists and sets every entry to -100.
void ResetAxes();

// Sorts the three lists ascending by neighbour-swapping passes; does nothing
// at all when any of the three lists is empty.
void SortAxes();

}  // namespace kv
