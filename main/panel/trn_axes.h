// The axis intervals of a task's solver input, for the axis insertion
// dialog: the runs of each direction of stem.trn (read by the task panel's
// rules) expanded into one width per interval.
//
// Plain C++ without widgets; MDIchildMerid::ReadTrnAxes turns the outcome
// into the shared tables (main/core/shared_state.h) and its messages. The
// tables are filled only from a file read whole through its axis section,
// so a damaged file never leaves them half filled.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "common/trn/trn_reader.h"
#include "main/core/shared_state.h"

namespace kv {

struct AxisStepTables {
    std::array<AxisStepTable, 3> steps{};   // X, Y, Z; entry 1.. as in AxisStepsX
    std::array<int16_t, 3> counts{};        // filled entries per direction
};

enum class TrnAxesStatus {
    Read,              // the tables hold the file's intervals
    NoFile,            // missing or empty: nothing to read, nothing to say
    CannotOpen,        // the file is there but could not be opened
    Damaged,           // truncated or a line that is no number: `error` says where
    TooManyIntervals,  // a direction has more than kAxisStepMax intervals
};

struct TrnAxesResult {
    TrnAxesStatus status = TrnAxesStatus::NoFile;
    AxisStepTables tables;
    trn::TrnError error;       // for Damaged
    int direction = 0;         // for TooManyIntervals: 0 X, 1 Y, 2 Z
};

// Reads the axis section of the solver input at `path` (found without
// regard to case).
TrnAxesResult ReadTrnAxisSteps(const std::string& path);

// The runs of one axis expanded, each width repeated as often as its run
// says; false when they hold more than kAxisStepMax intervals (the table is
// then left untouched).
bool ExpandAxisRuns(const trn::TrnAxis& axis, AxisStepTable& steps, int16_t& count);

}  // namespace kv
