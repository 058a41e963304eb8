#include "main/task/axes.h"

#include "platform/core/numtext.h"

#include <algorithm>
#include <cmath>

namespace kv {

AxisArray AxisX{};
AxisArray AxisY{};
AxisArray AxisZ{};
int32_t AxisUpperX = -1;
int32_t AxisUpperY = -1;
int32_t AxisUpperZ = -1;
int32_t NumUnknowns = 0;

AxisArray& AxisValues(Axis a) {
    switch (a) {
        case Axis::X: return AxisX;
        case Axis::Y: return AxisY;
        default: return AxisZ;
    }
}

int32_t& AxisUpper(Axis a) {
    switch (a) {
        case Axis::X: return AxisUpperX;
        case Axis::Y: return AxisUpperY;
        default: return AxisUpperZ;
    }
}

bool AxisMatch(float x, float a) {
    float d = static_cast<float>(std::fabs(static_cast<double>(x) - static_cast<double>(a)));
    return d < 5e-6f;
}

namespace {

// First matching index of the value as passed, -1 when none.
int FindMatch(Axis a, float value) {
    const AxisArray& v = AxisValues(a);
    int32_t upper = AxisUpper(a);
    for (int32_t i = 0; i <= upper && i < kAxisCapacity; ++i)
        if (AxisMatch(value, v[i])) return i;
    return -1;
}

// Two coordinates that round to the same four-decimal value would make a
// zero interval, which the refinement cannot split: the rounded coordinate
// is tested as well.
int FindMatchOrRounded(Axis a, float value) {
    int i = FindMatch(a, value);
    if (i >= 0) return i;
    float r = plat::Round4(value);
    return r == value ? -1 : FindMatch(a, r);
}

}  // namespace

bool InAxis(Axis a, float value) { return FindMatchOrRounded(a, value) >= 0; }
bool InAxisX(float v) { return InAxis(Axis::X, v); }
bool InAxisY(float v) { return InAxis(Axis::Y, v); }
bool InAxisZ(float v) { return InAxis(Axis::Z, v); }

int16_t AxisIndex(Axis a, float value) {
    return static_cast<int16_t>(FindMatchOrRounded(a, value) + 1);
}
int16_t AxisIndexX(float v) { return AxisIndex(Axis::X, v); }
int16_t AxisIndexY(float v) { return AxisIndex(Axis::Y, v); }
int16_t AxisIndexZ(float v) { return AxisIndex(Axis::Z, v); }

void AddAxis(Axis a, float value, int16_t& flag) {
    flag = 0;
    if (FindMatchOrRounded(a, value) >= 0) return;
    int32_t& upper = AxisUpper(a);
    if (upper + 1 >= kAxisCapacity) {
        flag = 1;
        return;
    }
    ++upper;
    AxisValues(a)[upper] = plat::Round4(value);
}
void AddAxisX(float v, int16_t& flag) { AddAxis(Axis::X, v, flag); }
void AddAxisY(float v, int16_t& flag) { AddAxis(Axis::Y, v, flag); }
void AddAxisZ(float v, int16_t& flag) { AddAxis(Axis::Z, v, flag); }

void ClearAxis(Axis a) { AxisUpper(a) = -1; }

void ResetAxes() {
    for (Axis a : {Axis::X, Axis::Y, Axis::Z}) {
        AxisUpper(a) = -1;
        AxisValues(a).fill(kAxisUnused);
    }
}

void SortAxes() {
    if (AxisUpperX < 0 || AxisUpperY < 0 || AxisUpperZ < 0) return;
    for (Axis a : {Axis::X, Axis::Y, Axis::Z}) {
        AxisArray& v = AxisValues(a);
        int32_t upper = std::min<int32_t>(AxisUpper(a), kAxisCapacity - 1);
        // Insertion sort: stable like the neighbour-swapping passes (equal
        // values keep their order), and linear for the usual case of one
        // value appended to a sorted list.
        for (int32_t i = 1; i <= upper; ++i) {
            float x = v[i];
            int32_t j = i - 1;
            while (j >= 0 && v[j] > x) {
                v[j + 1] = v[j];
                --j;
            }
            v[j + 1] = x;
        }
    }
}

}  // namespace kv
