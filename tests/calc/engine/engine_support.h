// Stand-ins and a small task builder for the engine tests.
#pragma once

#include <string>
#include <vector>

#include "calc/mesh.h"
#include "calc/model.h"
#include "calc/run.h"
#include "calc/sinks.h"
#include "calc/status.h"

namespace enginetest {

using namespace kv::calc;

class RecordingStatus : public CalcStatus {
public:
    void ShowHeader(int id, const std::string& tail) override { headers.push_back(std::to_string(id) + tail); }
    void ShowInfo(int id, const std::string&) override {
        infoIds.push_back(id);
        ++infoCount;
    }
    void SetProgress(int p) override { progress = p; }
    void ShowError(int id) override { errors.push_back(id); }
    void FatalError(int id, const std::string&) override { fatal.push_back(id); }
    void ShowInputError(const InputError& e) override { inputErrors.push_back(e); }
    bool StornoRequested() override { return stornoAfter >= 0 && infoCount > stornoAfter; }

    std::vector<std::string> headers;
    std::vector<int> infoIds;
    long infoCount = 0;
    long stornoAfter = -1;
    int progress = 0;
    std::vector<int> errors;
    std::vector<int> fatal;
    std::vector<InputError> inputErrors;
    bool Showed(int id) const {
        for (int i : infoIds)
            if (i == id) return true;
        return false;
    }
};

class RecordingProtocol : public NullProtocolSink {
public:
    void PrintAxisCoordinates(const std::vector<float>& c, char letter) override {
        axes.push_back(c);
        letters.push_back(letter);
    }
    void PrintMaterials(const CalcModel&) override { calls.push_back("materials"); }
    void PrintBoundaryCondition(const CalcModel&, int32_t b, bool print, int32_t n1, int32_t n2) override {
        rows.push_back({b, print, n1, n2});
    }
    void PrintMonthlyClimate(const CalcModel&) override { calls.push_back("climate"); }
    void PrintResults(const CalcModel&, int mode, bool, bool condensing, const EnvironmentResults& e) override {
        calls.push_back("results" + std::to_string(mode));
        if (mode == 1) environments = e;
        if (mode == 2) condensingReported = condensing;
    }
    void PrintAnnualBalance(const CalcModel&) override { calls.push_back("balance"); }
    void PrintNoCondensation(const CalcModel&) override { calls.push_back("nocondensation"); }
    void WriteProtocolFooter(const CalcModel&) override { calls.push_back("footer"); }

    struct Row { int32_t patch; bool print; int32_t first, second; };
    std::vector<std::vector<float>> axes;
    std::vector<char> letters;
    std::vector<std::string> calls;
    std::vector<Row> rows;
    EnvironmentResults environments;
    bool condensingReported = false;
    bool Called(const std::string& c) const {
        for (const auto& s : calls)
            if (s == c) return true;
        return false;
    }
};

class MemoryReader : public TaskReader {
public:
    explicit MemoryReader(TaskInput in) : input(std::move(in)) {}
    bool ReadTask(const std::string&, TaskInput& out, InputError&) override {
        out = input;
        return true;
    }
    TaskInput input;
};

// A task on a rectilinear grid given by its plane coordinates.
struct TaskBuilder {
    std::vector<float> x, y, z;
    TaskInput in;

    TaskBuilder(std::vector<float> xs, std::vector<float> ys, std::vector<float> zs);
    // Adds a material; returns its number.
    int Material(float lx, float ly, float lz, float mux = 0, float muy = 0, float muz = 0,
                 float source = 0, const std::string& name = "material");
    // Fills cells i1..i2, j1..j2, k1..k2 (cell indices from 1) with material m.
    void Zone(int m, int i1, int i2, int j1, int j2, int k1, int k2);
    // A boundary patch as a box of plane indices.
    void Patch(int i1, int i2, int j1, int j2, int k1, int k2, float t, float h, float rh = 0, float hp = 0);
    TaskInput Build() const;
};

// A small model with mesh, materials and numbering built from the builder's
// input (no solution yet).
CalcModel MeshOf(const TaskInput& in);

}  // namespace enginetest
