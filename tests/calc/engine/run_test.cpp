// Whole runs: the input checks made before anything is built, the end of a
// run in order after a failed step, Storno, and the annual balance.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "calc/numerics.h"
#include "calc/run.h"
#include "calc/text_ids.h"
#include "engine_support.h"
#include "tests/support/flock_failure.h"

using namespace enginetest;
namespace txt = kv::calc::txt;

namespace {

struct Outcome {
    RunOutcome outcome{};
    RecordingStatus status;
    RecordingProtocol protocol;
    CalcModel model;
};

void RunTask(const TaskInput& in, Outcome& o, const std::string& stem, const std::string& kind = "1",
             const std::string& balance = "0", int64_t inMemory = kSkylineEntriesInMemory) {
    MemoryReader reader(in);
    NullResultSink results;
    EngineOptions options;
    options.skylineEntriesInMemory = inMemory;
    o.outcome = RunCalculation(ParseRunArguments({stem, kind, "2", "0", balance, "c"}), reader, o.status,
                               o.protocol, results, o.model, options);
}

// A small slab: nx × 2 × 2 planes, one material, interior on plane 1, exterior on plane nx.
TaskBuilder Slab(int nx, float mu = 0) {
    std::vector<float> xs;
    for (int i = 0; i < nx; ++i) xs.push_back(0.01f * static_cast<float>(i));
    TaskBuilder t(xs, {0, 1}, {0, 1});
    const int a = t.Material(0.5f, 0.5f, 0.5f, mu, mu, mu);
    t.Zone(a, 1, nx - 1, 1, 1, 1, 1);
    t.Patch(1, 1, 1, 2, 1, 2, 20, 8, 50, 10);
    t.Patch(nx, nx, 1, 2, 1, 2, -15, 25, 80, 20);
    return t;
}

}  // namespace

// A fault with a message of its own stops the run in order (protocol with
// its footer); a fault of the input file does not let the run start.
TEST(RunChecks, InputOutsideTheLimitsIsRefusedBeforeAnythingIsBuilt) {
    struct Case {
        const char* what;
        std::function<void(TaskInput&)> spoil;
        int error;       // shown with ShowError, 0 = an input error
    };
    const Case cases[] = {
        {"too many nodes", [](TaskInput& in) { in.nodeCount = 125001; }, txt::kErrTooLarge},
        {"too many elements", [](TaskInput& in) { in.elementCount = 117650; }, txt::kErrTooLarge},
        {"too many materials",
         [](TaskInput& in) {
             for (int i = 0; i < 100; ++i) in.materials.push_back(in.materials[0]), in.zones.emplace_back();
             in.materialCount = 101;
         },
         txt::kErrTooLarge},
        {"too many patches",
         [](TaskInput& in) { in.patches.resize(15001, in.patches[0]); }, txt::kErrTooLarge},
        {"nodes do not fit the axes", [](TaskInput& in) { in.nodeCount += 1; }, 0},
        {"elements do not fit the axes", [](TaskInput& in) { in.elementCount -= 1; }, 0},
        {"zone outside the grid", [](TaskInput& in) { in.zones[0][0].last += 10; }, 0},
        {"patch outside the grid", [](TaskInput& in) { in.patches[1].i1 = in.patches[1].i2 = 9; }, txt::kErrBoundary},
        {"patch that is a line", [](TaskInput& in) { in.patches[1].j1 = in.patches[1].j2 = 2; }, txt::kErrBoundary},
        {"patch that is a point",
         [](TaskInput& in) { in.patches[1].j1 = in.patches[1].j2 = in.patches[1].k1 = in.patches[1].k2 = 1; },
         txt::kErrBoundary},
        {"patch that is a box", [](TaskInput& in) { in.patches[1].i1 = 1; }, txt::kErrBoundary},
        {"patch whose pairs run backwards",
         [](TaskInput& in) { std::swap(in.patches[1].j1, in.patches[1].j2); }, txt::kErrBoundary},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        TaskInput in = Slab(5).Build();
        c.spoil(in);
        Outcome o;
        RunTask(in, o, dir.path().toStdString() + "/t.");
        EXPECT_EQ(o.outcome, c.error ? RunOutcome::Stopped : RunOutcome::NotStarted);
        if (c.error) EXPECT_EQ(o.status.errors, std::vector<int>{c.error});
        else EXPECT_EQ(o.status.inputErrors.size(), 1u);
        EXPECT_TRUE(o.model.nodeX.empty());  // nothing sized or filled
        EXPECT_EQ(o.protocol.Called("footer"), c.error != 0);
    }
}

TEST(RunChecks, TooManyUnknownsStopBeforeTheProfile) {
    // 50 × 50 × 30 planes, all filled: 75000 unknowns.
    std::vector<float> a50, a30;
    for (int i = 0; i < 50; ++i) a50.push_back(0.01f * static_cast<float>(i));
    for (int i = 0; i < 30; ++i) a30.push_back(0.01f * static_cast<float>(i));
    TaskBuilder t(a50, a50, a30);
    const int m = t.Material(1, 1, 1);
    t.Zone(m, 1, 49, 1, 49, 1, 29);
    t.Patch(1, 1, 1, 50, 1, 30, 20, 8);
    QTemporaryDir dir;
    Outcome o;
    RunTask(t.Build(), o, dir.path().toStdString() + "/t.");
    EXPECT_EQ(o.outcome, RunOutcome::Stopped);
    EXPECT_EQ(o.model.unknownCount, 75000);
    EXPECT_EQ(o.status.errors, std::vector<int>{txt::kErrTooLarge});
    EXPECT_FALSE(o.status.Showed(txt::kInfoDiagonalAddresses));
}

TEST(RunChecks, AxisErrorStopsAfterTheAxesBeforeIt) {
    TaskInput in = Slab(5).Build();
    in.axes[1] = {{0.5f, 2}};  // two intervals on an axis of two planes
    QTemporaryDir dir;
    Outcome o;
    RunTask(in, o, dir.path().toStdString() + "/t.");
    EXPECT_EQ(o.outcome, RunOutcome::Stopped);
    EXPECT_EQ(o.status.errors, std::vector<int>{txt::kErrAxes});
    EXPECT_EQ(o.protocol.letters, std::vector<char>{'x'});
    EXPECT_TRUE(o.protocol.Called("footer"));
}

TEST(RunChecks, LongAxesAreAccepted) {
    TaskBuilder t = Slab(150);
    QTemporaryDir dir;
    Outcome o;
    RunTask(t.Build(), o, dir.path().toStdString() + "/t.");
    ASSERT_EQ(o.outcome, RunOutcome::Completed);
    EXPECT_EQ(o.protocol.axes[0].size(), 150u);
    ASSERT_EQ(o.protocol.environments.environments.size(), 2u);
    for (const auto& e : o.protocol.environments.environments) EXPECT_LT(e.minSurfaceT, 100);
}

TEST(RunChecks, StornoEndsTheRunAndRemovesTheSpillFile) {
    QTemporaryDir dir;
    const std::string stem = dir.path().toStdString() + "/t.";
    Outcome o;
    o.status.stornoAfter = 40;
    RunTask(Slab(30).Build(), o, stem, "1", "0", 20);
    EXPECT_EQ(o.outcome, RunOutcome::Cancelled);
    // The protocol says so above its footer.
    EXPECT_TRUE(o.protocol.Called("notfinished"));
    EXPECT_TRUE(o.protocol.Called("footer"));
    EXPECT_EQ(o.protocol.failure.kind, RunFailure::Kind::Cancelled);
    EXPECT_FALSE(std::filesystem::exists(stem + "ag"));
}

namespace {
void WriteClimate(const std::string& path, float teWinter, float teSummer, int startFlag) {
    std::ofstream f(path, std::ios::binary);
    f << "!@#2014!@#\r\n";
    const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int m = 0; m < 12; ++m) {
        const bool winter = m <= 1 || m >= 10;
        f << days[m] << "\r\n20\r\n" << (winter ? teWinter : teSummer) << "\r\n" << (winter ? 60 : 40)
          << "\r\n80\r\n";
    }
    f << " 2 \r\n " << startFlag << " \r\n 10 \r\n 1 \r\n0\r\n";
}
}  // namespace

TEST(RunBalance, CondensingAndDryYears) {
    // A slab with a vapour-tight outer layer condenses in the cold months only.
    std::vector<float> xs{0, 0.2f, 0.3f};
    TaskBuilder t(xs, {0, 1}, {0, 1});
    const int ins = t.Material(0.04f, 0.04f, 0.04f, 1, 1, 1);
    const int tight = t.Material(0.5f, 0.5f, 0.5f, 100000, 100000, 100000);
    t.Zone(ins, 1, 1, 1, 1, 1, 1);
    t.Zone(tight, 2, 2, 1, 1, 1, 1);
    t.Patch(1, 1, 1, 2, 1, 2, 20, 8, 50, 10);
    t.Patch(3, 3, 1, 2, 1, 2, -15, 25, 80, 20);

    struct Case { float winter, summer; bool condenses; };
    for (const Case& c : {Case{-10, 15, true}, Case{18, 19, false}}) {
        QTemporaryDir dir;
        const std::string stem = dir.path().toStdString() + "/t.";
        WriteClimate(stem + "MMT", c.winter, c.summer, 1);  // capitals, as the main program writes it
        Outcome o;
        RunTask(t.Build(), o, stem, "2", "1");
        ASSERT_EQ(o.outcome, RunOutcome::Completed);
        EXPECT_TRUE(o.protocol.Called("climate"));
        const CalcModel& m = o.model;
        if (!c.condenses) {
            EXPECT_EQ(m.startMonth, 0);
            EXPECT_TRUE(o.protocol.Called("nocondensation"));
            continue;
        }
        // Months 11, 12, 1, 2 are cold: the search starts the balance in 11.
        EXPECT_EQ(m.startMonth, 11);
        EXPECT_TRUE(o.protocol.Called("balance"));
        float previous = 0, largest = 0;
        for (int i = 1; i <= 12; ++i) {
            float expected = static_cast<float>(double(m.monthRate[i]) * m.monthDays[i] * 86400.0 + previous);
            if (expected <= 1e-5f) expected = 0;
            EXPECT_FLOAT_EQ(m.monthMa[i], expected) << i;
            previous = m.monthMa[i];
            largest = std::max(largest, m.monthMa[i]);
        }
        EXPECT_GT(m.monthMa[1], 0);
        EXPECT_FLOAT_EQ(m.annualCondensate, largest);
        EXPECT_FLOAT_EQ(m.monthDays[1], 30);  // November first
    }
}

TEST(RunChecks, PatchesOfMoreThan2500FacesAreTakenWhole) {
    // A 0.1 m slab across X with 51 × 51 cells on each face (X runs fastest).
    std::vector<float> yz;
    for (int i = 0; i < 52; ++i) yz.push_back(0.02f * static_cast<float>(i));
    TaskBuilder t({0, 0.1f}, yz, yz);
    const int a = t.Material(0.5f, 0.5f, 0.5f);
    t.Zone(a, 1, 1, 1, 51, 1, 51);
    t.Patch(1, 1, 1, 52, 1, 52, 20, 8);
    t.Patch(2, 2, 1, 52, 1, 52, -15, 25);
    QTemporaryDir dir;
    Outcome o;
    RunTask(t.Build(), o, dir.path().toStdString() + "/t.");
    ASSERT_EQ(o.outcome, RunOutcome::Completed);
    const double side = o.model.axisCoordinates[1].back();  // as the grid adds its steps
    const double area = side * side;
    const double q = 35.0 / (1.0 / 8 + 0.1 / 0.5 + 1.0 / 25);
    const auto& env = o.protocol.environments.environments;
    ASSERT_EQ(env.size(), 2u);
    // One face more or less would be 0.04 W; the Single sums of 10404 terms stay well within 0.01.
    EXPECT_NEAR(env[0].heatFlow, q * area, 0.01);
    EXPECT_NEAR(env[1].heatFlow, -q * area, 0.01);
    EXPECT_NEAR(env[0].minSurfaceT, 20 - q / 8, 1e-4);
}

// The disk fails while the matrix spills: a disk without room (or a quota
// used up) is named as such; any other fault names the spill file and the
// system's error, never a want of room. The spill file goes, and the
// protocol begun says why the run ended above its footer.
TEST(RunChecks, DiskFaultWhileTheMatrixSpills) {
    struct Case {
        int error;
        int text;
        const char* detail;  // after the spill file's path
    };
    const Case cases[] = {
        {ENOSPC, txt::kErrDiskFull, nullptr},
        {EDQUOT, txt::kErrDiskFull, nullptr},
        {EIO, txt::kErrSpillDiskError, " (EIO)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::strerror(c.error));
        QTemporaryDir dir;
        const std::string stem = dir.path().toStdString() + "/t.";
        const kvtest::WriteFails full("/t.ag", c.error, 0, true);
        Outcome o;
        RunTask(Slab(30).Build(), o, stem, "1", "0", 20);
        EXPECT_EQ(o.outcome, RunOutcome::Fatal);
        EXPECT_EQ(o.status.fatal, std::vector<int>{c.text});
        EXPECT_EQ(o.status.fatalPaths, std::vector<std::string>{c.detail ? stem + "ag" + c.detail : ""});
        EXPECT_TRUE(o.status.errors.empty());
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(stem + "ag")));
        EXPECT_TRUE(o.protocol.Called("footer"));
        EXPECT_EQ(o.protocol.failure.kind, RunFailure::Kind::Fatal);
        EXPECT_EQ(o.protocol.failure.textId, c.text);
    }
}

TEST(RunChecks, NonPositivePivotEndsTheRunInOrder) {
    struct Case { const char* what; float lambda; };
    for (const Case& c : {Case{"no conductivity", 0.0f}, Case{"negative conductivity", -0.5f}}) {
        SCOPED_TRACE(c.what);
        const Wall w{0, {{0.2f, 2, c.lambda, c.lambda, 0}}};
        QTemporaryDir dir;
        Outcome o;
        RunTask(WallTask(w), o, dir.path().toStdString() + "/t.");
        EXPECT_EQ(o.outcome, RunOutcome::Stopped);
        EXPECT_EQ(o.status.errors, std::vector<int>{txt::kErrNotPositiveDefinite});
        EXPECT_TRUE(o.status.fatal.empty());
        EXPECT_TRUE(o.protocol.Called("notfinished"));
        EXPECT_TRUE(o.protocol.Called("footer"));
        EXPECT_FALSE(o.protocol.Called("results1"));
    }
}

// The last words of a run that did not finish cannot be written (the disk
// fills up just then): the run ends as any failed write of its files, the
// protocol gets no footer, and no file of the run stays, the protocol cut
// short among them.
TEST(RunChecks, LastWordsThatCannotBeWrittenLeaveNoResult) {
    struct FullAtTheLastWords : RecordingProtocol {
        RecordingStatus* status = nullptr;
        std::string stem;
        void PrintNotFinished(const CalcModel& m) override {
            RecordingProtocol::PrintNotFinished(m);
            std::ofstream(stem + "out", std::ios::binary) << "{\\rtf1 cut short";
            status->FatalError(txt::kErrWrite, stem + "out");
            throw ResultWriteError{};
        }
    };
    struct Case {
        const char* what;
        TaskInput task;
        long stornoAfter;
        RunFailure::Kind why;
    };
    const Wall noConductivity{0, {{0.2f, 2, 0, 0, 0}}};
    const Case cases[] = {
        {"a failed step", WallTask(noConductivity), -1, RunFailure::Kind::Step},
        {"Storno", Slab(30).Build(), 40, RunFailure::Kind::Cancelled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const std::string stem = dir.path().toStdString() + "/t.";
        RecordingStatus status;
        status.stornoAfter = c.stornoAfter;
        FullAtTheLastWords protocol;
        protocol.status = &status;
        protocol.stem = stem;
        MemoryReader reader(c.task);
        NullResultSink results;
        CalcModel model;
        EXPECT_EQ(RunCalculation(ParseRunArguments({stem, "1", "2", "0", "0", "c"}), reader, status, protocol,
                                 results, model),
                  RunOutcome::Fatal);
        EXPECT_EQ(protocol.failure.kind, c.why);
        EXPECT_EQ(status.fatal, std::vector<int>{txt::kErrWrite});
        EXPECT_FALSE(protocol.Called("footer"));
        EXPECT_FALSE(std::filesystem::exists(stem + "out"));
    }
}

// Every write of the protocol and of a result file asks first whether the
// task's folder is still under its name. Once another folder stands there
// (a link to it put in its place), neither the protocol nor the result
// files get another call, whichever is due next: the run stops, and names
// the folder.
TEST(RunChecks, NothingIsWrittenOnceTheTasksFolderIsNoLongerUnderItsName) {
    // The calls into both sinks in order; the folder is swapped during the
    // call named `swapAt`.
    struct Calls {
        std::vector<std::string> made;
        std::string swapAt;
        std::function<void()> swap;
        size_t beforeTheSwap = 0;
        void Made(const std::string& call) {
            made.push_back(call);
            if (call != swapAt) return;
            swap();
            beforeTheSwap = made.size();
        }
    };
    struct Protocol : NullProtocolSink {
        Calls* calls = nullptr;
        void WriteProtocolHeader(const CalcModel&) override { calls->Made("protocol header"); }
        void PrintResults(const CalcModel&, int mode, bool, bool, const EnvironmentResults&) override {
            calls->Made("protocol results " + std::to_string(mode));
        }
        void PrintNotFinished(const CalcModel&) override { calls->Made("protocol not finished"); }
        void WriteProtocolFooter(const CalcModel&) override { calls->Made("protocol footer"); }
    };
    struct Results : NullResultSink {
        Calls* calls = nullptr;
        void WriteEnvironments(const CalcModel&, const EnvironmentResults&) override { calls->Made("environments"); }
        void WriteTemperatures(const CalcModel&) override { calls->Made("temperatures"); }
    };
    struct Case {
        const char* what;
        const char* swapAt;
    };
    const Case cases[] = {
        {"the protocol's footer next", "temperatures"},
        {"a result file next", "protocol results 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir root, others;
        const std::string folder = root.filePath("task").toStdString(), moved = root.filePath("moved").toStdString();
        std::filesystem::create_directory(folder);
        Calls calls;
        calls.swapAt = c.swapAt;
        calls.swap = [&] {
            std::filesystem::rename(folder, moved);
            std::filesystem::create_directory_symlink(others.path().toStdString(), folder);
        };
        Protocol protocol;
        protocol.calls = &calls;
        Results results;
        results.calls = &calls;
        RecordingStatus status;
        MemoryReader reader(WallTask(Wall{0, {{0.2f, 2, 0.5f, 0.5f, 0}}}));
        CalcModel model;
        EXPECT_EQ(RunCalculation(ParseRunArguments({folder + "/t.", "1", "2", "0", "0", "c"}), reader, status,
                                 protocol, results, model),
                  RunOutcome::Fatal);
        ASSERT_GT(calls.beforeTheSwap, 0u);
        EXPECT_EQ(std::vector<std::string>(calls.made.begin() + long(calls.beforeTheSwap), calls.made.end()),
                  std::vector<std::string>{})
            << "written after the swap";
        EXPECT_EQ(status.fatal, std::vector<int>{txt::kErrFolderGoneInRun});
        EXPECT_EQ(status.fatalPaths, std::vector<std::string>{folder});
    }
}
