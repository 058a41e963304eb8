// Time of one temperature and one vapour solution on an n × n × n grid (40 by
// default): a block of two materials with interior and exterior on opposite
// faces and a cold bridge through the middle.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "calc/mesh.h"
#include "calc/run.h"

using namespace kv::calc;

namespace {

class QuietStatus : public CalcStatus {
public:
    void ShowHeader(int, const std::string&) override {}
    void ShowInfo(int, const std::string&) override {}
    void SetProgress(int) override {}
    void ShowError(int id) override { std::printf("error %d\n", id); }
    void FatalError(int id, const std::string& path) override { std::printf("fatal %d %s\n", id, path.c_str()); }
    void ShowInputError(const InputError& e) override { std::printf("input error %s\n", e.detail.c_str()); }
    bool StornoRequested() override { return false; }
};

class Reader : public TaskReader {
public:
    explicit Reader(TaskInput in) : in_(std::move(in)) {}
    bool ReadTask(const std::string&, TaskInput& out, InputError&) override {
        out = in_;
        return true;
    }
private:
    TaskInput in_;
};

TaskInput Block(int n) {
    TaskInput in;
    in.formatYear = 2008;
    in.axisCountX = in.axisCountY = in.axisCountZ = n;
    in.nodeCount = n * n * n;
    in.elementCount = (n - 1) * (n - 1) * (n - 1);
    for (auto& axis : in.axes) axis = {{0.01f, n - 1}};
    in.materials = {{0.04f, 0.04f, 0.04f, 1, 1, 1, 0}, {50, 50, 50, 100000, 100000, 100000, 0}};
    in.materialCount = 2;
    in.regionRows.resize(2);
    // Material 1 everywhere, material 2 in a column through the middle.
    in.zones.resize(2);
    const int c = n - 1;
    in.zones[0].push_back({1, c, c, c});
    const int mid = c / 2;
    CalcModel g;
    g.axisCountX = g.axisCountY = n;
    for (int k = 1; k <= c; ++k) {
        const int e = ElementNumber(g, mid, mid, k);
        in.zones[1].push_back({e, e + 1, 2, 1});
    }
    in.patches.push_back({1, n, 1, n, 1, 1, 20, 8, 50, 10});
    in.patches.push_back({1, n, 1, n, n, n, -15, 25, 84, 20});
    in.exteriorTemperature = -15;
    in.interiorTemperature = 20;
    return in;
}

}  // namespace

int main(int argc, char** argv) {
    const int n = argc > 1 ? std::atoi(argv[1]) : 40;
    const std::string kind = argc > 2 ? argv[2] : "2";
    const auto dir = std::filesystem::temp_directory_path() / "kv_bench_calc";
    std::filesystem::create_directories(dir);
    const std::string stem = (dir / "bench.").string();
    Reader reader(Block(n));
    QuietStatus status;
    NullProtocolSink protocol;
    NullResultSink results;
    CalcModel model;
    const auto t0 = std::chrono::steady_clock::now();
    const RunOutcome outcome =
        RunCalculation(ParseRunArguments({stem, kind, "2", "0", "0", "c"}), reader, status, protocol, results, model);
    const auto t1 = std::chrono::steady_clock::now();
    std::printf("grid %d^3: %d unknowns, outcome %d, %.2f s\n", n, model.unknownCount, static_cast<int>(outcome),
                std::chrono::duration<double>(t1 - t0).count());
    std::filesystem::remove_all(dir);
    return 0;
}
