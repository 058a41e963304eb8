// The calculation protocol stem.out: an RTF document in the files' single-
// byte code page, written section by section while the run goes on, each
// section in one go, so the protocol is complete up to the last finished
// section. The first section (the header, in a run) makes the file anew,
// exclusively and never through a link; every later one goes into that very
// file through its descriptor, and only while the name still leads to it
// (RunFile): where it no longer does (the file removed, renamed or replaced,
// its folder renamed away), nothing more is written and the run ends.
#pragma once

#include "calc/report/run_file.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace calcreport {

// Texts of the calculation program's string table, by id, in UTF-8.
using TextById = std::function<std::string(int id)>;
// Saturation pressure of water vapour in kPa at a temperature in °C.
using SaturationPressure = std::function<float(float)>;

// Strings that come from the task's files (names, author, ...) are kept as
// the bytes of the files' code page; texts of the string table are UTF-8.

struct TitleBlock {
    std::string name, author, date, order, variant;
    float exteriorTemperature = 0;
    float interiorTemperature = 0;
};

struct TaskSize {
    int axesX = 0, axesY = 0, axesZ = 0;
    int32_t elements = 0, nodes = 0;
};

struct MaterialRow {
    std::string name;                 // as read; cut to 15 characters when printed
    std::array<float, 3> lambda{};    // X, Y, Z
    std::array<float, 3> mu{};        // X, Y, Z
    float heatSource = 0;
};

struct BoundaryRow {
    int32_t patch = 0;
    int32_t firstNode = 0, secondNode = 0;
    float temperature = 0;
    float transfer = 0;      // h = 1/Rs
    float humidity = 0;      // %
    float vapourCode = 0;    // h,p in 1e-9 s/m
};

// The monthly climate after its conversions, calendar months January first.
struct MonthlyClimate {
    std::array<float, 12> days{}, interiorT{}, interiorP{}, exteriorT{}, exteriorP{};  // pressures in kPa
    int variant = 2;
    float humiditySurcharge = 0;
    std::string startMonthText;  // trimmed; "0" when the start month is computed
};

// One value per node of the grid plane (i, j, k), 1-based; empty for a node
// without an unknown.
struct NodeField {
    int nx = 0, ny = 0, nz = 0;
    std::function<std::optional<float>(int i, int j, int k)> value;
};

// The results of one environment (a group of patches facing the same air).
struct EnvironmentResult {
    float temperature = 0;          // T
    float transfer = 0;             // h of its last patch
    float humidity = 0;             // RH, %, at most 100
    float minSurfaceTemperature = 0;
    float heatFlow = 0;             // Q, W
    std::optional<float> coupling;  // L, W/K (only with exactly two temperatures)
    float temperatureFactor = 0;    // fRsi
    std::optional<float> dewPoint;  // Tw (T <= 100 and RH > 0.01)
    bool condenses = false;         // Ts,min <= Tw
    std::optional<float> maxHumidity;     // RH,max when it condenses and a value was found
    std::optional<float> minTemperature;  // T,min when it condenses and is defined
};

struct TemperatureResults {
    std::vector<EnvironmentResult> environments;
    float interiorTemperature = 0;
    float exteriorTemperature = 0;
    bool showErrorEstimate = true;  // false when heat sources were loaded
    double sumHeatFlow = 0;         // ΣQ over all patches
    double sumAbsHeatFlow = 0;      // Σ|Q|
};

struct VapourResults {
    float vapourIn = 0, vapourOut = 0;
    bool hasCondensation = false;
};

// One balance month i = 1..12 (index 0..11) after the rotation.
struct AnnualBalance {
    int startMonth = 0;               // calendar month of balance month 1
    std::string startMonthText;       // "0" when the start month was computed
    std::array<float, 12> rate{};     // kg/s
    std::array<float, 12> accumulated{};  // kg
};

struct RunOptions {
    bool grey = false;       // parameter 6 "g"
    bool vapourKind = false; // parameter 2 "2"
    bool fullPrint = false;  // parameter 4 "1"
};

class ProtocolWriter {
public:
    ProtocolWriter(std::string path, RunOptions options, TextById text,
                   SaturationPressure psat, WriteFailed failed);

    const std::string& path() const { return path_; }

    // Makes the file anew with the RTF header.
    void WriteHeader();
    void PrintTitleBlock(const TitleBlock& title);
    void PrintTaskSize(const TaskSize& size);
    void PrintAxisCoordinates(const std::vector<float>& coordinates, char letter);
    void PrintMaterials(const std::vector<MaterialRow>& materials);
    void PrintBoundaryConditionsHeader();
    void PrintBoundaryCondition(const BoundaryRow& row);
    void PrintBoundaryConditionsNote();
    void PrintMonthlyClimate(const MonthlyClimate& climate);

    // The temperature results (mode 1): heading, node field, the two
    // environment tables, the error estimate and
    // the end of the section; in a vapour run with full print the field of
    // saturation pressures of the node temperatures follows.
    void PrintTemperatureResults(const NodeField& temperatures, const TemperatureResults& results,
                                 bool hasVapour);
    // The vapour results (mode 2): node field and the vapour flows.
    void PrintVapourResults(const NodeField& pressures, const VapourResults& results);
    void PrintNoCondensation();
    // Returns the largest accumulated condensate of the year.
    float PrintAnnualBalance(const AnnualBalance& balance);
    // The last words of a run that did not finish, above its footer: a
    // heading, `reason` (UTF-8, its lines split at CR LF, each a paragraph)
    // and that the protocol is incomplete.
    void PrintNotFinished(const std::string& reason);
    void WriteFooter();

private:
    class Section;
    std::string Text(int id) const;
    // A node field under its heading, in blocks of ten X planes per Z plane.
    void PrintField(Section& s, int headingId, const NodeField& field);
    void PrintResultsEnd(Section& s, int mode, bool hasVapour, const NodeField& temperatures);

    std::string path_;
    RunOptions options_;
    TextById text_;
    SaturationPressure psat_;
    RunFile file_;
    bool resultsGapDone_ = false;
};

}  // namespace calcreport
