// Writing the solver input stem.TRN from a task's record files, each time the
// task description form closes.
//
// GenerateTrn is plain code without widgets: what it shows goes through
// TrnGenerationUi, which the task description form implements with the
// message seam and tests replace by a scripted stand-in. The file is built in
// memory and replaces stem.TRN in one step at the end, so no run ever leaves
// a half-written file; every run that does not complete the file removes
// stem.TRN, so no solver input of earlier data can be calculated.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/trn/trn_grid.h"
#include "common/trn/trn_region_section.h"
#include "main/task/convert.h"
#include "main/task/gridgen.h"
#include "main/task/records.h"

namespace kv {

// Text ids of the solver input generation.
enum TrnTextId : int {
    kTrnTextTitle = 28,              // "Pozor"
    kTrnTextCannotWork = 76,         // "S úlohou nelze pracovat!"
    kTrnTextCannotCreate = 1015,     // "Chyba při vytváření souboru *.TRN!"
    kTrnTextNoCalculation = 2023,    // "Nebude možné provést výpočet."
    kTrnTextNoData = 2012,           // "Vstupní data k dané úloze neexistují!"
    kTrnTextEndAnyway = 2025,        // "Chcete přesto ukončit zadávání?"
    kTrnTextRegionCount = 2026,
    kTrnTextNoTrnFile = 2027,        // "Nebude vytvořen soubor *.TRN."
    kTrnTextBadRegion = 2028,
    kTrnTextConditionCount = 2029,
    kTrnTextBadCondition = 2030,
    kTrnTextTooManyUnknowns = 2207,
    kTrnTextTooManyPatches = 2208,
    kTrnTextNoPatch = 2209,
    kTrnTextBadLambda = 3408,
    kTrnTextOnPage = 5018,
    kTrnTextRegionsNotConverted = 7044,
    kTrnTextOldOrEmpty = 9070,
    kTrnTextCannotCalculate = 9071,
    kTrnTextFillIn = 9072,
    kTrnTextConditionsNotConverted = 9073,
    kTrnTextProgressHeader = 9075,
    kTrnTextProgressMaterials = 9077,
    kTrnTextProgressAxes = 9078,
    kTrnTextProgressZones = 9079,
    kTrnTextProgressPatches = 9080,
    kTrnTextInformation = 167,       // "Informace:"
    kTrnTextKeptGrid = 16501,        // 16501 .. 16504: the grid kept against the header's limit
    kTrnTextNotFinite = 36320,       // 36320 .. 36322: a value that is no finite number, around its name, row, value
    kTrnTextOnRegionsPage = 36323,   // ") na formuláři pro zadání oblastí č."
    kTrnTextOnConditionsPage = 36324,
    kTrnTextFieldNames = 36330,      // 36330 .. 36346: the fields' names (NonFiniteField::nameId)
    kTrnTextGridTooLarge = 36700,    // 36700 .. 36703: a grid with more nodes than the calculation holds
};

// A value of a used row (its used flag not 0) of stem.DT3 or stem.DT4 that
// is no finite number (NaN or an infinity): where it stands. The question
// names the row as its editor labels it (EditorRowNumber).
struct NonFiniteField {
    bool conditions = false;  // false: stem.DT3 (regions), true: stem.DT4 (boundary conditions)
    int page = 0;             // the form, from 1
    int row = 0;              // the row on its form, from 1
    int nameId = 0;           // the field's name: λ (x) … X1 … Z2, T, Rs, R.H., h,p
    float value = 0;
};

// The first such value, the regions first, page by page and row by row in
// the order of the form's fields; none when every value is finite.
std::optional<NonFiniteField> FindNonFiniteField(const std::vector<RecDT3>& regions,
                                                 const std::vector<RecDT4>& conditions);

// What GenerateTrn shows.
class TrnGenerationUi {
public:
    virtual ~TrnGenerationUi() = default;
    // Sets the progress label and repaints the form, so the caption shows at once.
    virtual void ShowProgress(const std::string& caption) = 0;
    // A question: a beep, then a box with Yes and No, the exclamation icon and
    // the title text 28. `text` already ends with a line break and text 2025.
    // True when the user answers Yes (end the input without a solver input).
    virtual bool AskEndAnyway(const std::string& text) = 0;
    // ShowWarning: a beep, the two texts on two lines, OK, exclamation icon,
    // title text 28.
    virtual void ShowWarning(const std::string& first, const std::string& second) = 0;
    // A message of a step that has its own (the conversion of an older file,
    // the grid generation): a beep, then the box.
    virtual void ShowMessage(const std::string& text, const std::string& title, bool critical) = 0;
    // The grid settings of the active task panel, used by the grid generation.
    virtual NetPanel& Net() = 0;
    // Names the first of `paths` (each found without regard to case) under
    // which something other than a regular file stands (a folder, a link, a
    // named pipe, a device), under the text kTrnTextCannotWork, never opening
    // it or waiting on it, and returns true; false, and nothing shown, where
    // each is a regular file or missing.
    virtual bool ReportNotARegularFile(const std::vector<std::string>& paths) = 0;
};

// Kept by the task description form from one run to the next: the region
// boxes in grid lines of the last run that reached the material zones.
struct TrnWriterState {
    std::vector<trn::IndexBox> regionIndexBoxes;
};

enum class TrnOutcome {
    Written,           // stem.TRN is complete
    NotWritten,        // a warning was shown; the form may close
    EndedWithoutFile,  // a question answered Yes: the input ends without a solver input
    KeepOpen,          // a question answered No: the form stays open for corrections
};

struct TrnGenerationResult {
    int32_t result = 0;      // 0: the form may close; -1: it stays open
    TrnOutcome outcome = TrnOutcome::Written;
    int textId = 0;          // the first text of the warning or question shown (0 = none)
};

// Writes stem.TRN (sections 1 to 5) for the task `stem` (its path ending in
// the dot) from `header` (the task header record as the form has just saved
// it), stem.DT3, stem.DT4 and the grid that GenerateNet generates. At most
// 15000 patches are written; a task whose condition boxes give more, or none
// at all, is questioned like any other fault of the data. No value that is
// not a finite number is ever written: the first one is questioned with its
// form, row and field (FindNonFiniteField) before anything is generated.
// A record file the run reads (stem.DT3, stem.DT4, and stem.DT2 where one of
// them has an older layout to convert) under whose name stands something
// other than a regular file is named before anything is read
// (ReportNotARegularFile), and no solver input is written; a missing one is
// the missing data it always was.
//
// A grid with more nodes than the calculation holds (the generation bounds
// the unknowns, not the nodes) is questioned last, once everything else has
// been checked (GridTooLargeText): No keeps the form open and removes
// stem.TRN like every other question; Yes writes the complete file, which
// every reader then refuses as too large, and the task panel's overview says
// why.
//
// With `keepCurrentGrid` (the user left the header's axis counts as they
// were) the grid is not generated with fewer unknowns than the stem.TRN it
// replaces has (NetKeep); when that raised the header's limit, a message
// says so and that changing the axis counts gives a coarser grid.
TrnGenerationResult GenerateTrn(const std::string& stem, const RecDT1& header,
                                TrnGenerationUi& ui, TrnWriterState& state, bool keepCurrentGrid = false);

// The question on a grid beyond the node limit, without its last line: the
// grid, its nodes and how many too many; the minimum axis counts to lower,
// with the direction of the most lines and how many it may keep while the
// others stay (when that alone can be enough); and that a file written
// anyway cannot be calculated. Lines joined by "\n", numbers grouped by
// three with blanks.
std::string GridTooLargeText(const trn::GridExcess& excess, int32_t nx, int32_t ny, int32_t nz,
                             const RecDT1& header);

// te and ti of the header: the lowest and highest T of the condition rows
// whose used flag is 1, the rows that become patches
// (ReadConditionRows); −15 and 20 when stem.DT4 is missing or not a
// whole number of pages; 1000 and −200 when no row is used.
float LowestBoundaryTemperature(const std::string& stem);
float HighestBoundaryTemperature(const std::string& stem);
// Rows of stem.DT3 whose used flag is not 0 and whose heat source is not 0.
int16_t CountHeatSources(const std::string& stem);

// Loader of the region rows for the region section (trn::AppendDt3ToTrn):
// converts stem.DT3 of an older layout first. False when the conversion or
// the reading fails; `message` then holds what the conversion reported.
bool LoadRegionRowsForTrn(const std::string& dt3Path, int32_t& pageCount,
                          std::vector<trn::TrnRegionRowInput>& rows,
                          ConvertMessage* message = nullptr);

// The text of a string-table id of the main program's table (UTF-8).
std::string TrnText(int id);
// The grid generation's progress texts from the string table.
NetTexts NetTextsFromStringTable();
// The text of a grid-generation failure box: its lines joined by "\n".
std::string NetMessageText(const NetMessage& m);

}  // namespace kv
