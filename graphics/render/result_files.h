// The result files as the views read them: stem.TEP holds one temperature
// per node, stem.BOD one relative humidity per node, the vapour flows in and
// out and, when the calculation computed it, the annual balance (start
// month, twelve pairs g and Ma, a final value). One number per line, written
// with a decimal point.
//
// A file is taken only whole: it must hold exactly the numbers its layout
// has for the task's grid (stem.TEP NodeCount, stem.BOD NodeCount + 2 or
// NodeCount + 28), every one a finite single-precision number. Anything else
// is a fault with the line it was found on, and nothing of the file is used,
// so results of an older grid are never drawn on the wrong nodes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/render/view_state.h"

namespace kv::graphics {

enum class ResultFault {
    None,
    TooFew,       // the file ends before the node values (and, in stem.BOD, the flows)
    NotANumber,   // a line that is no number
    NotFinite,    // a number beyond the single-precision range
    TooMany,      // more numbers than the grid and the layout have
    BalanceCut,   // stem.BOD: a balance tail cut short
    BadMonth,     // stem.BOD: a start month that is not a whole 0 … 12
};

struct ResultFile {
    ResultFault fault = ResultFault::None;
    long line = 0;                  // the line of the fault (the last line for a short file)
    std::vector<float> nodeValues;  // NodeCount values in node order
    bool hasBalance = false;        // stem.BOD carried the annual balance
    MoistureBalance balance;
};

// Reads the bytes of stem.TEP (humidityFile false) or stem.BOD (true) for a
// task of `nodeCount` nodes.
ResultFile ReadResultFile(std::string bytes, int32_t nodeCount, bool humidityFile);

// The string id of the reason shown for a fault (0 for None).
int ResultFaultTextId(ResultFault fault);

}  // namespace kv::graphics
