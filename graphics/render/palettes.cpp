#include "graphics/render/palettes.h"

namespace kv::graphics {

namespace {

constexpr plat::DrawColour kTemperatureColours[kTemperatureBands] = {
    {240, 80, 210}, {240, 80, 240}, {210, 80, 240}, {180, 80, 240}, {150, 80, 240},
    {120, 80, 240}, {90, 80, 240},  {90, 110, 240}, {90, 140, 240}, {90, 170, 240},
    {90, 200, 240}, {90, 230, 240}, {90, 230, 210}, {90, 230, 180}, {90, 230, 150},
    {90, 230, 120}, {90, 230, 90},  {120, 230, 90}, {150, 230, 90}, {180, 230, 90},
    {200, 230, 90}, {220, 230, 90}, {240, 230, 90}, {240, 210, 90}, {240, 190, 90},
    {240, 170, 90}, {240, 150, 80}, {240, 130, 80}, {240, 110, 80}, {240, 80, 80},
};

constexpr plat::DrawColour kHumidityColours[kHumidityBands] = {
    {233, 247, 252}, {201, 235, 248}, {181, 227, 244}, {149, 215, 240}, {106, 199, 234},
    {75, 186, 228},  {32, 166, 217},  {26, 135, 176},  {20, 106, 139},  {17, 89, 117},
};

const IsolinePen kIsolinePens[8] = {
    {plat::PenStyle::Solid, 3, {255, 0, 0}},        {plat::PenStyle::Solid, 3, {0, 0, 255}},
    {plat::PenStyle::Solid, 3, {0, 255, 0}},        {plat::PenStyle::Solid, 3, {255, 0, 255}},
    {plat::PenStyle::Solid, 1, {255, 0, 0}},        {plat::PenStyle::Dot, 1, {0, 0, 255}},
    {plat::PenStyle::DashDot, 1, {0, 128, 0}},      {plat::PenStyle::DashDotDot, 1, {255, 0, 255}},
};

}  // namespace

plat::DrawColour TemperaturePalette(int k) {
    return k >= 1 && k <= kTemperatureBands ? kTemperatureColours[k - 1] : plat::DrawColour{};
}

plat::DrawColour HumidityPalette(int k) {
    return k >= 1 && k <= kHumidityBands ? kHumidityColours[k - 1] : plat::DrawColour{};
}

IsolinePen IsolinePenOfSlot(int slot) {
    return slot >= 1 && slot <= 8 ? kIsolinePens[slot - 1] : IsolinePen{};
}

}  // namespace kv::graphics
