/*
 * Adapts the engine's protocol and result callbacks to the RTF protocol writer and the result file
 * writers, copying values out of the model into the report types. RtfProtocolSink builds its
 * ProtocolWriter lazily from the model's options, and WriteProtocolHeader restarts it.
 * ResultFilesSink keeps three RunFile descriptors for the run, each used by the calls that write
 * that file. Every write failure goes through FailThrough, which reports to the status and throws.
 */
#include "calc/report/engine_sinks.h"

#include "calc/mesh.h"
#include "calc/numerics.h"
#include "calc/report/failure_text.h"
#include "calc/report/report_text.h"
#include "platform/core/files.h"

namespace calcreport {

namespace {

using kv::calc::CalcModel;

// The write error names the file that could not be written, by the task's
// folder as the run was given it (the run writes in the folder it holds).
WriteFailed FailThrough(kv::calc::CalcStatus& status) {
    // The lambda keeps a reference to status, so the status must outlive every writer holding this
    // callback. After FatalError it throws ResultWriteError, so the run unwinds rather than going
    // on.
    return [&status](int id, const std::string& path) {
        status.FatalError(id, plat::ShownPath(path));
        throw kv::calc::ResultWriteError{};
    };
}

// Gives the writers the saturation pressure in kPa at a temperature in °C.
float Psat(float t) { return kv::calc::SaturationPressureKPa(t); }

// The node field of `values` as the protocol prints it: empty cells for the
// nodes without an unknown.
NodeField FieldOf(const CalcModel& m, const std::vector<float>& values) {
    NodeField f;
    f.nx = m.axisCountX;
    f.ny = m.axisCountY;
    f.nz = m.axisCountZ;
    // The callback refers to m and values, so the returned field must not outlive them.
    f.value = [&m, &values](int i, int j, int k) -> std::optional<float> {
        const int32_t n = kv::calc::NodeNumber(m, i, j, k);
        // Node numbers start at 1. A node outside either vector, or with equation number 0, has no
        // unknown and prints as an empty cell.
        if (n < 1 || size_t(n) >= values.size() || size_t(n) >= m.equationNumbers.size() ||
            m.equationNumbers[size_t(n)] == 0)
            return std::nullopt;
        return values[size_t(n)];
    };
    return f;
}

// Turns a 1-based vector into count 0-based entries, padding with 0 where v is short. For example,
// v = {x, a, b} with count 3 gives {a, b, 0}, and a count of 0 or less gives an empty vector.
std::vector<float> FromOne(const std::vector<float>& v, int32_t count) {
    std::vector<float> out;
    out.reserve(size_t(count > 0 ? count : 0));
    for (int32_t n = 1; n <= count; ++n) out.push_back(size_t(n) < v.size() ? v[size_t(n)] : 0.0f);
    return out;
}

}  // namespace

std::vector<EnvironmentResult> ToEnvironmentResults(const kv::calc::EnvironmentResults& environments) {
    std::vector<EnvironmentResult> out;
    for (const kv::calc::EnvironmentValues& v : environments.environments) {
        EnvironmentResult e;
        e.temperature = v.temperature;
        e.transfer = v.transfer;
        e.humidity = v.humidity;
        e.minSurfaceTemperature = v.minSurfaceT;
        e.heatFlow = v.heatFlow;
        e.coupling = v.coupling;
        e.temperatureFactor = v.fRsi;
        // The dew point is copied only when present, and condensation counts only together with a
        // dew point.
        if (v.hasDewPoint) e.dewPoint = v.dewPoint;
        e.condenses = v.hasDewPoint && v.condensation;
        e.maxHumidity = v.maxHumidity;
        e.minTemperature = v.minAirTemperature;
        out.push_back(e);
    }
    return out;
}

RtfProtocolSink::RtfProtocolSink(kv::calc::CalcStatus& status, TextById text)
    : status_(status), text_(std::move(text)) {}

ProtocolWriter& RtfProtocolSink::Writer(const CalcModel& m) {
    // Created on first use with the options of the model passed then; later calls reuse it even if
    // a different model is passed.
    if (!writer_) {
        RunOptions o;
        o.grey = m.greyScale;
        // Vapour output when calcKind is "2", full print when fullPrint is "1"; any other text
        // turns the option off.
        o.vapourKind = m.calcKind == "2";
        o.fullPrint = m.fullPrint == "1";
        writer_ = std::make_unique<ProtocolWriter>(m.taskStem + "out", o, text_, Psat, FailThrough(status_));
    }
    return *writer_;
}

void RtfProtocolSink::WriteProtocolHeader(const CalcModel& m) {
    // Dropping any earlier writer makes the header go to a writer freshly built from this model's
    // options.
    writer_.reset();
    Writer(m).WriteHeader();
}

void RtfProtocolSink::PrintProtocolHeader(const CalcModel& m) {
    TitleBlock t;
    t.name = ToFileCodePage(m.headerName);
    t.author = ToFileCodePage(m.headerAuthor);
    t.date = ToFileCodePage(m.headerDate);
    t.order = ToFileCodePage(m.headerOrder);
    t.variant = ToFileCodePage(m.headerVariant);
    t.exteriorTemperature = m.exteriorTemperature;
    t.interiorTemperature = m.interiorTemperature;
    Writer(m).PrintTitleBlock(t);
}

void RtfProtocolSink::PrintTaskSize(const CalcModel& m) {
    Writer(m).PrintTaskSize({m.axisCountX, m.axisCountY, m.axisCountZ, m.elementCount, m.nodeCount});
}

void RtfProtocolSink::PrintAxisCoordinates(const std::vector<float>& coordinates, char letter) {
    // With no model to build a writer from, the coordinates are dropped unless an earlier call has
    // made one.
    if (writer_) writer_->PrintAxisCoordinates(coordinates, letter);
}

void RtfProtocolSink::PrintMaterials(const CalcModel& m) {
    std::vector<MaterialRow> rows;
    // Material rows are 1-based, and the loop stops at materialCount or at the end of
    // materialRows, whichever comes first.
    for (int32_t i = 1; i <= m.materialCount && size_t(i) < m.materialRows.size(); ++i) {
        const kv::calc::RegionRow& r = m.materialRows[size_t(i)];
        rows.push_back({ToFileCodePage(r.name), {r.lambdaX, r.lambdaY, r.lambdaZ}, {r.muX, r.muY, r.muZ}, r.source});
    }
    Writer(m).PrintMaterials(rows);
}

void RtfProtocolSink::PrintBoundaryConditionsHeader(const CalcModel& m) { Writer(m).PrintBoundaryConditionsHeader(); }

void RtfProtocolSink::PrintBoundaryCondition(const CalcModel& m, int32_t patch, bool print, int32_t firstNode,
                                             int32_t secondNode) {
    // An unprinted patch does not create the writer.
    if (!print) return;
    const size_t b = size_t(patch);
    Writer(m).PrintBoundaryCondition({patch, firstNode, secondNode, m.bcTemperature[b], m.bcTransfer[b],
                                      m.bcHumidity[b], m.bcVapourCode[b]});
}

void RtfProtocolSink::PrintBoundaryNotes(const CalcModel& m) { Writer(m).PrintBoundaryConditionsNote(); }

void RtfProtocolSink::PrintMonthlyClimate(const CalcModel& m) {
    MonthlyClimate c;
    for (int i = 0; i < 12; ++i) {
        // The model's monthly arrays are 1-based (index 1 for the first month), while the report's
        // are 0-based.
        c.days[size_t(i)] = m.monthDays[size_t(i + 1)];
        c.interiorT[size_t(i)] = m.monthTai[size_t(i + 1)];
        c.interiorP[size_t(i)] = m.monthPi[size_t(i + 1)];
        c.exteriorT[size_t(i)] = m.monthTe[size_t(i + 1)];
        c.exteriorP[size_t(i)] = m.monthPe[size_t(i + 1)];
    }
    c.variant = m.climateVariant;
    c.humiditySurcharge = m.humiditySurcharge;
    c.startMonthText = m.startMonthText;
    Writer(m).PrintMonthlyClimate(c);
}

void RtfProtocolSink::PrintResults(const CalcModel& m, int mode, bool hasVapour, bool condensing,
                                   const kv::calc::EnvironmentResults& environments) {
    // Mode 1 prints the temperature field and environments; any other mode prints the vapour
    // pressure field.
    if (mode == 1) {
        TemperatureResults r;
        r.environments = ToEnvironmentResults(environments);
        r.interiorTemperature = m.interiorTemperature;
        r.exteriorTemperature = m.exteriorTemperature;
        r.showErrorEstimate = environments.showErrorEstimate;
        r.sumHeatFlow = environments.sumHeatFlow;
        r.sumAbsHeatFlow = environments.sumAbsHeatFlow;
        Writer(m).PrintTemperatureResults(FieldOf(m, m.nodeTemperatures), r, hasVapour);
    } else {
        Writer(m).PrintVapourResults(FieldOf(m, m.nodePressures), {m.vapourIn, m.vapourOut, condensing});
    }
}

void RtfProtocolSink::PrintAnnualBalance(const CalcModel& m) {
    AnnualBalance b;
    b.startMonth = m.startMonth;
    b.startMonthText = m.startMonthText;
    for (int i = 0; i < 12; ++i) {
        b.rate[size_t(i)] = m.monthRate[size_t(i + 1)];
        b.accumulated[size_t(i)] = m.monthMa[size_t(i + 1)];
    }
    Writer(m).PrintAnnualBalance(b);
}

void RtfProtocolSink::PrintNoCondensation(const CalcModel& m) { Writer(m).PrintNoCondensation(); }

void RtfProtocolSink::PrintNotFinished(const CalcModel& m) {
    Writer(m).PrintNotFinished(FailureText(m.failure, text_));
}

void RtfProtocolSink::WriteProtocolFooter(const CalcModel& m) { Writer(m).WriteFooter(); }

// Each file gets its own descriptor and failure callback.
ResultFilesSink::ResultFilesSink(kv::calc::CalcStatus& status)
    : csn_(RunFile::Kind::Result, FailThrough(status)), tep_(RunFile::Kind::Result, FailThrough(status)),
      bod_(RunFile::Kind::Result, FailThrough(status)) {}

void ResultFilesSink::WriteEnvironments(const CalcModel& m, const kv::calc::EnvironmentResults& environments) {
    WriteEnvironmentRecords(csn_, m.taskStem + "csn", ToFileCodePage(m.headerName),
                            ToEnvironmentResults(environments));
}

void ResultFilesSink::WriteTemperatures(const CalcModel& m) {
    WriteNodeTemperatures(tep_, m.taskStem + "tep", FromOne(m.nodeTemperatures, m.nodeCount));
}

void ResultFilesSink::WriteRelativeHumidity(const CalcModel& m) {
    // Qualified so the free function is called rather than this member of the same name, which
    // would hide it.
    calcreport::WriteRelativeHumidity(bod_, m.taskStem + "bod", FromOne(m.nodeTemperatures, m.nodeCount),
                                      FromOne(m.nodePressures, m.nodeCount), m.vapourIn, m.vapourOut, Psat);
}

void ResultFilesSink::WriteBalanceResults(const CalcModel& m) {
    BalanceResult b;
    b.startMonth = m.startMonth;
    for (int i = 0; i < 12; ++i) {
        b.rate[size_t(i)] = m.monthRate[size_t(i + 1)];
        b.accumulated[size_t(i)] = m.monthMa[size_t(i + 1)];
    }
    b.annualCondensate = m.annualCondensate;
    // Qualified for the same reason; it receives the csn_ and bod_ descriptors also used by
    // WriteEnvironments and WriteRelativeHumidity.
    calcreport::WriteBalanceResults(csn_, bod_, b);
}

}  // namespace calcreport
