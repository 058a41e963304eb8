// What the steps of one run share: the model, the status, the protocol sink,
// the matrix store with its profile, the list of nodes held at saturation and
// the work arrays of the element routines (allocated once per run).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "calc/model.h"
#include "calc/sinks.h"
#include "calc/skyline.h"
#include "calc/status.h"

namespace kv::calc {

// What a set of factors was made from: two matrices are the same exactly when
// these agree (the mesh and the element materials do not change in a run).
struct MatrixKey {
    bool thermal = false;
    std::vector<float> kx, ky, kz;   // material coefficients, 1..materialCount
    std::vector<float> surface;      // per patch: h (thermal) or h,p (vapour)
    std::vector<int32_t> heldNodes;  // nodes given the penalty, in list order
    bool operator==(const MatrixKey&) const = default;
};

// Factors of one matrix kept for later solutions with the same matrix.
struct FactorSet {
    SkylineStore* store = nullptr;
    bool valid = false;
    MatrixKey key;
    // The assembled diagonal before any penalty, by equation number (from 1).
    std::vector<double> diagonal;
};

struct RunContext : SolverProgress {
    RunContext(CalcModel& model, CalcStatus& status, ProtocolSink& protocol, int64_t inMemory)
        : m(model), status(status), protocol(protocol), store(inMemory, &status) {}

    CalcModel& m;
    CalcStatus& status;
    // The input the run was started with (where its patches and materials
    // stand in the task's editors, for messages); none in some engine tests.
    const TaskInput* input = nullptr;
    ProtocolSink& protocol;
    SkylineStore store;   // the first set of factors (and the only one that may spill)
    Profile profile;
    bool profileBuilt = false;
    FactorPolicy factorPolicy;
    // Up to three sets: store, then two more made on first use.
    std::array<FactorSet, 3> factorSets;
    std::array<std::unique_ptr<SkylineStore>, 2> extraStores;
    int setsKept = 0;  // decided when the first matrix is built
    int64_t zonePasses = 0;  // passes of the condensation-zone iterations so far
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
    void Fail(int textId, const std::string& detail = {}) {
        status.ShowError(textId, detail);
        m.calcFailed = 1;
    }
    void FailInput(const InputError& e) {
        status.ShowInputError(e);
        m.calcFailed = 1;
    }

    // The solver input as the disk names it (task.TRN), for the messages
    // that name it.
    std::string TrnPath() const;

    void Factorizing(int32_t column) override;
    void Substituting(int32_t step) override;
};

}  // namespace kv::calc
