// The view state of the graphics program: what every command, dialog and
// drawing routine reads and changes. Flags hold -1 for true and 0 for false,
// as the drawing routines and the dialogs test them.
#pragma once

#include <array>
#include <cstdint>

namespace kv::graphics {

// View modes; there is no mode 6.
inline constexpr int32_t kViewRegions = 0;        // the model in material colours
inline constexpr int32_t kViewConditions = 1;     // boundary conditions
inline constexpr int32_t kViewIsotherms3D = 2;
inline constexpr int32_t kViewTemperature3D = 3;
inline constexpr int32_t kViewIsotherms2D = 4;
inline constexpr int32_t kViewTemperature2D = 5;
inline constexpr int32_t kViewHumidity3D = 7;
inline constexpr int32_t kViewHumidity2D = 8;
inline constexpr int32_t kViewBalance = 9;        // annual moisture balance

inline constexpr int32_t kTrue = -1;
inline constexpr int32_t kFalse = 0;

// The annual moisture balance of the last stem.BOD that carried one: the
// month the model year starts with (0 when no month condenses), g and the
// accumulated condensate Ma (kg) of each month of the model year in file
// order, and the file's final value.
struct MoistureBalance {
    bool present = false;
    int16_t startMonth = 0;
    std::array<float, 12> flow{}, moisture{};
    float finalValue = 0;
};

struct ViewState {
    int32_t viewMode = kViewRegions;
    int32_t keepResults = kFalse;  // -1: draw the node values already loaded
    int32_t askSection = kTrue;    // -1: the view asks its question before drawing
    int16_t userRange = kFalse;    // -1: the field views take the user's colour range
    float zoomFactor = 1.0f;       // 1..2 in steps of 0.2
    float panX = 0.0f, panY = 0.0f;
    float azimuth = 225.0f, zenith = 135.0f;  // degrees
    float rotationStep = 10.0f;               // degrees
    int32_t sectionPlane = 1;  // 1 parallel to XZ, 2 to YZ, 3 to XY
    int32_t sectionAxis = 1;   // grid line of the section
    int32_t cutX1 = 1, cutX2 = 1, cutY1 = 1, cutY2 = 1, cutZ1 = 1, cutZ2 = 1;  // grid lines
    int16_t showHiddenOutline = kTrue;
    float rangeMin = 0.0f, rangeMax = 0.0f;
    float displayRatio = -1.0f;  // Y/X of the picture; -1 none
    int16_t formReady = kFalse;  // -1 once the main window has been activated
    int32_t resizeCount = 0;     // resizes of the start-up handled (0, 1, 2)
    // Scale of the last drawn 2D section, picture units per metre (0: none yet).
    float sectionScaleX = 0.0f, sectionScaleY = 0.0f;
    // The eight isotherm values, -3000 for an empty slot.
    std::array<float, 8> isothermValues{-3000.0f, -3000.0f, -3000.0f, -3000.0f,
                                        -3000.0f, -3000.0f, -3000.0f, -3000.0f};
    // The lowest and highest value the field views last found in the data,
    // offered by the range dialog as the detail's range.
    float temperatureDataMin = 0.0f, temperatureDataMax = 0.0f;
    float humidityDataMin = 0.0f, humidityDataMax = 0.0f;
    MoistureBalance balance;
};

}  // namespace kv::graphics
