#include "calc/run.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <utility>

#include "calc/balance.h"
#include "calc/climate.h"
#include "calc/context.h"
#include "calc/element.h"
#include "calc/environments.h"
#include "calc/field.h"
#include "calc/flows.h"
#include "calc/mesh.h"
#include "calc/numerics.h"
#include "calc/origins.h"
#include "calc/text_ids.h"
#include "calc/vapour.h"
#include "common/solvar_exit.h"
#include "platform/core/file_lock.h"
#include "platform/core/files.h"

namespace kv::calc {

RunParameters ParseRunArguments(const std::vector<std::string>& args) {
    auto arg = [&](size_t i) { return i < args.size() ? args[i] : std::string(); };
    RunParameters p;
    p.balanceArg = arg(4);
    p.fullPrint = arg(3);
    const std::string precision = arg(2);
    p.zoneTolerance = precision == "0" ? 0.9f : precision == "1" ? 0.2f : 0.001f;
    p.calcKind = arg(1);
    p.taskStem = arg(0);
    p.greyScale = arg(5) == "g";
    return p;
}

std::shared_ptr<const plat::HeldFolder> HoldTaskFolder(const std::string& taskStem) {
    return std::make_shared<const plat::HeldFolder>(plat::DirName(taskStem));
}

namespace {

template <class T>
void Size(std::vector<T>& v, int64_t count) {
    v.assign(static_cast<size_t>(count) + 1, T{});
}

// Checks the input before anything is sized or filled: counts within the
// model's limits and consistent with the grid, zones inside it, every patch
// a face of the grid. Returns false with `fault` filled: a textId for the
// faults that have a message of their own (the run reports them as a failed
// step), else a file fault.
bool CheckInput(const TaskInput& in, const std::string& trnPath, const std::string& trnName, InputError& fault) {
    fault = InputError{};
    fault.fileName = trnPath;
    auto inputError = [&](const std::string& detail) {
        fault.detail = detail;
        return false;
    };
    auto stepError = [&](int textId) {
        fault.textId = textId;
        return false;
    };
    if (in.nodeCount > kMaxNodes || in.elementCount > kMaxElements || in.materialCount > kMaxMaterials ||
        static_cast<int64_t>(in.patches.size()) > kMaxPatches)
        return stepError(txt::kErrTooLarge);
    const int64_t nx = in.axisCountX, ny = in.axisCountY, nz = in.axisCountZ;
    if (nx < 1 || ny < 1 || nz < 1 || in.nodeCount != nx * ny * nz ||
        in.elementCount != (nx - 1) * (ny - 1) * (nz - 1))
        return inputError("počty uzlů a prvků neodpovídají počtům os");
    if (in.materialCount < 0 || static_cast<int64_t>(in.materials.size()) < in.materialCount)
        return inputError("chybí materiály");
    if (in.axisInError >= 0) return true;  // nothing after the axes was read
    if (static_cast<int64_t>(in.zones.size()) < in.materialCount)
        return inputError("chybí zóny materiálů");
    if (!ZonesInsideGrid(in)) return inputError("zóna materiálu leží mimo síť prvků");
    for (size_t b = 0; b < in.patches.size(); ++b) {
        const PatchInput& p = in.patches[b];
        auto inside = [](int32_t a, int32_t b, int64_t n) { return a >= 1 && b >= 1 && a <= n && b <= n; };
        // A patch outside the grid, and one that selects no face of it (a
        // line, a point, a box), cannot act on the construction; one that
        // the conditions editor made is named as its row there.
        if (!inside(p.i1, p.i2, nx) || !inside(p.j1, p.j2, ny) || !inside(p.k1, p.k2, nz))
            return stepError(txt::kErrBoundary);
        if (PatchFaceCount(p) == 0) {
            fault.detail = PatchFaultDetail(in, static_cast<int32_t>(b) + 1, PatchFault::NoFace, trnName);
            return stepError(txt::kErrBoundary);
        }
    }
    return true;
}

// A vapour run needs a surface through which vapour passes: a patch with an
// h,p of 0 is vapour-tight, and with every patch tight nothing fixes the
// pressures (the field would come out as 0 everywhere).
bool VapourFieldFixed(const TaskInput& in, const std::string& calcKind) {
    if (calcKind != "2") return true;
    bool vapour = false;
    for (const MaterialInput& mat : in.materials) vapour = vapour || mat.muX != 0.0f;
    if (!vapour) return true;  // no vapour field is computed
    for (const PatchInput& p : in.patches)
        if (p.vapourCode > 0.0f) return true;
    return false;
}

// The balance follows the vapour field, which a run computes when it is
// asked for both fields and a material lets vapour through (RunSteps).
bool ComputesBalance(const TaskInput& in, const std::string& calcKind) {
    if (calcKind != "2") return false;
    for (const MaterialInput& mat : in.materials)
        if (mat.muX != 0.0f) return true;
    return false;
}

// Passes everything on to the program's status and keeps the first failure
// its messages report, for the protocol's last words.
class FailureRecorder : public CalcStatus {
public:
    FailureRecorder(CalcStatus& status, RunFailure& failure) : status_(status), failure_(failure) {}
    void ShowHeader(int textId, const std::string& tail) override { status_.ShowHeader(textId, tail); }
    void ShowInfo(int textId, const std::string& tail) override { status_.ShowInfo(textId, tail); }
    void SetProgress(int percent) override { status_.SetProgress(percent); }
    void ShowError(int textId, const std::string& detail) override {
        Keep({RunFailure::Kind::Step, textId, detail, {}});
        status_.ShowError(textId, detail);
    }
    // A file of the run is named by the task's folder as the run was given
    // it (the run works in the folder it holds), in the box and in the
    // protocol's last words alike.
    void FatalError(int textId, const std::string& path) override {
        const std::string shown = plat::ShownPath(path);
        Keep({RunFailure::Kind::Fatal, textId, shown, {}});
        status_.FatalError(textId, shown);
    }
    // A file is named as the disk names it (task.MMT where the run asked
    // for task.mmt).
    void ShowInputError(const InputError& error) override {
        InputError named = error;
        named.fileName = plat::ShownPath(plat::ResolveNoCase(error.fileName).value_or(error.fileName));
        Keep({RunFailure::Kind::Input, 0, {}, named});
        status_.ShowInputError(named);
    }
    void ShowLockHolder(int textId, const std::optional<plat::LockHolder>& holder,
                        const std::string& path) override {
        status_.ShowLockHolder(textId, holder, plat::ShownPath(path));
    }
    bool StornoRequested() override { return status_.StornoRequested(); }

private:
    void Keep(RunFailure failure) {
        if (failure_.kind == RunFailure::Kind::None) failure_ = std::move(failure);
    }
    CalcStatus& status_;
    RunFailure& failure_;
};

// The refusal of a lock that cannot be taken, naming what stands under its
// name (the advice to remove it says what it is).
int UnusableLockText(plat::ExclusiveFileLock::Obstacle what) {
    switch (what) {
    case plat::ExclusiveFileLock::Obstacle::Folder: return txt::kErrLockIsFolder;
    case plat::ExclusiveFileLock::Obstacle::SymbolicLink: return txt::kErrLockIsLink;
    case plat::ExclusiveFileLock::Obstacle::Special: return txt::kErrLockIsSpecial;
    case plat::ExclusiveFileLock::Obstacle::ReadOnlyFile: return txt::kErrLockReadOnly;
    case plat::ExclusiveFileLock::Obstacle::StaleFile: return txt::kErrLockStaleKept;
    case plat::ExclusiveFileLock::Obstacle::File:
    case plat::ExclusiveFileLock::Obstacle::None: break;
    }
    return txt::kErrLockUnopenable;
}

// The refusal of a lock held by a run that cannot be checked from here,
// naming why.
int UncheckedLockText(const plat::ExclusiveFileLock& lock) {
    using Unchecked = plat::ExclusiveFileLock::Unchecked;
    switch (lock.WhyUnchecked()) {
    case Unchecked::HolderLockless: return txt::kErrTaskBusyLockless;
    case Unchecked::ReadOnly: return txt::kErrTaskBusyReadOnly;
    case Unchecked::TakeOverPending: return txt::kErrTaskBusyTakeOver;
    case Unchecked::EndedHolderLocked: return txt::kErrTaskBusyEndedLocked;
    case Unchecked::LocksNotShared: return txt::kErrTaskBusyNotShared;
    case Unchecked::HolderUnnamed: return txt::kErrTaskBusyNobodyNamed;
    case Unchecked::NoLocksHere:
    case Unchecked::None: break;
    }
    return lock.Holder() ? txt::kErrTaskBusyElsewhere : txt::kErrTaskBusyUnnamed;
}

// The refusal of a lock file that cannot be made, naming why; where the
// disk failed, the path is followed by the system's name of the error.
int NotCreatedLockText(plat::ExclusiveFileLock::Failure why) {
    using Failure = plat::ExclusiveFileLock::Failure;
    switch (why) {
    case Failure::FolderReadOnly: return txt::kErrLockFolderReadOnly;
    case Failure::FolderMissing: return txt::kErrLockFolderMissing;
    case Failure::NoRoom: return txt::kErrLockNoRoom;
    case Failure::DiskError:
    case Failure::None: break;
    }
    return txt::kErrLockDiskError;
}

// A path followed by the system's name of an error: " (EIO)".
std::string WithErrorName(const std::string& path, int error) {
    const char* name = ::strerrorname_np(error);
    return path + " (" + (name ? std::string(name) : "chyba č. " + std::to_string(error)) + ")";
}

std::string NotCreatedLockDetail(const plat::ExclusiveFileLock& lock, const std::string& path) {
    if (lock.WhyNotCreated() != plat::ExclusiveFileLock::Failure::DiskError) return path;
    return WithErrorName(path, lock.FailureError());
}

// Whether a text handed on as a folder's identity has the form
// plat::HeldFolder::Identity() writes, "<decimal>:<decimal>" and nothing
// else. One that has it names some folder, perhaps another; one that has
// not names none.
bool IsIdentityText(std::string_view text) {
    auto digits = [](std::string_view part) {
        return !part.empty() && std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    const std::size_t colon = text.find(':');
    return colon != std::string_view::npos && digits(text.substr(0, colon)) && digits(text.substr(colon + 1));
}

// The refusal of a task's folder that cannot be held, saying why: a folder
// that is not there as one where no lock can be made (with the lock's path),
// one a name on the way to which fits several entries by the folder's path
// and those entries' paths, one to a line, any other by the folder's path.
void RefuseUnheldFolder(const plat::HeldFolder& folder, const std::string& taskStem, CalcStatus& status) {
    using Unheld = plat::HeldFolder::Unheld;
    switch (folder.WhyNotHeld()) {
    case Unheld::NotSearchable: return status.FatalError(txt::kErrFolderNotSearchable, folder.Name());
    case Unheld::NoWayIn: return status.FatalError(txt::kErrFolderNoWayIn, folder.Name());
    case Unheld::Other:
        return status.FatalError(txt::kErrFolderUnopenable, WithErrorName(folder.Name(), folder.Error()));
    case Unheld::Ambiguous: {
        std::string named = folder.Name();
        if (const auto ambiguous = plat::FindAmbiguousName(folder.Name()))
            for (const std::string& entry : ambiguous->entries)
                named += "\r\n" + plat::JoinPath(ambiguous->folder, entry);
        return status.FatalError(txt::kErrFolderAmbiguous, named);
    }
    case Unheld::Missing:
    case Unheld::None: break;
    }
    status.FatalError(txt::kErrLockFolderMissing, taskStem + kv::kRunLock);
}

// The task's folder as the run holds it: every write of the protocol or a
// result file asks first whether the folder's name still leads to it. Once
// it does not, the run stops as on a file it cannot write: nothing more is
// written, and the results are dropped in the folder held. The run names
// the folder once it has cleared up there (Lost).
class FolderWatch {
public:
    explicit FolderWatch(const plat::HeldFolder& folder) : folder_(folder) {}
    void Check() {
        if (!lost_ && folder_.StillNamed()) return;
        lost_ = true;
        throw ResultWriteError{};
    }
    bool Lost() const { return lost_; }

private:
    const plat::HeldFolder& folder_;
    bool lost_ = false;
};

class WatchedProtocol : public ProtocolSink {
public:
    WatchedProtocol(ProtocolSink& sink, FolderWatch& watch) : sink_(sink), watch_(watch) {}
    void WriteProtocolHeader(const CalcModel& m) override {
        watch_.Check();
        sink_.WriteProtocolHeader(m);
    }
    void PrintProtocolHeader(const CalcModel& m) override {
        watch_.Check();
        sink_.PrintProtocolHeader(m);
    }
    void PrintTaskSize(const CalcModel& m) override {
        watch_.Check();
        sink_.PrintTaskSize(m);
    }
    void PrintAxisCoordinates(const std::vector<float>& coordinates, char letter) override {
        watch_.Check();
        sink_.PrintAxisCoordinates(coordinates, letter);
    }
    void PrintMaterials(const CalcModel& m) override {
        watch_.Check();
        sink_.PrintMaterials(m);
    }
    void PrintBoundaryConditionsHeader(const CalcModel& m) override {
        watch_.Check();
        sink_.PrintBoundaryConditionsHeader(m);
    }
    void PrintBoundaryCondition(const CalcModel& m, int32_t patch, bool print, int32_t firstNode,
                                int32_t secondNode) override {
        watch_.Check();
        sink_.PrintBoundaryCondition(m, patch, print, firstNode, secondNode);
    }
    void PrintBoundaryNotes(const CalcModel& m) override {
        watch_.Check();
        sink_.PrintBoundaryNotes(m);
    }
    void PrintMonthlyClimate(const CalcModel& m) override {
        watch_.Check();
        sink_.PrintMonthlyClimate(m);
    }
    void PrintResults(const CalcModel& m, int mode, bool hasVapour, bool condensing,
                      const EnvironmentResults& environments) override {
        watch_.Check();
        sink_.PrintResults(m, mode, hasVapour, condensing, environments);
    }
    void PrintAnnualBalance(const CalcModel& m) override {
        watch_.Check();
        sink_.PrintAnnualBalance(m);
    }
    void PrintNoCondensation(const CalcModel& m) override {
        watch_.Check();
        sink_.PrintNoCondensation(m);
    }
    void PrintNotFinished(const CalcModel& m) override {
        watch_.Check();
        sink_.PrintNotFinished(m);
    }
    void WriteProtocolFooter(const CalcModel& m) override {
        watch_.Check();
        sink_.WriteProtocolFooter(m);
    }

private:
    ProtocolSink& sink_;
    FolderWatch& watch_;
};

class WatchedResults : public ResultSink {
public:
    WatchedResults(ResultSink& sink, FolderWatch& watch) : sink_(sink), watch_(watch) {}
    void WriteEnvironments(const CalcModel& m, const EnvironmentResults& environments) override {
        watch_.Check();
        sink_.WriteEnvironments(m, environments);
    }
    void WriteTemperatures(const CalcModel& m) override {
        watch_.Check();
        sink_.WriteTemperatures(m);
    }
    void WriteRelativeHumidity(const CalcModel& m) override {
        watch_.Check();
        sink_.WriteRelativeHumidity(m);
    }
    void WriteBalanceResults(const CalcModel& m) override {
        watch_.Check();
        sink_.WriteBalanceResults(m);
    }

private:
    ResultSink& sink_;
    FolderWatch& watch_;
};

// The result files of a run (all of them go before a run writes anything).
constexpr const char* kResultKinds[] = {"out", "tep", "bod", "vel", "csn"};

// Removes the results of an earlier run, so that none of them can pass for a
// result of this one. Returns the path of a result that cannot be removed
// (empty when all are gone): something under a result's name that is a
// folder (nothing is removed then), or a file the system refuses to remove
// (in a folder this user may not change, the first one already fails).
std::string RemoveOldResults(const std::string& stem) {
    for (const char* ext : kResultKinds)
        if (plat::DirExistsNoCase(stem + ext)) return plat::ResolveNoCase(stem + ext).value_or(stem + ext);
    for (const char* ext : kResultKinds) {
        const plat::FileErrorKind k = plat::RemoveNoCase(stem + ext);
        if (k != plat::FileErrorKind::None && k != plat::FileErrorKind::FileNotFound)
            return plat::ResolveNoCase(stem + ext).value_or(stem + ext);
    }
    return {};
}

// Whether anything stands under the name of a result, the protocol or a
// temporary file of the run (what the run could not remove, or what was
// put there and may not be).
bool RunFileNameTaken(const std::string& stem) {
    for (const char* ext : kResultKinds)
        if (plat::ResolveNoCase(stem + ext)) return true;
    for (const char* ext : kv::kRunTemporaries)
        if (plat::ResolveNoCase(stem + ext)) return true;
    return false;
}

// Header, materials and patches into the model (the conversions of reading).
void LoadTask(const TaskInput& in, CalcModel& m) {
    m.headerName = in.name;
    m.headerAuthor = in.author;
    m.headerDate = in.date;
    m.headerOrder = in.order;
    m.headerVariant = in.variant;
    m.exteriorTemperature = in.exteriorTemperature;
    m.interiorTemperature = in.interiorTemperature;
    m.formatYear = in.formatYear;
    m.format2008 = std::trunc(in.formatYear) == 2008.0f;
    m.elementCount = in.elementCount;
    m.nodeCount = in.nodeCount;
    m.unknownCount = in.unknownCount;
    m.materialCount = in.materialCount;
    m.heatSourceFlag = in.heatSourceFlag;
    m.axisCountX = in.axisCountX;
    m.axisCountY = in.axisCountY;
    m.axisCountZ = in.axisCountZ;

    const int32_t mc = m.materialCount;
    for (auto* v : {&m.materialLambdaX, &m.materialLambdaY, &m.materialLambdaZ, &m.materialDeltaX,
                    &m.materialDeltaY, &m.materialDeltaZ, &m.materialSource})
        Size(*v, mc);
    auto permeability = [](float mu) {
        return mu != 0.0f ? static_cast<float>(1.0 / (static_cast<double>(mu) * 5.315)) : 0.0f;
    };
    for (int32_t i = 1; i <= mc; ++i) {
        const MaterialInput& mi = in.materials[i - 1];
        m.materialLambdaX[i] = mi.lambdaX;
        m.materialDeltaX[i] = permeability(mi.muX);
        if (m.format2008) {
            m.materialLambdaY[i] = mi.lambdaY;
            m.materialLambdaZ[i] = mi.lambdaZ;
            m.materialDeltaY[i] = permeability(mi.muY);
            m.materialDeltaZ[i] = permeability(mi.muZ);
            m.materialSource[i] = mi.source;
        } else {
            m.materialLambdaY[i] = m.materialLambdaZ[i] = mi.lambdaX;
            m.materialDeltaY[i] = m.materialDeltaZ[i] = m.materialDeltaX[i];
            m.materialSource[i] = 0.0f;
        }
    }
    m.materialRows.assign(1, RegionRow{});
    for (int32_t i = 0; i < mc && i < static_cast<int32_t>(in.regionRows.size()); ++i)
        m.materialRows.push_back(in.regionRows[i]);
}

void LoadPatches(const TaskInput& in, CalcModel& m) {
    const int32_t n = static_cast<int32_t>(in.patches.size());
    m.bcCount = n;
    for (auto* v : {&m.bcI1, &m.bcI2, &m.bcJ1, &m.bcJ2, &m.bcK1, &m.bcK2, &m.bcEnvironment}) Size(*v, n);
    for (auto* v : {&m.bcTemperature, &m.bcTransfer, &m.bcHumidity, &m.bcPressure, &m.bcVapourCode,
                    &m.bcMinSurfaceT, &m.bcHeatFlow})
        Size(*v, n);
    m.maxBcTemperature = -10000.0f;
    for (int32_t b = 1; b <= n; ++b) {
        const PatchInput& p = in.patches[b - 1];
        m.bcI1[b] = p.i1;
        m.bcI2[b] = p.i2;
        m.bcJ1[b] = p.j1;
        m.bcJ2[b] = p.j2;
        m.bcK1[b] = p.k1;
        m.bcK2[b] = p.k2;
        m.bcTemperature[b] = p.temperature;
        m.bcTransfer[b] = p.transfer;
        m.bcHumidity[b] = p.humidity;
        m.bcVapourCode[b] = p.vapourCode;
        m.bcPressure[b] = static_cast<float>(static_cast<double>(SaturationPressureKPa(p.temperature)) *
                                             p.humidity / 100.0);
        if (p.temperature > m.maxBcTemperature) m.maxBcTemperature = p.temperature;
    }
}

// The run from reading stem.trn to the balance; false = stop (go to the end).
bool RunSteps(RunContext& ctx, const TaskInput& in, ResultSink& results) {
    CalcModel& m = ctx.m;
    CalcStatus& status = ctx.status;

    // Arrays sized from the input, cleared (element materials, node fields).
    Size(m.nodeX, m.nodeCount);
    Size(m.nodeY, m.nodeCount);
    Size(m.nodeZ, m.nodeCount);
    Size(m.nodeTemperatures, m.nodeCount);
    Size(m.nodePressures, m.nodeCount);
    Size(m.elementMaterials, m.elementCount);
    m.elementNodes.assign(static_cast<size_t>(m.elementCount) * 8 + 1, 0);
    m.equationNumbers.resize(static_cast<size_t>(m.nodeCount) + 1);
    for (int32_t n = 0; n <= m.nodeCount; ++n) m.equationNumbers[n] = n;

    ctx.protocol.PrintProtocolHeader(m);
    ctx.protocol.PrintTaskSize(m);

    status.SetProgress(8);
    ctx.Info(txt::kInfoGeneratingMesh);
    static const char kLetters[3] = {'x', 'y', 'z'};
    for (int axis = 0; axis < 3; ++axis) {
        const AxisResult r = BuildAxis(m, axis, in.axes[axis], m.axisCoordinates[axis]);
        if (r == AxisResult::CountsExceed || axis == in.axisInError) {
            ctx.Fail(txt::kErrAxes);
            return false;
        }
        if (r == AxisResult::PairsMissing) {
            InputError e;
            e.fileName = ctx.TrnPath();
            e.detail = std::string("oddíl souřadnic osy ") + kLetters[axis] + " končí předčasně";
            ctx.FailInput(e);
            return false;
        }
        ctx.protocol.PrintAxisCoordinates(m.axisCoordinates[axis], kLetters[axis]);
    }
    BuildConnectivity(m);

    ApplyMaterialZones(m, in.zones);
    status.SetProgress(10);
    ctx.Info(txt::kInfoCountingUnknowns);
    CountUnknowns(m, [&](int32_t n) { ctx.Info(txt::kInfoCountingNode, IntToText(n)); });
    m.unknownCount = m.nodeCount - m.inactiveNodeCount;
    if (m.unknownCount > kMaxUnknowns) {  // before any profile is built
        ctx.Fail(txt::kErrTooLarge);
        return false;
    }
    NumberUnknowns(m, [&](int32_t n) { ctx.Info(txt::kInfoCountingNode, IntToText(n)); });

    LoadPatches(in, m);

    // Temperature field.
    if (!SolveField(ctx, kModeTemperature, 1, false) || !ComputedTemperaturesAllowed(ctx)) return false;
    bool hasVapour = false;
    for (int32_t i = 1; i <= m.materialCount; ++i)
        if (m.materialDeltaX[i] != 0.0f) hasVapour = true;
    status.SetProgress(90);
    ctx.Info(txt::kInfoHeatFlows);
    ComputeHeatFlows(m);
    const EnvironmentResults environments = ComputeEnvironments(m);
    ctx.protocol.PrintResults(m, 1, hasVapour, false, environments);
    results.WriteEnvironments(m, environments);
    results.WriteTemperatures(m);

    if (m.calcKind != "2" || !hasVapour) return true;

    // Vapour field with the condensation zone.
    status.ShowHeader(txt::kHeadPressureField);
    for (int32_t i = 1; i <= m.materialCount; ++i)
        if (m.materialDeltaX[i] == 0.0f) m.materialDeltaX[i] = 1e-6f;
    ctx.fixedNodes.clear();
    if (!SolveField(ctx, kModePressure, 1, false)) return false;
    if (HasCondensation(m, ctx.fixedNodes)) {
        const int32_t k = MaxPressureExcess(ctx);
        if (k != 0 && !CondensationZoneIteration(ctx, kModePressure, 1, k)) return false;
    }
    ComputeVapourFlows(m, 0, m.vapourIn, m.vapourOut);
    // Asked of the final field with the zone it was solved with; the zone of
    // the design state is not carried into the balance.
    const bool condensing = HasCondensation(m, ctx.fixedNodes);
    ctx.fixedNodes.clear();
    status.SetProgress(90);
    ctx.protocol.PrintResults(m, 2, false, condensing, environments);
    results.WriteRelativeHumidity(m);

    if (m.balanceArg != "1" || !plat::FileExistsNoCase(m.taskStem + "mmt")) return true;
    if (!RunAnnualBalance(ctx)) return false;
    results.WriteBalanceResults(m);
    return true;
}

}  // namespace

void RemoveRunTemporaries(const std::string& taskStem) {
    for (const char* ext : kv::kRunTemporaries) plat::RemoveNoCase(taskStem + ext);
}

RunOutcome RunCalculation(const RunParameters& params, TaskReader& reader, CalcStatus& status,
                          ProtocolSink& protocolSink, ResultSink& resultSink, CalcModel& model,
                          const EngineOptions& options) {
    if (params.taskStem.empty() || params.taskStem == " ") return RunOutcome::NothingToDo;
    // Every file of the run goes through the folder held, never through its
    // name: a folder part renamed or swapped for a link meanwhile leads
    // nowhere else. A folder that cannot be held takes no lock file either.
    const std::shared_ptr<const plat::HeldFolder> folder =
        params.folder ? params.folder : HoldTaskFolder(params.taskStem);
    // The folder the starter checked, and no other put under its name
    // between its look and this program's start: anything else (none held,
    // an identity that names another folder) cannot be confirmed as the
    // task's. A text that is no identity at all (empty, or left in the
    // environment from elsewhere) says nothing of the folder, and the
    // refusal says only that.
    if (params.checkedFolder && !IsIdentityText(*params.checkedFolder)) {
        status.FatalError(txt::kErrCheckedFolderUnreadable, plat::ShownPath(folder->Name()));
        return RunOutcome::Refused;
    }
    if (params.checkedFolder && !folder->Is(*params.checkedFolder)) {
        status.FatalError(txt::kErrFolderGoneBeforeRun, folder->Name());
        return RunOutcome::Refused;
    }
    if (!folder->IsHeld()) {
        RefuseUnheldFolder(*folder, params.taskStem, status);
        return RunOutcome::Refused;
    }
    // Held at the program's start: where its name has since gone elsewhere,
    // the run does not begin.
    if (!folder->StillNamed()) {
        status.FatalError(txt::kErrFolderGoneBeforeRun, folder->Name());
        return RunOutcome::Refused;
    }
    model = CalcModel{};
    model.taskStem = plat::JoinPath(folder->Path(), plat::BaseName(params.taskStem));
    model.calcKind = params.calcKind;
    model.zoneTolerance = params.zoneTolerance;
    model.fullPrint = params.fullPrint;
    model.balanceArg = params.balanceArg;
    model.greyScale = params.greyScale;

    const std::string& stem = model.taskStem;
    // Two files of the task whose names differ only in case (ulohaA.trn
    // beside ULOHAA.trn, two tasks copied into one folder): no name tells
    // which of them is this task's, and removing the old results or writing
    // new ones could hit the other task's file. Nothing is read, removed or
    // written.
    if (const auto twins = plat::FindCaseTwins(stem)) {
        InputError fault;
        fault.fileName = plat::ShownPath(twins->first);
        fault.detail = "soubor " + plat::ShownPath(twins->second) +
                       " má totéž jméno, liší se jen velikostí písmen; nelze určit, který z nich patří k úloze";
        status.ShowInputError(fault);
        model.calcFailed = 1;
        return RunOutcome::NotStarted;
    }
    // One calculation of a task at a time: a second one would interleave its
    // results with the first one's. The lock file names this run; where the
    // file system keeps locks, the system's lock on it goes with this
    // process however it ends. A file whose run can be named but not checked
    // from here (another computer's, or one naming none) is the user's to
    // remove once that run has ended: the message names it and why it
    // cannot be checked. No run goes on without the lock: where no lock
    // file can be made (a missing or read-only folder, a failing disk), or
    // something else stands under its name (a folder, a pipe, a link, a file
    // this user cannot open, or cannot lock or remove), the run is refused
    // naming why, before it touches any file.
    plat::ExclusiveFileLock lock;
    const std::string lockPath = plat::ResolveNoCase(stem + kv::kRunLock).value_or(stem + kv::kRunLock);
    switch (lock.TryAcquire(lockPath)) {
    case plat::ExclusiveFileLock::Result::HeldElsewhere:
        if (lock.Holder()) {
            status.ShowLockHolder(lock.Holder()->thisComputer ? txt::kErrTaskBusyHere : txt::kErrTaskBusyThere,
                                  lock.Holder(), {});
        } else {
            status.ShowError(txt::kErrTaskBusy, {});
        }
        return RunOutcome::Busy;
    case plat::ExclusiveFileLock::Result::HeldUnchecked:
        status.ShowLockHolder(UncheckedLockText(lock), lock.Holder(), plat::ShownPath(lockPath));
        return RunOutcome::Busy;
    case plat::ExclusiveFileLock::Result::Unusable:
        status.FatalError(UnusableLockText(lock.WhatStands()), plat::ShownPath(lockPath));
        return RunOutcome::Refused;
    case plat::ExclusiveFileLock::Result::NotCreated:
        status.FatalError(NotCreatedLockText(lock.WhyNotCreated()), NotCreatedLockDetail(lock, plat::ShownPath(lockPath)));
        return RunOutcome::Refused;
    case plat::ExclusiveFileLock::Result::Acquired:
        break;
    }

    // The run's temporary files go at its end, however it ends (an
    // exception thrown through here included), while it still holds the
    // lock: after it, they may be the next run's. A run that ends before
    // it begins (a fault in its input) touches none.
    struct TemporariesOfTheRun {
        const std::string& stem;
        bool begun = false;
        ~TemporariesOfTheRun() {
            if (begun) RemoveRunTemporaries(stem);
        }
    } temporaries{stem};

    FailureRecorder recorder(status, model.failure);
    FolderWatch watch(*folder);
    WatchedProtocol protocol(protocolSink, watch);
    WatchedResults results(resultSink, watch);
    TaskInput input;
    RunContext ctx(model, recorder, protocol, options.skylineEntriesInMemory);
    ctx.factorPolicy = options.factors;
    ctx.input = &input;
    RunOutcome outcome = RunOutcome::Completed;
    bool protocolBegun = false;
    // A set with a file missing or cut short is no result: none stays. The
    // names are cleared as the old results were (a file or a link goes, never
    // what it leads to, never a folder): what was put under one during the
    // run goes with them, and the message that stopped the run has already
    // said what stays.
    auto dropResults = [&] {
        for (const char* ext : kResultKinds) plat::RemoveNoCase(stem + ext);
        outcome = RunOutcome::Fatal;
    };
    // A protocol begun by a run that does not finish says so, and why, above
    // its footer. A write that fails here ends the run as any write error.
    auto endUnfinishedProtocol = [&] {
        if (!protocolBegun) return;
        try {
            protocol.PrintNotFinished(model);
            protocol.WriteProtocolFooter(model);
        } catch (const ResultWriteError&) {
            dropResults();
        } catch (const FatalRunError&) {
            outcome = RunOutcome::Fatal;
        }
    };
    try {
        // Both input files are read and checked before anything is deleted:
        // a run that cannot start leaves the previous results as they were.
        InputError fault;
        const std::string trn = plat::ResolveNoCase(stem + "trn").value_or(stem + "trn");
        bool readable = reader.ReadTask(trn, input, fault);
        if (!readable && fault.fileName.empty()) fault.fileName = stem + "trn";
        if (readable) readable = CheckInput(input, stem + "trn", plat::BaseName(trn), fault);
        if (readable && !VapourFieldFixed(input, model.calcKind)) {
            fault = InputError{};
            fault.fileName = trn;
            fault.detail = "žádná okrajová podmínka nepropouští vodní páru (h,p všech je 0), pole tlaků nelze stanovit";
            readable = false;
        }
        // Whatever stands under the climate's name is read: a folder of that
        // name is a file that cannot be read, not a missing climate. Every
        // run asked for the balance prints the climate; what only the
        // balance needs is checked only when the run computes it.
        if (fault.textId == 0 && readable && model.balanceArg == "1" && plat::ResolveNoCase(stem + "mmt")) {
            CalcModel climate;
            const ClimateUse use = ComputesBalance(input, model.calcKind) ? ClimateUse::Balance : ClimateUse::Table;
            readable = ReadMonthlyClimate(stem + "mmt", climate, fault, use);
        }
        if (!readable && fault.textId == 0) {
            recorder.ShowInputError(fault);
            model.calcFailed = 1;
            return RunOutcome::NotStarted;
        }

        // The matrix may spill to stem.ag, which is made only under a free
        // name and never through a link (SkylineStore::Prepare). What stands
        // there now is a leftover of an earlier run (this run holds the
        // lock) or was put there: a link or file goes, the name and never
        // what a link points to; anything else (a folder, a named pipe, a
        // device, a name that cannot be removed) refuses the run here,
        // before the old results go, so nothing of the task is touched.
        const std::string spill = stem + "ag";
        if (!ClearSpillName(spill)) {
            recorder.FatalError(txt::kErrSpillNameTaken, spill);
            return RunOutcome::Refused;
        }

        // The old results go before anything new is written; one that
        // cannot go would stand beside the new ones, so the run stops here.
        temporaries.begun = true;
        if (const std::string kept = RemoveOldResults(stem); !kept.empty()) {
            recorder.FatalError(txt::kErrOldResults, kept);
            throw FatalRunError{};
        }
        protocol.WriteProtocolHeader(model);
        protocolBegun = true;
        recorder.ShowHeader(txt::kHeadTemperatureField, {});
        ctx.Info(txt::kInfoReadingInput);

        bool ok = readable;
        if (!ok) ctx.Fail(fault.textId, fault.detail);  // a step fault: reported, the protocol gets its footer
        if (ok) {
            LoadTask(input, model);
            ok = RunSteps(ctx, input, results);
        }
        if (!ok && model.calcFailed) {
            outcome = RunOutcome::Stopped;
            endUnfinishedProtocol();
        } else {
            protocol.WriteProtocolFooter(model);
        }
        recorder.SetProgress(100);
    } catch (const CancelledRunError&) {
        outcome = RunOutcome::Cancelled;
        model.failure = RunFailure{};
        model.failure.kind = RunFailure::Kind::Cancelled;
        endUnfinishedProtocol();
    } catch (const ResultWriteError&) {
        dropResults();
    } catch (const FatalRunError&) {
        outcome = RunOutcome::Fatal;
        endUnfinishedProtocol();
    }
    ctx.store.RemoveSpill();
    ctx.store.Release();
    // A folder whose name went elsewhere is named once the run has cleared
    // up in it (its results dropped, its temporaries removed), with what
    // stays there; the lock goes last, as after every run.
    if (watch.Lost()) {
        RemoveRunTemporaries(stem);
        recorder.FatalError(RunFileNameTaken(stem) ? txt::kErrFolderGoneInRunLeft : txt::kErrFolderGoneInRun,
                            folder->Name());
    }
    return outcome;
}

}  // namespace kv::calc
