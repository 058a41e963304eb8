// The engine's protocol and result sinks, written as the RTF protocol
// stem.out and the result files stem.csn, stem.tep and stem.bod, each made
// anew by the run and written only through its descriptor (RunFile). A file
// that cannot be made or written shows its message with the file through
// the run's status (which ends the program): "Chyba při zápisu na disk!" for
// a fault of the disk, or what was put under its name, or that the file or
// its folder went, during the run; then it unwinds the run with
// ResultWriteError, upon which the run clears its result names as it
// cleared the old results.
#pragma once

#include "calc/report/protocol.h"
#include "calc/report/result_files.h"
#include "calc/sinks.h"
#include "calc/status.h"

#include <memory>

namespace calcreport {

class RtfProtocolSink : public kv::calc::ProtocolSink {
public:
    RtfProtocolSink(kv::calc::CalcStatus& status, TextById text);

    void WriteProtocolHeader(const kv::calc::CalcModel& m) override;
    void PrintProtocolHeader(const kv::calc::CalcModel& m) override;
    void PrintTaskSize(const kv::calc::CalcModel& m) override;
    void PrintAxisCoordinates(const std::vector<float>& coordinates, char letter) override;
    void PrintMaterials(const kv::calc::CalcModel& m) override;
    void PrintBoundaryConditionsHeader(const kv::calc::CalcModel& m) override;
    void PrintBoundaryCondition(const kv::calc::CalcModel& m, int32_t patch, bool print, int32_t firstNode,
                                int32_t secondNode) override;
    void PrintBoundaryNotes(const kv::calc::CalcModel& m) override;
    void PrintMonthlyClimate(const kv::calc::CalcModel& m) override;
    void PrintResults(const kv::calc::CalcModel& m, int mode, bool hasVapour, bool condensing,
                      const kv::calc::EnvironmentResults& environments) override;
    void PrintAnnualBalance(const kv::calc::CalcModel& m) override;
    void PrintNoCondensation(const kv::calc::CalcModel& m) override;
    void PrintNotFinished(const kv::calc::CalcModel& m) override;
    void WriteProtocolFooter(const kv::calc::CalcModel& m) override;

private:
    ProtocolWriter& Writer(const kv::calc::CalcModel& m);

    kv::calc::CalcStatus& status_;
    TextById text_;
    std::unique_ptr<ProtocolWriter> writer_;
};

class ResultFilesSink : public kv::calc::ResultSink {
public:
    explicit ResultFilesSink(kv::calc::CalcStatus& status);

    void WriteEnvironments(const kv::calc::CalcModel& m, const kv::calc::EnvironmentResults& environments) override;
    void WriteTemperatures(const kv::calc::CalcModel& m) override;
    void WriteRelativeHumidity(const kv::calc::CalcModel& m) override;
    void WriteBalanceResults(const kv::calc::CalcModel& m) override;

private:
    RunFile csn_, tep_, bod_;
};

// The engine's environment values as the protocol and stem.csn print them.
std::vector<EnvironmentResult> ToEnvironmentResults(const kv::calc::EnvironmentResults& environments);

}  // namespace calcreport
