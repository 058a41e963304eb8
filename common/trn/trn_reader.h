// Reader of the solver input stem.trn, shared by the calculation program,
// the task panel and the graphics program.
//
// The programs read the same file with slightly different rules (how a line
// is split into fields, how the format year is tested, what follows a counted
// patch list, what an empty patch list means, which counts each of them can
// hold). Those rules are spelled out in TrnReadRules and chosen per caller
// with RulesFor(); nothing here guesses which program is reading.
//
// A malformed or truncated file is never read past: every read stops at the
// first fault and reports it as a TrnError with the 1-based line number of
// the file where it was found. The reader itself shows nothing; each caller
// reacts in its own way (the calculation names the file and the line, the
// panel's scheme shows nothing and says nothing, the graphics program shows
// its one error text).
//
// Text values are kept as the file's bytes (Windows-1250), without the line
// end; decode them with the platform codec where they are shown.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/trn/value_rules.h"

namespace kv::trn {

inline constexpr const char* kTrnEndMarker = "!@#Korva2008!@#";
inline constexpr int kTrnFormatYear = 2008;
// The value that opens the patch list with an end marker.
inline constexpr int kTrnMarkerListStart = -1000;
// What the calculation can hold.
inline constexpr int kTrnMaxPatches = 15000;
inline constexpr int kTrnMaxMaterials = 100;
inline constexpr int32_t kTrnMaxNodes = 125000;
inline constexpr int32_t kTrnMaxElements = 117649;

// ---------------------------------------------------------------- data ----

struct TrnHeader {
    std::string name, author, date, order, variant;  // whole lines, trailing blanks kept
    float te = 0.0f;            // lowest boundary air temperature, °C
    float ti = 0.0f;            // highest boundary air temperature, °C
    float formatYear = 0.0f;
    bool format2008 = false;    // seven values per material (decided by the caller's rule)
    int32_t elementCount = 0;   // NE
    int32_t nodeCount = 0;      // NN
    int32_t unknownCount = 0;   // NU as written (not to be trusted by a solver)
    int32_t materialCount = 0;  // NM
    int32_t heatSourceCount = 0;  // > 0: some material has a heat source
    int32_t nx = 0, ny = 0, nz = 0;  // grid lines along X, Y, Z
};

// One material. An older file (two values per material) gives λ and μ in
// all three directions and a heat source of 0.
struct TrnMaterial {
    float lambdaX = 0, lambdaY = 0, lambdaZ = 0;
    float muX = 0, muY = 0, muZ = 0;
    float heatSource = 0;
};

struct TrnAxisRun {
    float step = 0;      // m
    int32_t repeat = 0;  // consecutive intervals of this step
};

// One axis as read: its runs and the coordinates of its grid lines
// (line 1 at 0, each further line the single-precision sum of one more step).
struct TrnAxis {
    std::vector<TrnAxisRun> runs;
    std::vector<float> coordinates;  // size = number of grid lines
};

struct TrnZoneBlock {
    int32_t first = 0;   // first element of the first row of the lowest layer
    int32_t last = 0;    // last element of that row
    int32_t rows = 0;    // rows along the slower in-plane direction
    int32_t layers = 0;  // layers along Z
};

struct TrnZone {  // one per material, in material order
    std::vector<TrnZoneBlock> blocks;
};

struct TrnPatch {
    int32_t i1 = 0, i2 = 0, j1 = 0, j2 = 0, k1 = 0, k2 = 0;  // grid-line numbers
    float t = 0;   // air temperature, °C
    float h = 0;   // heat-transfer coefficient, W/(m²·K); above 0
    float rh = 0;  // relative humidity, %
    // Vapour-transfer coefficient, 1e-9 s/m: 10 and 20 also mark the surfaces
    // through which vapour enters and leaves (the flows count them); any
    // other value is a coefficient alone, 0 a vapour-tight surface.
    float hp = 0;
};

enum class TrnPatchForm {
    Marker,   // "-1000", patches up to the end marker or the end of the file
    Counted,  // older files: a count of 0 or more, then that many patches
};

struct TrnPatchList {
    TrnPatchForm form = TrnPatchForm::Marker;
    int32_t firstValue = 0;        // the list's first line: -1000, or the count
    std::vector<TrnPatch> patches;
    int32_t patchesInFile = 0;     // patches the file holds (can exceed patches.size()
                                   // only under PatchOverflow::ReuseLastSlot)
    bool endedByMarker = false;    // the end-marker line was read
    // The file ends right after the list (after its end-marker line, or for the
    // counted form after the further line when the caller reads one): no region
    // section follows. The task panel appends one then.
    bool fileEndsAfterList = false;
};

// Section 6: one named row per material, appended before a calculation.
struct TrnRegionRow {
    std::string name;  // the 20-character name field as stored
    float lambdaX = 0, lambdaY = 0, lambdaZ = 0;
    float muX = 0, muY = 0, muZ = 0;
    float heatSource = 0;
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0, z1 = 0, z2 = 0;  // m
};

// Everything a caller read from one file.
struct TrnContent {
    TrnHeader header;
    std::vector<TrnMaterial> materials;
    TrnAxis axisX, axisY, axisZ;
    std::vector<TrnZone> zones;
    TrnPatchList patchList;
    std::vector<TrnRegionRow> regionRows;
};

// -------------------------------------------------------------- errors ----

enum class TrnErrorKind {
    None,
    CannotOpen,       // missing or unreadable file
    UnexpectedEnd,    // the file ends inside a section
    BadNumber,        // a line (field) that is not a number of the expected kind
    BadCount,         // a negative count where a count must be 0 or more
    TooLarge,         // a count beyond what the caller can hold
    CountMismatch,    // NE or NN disagrees with NX, NY, NZ
    AxisOverrun,      // the runs of an axis cover more intervals than it has
    ZoneOutsideGrid,  // a material block names an element outside the grid
    EmptyPatchList,   // "-1000" directly followed by the end marker or the end
    AxisStepNotPositive,  // an axis step of 0 or less
    PatchOutsideGrid,     // a boundary patch names a grid line outside the grid
    // Faults of values (TrnReadRules::checkValues):
    DecimalComma,       // a number written with a decimal comma ("1,5")
    NoMaterial,         // a material count of 0
    BelowAbsoluteZero,  // a temperature below -273.15 °C
    TemperatureOutOfRange,  // a temperature above what the calculation can hold
                            // (CalcTemperatureFault)
    HumidityOutOfRange, // a relative humidity outside 0..100 %
    ConductivityNotPositive,  // a material's thermal conductivity of 0 or less
    DiffusionFactorNegative,  // a material's diffusion resistance factor below 0
    TransferNotPositive,      // a patch's heat-transfer coefficient h of 0 or less
    VapourTransferNegative,   // a patch's vapour-transfer coefficient h,p below 0
    ExteriorNotLowest,   // te of the header is not the lowest patch temperature
    InteriorNotHighest,  // ti of the header is not the highest patch temperature
};

struct TrnError {
    TrnErrorKind kind = TrnErrorKind::None;
    int line = 0;  // 1-based line of the file where the fault was found
                   // (the line after the last one for an unexpected end)
    int material = 0;  // the 1-based material of a fault in a material's values
    explicit operator bool() const { return kind != TrnErrorKind::None; }
};

// A short Czech description of the fault, with its line, for messages
// such as "stem.trn, řádek 17: očekáváno číslo". UTF-8.
std::string TrnErrorText(const TrnError& error);
// The description without the line: the material when the fault lies in one
// ("materiál 2: tepelná vodivost musí být větší než 0"), then the fault.
std::string TrnErrorDetail(const TrnError& error);
// The description alone ("očekáváno číslo"), also used for the faults of the
// monthly climate file, which the calculation reads by the same rules.
std::string TrnFaultText(TrnErrorKind kind);

// ------------------------------------------------------- number items ----

// How the calculation reads a number item of its task files, stem.trn and
// stem.mmt alike: the number at the start of the line after leading blanks,
// written with a decimal point, ending at a blank or at the end of the line
// (what follows that blank is not read). An empty line, a text, "nan",
// "inf", a value that does not fit and a number followed at once by anything
// else ("20m") are no number; a decimal comma ("1,5") is told apart so that
// the message can say what is wrong. A whole number has no point ("12.5" is
// no whole number).
enum class LineNumber { Ok, NoNumber, DecimalComma };
LineNumber ParseLineReal(const std::string& line, float& value);
LineNumber ParseLineWhole(const std::string& line, int32_t& value);

// None when the calculation can work with the temperature (°C,
// TemperatureAllowed of value_rules.h); else BelowAbsoluteZero or
// TemperatureOutOfRange (above 10000 °C, or no finite number).
TrnErrorKind CalcTemperatureFault(float t);

// --------------------------------------------------------------- rules ----

enum class TrnCaller {
    Calc,      // the calculation program: all six sections
    Panel,     // the task panel: its scheme picture and its check before a calculation
    Graphics,  // the graphics program: sections 1 to 5
};

enum class FormatYearRule {
    Exact,      // the value equals 2008
    WholePart,  // its whole part (toward zero) is 2008 (2008.9 counts)
    Rounded,    // it rounds to 2008 (2007.6 counts, ties to even)
};

enum class PatchOverflow {
    KeepAll,        // keep every patch; the caller decides what too many means
    ReuseLastSlot,  // beyond the 15000th, each patch replaces patch 15000
};

struct TrnReadRules {
    // A field ends at a comma as well as at the line end (several fields may
    // share one line). Header texts are still taken as whole lines.
    bool splitAtCommas = false;
    // A number item is read by ParseLineReal / ParseLineWhole: the number at
    // the start of its line, the rest after a blank ignored; an empty line is
    // no number (the fault is named on its own line, never on a later one).
    // Otherwise the whole field (blanks around it allowed) must be the number.
    bool numberFromLineStart = false;
    // Counts are the rounded value of a real (ties to even); otherwise a count
    // line must hold a whole number.
    bool countsFromReals = false;
    FormatYearRule formatYear = FormatYearRule::Exact;
    // "-1000" directly followed by the end marker (or the end of the file)
    // is a fault; otherwise it is a list without patches.
    bool emptyMarkerListIsError = true;
    // One more line is read (and not used) after a counted patch list; the
    // region section then follows that line.
    bool lineAfterCountedList = false;
    PatchOverflow markerOverflow = PatchOverflow::KeepAll;
    // Limits checked while reading (0 = not checked). Counts beyond them give
    // TooLarge before anything of that size is built.
    int32_t maxMaterials = 0;
    int32_t maxNodes = 0;         // NN and NX·NY·NZ
    int32_t maxElements = 0;      // NE and (NX−1)(NY−1)(NZ−1)
    int32_t maxAxisLines = 0;     // NX, NY, NZ each
    int32_t maxCountedPatches = 0;
    // NE and NN must equal the products of the grid lines (else CountMismatch).
    bool countsMustMatchAxes = false;
    // Every element a material block names lies within 1..NE (else
    // ZoneOutsideGrid, on the line of the number that leaves the grid);
    // checked before the block is handed out.
    bool zonesWithinGrid = false;
    // Every axis step is above 0 (else AxisStepNotPositive).
    bool stepsPositive = false;
    // Every grid-line number of a patch lies within 1..NX, 1..NY, 1..NZ
    // (else PatchOutsideGrid on its line).
    bool patchesWithinGrid = false;
    // Values the calculation cannot compute with are faults on their line: a
    // material count of 0; a material's λ of 0 or less or μ below 0 (the
    // error names the material); a header or patch temperature outside
    // CalcTemperatureFault's range; a patch humidity outside 0..100 %; a
    // patch h of 0 or less or h,p below 0; te and ti of the header that are
    // not the lowest and the highest patch temperature (within 0.001 K, the
    // tolerance of the environments), named on their own lines.
    bool checkValues = false;
};

// The rules each program reads by.
//  Calc:     numbers from the line start (an empty line is no number, a
//            decimal comma a fault), the values checked, whole-number count
//            lines, format year by its whole part, a counted list followed by
//            one further line, every patch kept (the engine
//            decides about more than 15000), at most 100 materials, 125000
//            nodes and 117649 elements, counts matching the axes; axes of
//            more than 100 lines are accepted.
//  Panel:    one item per line, counts rounded from reals, format year rounded,
//            every patch kept, at most 100 materials, 125000 nodes and 117649
//            elements.
//  Graphics: fields split at commas, counts rounded, format year rounded, at
//            most 100 materials, 100 lines per axis, 125000 nodes, 117649
//            elements and 15000 counted patches, counts matching the axes;
//            beyond 15000 patches of the marker list each further patch takes
//            slot 15000.
// All three refuse the same geometry: an axis step of 0 or less, a zone or a
// patch outside the grid, "-1000" followed at once by the end marker; so no
// program draws or uses a model that the calculation refuses.
TrnReadRules RulesFor(TrnCaller caller);

// -------------------------------------------------------------- reader ----

// Section-by-section reader, for callers that interleave the reading with
// their own work (the calculation prints each axis into its protocol).
// Call the reads in file order; after the first failure every further read
// fails with the same error.
class TrnReader {
public:
    explicit TrnReader(TrnCaller caller);
    explicit TrnReader(const TrnReadRules& rules);

    bool Open(const std::filesystem::path& path);  // CannotOpen when it fails
    void OpenBytes(std::string bytes);              // reads from memory

    bool ReadHeader(TrnHeader& header);
    // Section 2 for header.materialCount materials in header's layout.
    bool ReadMaterials(const TrnHeader& header, std::vector<TrnMaterial>& materials);
    // One axis of `lines` grid lines (call for X, Y, Z in this order).
    // Fails with AxisOverrun when its runs cover more than lines − 1 intervals.
    bool ReadAxis(int32_t lines, TrnAxis& axis);
    bool ReadAxes(const TrnHeader& header, TrnAxis& x, TrnAxis& y, TrnAxis& z);
    // Section 4, one zone per material.
    bool ReadZones(const TrnHeader& header, std::vector<TrnZone>& zones);
    // Section 5; the patches are checked against the grid of the header that
    // ReadHeader read.
    bool ReadPatches(TrnPatchList& list);
    // Section 6: `count` named region rows (after the end marker, or after the
    // further line of a counted list).
    bool ReadRegionRows(int32_t count, std::vector<TrnRegionRow>& rows);
    // With checkValues: te and ti of the header read are the lowest and the
    // highest temperature of the patches (else ExteriorNotLowest or
    // InteriorNotHighest on their lines). Called once the file has been read
    // as far as wanted, so that a file cut short is reported as such first.
    bool CheckHeaderTemperatures(const TrnPatchList& list);

    bool AtEnd() const;             // no further line
    int LinesRead() const;          // lines consumed so far
    const TrnError& Error() const;  // None while all reads succeeded
    const TrnReadRules& Rules() const { return rules_; }

private:
    struct Field {
        std::string text;
        int line = 0;
    };
    void Reset(std::string bytes);
    bool Fail(TrnErrorKind kind, int line);
    bool FailHere(TrnErrorKind kind);  // on the line of the item just read
    bool NextLine(std::string& text, int& line);
    bool NextText(Field& field);
    bool NextWholeLine(Field& field);
    bool NextNumberField(Field& field);  // the text a number item is read from
    bool ReadReal(float& value);
    bool ReadCount(int32_t& value);  // a whole number (Long)
    bool LineNumberRead(LineNumber result, int line);
    // Checks of the item just read.
    bool CheckTemperature(float t);
    bool CheckWithin(int32_t value, int32_t last, TrnErrorKind kind);  // 1..last

    TrnReadRules rules_;
    TrnHeader header_;       // the header read (its counts bound the zones and patches)
    int teLine_ = 0, tiLine_ = 0;
    std::string bytes_;
    size_t pos_ = 0;
    int line_ = 0;
    std::vector<std::string> pendingFields_;  // rest of a comma-split line
    size_t pendingIndex_ = 0;
    int lastLine_ = 0;  // line of the last item read
    TrnError error_;
};

enum class TrnSection { Header = 1, Materials, Axes, Zones, Patches, RegionRows };

// Reads the file up to and including `last`, by the caller's rules. On
// failure `error` is set and `content` holds what was read before the fault.
// The region rows are read for header.materialCount materials.
struct TrnReadResult {
    TrnContent content;
    TrnError error;
    bool ok() const { return !error; }
};
TrnReadResult ReadTrnFile(const std::filesystem::path& path, TrnCaller caller,
                          TrnSection last);
TrnReadResult ReadTrnFile(const std::filesystem::path& path, const TrnReadRules& rules,
                          TrnSection last);
TrnReadResult ReadTrnBytes(std::string bytes, const TrnReadRules& rules, TrnSection last);

// Grid numbering shared by every program: the in-plane direction with fewer
// lines runs fastest (X when nx < ny, Y otherwise), Z slowest. 1-based.
int32_t TrnNodeNumber(int32_t nx, int32_t ny, int32_t i, int32_t j, int32_t k);
int32_t TrnElementNumber(int32_t nx, int32_t ny, int32_t i, int32_t j, int32_t k);

}  // namespace kv::trn
