// What the steps of one run share: the model, the status, the protocol sink,
// the matrix store with its profile, the list of nodes held at saturation and
// the work arrays of the element routines (allocated once per run).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "calc/model.h"
#include "calc/sinks.h"
#include "calc/skyline.h"
#include "calc/status.h"

namespace kv::calc {

struct RunContext : SolverProgress {
    RunContext(CalcModel& model, CalcStatus& status, ProtocolSink& protocol, int64_t inMemory)
        : m(model), status(status), protocol(protocol), store(inMemory, &status) {}

    CalcModel& m;
    CalcStatus& status;
    ProtocolSink& protocol;
    SkylineStore store;
    Profile profile;
    // Nodes held at a fixed partial pressure (kPa) in the vapour solutions:
    // the condensation zone found so far.
    std::vector<std::pair<int32_t, float>> fixedNodes;

    // Status line, then the cancel check.
    void Info(int textId, const std::string& tail = {}) {
        status.ShowInfo(textId, tail);
        if (status.StornoRequested()) throw CancelledRunError{};
    }
    [[noreturn]] void Fatal(int textId) {
        status.FatalError(textId);
        throw FatalRunError{};
    }
    void Fail(int textId) {
        status.ShowError(textId);
        m.calcFailed = 1;
    }
    void FailInput(const InputError& e) {
        status.ShowInputError(e);
        m.calcFailed = 1;
    }

    std::string TrnPath() const { return m.taskStem + "trn"; }

    void Factorizing(int32_t column) override;
    void Substituting(int32_t step) override;
};

}  // namespace kv::calc
