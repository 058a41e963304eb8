// Timing of the calculation engine on generated tasks that look like real
// details, per phase of the run (not run by the tests: `make bench`).
//
//   bench_calc [size ...]      sizes in unknowns, about; default 5000 8000 20000
//   BENCH_TASKS="block corner"  only these tasks (block, corner, wall)
//   BENCH_RUNS="3 5"            only these runs besides the first (1-5)
//   BENCH_FACTOR=40             edge of the block factorised on its own (0: none)
//
// Each size builds three tasks: a plain block with one cold face (edge
// cbrt(size), so 8000 is the 20³ block and 64000 the 40³ one), a wall corner
// with a floor slab and insulation, and a multilayer wall on a grid with a
// 200-plane axis. Each task runs five times, every run in a process of its
// own so that its peak memory is its own: temperatures only; with vapour, not
// condensing; with vapour, condensing; with vapour and the annual balance,
// condensing in winter; with vapour and the balance, not condensing. The zone
// tolerance is the finest (precision "2", 0.001), which makes the most passes.
// Times are CPU seconds (user + system) and wall seconds; the ratios use CPU
// time, which a loaded machine disturbs least.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "calc/mesh.h"
#include "calc/phase_times.h"
#include "calc/report/engine_sinks.h"
#include "calc/run.h"
#include "calc/skyline.h"

using namespace kv::calc;

namespace {

class QuietStatus : public CalcStatus {
public:
    void ShowHeader(int, const std::string&) override {}
    void ShowInfo(int, const std::string&) override {}
    void SetProgress(int) override {}
    void ShowError(int id, const std::string& detail) override { std::fprintf(stderr, "error %d %s\n", id, detail.c_str()); }
    void FatalError(int id, const std::string& path) override { std::fprintf(stderr, "fatal %d %s\n", id, path.c_str()); }
    void ShowInputError(const InputError& e) override { std::fprintf(stderr, "input error %s\n", e.detail.c_str()); }
    void ShowLockHolder(int id, const std::optional<plat::LockHolder>&, const std::string& path) override {
        std::fprintf(stderr, "busy %d %s\n", id, path.c_str());
    }
    bool StornoRequested() override { return false; }
};

// The task handed over as the stem.trn reader would; its copy counts as reading.
class Reader : public TaskReader {
public:
    explicit Reader(const TaskInput& in) : in_(in) {}
    bool ReadTask(const std::string&, TaskInput& out, InputError&) override {
        ScopedPhase phase(Phase::Reading);
        out = in_;
        return true;
    }
private:
    const TaskInput& in_;
};

// The real protocol and result files, their time charged to the result files.
class TimedProtocol : public ProtocolSink {
public:
    explicit TimedProtocol(CalcStatus& s) : sink_(s, [](int id) { return "text " + std::to_string(id); }) {}
#define KV_TIMED(call) { ScopedPhase phase(Phase::Results); sink_.call; }
    void WriteProtocolHeader(const CalcModel& m) override KV_TIMED(WriteProtocolHeader(m))
    void PrintProtocolHeader(const CalcModel& m) override KV_TIMED(PrintProtocolHeader(m))
    void PrintTaskSize(const CalcModel& m) override KV_TIMED(PrintTaskSize(m))
    void PrintAxisCoordinates(const std::vector<float>& c, char l) override KV_TIMED(PrintAxisCoordinates(c, l))
    void PrintMaterials(const CalcModel& m) override KV_TIMED(PrintMaterials(m))
    void PrintBoundaryConditionsHeader(const CalcModel& m) override KV_TIMED(PrintBoundaryConditionsHeader(m))
    void PrintBoundaryCondition(const CalcModel& m, int32_t b, bool p, int32_t n1, int32_t n2) override
        KV_TIMED(PrintBoundaryCondition(m, b, p, n1, n2))
    void PrintBoundaryNotes(const CalcModel& m) override KV_TIMED(PrintBoundaryNotes(m))
    void PrintMonthlyClimate(const CalcModel& m) override KV_TIMED(PrintMonthlyClimate(m))
    void PrintResults(const CalcModel& m, int mode, bool v, bool c, const EnvironmentResults& e) override
        KV_TIMED(PrintResults(m, mode, v, c, e))
    void PrintAnnualBalance(const CalcModel& m) override KV_TIMED(PrintAnnualBalance(m))
    void PrintNoCondensation(const CalcModel& m) override KV_TIMED(PrintNoCondensation(m))
    void PrintNotFinished(const CalcModel& m) override KV_TIMED(PrintNotFinished(m))
    void WriteProtocolFooter(const CalcModel& m) override KV_TIMED(WriteProtocolFooter(m))
private:
    calcreport::RtfProtocolSink sink_;
};

class TimedResults : public ResultSink {
public:
    explicit TimedResults(CalcStatus& s) : sink_(s) {}
    void WriteEnvironments(const CalcModel& m, const EnvironmentResults& e) override KV_TIMED(WriteEnvironments(m, e))
    void WriteTemperatures(const CalcModel& m) override KV_TIMED(WriteTemperatures(m))
    void WriteRelativeHumidity(const CalcModel& m) override KV_TIMED(WriteRelativeHumidity(m))
    void WriteBalanceResults(const CalcModel& m) override KV_TIMED(WriteBalanceResults(m))
#undef KV_TIMED
private:
    calcreport::ResultFilesSink sink_;
};

// ---------------------------------------------------------------------------
// The tasks. Cells are filled one by one through one-cell zone blocks.

struct Material { float lambda, mu; };

struct Grid {
    int nx, ny, nz;        // planes
    float sx, sy, sz;      // uniform steps, m
    std::vector<int> cell;  // material of cell (i, j, k), from 0; 0 = empty
    int& At(int i, int j, int k) { return cell[(static_cast<size_t>(k) * (ny - 1) + j) * (nx - 1) + i]; }
};

TaskInput Build(Grid& g, const std::vector<Material>& materials, const std::vector<PatchInput>& patches) {
    TaskInput in;
    in.name = "bench";
    in.formatYear = 2008;
    in.axisCountX = g.nx;
    in.axisCountY = g.ny;
    in.axisCountZ = g.nz;
    in.nodeCount = g.nx * g.ny * g.nz;
    in.elementCount = (g.nx - 1) * (g.ny - 1) * (g.nz - 1);
    in.unknownCount = in.nodeCount;
    in.axes = {std::vector<AxisRun>{{g.sx, g.nx - 1}}, std::vector<AxisRun>{{g.sy, g.ny - 1}},
               std::vector<AxisRun>{{g.sz, g.nz - 1}}};
    for (const Material& m : materials) {
        in.materials.push_back({m.lambda, m.lambda, m.lambda, m.mu, m.mu, m.mu, 0});
        RegionRow r;
        r.name = "material";
        r.lambdaX = r.lambdaY = r.lambdaZ = m.lambda;
        r.muX = r.muY = r.muZ = m.mu;
        in.regionRows.push_back(r);
    }
    in.materialCount = static_cast<int32_t>(materials.size());
    in.zones.resize(materials.size());
    CalcModel shape;
    shape.axisCountX = g.nx;
    shape.axisCountY = g.ny;
    for (int k = 0; k < g.nz - 1; ++k)
        for (int j = 0; j < g.ny - 1; ++j)
            for (int i = 0; i < g.nx - 1; ++i) {
                const int mat = g.At(i, j, k);
                if (mat == 0) continue;
                const int32_t e = ElementNumber(shape, i + 1, j + 1, k + 1);
                in.zones[static_cast<size_t>(mat - 1)].push_back({e, e, 1, 1});
            }
    in.patches = patches;
    in.exteriorTemperature = -15;
    in.interiorTemperature = 20;
    return in;
}

constexpr float kTi = 20, kTe = -15, kRhe = 84;

PatchInput Interior(int i1, int i2, int j1, int j2, int k1, int k2, float rhi) {
    return {i1, i2, j1, j2, k1, k2, kTi, 8, rhi, 10};
}
PatchInput Exterior(int i1, int i2, int j1, int j2, int k1, int k2) {
    return {i1, i2, j1, j2, k1, k2, kTe, 25, kRhe, 20};
}

// Mineral wool with a steel column through the middle; interior below,
// exterior on top.
TaskInput Block(int n, float rhi) {
    Grid g{n, n, n, 0.01f, 0.01f, 0.01f, {}};
    g.cell.assign(static_cast<size_t>(n - 1) * (n - 1) * (n - 1), 1);
    const int mid = (n - 1) / 2;
    for (int k = 0; k < n - 1; ++k) g.At(mid, mid, k) = g.At(mid - 1, mid, k) = 2;
    return Build(g, {{0.04f, 1}, {50, 100000}},
                 {Interior(1, n, 1, n, 1, 1, rhi), Exterior(1, n, 1, n, n, n)});
}

// An outside corner of two walls (render, insulation, masonry) with a
// concrete floor slab bearing on them; the room is empty cells.
TaskInput Corner(int p, float rhi) {
    const int cells = p - 1;
    const int wall = cells / 2, insulation = wall / 2;
    const int nz = p;
    const int slab0 = (nz - 1) / 2 - 1, slab1 = slab0 + 3;  // cells slab0 .. slab1 - 1
    Grid g{p, p, nz, 0.025f, 0.025f, 0.05f, {}};
    g.cell.assign(static_cast<size_t>(cells) * cells * (nz - 1), 0);
    for (int k = 0; k < nz - 1; ++k)
        for (int j = 0; j < cells; ++j)
            for (int i = 0; i < cells; ++i) {
                const int depth = std::min(i, j);  // cells from the outside faces
                const bool inSlab = k >= slab0 && k < slab1;
                int mat = 0;
                if (depth == 0) mat = 4;
                else if (depth < insulation) mat = 1;
                else if (depth < wall) mat = inSlab ? 3 : 2;
                else if (inSlab) mat = 3;
                g.At(i, j, k) = mat;
            }
    const int w = wall + 1;  // the room's faces (plane index)
    std::vector<PatchInput> patches{Exterior(1, 1, 1, p, 1, nz), Exterior(1, p, 1, 1, 1, nz)};
    for (auto [k1, k2] : {std::pair{1, slab0 + 1}, std::pair{slab1 + 1, nz}}) {
        patches.push_back(Interior(w, w, w, p, k1, k2, rhi));
        patches.push_back(Interior(w, p, w, w, k1, k2, rhi));
    }
    patches.push_back(Interior(w, p, w, p, slab0 + 1, slab0 + 1, rhi));
    patches.push_back(Interior(w, p, w, p, slab1 + 1, slab1 + 1, rhi));
    return Build(g, {{0.04f, 1}, {0.8f, 15}, {1.58f, 29}, {0.9f, 10}}, patches);
}

// A wall across Z on 200 planes: plaster, masonry, insulation and render, pierced by a steel anchor; interior below, exterior on top.
TaskInput Layered(int nxy, float rhi) {
    const int nz = 200;
    Grid g{nxy, nxy, nz, 0.02f, 0.02f, 0.0025f, {}};
    const int cells = nxy - 1;
    g.cell.assign(static_cast<size_t>(cells) * cells * (nz - 1), 0);
    for (int k = 0; k < nz - 1; ++k) {
        const int layer = k < 8 ? 1 : k < 100 ? 2 : k < 190 ? 3 : 4;
        for (int j = 0; j < cells; ++j)
            for (int i = 0; i < cells; ++i) g.At(i, j, k) = layer;
        if (k >= 40) g.At(cells / 2, cells / 2, k) = 5;
    }
    return Build(g, {{0.7f, 10}, {0.8f, 15}, {0.04f, 1}, {0.9f, 10}, {50, 100000}},
                 {Interior(1, nxy, 1, nxy, 1, 1, rhi), Exterior(1, nxy, 1, nxy, nz, nz)});
}

// An ordinary Czech year: interior 20 °C at `rhi`, exterior at 84 %.
void WriteClimate(const std::string& path, float rhi) {
    const float days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const float te[12] = {-1.3f, 0.1f, 3.9f, 8.8f, 13.8f, 16.9f, 18.4f, 17.9f, 14.2f, 9.1f, 3.7f, 0.3f};
    std::ofstream f(path, std::ios::binary);
    f << "!@#2014!@#\r\n";
    for (int i = 0; i < 12; ++i) f << days[i] << "\r\n20\r\n" << te[i] << "\r\n" << rhi << "\r\n84\r\n";
    f << " 2 \r\n 1 \r\n0\r\n 1 \r\n0\r\n";
}

// ---------------------------------------------------------------------------

struct RunFigures {
    PhaseTimes phases;
    uint64_t files = 0;  // FNV-1a of the protocol and result files, in turn
    int outcome = -1;
    int32_t unknowns = 0;
    double wall = 0, cpu = 0;
    long peakKb = 0;
};

struct RunKind {
    const char* name;
    const char* kind;
    const char* balance;
    bool wet;
};

constexpr RunKind kRuns[] = {
    {"temperatures", "1", "0", false},
    {"vapour, not condensing", "2", "0", false},
    {"vapour, condensing", "2", "0", true},
    {"balance, condensing in winter", "2", "1", true},
    {"balance, not condensing", "2", "1", false},
};

// The bench's lowered in-memory limit: a quarter of the block's matrix
// (its profile estimated from the grid: half-bandwidth nx·ny + nx + 1).
int64_t SpillLimit(const TaskInput& t) {
    const int64_t band = static_cast<int64_t>(t.axisCountX) * t.axisCountY + t.axisCountX + 1;
    return std::max<int64_t>(1, static_cast<int64_t>(t.nodeCount) * band / 4);
}

// Humidity of the room: condensing at 60 %, not at 20 %.
float RoomHumidity(bool wet) { return wet ? 60.0f : 20.0f; }

RunFigures RunOnce(TaskInput (*make)(int, float), int size, const RunKind& run, bool spill = false) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) std::exit(1);
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        const float rhi = RoomHumidity(run.wet);
        const TaskInput task = make(size, rhi);
        const auto dir = std::filesystem::temp_directory_path() / ("kv_bench_calc_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        const std::string stem = (dir / "bench.").string();
        if (run.balance[0] == '1') WriteClimate(stem + "mmt", rhi);
        RunFigures r;
        {
            Reader reader(task);
            QuietStatus status;
            TimedProtocol protocol(status);
            TimedResults results(status);
            CalcModel model;
            SetPhaseTimes(&r.phases);
            EngineOptions options;
            if (spill) options.skylineEntriesInMemory = SpillLimit(task);
            r.outcome = static_cast<int>(RunCalculation(
                ParseRunArguments({stem, run.kind, "2", "0", run.balance, "c"}), reader, status, protocol, results,
                model, options));
            SetPhaseTimes(nullptr);
            r.unknowns = model.unknownCount;
        }
        r.files = 14695981039346656037ull;
        for (const char* ext : {"out", "tep", "bod", "csn"}) {
            std::ifstream f(stem + ext, std::ios::binary);
            for (char ch; f.get(ch);) r.files = (r.files ^ static_cast<unsigned char>(ch)) * 1099511628211ull;
        }
        std::filesystem::remove_all(dir);
        if (write(pipeFds[1], &r, sizeof r) != static_cast<ssize_t>(sizeof r)) _exit(1);
        _exit(0);
    }
    close(pipeFds[1]);
    RunFigures r;
    if (read(pipeFds[0], &r, sizeof r) != static_cast<ssize_t>(sizeof r)) r.outcome = -1;
    close(pipeFds[0]);
    int st = 0;
    rusage ru{};
    wait4(child, &st, 0, &ru);
    r.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    r.cpu = static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
            static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) * 1e-6;
    r.peakKb = ru.ru_maxrss;
    return r;
}

void PrintHeader() {
    std::printf("  %-30s %8s %8s %6s | CPU s: %6s %6s %6s %7s %7s %12s %6s %6s %6s | %5s %5s | %s\n", "run", "wall s",
                "CPU s", "MB", "read", "unkn", "asm", "fact", "subst", "zone(passes)", "flows", "files", "other",
                "fact#", "subs#", "files' bytes");
}

void PrintRun(const RunKind& run, const RunFigures& r) {
    const auto& c = r.phases.cpu;
    auto at = [&](Phase p) { return c[static_cast<int>(p)]; };
    char zone[32];
    std::snprintf(zone, sizeof zone, "%.2f(%lld)", at(Phase::ZonePasses), static_cast<long long>(r.phases.zonePasses));
    std::printf("  %-30s %8.2f %8.2f %6ld | CPU s: %6.2f %6.2f %6.2f %7.2f %7.2f %12s %6.2f %6.2f %6.2f | %5lld %5lld | %016llx%s\n",
                run.name, r.wall, r.cpu, r.peakKb / 1024, at(Phase::Reading), at(Phase::Unknowns),
                at(Phase::Assembly), at(Phase::Factorisation), at(Phase::Substitution), zone, at(Phase::Flows),
                at(Phase::Results), at(Phase::Other), static_cast<long long>(r.phases.factorisations),
                static_cast<long long>(r.phases.substitutions), static_cast<unsigned long long>(r.files),
                r.outcome == static_cast<int>(RunOutcome::Completed) ? "" : "  (run did not complete)");
    std::fflush(stdout);
}

struct Task {
    const char* name;
    TaskInput (*make)(int, float);
    int (*shape)(int unknowns);  // the generator's size for about that many unknowns
    bool ratios;
};

int BlockEdge(int unknowns) { return static_cast<int>(std::lround(std::cbrt(static_cast<double>(unknowns)))); }
// The corner's L-shaped plan holds about three quarters of a p × p square.
int CornerPlanes(int unknowns) {
    return static_cast<int>(std::lround(std::cbrt(static_cast<double>(unknowns) / 0.8)));
}
int LayeredPlanes(int unknowns) {
    return std::max(2, static_cast<int>(std::lround(std::sqrt(static_cast<double>(unknowns) / 200.0))));
}

// ---------------------------------------------------------------------------
// The factorisation on its own: the profile of the n³ block (node numbers
// X fastest, every node coupled to the nodes of its eight cells) with a
// diagonally dominant matrix, factorised by our kernel and by LAPACK's banded
// Cholesky, which the programs never use.

#ifdef KV_BENCH_OPENBLAS
extern "C" {
void dpbtrf_(const char* uplo, const int* n, const int* kd, double* ab, const int* ldab, int* info, size_t);
void openblas_set_num_threads(int);
char* openblas_get_corename();
char* openblas_get_config();
}
#endif

struct BlockMatrix {
    Profile profile;
    std::vector<double> entries;  // 1-based
};

BlockMatrix MakeBlockMatrix(int edge) {
    BlockMatrix b;
    const int32_t n = edge * edge * edge;
    auto id = [&](int i, int j, int k) { return static_cast<int32_t>(i + edge * (j + edge * k) + 1); };
    b.profile.Reset(n);
    for (int k = 0; k < edge; ++k)
        for (int j = 0; j < edge; ++j)
            for (int i = 0; i < edge; ++i) {
                const int32_t q = id(i, j, k);
                const int32_t low = id(std::max(i - 1, 0), std::max(j - 1, 0), std::max(k - 1, 0));
                b.profile.height[q] = q - low;
            }
    b.profile.FillDiagonalAddresses();
    b.entries.assign(static_cast<size_t>(b.profile.Entries()) + 1, 0.0);
    const auto& d = b.profile.diagonal;
    std::vector<double> rowSum(static_cast<size_t>(n) + 1, 0.0);
    for (int k = 0; k < edge; ++k)
        for (int j = 0; j < edge; ++j)
            for (int i = 0; i < edge; ++i)
                for (int dk = -1; dk <= 0; ++dk)
                    for (int dj = -1; dj <= 1; ++dj)
                        for (int di = -1; di <= 1; ++di) {
                            const int ii = i + di, jj = j + dj, kk = k + dk;
                            if (ii < 0 || jj < 0 || kk < 0 || ii >= edge || jj >= edge) continue;
                            const int32_t q = id(i, j, k), r = id(ii, jj, kk);
                            if (r >= q) continue;
                            const int far = std::abs(di) + std::abs(dj) + std::abs(dk);
                            const double x = far == 1 ? -1.0 : far == 2 ? -0.5 : -0.25;
                            if (q - r > b.profile.height[q]) continue;
                            b.entries[static_cast<size_t>(d[q] + (q - r))] = x;
                            rowSum[q] += -x;
                            rowSum[r] += -x;
                        }
    for (int32_t q = 1; q <= n; ++q) b.entries[static_cast<size_t>(d[q])] = rowSum[q] + 0.01;
    return b;
}

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The load average over the last minute, five and fifteen, as text.
std::string LoadAverage() {
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) != 3) return "load average n/a";
    char text[64];
    std::snprintf(text, sizeof text, "load average %.2f %.2f %.2f", load[0], load[1], load[2]);
    return text;
}

// What each thread of a factorisation did: its working and waiting time, the
// chunks of columns it took, and a time line of 60 steps ('#' working
// through most of a step, '+' part of it, '.' a little, ' ' waiting).
void PrintTimeline(const FactorTimeline& t) {
    for (size_t i = 0; i < t.threads.size(); ++i) {
        const FactorTimeline::Thread& th = t.threads[i];
        std::string line(60, ' ');
        for (int step = 0; step < 60; ++step) {
            const double lo = t.wall * step / 60, hi = t.wall * (step + 1) / 60;
            double covered = 0;
            for (const auto& [from, to] : th.spans) covered += std::max(0.0, std::min(to, hi) - std::max(from, lo));
            const double share = hi > lo ? covered / (hi - lo) : 0;
            line[static_cast<size_t>(step)] = share > 0.75 ? '#' : share > 0.25 ? '+' : share > 0.02 ? '.' : ' ';
        }
        std::printf("    thread %zu: %5.2f s working, %5.2f s waiting, %4lld chunks |%s|\n", i, th.busy, th.waiting,
                    static_cast<long long>(th.chunks), line.c_str());
    }
}

// Our factorisation of the block matrix in a store of the given in-memory
// part; wall seconds of the faster of `runs` (the store filled beforehand,
// not timed). With a time line, that of the faster run is printed.
double TimeOurFactorisation(const BlockMatrix& b, int threads, int64_t inMemory, const std::string& spill,
                            int runs = 1, bool timeline = false) {
  double best = 0;
  FactorTimeline bestLine;
  for (int run = 0; run < runs; ++run) {
    SkylineStore store(inMemory, nullptr);
    store.Prepare(b.profile.Entries(), spill);
    if (double* e = store.MemoryEntries()) std::copy(b.entries.begin() + 1, b.entries.end(), e);
    else store.WriteRange(1, b.profile.Entries() + 1, b.entries.data() + 1);
    FactorOptions o;
    o.threads = threads;
    FactorTimeline line;
    if (timeline) o.timeline = &line;
    auto cpuSeconds = [] {
        rusage ru{};
        getrusage(RUSAGE_SELF, &ru);
        return static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
               static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) * 1e-6;
    };
    const double c0 = cpuSeconds();
    const double t0 = WallSeconds();
    const bool ok = FactorizeMatrix(store, b.profile, nullptr, o);
    const double t = WallSeconds() - t0;
    std::printf("  (%d thread%s: %.2f s wall, %.2f s CPU; %s)\n", threads, threads == 1 ? "" : "s", t,
                cpuSeconds() - c0, LoadAverage().c_str());
    if (!ok) std::printf("  (factorisation failed: pivot <= 0)\n");
    store.RemoveSpill();
    if (run == 0 || t < best) {
        best = t;
        bestLine = line;
    }
  }
  if (timeline) PrintTimeline(bestLine);
  return best;
}

void FactorisationBench(int edge) {
    std::printf("\nfactorisation of the %d^3 block's matrix on its own\n", edge);
    const BlockMatrix b = MakeBlockMatrix(edge);
    int64_t madds = 0;
    int32_t band = 0;
    for (int32_t q = 1; q <= b.profile.n; ++q) {
        const int64_t h = b.profile.height[q];
        madds += h * (h + 1) / 2;
        band = std::max(band, b.profile.height[q]);
    }
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    std::printf("  %d unknowns, half-bandwidth %d, %lld entries, %.3g multiply-adds; vector kernel: %s; %u cores\n",
                b.profile.n, band, static_cast<long long>(b.profile.Entries()), static_cast<double>(madds),
                FactorKernelInUse() == FactorKernel::Best     ? "AVX-512 registers"
                : FactorKernelInUse() == FactorKernel::Vector ? "AVX2"
                                                              : "none (portable)",
                cores);
    const auto dir = std::filesystem::temp_directory_path() / ("kv_bench_factor_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string spill = (dir / "bench.ag").string();
    // Each timed twice, the faster counts: a busy machine slows a run, never
    // speeds it up.
    std::printf("  at the start: %s\n", LoadAverage().c_str());
    const double one = TimeOurFactorisation(b, 1, kSkylineEntriesInMemory, spill, 2);
    std::printf("  ours, 1 thread:           %8.2f s  (%.2f ns per multiply-add)\n", one, one * 1e9 / madds);
    const double two = TimeOurFactorisation(b, 2, kSkylineEntriesInMemory, spill, 2);
    std::printf("  ours,  2 threads:         %8.2f s  (speed-up %.2f)\n", two, one / two);
    const double all = TimeOurFactorisation(b, static_cast<int>(cores), kSkylineEntriesInMemory, spill, 2, true);
    std::printf("  ours, %2u threads:         %8.2f s\n", cores, all);
    std::printf("threads speed-up = %.2f (%u threads; %s)\n", one / all, cores, LoadAverage().c_str());
    std::fflush(stdout);
    // The same factorisation with a quarter of the entries in memory, the
    // rest in the spill file (the bench's lowered limit).
    const int64_t limit = b.profile.Entries() / 4;
    const double spilled = TimeOurFactorisation(b, static_cast<int>(cores), limit, spill);
    std::printf("  ours, %2u threads, %lld of %lld entries in memory: %.2f s\n", cores,
                static_cast<long long>(limit), static_cast<long long>(b.profile.Entries()), spilled);
    std::printf("  factorisation alone, spilled over in memory: %.2f\n", spilled / all);
    std::filesystem::remove_all(dir);
    std::fflush(stdout);
#ifdef KV_BENCH_OPENBLAS
    openblas_set_num_threads(1);
    std::printf("  OpenBLAS core %s (%s)\n", openblas_get_corename(), openblas_get_config());
    const int n = b.profile.n, kd = band, ldab = kd + 1;
    std::vector<double> ab(static_cast<size_t>(ldab) * n, 0.0);
    const auto& d = b.profile.diagonal;
    for (int32_t j = 1; j <= n; ++j)
        for (int32_t r = j - b.profile.height[j]; r <= j; ++r)
            ab[static_cast<size_t>(j - 1) * ldab + (kd + r - j)] = b.entries[static_cast<size_t>(d[j] + (j - r))];
    int info = 0;
    const double t0 = WallSeconds();
    dpbtrf_("U", &n, &kd, ab.data(), &ldab, &info, 1);
    const double banded = WallSeconds() - t0;
    std::printf("  LAPACK dpbtrf, 1 thread:  %8.2f s%s\n", banded, info == 0 ? "" : "  (failed)");
    std::printf("skyline/banded = %.2f\n", one / banded);
#else
    std::printf("skyline/banded = n/a (built without OpenBLAS: scripts/install-deps.sh --bench)\n");
#endif
}

// A temperature run of the block, in memory and with a quarter of the matrix
// in memory (the rest spilled): wall seconds of both.
void SpillRunBench(int size) {
    const int edge = BlockEdge(size);
    RunFigures runs[2];
    for (int i = 0; i < 2; ++i) {
        runs[i] = RunOnce(Block, edge, kRuns[0], i == 1);
        PrintRun(kRuns[0], runs[i]);
    }
    std::printf("spill/memory = %.2f   (temperature run of the %d^3 block, wall time; a quarter of the matrix in memory)\n",
                runs[1].wall / runs[0].wall, edge);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty()) sizes = {5000, 8000, 20000};
    const Task tasks[] = {
        {"block", Block, BlockEdge, true},
        {"corner with floor slab", Corner, CornerPlanes, false},
        {"wall on a 200-plane axis", Layered, LayeredPlanes, false},
    };
    std::printf("Zone tolerance 0.001 (precision \"2\"); room 60 %% (condensing) or 20 %% (not); exterior -15 C, 84 %%.\n");
    std::printf("%u cores; at the start: %s\n", std::max(1u, std::thread::hardware_concurrency()), LoadAverage().c_str());
    // BENCH_TASKS (optional): only the tasks whose name begins with one of its words.
    const char* only = std::getenv("BENCH_TASKS");
    auto chosen = [&](const char* name) {
        if (!only || !*only) return true;
        std::string words = only;
        for (size_t at = 0; at < words.size();) {
            const size_t end = std::min(words.find(' ', at), words.size());
            if (end > at && std::string(name).rfind(words.substr(at, end - at), 0) == 0) return true;
            at = end + 1;
        }
        return false;
    };
    for (int size : sizes) {
        for (const Task& t : tasks) {
            if (!chosen(t.name)) continue;
            const int shape = t.shape(size);
            RunFigures runs[5];
            std::printf("\n%s, size %d (for about %d unknowns)\n", t.name, shape, size);
            PrintHeader();
            // BENCH_RUNS (optional): only the runs with these numbers (1-5);
            // the temperature run always, the ratios when their runs ran.
            const char* onlyRuns = std::getenv("BENCH_RUNS");
            bool ran[5] = {};
            for (int i = 0; i < 5; ++i) {
                if (i > 0 && onlyRuns && *onlyRuns && !std::strchr(onlyRuns, '1' + i)) continue;
                ran[i] = true;
                runs[i] = RunOnce(t.make, shape, kRuns[i]);
                if (i == 0) std::printf("  (%d unknowns)\n", runs[i].unknowns);
                PrintRun(kRuns[i], runs[i]);
            }
            const auto& temp = runs[0];
            auto solverShare = [&](const std::array<double, kPhaseCount>& t, double whole) {
                return 100.0 * (whole - t[static_cast<int>(Phase::Factorisation)] -
                                t[static_cast<int>(Phase::Substitution)] - t[static_cast<int>(Phase::ZonePasses)]) /
                       whole;
            };
            std::printf("  everything but factorisation, substitution and zone passes: %.1f %% of the temperature "
                        "run's CPU time, %.1f %% of its wall time\n",
                        solverShare(temp.phases.cpu, temp.cpu), solverShare(temp.phases.wall, temp.wall));
            if (t.ratios && ran[2]) {
                std::printf("condensing/temperature = %.1f   (block %d^3; CPU time; wall %.1f)\n", runs[2].cpu / temp.cpu,
                            shape, runs[2].wall / temp.wall);
            }
            if (t.ratios && ran[4]) {
                std::printf("balance/temperature = %.1f   (block %d^3; CPU time; wall %.1f)\n", runs[4].cpu / temp.cpu,
                            shape, runs[4].wall / temp.wall);
            }
        }
    }
    // The factorisation of the BENCH_FACTOR³ block on its own (default 40;
    // 0 leaves it out), after a spilling temperature run of the same block.
    const char* factorEdge = std::getenv("BENCH_FACTOR");
    const int edge = factorEdge && *factorEdge ? std::atoi(factorEdge) : 40;
    if (edge >= 2) {
        if (!std::getenv("BENCH_NO_SPILL_RUN")) {
            std::printf("\nblock, size %d: temperature run in memory, then spilling\n", edge);
            PrintHeader();
            SpillRunBench(edge * edge * edge);
        }
        FactorisationBench(edge);
    }
    return 0;
}
