// Stand-ins and a small task builder for the engine tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "calc/mesh.h"
#include "calc/model.h"
#include "calc/run.h"
#include "calc/sinks.h"
#include "calc/status.h"

namespace enginetest {

using namespace kv::calc;

// Partial vapour pressure of air at t °C and rh % (kPa).
float AirPressure(float t, float rh);

class RecordingStatus : public CalcStatus {
public:
    void ShowHeader(int id, const std::string& tail) override { headers.push_back(std::to_string(id) + tail); }
    void ShowInfo(int id, const std::string&) override {
        infoIds.push_back(id);
        ++infoCount;
    }
    void SetProgress(int p) override { progress = p; }
    void ShowError(int id, const std::string& detail) override {
        errors.push_back(id);
        errorDetails.push_back(detail);
    }
    void FatalError(int id, const std::string& path) override {
        fatal.push_back(id);
        fatalPaths.push_back(path);
    }
    void ShowInputError(const InputError& e) override { inputErrors.push_back(e); }
    void ShowLockHolder(int id, const std::optional<plat::LockHolder>&, const std::string&) override {
        errors.push_back(id);
        errorDetails.emplace_back();
    }
    bool StornoRequested() override { return stornoAfter >= 0 && infoCount > stornoAfter; }

    std::vector<std::string> headers;
    std::vector<int> infoIds;
    long infoCount = 0;
    long stornoAfter = -1;
    int progress = 0;
    std::vector<int> errors;
    std::vector<std::string> errorDetails;
    std::vector<int> fatal;
    std::vector<std::string> fatalPaths;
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
    void PrintNotFinished(const CalcModel& m) override {
        calls.push_back("notfinished");
        failure = m.failure;
    }
    void WriteProtocolFooter(const CalcModel&) override { calls.push_back("footer"); }

    struct Row { int32_t patch; bool print; int32_t first, second; };
    std::vector<std::vector<float>> axes;
    std::vector<char> letters;
    std::vector<std::string> calls;
    std::vector<Row> rows;
    EnvironmentResults environments;
    bool condensingReported = false;
    RunFailure failure;  // as the protocol's last words got it
    bool Called(const std::string& c) const {
        for (const auto& s : calls)
            if (s == c) return true;
        return false;
    }
};

// Keeps what the result files would get: the design fields as they stand
// when written, and whether the balance values were written.
class RecordingResults : public NullResultSink {
public:
    void WriteTemperatures(const CalcModel& m) override { temperatures = m.nodeTemperatures; }
    void WriteRelativeHumidity(const CalcModel& m) override { pressures = m.nodePressures; }
    void WriteBalanceResults(const CalcModel&) override { balanceWritten = true; }
    std::vector<float> temperatures, pressures;
    bool balanceWritten = false;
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

// A plane wall: layers across one axis of a 1 m × 1 m cross-section (one cell
// across), the interior patch on the first plane (h,p 10), the exterior patch
// on the last (h,p 20). Its exact solution is one-dimensional.
struct Layer {
    float thickness;
    int cells;
    float lambdaAlong;   // conductivity along the heat flow
    float lambdaAcross;  // conductivity in the two other directions
    float mu;
    float source = 0;    // heat source, W/m³
};

struct Wall {
    int axis;  // 0 X, 1 Y, 2 Z: direction of the heat flow
    std::vector<Layer> layers;
    float ti = 20, hi = 8, rhi = 40;
    float te = -15, he = 25, rhe = 80;
};

// The task of the wall; `planes` receives the coordinates along the heat flow.
TaskInput WallTask(const Wall& w, std::vector<float>* planes = nullptr);
// Node of plane `a` along the heat flow at the corner (u, v) of the cross-section.
int32_t NodeAt(const CalcModel& m, int axis, int a, int u, int v);

// The wall's exact one-dimensional solution without heat sources, in the
// engine's units (°C, kPa, kg/s through the 1 m² wall).
struct WallProfile {
    std::vector<double> t;  // temperature of each plane, from the interior
    std::vector<double> z;  // vapour resistance from the interior air to each plane
    double zTotal = 0;      // from the interior air to the exterior air
    // Entering and leaving flows when plane `c` (0-based) is held at `pc` and
    // the air pressures are pi and pe (the Glaser construction).
    double FlowIn(size_t c, double pc, double pi) const { return (pi - pc) / z[c] * 1e-6; }
    double FlowOut(size_t c, double pc, double pe) const { return (pc - pe) / (zTotal - z[c]) * 1e-6; }
};
WallProfile ExactWall(const Wall& w, double ti, double te);

// Runs the task in memory on `stem` with the five switches after the stem
// (kind, precision, full print, balance, colour).
RunOutcome RunInMemory(const TaskInput& in, const std::string& stem, const std::vector<std::string>& switches,
                       CalcStatus& status, ProtocolSink& protocol, ResultSink& results, CalcModel& model,
                       int64_t inMemory = kSkylineEntriesInMemory);

// One month of stem.mmt as the monthly-climate form writes it.
struct ClimateMonth {
    float days, tai, te, rhi, rhe;
};
// Writes stem.mmt for the "other construction" variant without a humidity
// surcharge; `start` is the start-month line, `search` the flag that asks for
// the start month to be searched. Values are written so that they read back
// to the same Singles.
void WriteClimateFile(const std::string& path, const std::vector<ClimateMonth>& months, bool search,
                      const std::string& start);

}  // namespace enginetest
