// The model of one calculation run: run parameters, the solver input as read,
// the grid, the fields and the results. Arrays are indexed from 1 (entry 0 is
// unused) and sized from the input; the limits below still apply and are
// checked before anything is filled.
//
// Strings taken from the task files (header lines, material names) are kept
// in UTF-8 (the stem.trn adapter decodes the file's Windows-1250); writers
// encode them back.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kv::calc {

// Limits of the model.
inline constexpr int kMaxMaterials = 100;
inline constexpr int kMaxPatches = 15000;
inline constexpr int32_t kMaxNodes = 125000;
inline constexpr int32_t kMaxElements = 117649;
inline constexpr int32_t kMaxUnknowns = 65000;
inline constexpr int64_t kMaxSkylineEntries = 2112500000;
// Entries of the system matrix kept in memory; the rest goes to stem.ag.
inline constexpr int64_t kSkylineEntriesInMemory = 125000000;

// ---------------------------------------------------------------------------
// The solver input as the stem.trn reader hands it over (see trn_input.h for
// the adapter). Values are exactly those of the file; no conversion yet.

struct MaterialInput {
    // With the 2008 layout all seven values; with an older layout only
    // lambdaX and muX are given (the rest is ignored).
    float lambdaX = 0, lambdaY = 0, lambdaZ = 0;
    float muX = 0, muY = 0, muZ = 0;
    float source = 0;
};

struct AxisRun {      // one step/repeat pair of an axis section
    float step = 0;
    int32_t count = 0;
};

struct ZoneBlock {    // one block of a material's zone section
    int32_t first = 0, last = 0, rows = 0, layers = 0;
};

struct PatchInput {   // one boundary patch
    int32_t i1 = 0, i2 = 0, j1 = 0, j2 = 0, k1 = 0, k2 = 0;
    float temperature = 0;  // T, °C
    float transfer = 0;     // h = 1/Rs, W/(m²K)
    float humidity = 0;     // RH, %
    float vapourCode = 0;   // h,p in 1e-9 s/m
};

struct RegionRow {    // a named region row of the region section
    std::string name;
    float lambdaX = 0, lambdaY = 0, lambdaZ = 0;
    float muX = 0, muY = 0, muZ = 0;
    float source = 0;
};

// A row of one of the task's editors: its form (page) and the number the
// editor labels it with (the rows are numbered on through the pages, so
// row 3 of form 2 is 13). Page 0: not known.
struct FormRow {
    int page = 0;
    int number = 0;
    bool operator==(const FormRow&) const = default;
};

// A used condition row of the conditions editor, as the writer of the solver
// input turned it into patches: a row whose box is flat in some direction
// (X1 = X2, Y1 = Y2 or Z1 = Z2) is one patch, the box itself; any other row
// stands for the air around the body and gives one patch per face of a
// region's surface within it, maybe none. Its values are those its patches
// carry in the file.
struct ConditionRowInput {
    FormRow form;
    std::array<bool, 3> flat{};  // X, Y, Z
    float temperature = 0, transfer = 0, humidity = 0, vapourCode = 0;
};

struct TaskInput {
    std::string name, author, date, order, variant;
    float exteriorTemperature = 0, interiorTemperature = 0, formatYear = 0;
    int32_t elementCount = 0, nodeCount = 0, unknownCount = 0;
    int32_t materialCount = 0;
    int32_t heatSourceFlag = 0;
    int32_t axisCountX = 0, axisCountY = 0, axisCountZ = 0;
    std::vector<MaterialInput> materials;            // materialCount entries, from 0
    std::array<std::vector<AxisRun>, 3> axes;        // X, Y, Z: the pairs in file order
    std::vector<std::vector<ZoneBlock>> zones;       // per material, from 0
    std::vector<PatchInput> patches;                 // in file order, from 0
    std::vector<RegionRow> regionRows;               // per material, from 0 (may be empty)
    // Where the input stands in the task's editors, for the messages that
    // name what the user sees; empty when the reader cannot tell. The used
    // condition rows in their order (the patches are theirs, row by row);
    // the regions editor's row of each material, from 0.
    std::vector<ConditionRowInput> conditionRows;
    std::vector<FormRow> materialForms;
    // The axis (0 X, 1 Y, 2 Z) whose step/repeat pairs cover more intervals
    // than it has; the file was read up to it. -1: none.
    int axisInError = -1;
};

// A problem in the input that the engine detects itself (counts that do not
// fit the grid, zones or patches outside it, a truncated axis section) or that
// the reader reports (file missing, unreadable, a line that does not parse).
struct InputError {
    std::string fileName;   // the file concerned (stem.trn or stem.mmt)
    int line = 0;           // 1-based line, 0 when not known
    std::string detail;     // short Czech description (UTF-8) for the message
    // Not 0: the fault has a message of its own in the string table
    // ("Příliš rozsáhlá úloha!", "Chyba v zadání souřadnic os sítě!"), shown
    // with ShowError instead of ShowInputError.
    int textId = 0;
};

// Why a run did not finish: the first failure its messages reported, for the
// protocol's last words.
struct RunFailure {
    enum class Kind { None, Step, Input, Fatal, Cancelled };
    Kind kind = Kind::None;
    int textId = 0;      // Step, Fatal: the message's text
    std::string detail;  // Step: what it concerns and what to correct; Fatal: the file named
    InputError input;    // Input
};

// ---------------------------------------------------------------------------

struct CalcModel {
    // Run parameters (command line).
    std::string taskStem;          // path up to and including the final dot; in a run, through
                                   // the folder it holds (/proc/self/fd/N/name.), valid while it runs
    std::string calcKind;          // "2": temperatures and vapour
    float zoneTolerance = 0.001f;  // 0.9, 0.2 or 0.001
    std::string fullPrint;         // "1": node fields in the protocol
    std::string balanceArg;        // "1": annual balance from stem.mmt
    bool greyScale = false;        // parameter 6 equals "g"

    // Header of the solver input.
    std::string headerName, headerAuthor, headerDate, headerOrder, headerVariant;
    float exteriorTemperature = 0, interiorTemperature = 0, formatYear = 0;
    bool format2008 = false;
    int32_t elementCount = 0, nodeCount = 0, unknownCount = 0;
    int32_t materialCount = 0;
    int32_t heatSourceFlag = 0;
    int32_t axisCountX = 0, axisCountY = 0, axisCountZ = 0;

    // Materials, 1..materialCount. Delta = vapour permeability 1/(5.315 μ), 0 for μ = 0.
    std::vector<float> materialLambdaX, materialLambdaY, materialLambdaZ;
    std::vector<float> materialDeltaX, materialDeltaY, materialDeltaZ;
    std::vector<float> materialSource;
    // The named region rows (names, λ, μ, source flag) for the material table
    // of the protocol, 1..materialCount; filled even when no protocol is written.
    std::vector<RegionRow> materialRows;

    // Elements, 1..elementCount: material number, 0 = empty cell.
    std::vector<uint8_t> elementMaterials;
    // Corner c (1..8) of element e at (c - 1) * elementCount + e.
    std::vector<int32_t> elementNodes;

    // Boundary patches, 1..bcCount.
    int32_t bcCount = 0;
    std::vector<int32_t> bcI1, bcI2, bcJ1, bcJ2, bcK1, bcK2;
    std::vector<float> bcTemperature, bcTransfer, bcHumidity, bcPressure, bcVapourCode;
    std::vector<float> bcMinSurfaceT, bcHeatFlow;
    std::vector<int32_t> bcEnvironment;   // 0 = not grouped (also: a patch without faces)
    float maxBcTemperature = -10000;

    // Nodes, 1..nodeCount.
    std::vector<float> nodeX, nodeY, nodeZ;
    std::vector<int32_t> equationNumbers;  // 0 = no unknown
    std::vector<float> nodeTemperatures;
    std::vector<float> nodePressures;      // kPa
    int32_t inactiveNodeCount = 0;

    // The coordinates of each axis as the axis section gives them (X, Y, Z),
    // from index 0; printed into the protocol.
    std::array<std::vector<float>, 3> axisCoordinates;

    // Monthly climate, 1..12 (entry 0 unused). Pressures in kPa after reading.
    std::array<float, 13> monthDays{}, monthTai{}, monthTe{}, monthPi{}, monthPe{};
    std::array<float, 13> monthRate{}, monthMa{};
    int startMonth = 0;                // 0 = nothing condenses / not yet found
    std::string startMonthText;        // as the file gives it, trimmed; "0" = computed
    int climateVariant = 2;            // 0 roof, 1 floor on the ground, 2 other
    int climateYears = 0;
    float humiditySurcharge = 0;

    // Results and run state.
    int16_t calcFailed = 0;
    RunFailure failure;
    float vapourIn = 0, vapourOut = 0;
    float annualCondensate = 0;
    // Temperature slots of the boundary table (mode 1): the first two
    // different patch temperatures, -10000 = empty; tempSlotCount == 2 means
    // the patches carry exactly two temperatures.
    float tempSlot1 = -10000, tempSlot2 = -10000;
    int32_t tempSlotCount = 0;
};

}  // namespace kv::calc
