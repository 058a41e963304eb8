// Equivalent thermal conductivity of a closed or slightly ventilated air
// layer: the table of typical thicknesses, the detailed method with
// convection and radiation coefficients, and small or divided cavities.
// Inputs and results are Singles; the thickness is carried in double
// precision where the methods raise it to powers. A layer the inputs do not
// describe gives valid = false with every value 0; λ is never 0 or negative
// when valid.
#pragma once

namespace kv::calc {

enum class HeatFlow { Up = 0, Horizontal = 1, Down = 2 };

struct AirLayerInput {
    float d = 0;                     // thickness, m
    HeatFlow flow = HeatFlow::Up;
    bool ventilated = false;         // slightly ventilated layer
    float eps1 = 0, eps2 = 0;        // emissivities of the two surfaces
    float tm = 0;                    // mean temperature, °C
    float deltaT = 0;                // difference of the surface temperatures, K
    float b = 0;                     // width of a small cavity, m
};

struct AirLayerResult {
    bool valid = false;
    float ha = 0;       // convective coefficient, W/(m²·K) (detailed methods)
    float hr = 0;       // radiative coefficient, W/(m²·K) (detailed methods)
    float r = 0;        // thermal resistance, m²·K/W
    float lambda = 0;   // d / R, W/(m·K)
};

// Table of typical thicknesses: a layer thinner than 5 mm counts as 5 mm
// (for λ as well); R interpolated linearly in its direction's column,
// constant above the last point; a ventilated layer has half of it, at most
// 0.15. Needs d > 0.
AirLayerResult CalcAirLayerTable(const AirLayerInput& in);

// Detailed method: ha by direction and ΔT (at least 0.025 / d), hr from the
// black-body coefficient at Tm and the two emissivities; R = 1 / (ha + hr),
// 0.1 when that sum is not positive. Needs d, ε1, ε2 > 0 and a finite hr.
AirLayerResult CalcAirLayerDetailed(const AirLayerInput& in);

// Small or divided cavities of width b: hr also weighs the view between the
// side walls. R = 1 / (ha + hr), 0.1 when the sum is 0; a negative sum has
// no result. Needs d, ε1, ε2, b > 0 and a finite hr.
AirLayerResult CalcSmallCavity(const AirLayerInput& in);

// The pieces of the detailed methods, for the dialog's tests.
float ConvectiveCoefficient(HeatFlow flow, double d, float deltaT);
float BlackBodyRadiation(float tm);

}  // namespace kv::calc
