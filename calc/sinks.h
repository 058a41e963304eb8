// Where a run's protocol (stem.out) and result files (stem.tep, stem.bod,
// stem.csn) are written. The engine calls these at the points of the run
// where each section or file is due, with the model as it stands then; the
// calculation program implements them (RTF protocol and result files), tests
// use recording stand-ins.
//
// What the protocol needs that is computed on the way (the temperature slots
// of the boundary table, the material rows, ΣQ, AnnualCondensate, ...) is
// computed by the engine whether or not a sink writes anything.
//
// A sink makes each file anew, never through a link, and writes later parts
// only into the very file it made. One that cannot make or write a file (a
// fault of the disk, or something put under the file's name during the run)
// calls status.FatalError itself, naming the file, and throws
// ResultWriteError; the run then removes its result files by name.
#pragma once

#include <string>
#include <vector>

#include "calc/environments.h"
#include "calc/model.h"

namespace kv::calc {

class ProtocolSink {
public:
    virtual ~ProtocolSink() = default;

    // Run start: stem.out created anew with the RTF header (uses greyScale).
    virtual void WriteProtocolHeader(const CalcModel& model) = 0;
    // Title block with the control print of the header, then the task size.
    virtual void PrintProtocolHeader(const CalcModel& model) = 0;
    virtual void PrintTaskSize(const CalcModel& model) = 0;
    // One grid axis: its coordinates from the first plane (any number of
    // planes) and the letter 'x', 'y' or 'z'. Not called for an axis whose
    // section is in error.
    virtual void PrintAxisCoordinates(const std::vector<float>& coordinates, char letter) = 0;
    // Material table from model.materialRows (mode-1 field solution, first step).
    virtual void PrintMaterials(const CalcModel& model) = 0;
    // Boundary table: heading, then one call per patch (1-based number; print
    // flag false when the patch repeats the previous one; the patch's two
    // corner nodes), then the notes under the table.
    virtual void PrintBoundaryConditionsHeader(const CalcModel& model) = 0;
    virtual void PrintBoundaryCondition(const CalcModel& model, int32_t patch, bool print,
                                        int32_t firstNode, int32_t secondNode) = 0;
    virtual void PrintBoundaryNotes(const CalcModel& model) = 0;
    // Monthly climate table; the model's monthly arrays hold the climate as
    // read and converted (pressures in kPa), climateVariant, humiditySurcharge
    // and startMonthText are set.
    virtual void PrintMonthlyClimate(const CalcModel& model) = 0;
    // Results of one field. mode 1: temperatures (node field when fullPrint is
    // "1", the two environment tables, the error estimate, the end of the
    // results); mode 2: vapour pressures (node field, vapour flows with
    // condensing telling whether some node condenses). `environments` is
    // filled in mode 1 only.
    virtual void PrintResults(const CalcModel& model, int mode, bool hasVapour, bool condensing,
                              const EnvironmentResults& environments) = 0;
    // Annual balance table (model.monthRate/monthMa/startMonth/annualCondensate set),
    // or the statement that nothing condenses.
    virtual void PrintAnnualBalance(const CalcModel& model) = 0;
    virtual void PrintNoCondensation(const CalcModel& model) = 0;
    // Above the footer of a run that did not finish (a failed step, Storno,
    // a fatal error after the header): that it did not finish, and why, as
    // model.failure holds it.
    virtual void PrintNotFinished(const CalcModel& model) = 0;
    // End of every run that began its protocol, unless a write of the
    // protocol or a result file failed (then every result file goes).
    virtual void WriteProtocolFooter(const CalcModel& model) = 0;
};

class ResultSink {
public:
    virtual ~ResultSink() = default;
    // stem.csn created anew with one record per environment (after the
    // temperature results).
    virtual void WriteEnvironments(const CalcModel& model, const EnvironmentResults& environments) = 0;
    // stem.tep: nodeTemperatures.
    virtual void WriteTemperatures(const CalcModel& model) = 0;
    // stem.bod: relative humidity per node and the two flows.
    virtual void WriteRelativeHumidity(const CalcModel& model) = 0;
    // The balance tails of stem.csn and stem.bod.
    virtual void WriteBalanceResults(const CalcModel& model) = 0;
};

// Sinks that write nothing (a run without protocol, tests).
class NullProtocolSink : public ProtocolSink {
public:
    void WriteProtocolHeader(const CalcModel&) override {}
    void PrintProtocolHeader(const CalcModel&) override {}
    void PrintTaskSize(const CalcModel&) override {}
    void PrintAxisCoordinates(const std::vector<float>&, char) override {}
    void PrintMaterials(const CalcModel&) override {}
    void PrintBoundaryConditionsHeader(const CalcModel&) override {}
    void PrintBoundaryCondition(const CalcModel&, int32_t, bool, int32_t, int32_t) override {}
    void PrintBoundaryNotes(const CalcModel&) override {}
    void PrintMonthlyClimate(const CalcModel&) override {}
    void PrintResults(const CalcModel&, int, bool, bool, const EnvironmentResults&) override {}
    void PrintAnnualBalance(const CalcModel&) override {}
    void PrintNoCondensation(const CalcModel&) override {}
    void PrintNotFinished(const CalcModel&) override {}
    void WriteProtocolFooter(const CalcModel&) override {}
};

class NullResultSink : public ResultSink {
public:
    void WriteEnvironments(const CalcModel&, const EnvironmentResults&) override {}
    void WriteTemperatures(const CalcModel&) override {}
    void WriteRelativeHumidity(const CalcModel&) override {}
    void WriteBalanceResults(const CalcModel&) override {}
};

}  // namespace kv::calc
