// The solver input through the shared stem.trn reader, by the calculation's
// reading rules.
#pragma once

#include "calc/run.h"

namespace kv::calc {

class TrnTaskReader : public TaskReader {
public:
    bool ReadTask(const std::string& trnPath, TaskInput& input, InputError& error) override;
};

}  // namespace kv::calc
