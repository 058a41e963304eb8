// The engine's view of stem.trn, filled by the shared solver-input reader
// with the calculation program's reading rules. A fault names the file and
// the line where it was found, in Czech.
#pragma once

#include "calc/run.h"

namespace calcreport {

class TrnTaskReader : public kv::calc::TaskReader {
public:
    bool ReadTask(const std::string& trnPath, kv::calc::TaskInput& input, kv::calc::InputError& error) override;
};

}  // namespace calcreport
