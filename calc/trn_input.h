// The solver input through the shared stem.trn reader, by the calculation's
// reading rules. Texts are decoded to UTF-8. A fault names the file and the
// line (InputError); a task beyond the limits carries textId "Příliš
// rozsáhlá úloha!", and an axis whose pairs overrun it is handed over with
// TaskInput::axisInError so that the run reports it at the mesh step, after
// the axes before it are printed.
#pragma once

#include "calc/run.h"

namespace kv::calc {

class TrnTaskReader : public TaskReader {
public:
    bool ReadTask(const std::string& trnPath, TaskInput& input, InputError& error) override;
};

}  // namespace kv::calc
