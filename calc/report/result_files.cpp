/*
 * Builds each result file's whole text in memory, one E(23) real per CR LF line, and hands it to a
 * RunFile in a single Create or Append, so any fault surfaces through that RunFile.
 * WriteBalanceResults appends tails to the csn and bod files made earlier.
 */
#include "calc/report/result_files.h"

#include "calc/report/report_text.h"

namespace calcreport {

namespace {

// Each real takes 23 characters plus CR LF, which is why the writers reserve 25 bytes per item.
void AddReal(std::string& out, double v) {
    out += FormE(v, 23);
    out += "\r\n";
}

}  // namespace

void WriteEnvironmentRecords(RunFile& file, const std::string& path, const std::string& taskName,
                             const std::vector<EnvironmentResult>& environments) {
    std::string out;
    for (const EnvironmentResult& env : environments) {
        out += taskName + "\r\n";
        AddReal(out, env.temperature);
        // A humidity above 100 is capped and written as 100.
        AddReal(out, env.humidity > 100.0f ? 100.0f : env.humidity);
        AddReal(out, env.minSurfaceTemperature);
        AddReal(out, env.temperatureFactor);
        out += "@v2014cont@\r\n";
        AddReal(out, env.heatFlow);
    }
    file.Create(path, out);
}

void WriteNodeTemperatures(RunFile& file, const std::string& path, const std::vector<float>& temperatures) {
    std::string out;
    out.reserve(temperatures.size() * 25);
    for (float t : temperatures) AddReal(out, t);
    file.Create(path, out);
}

float NodeRelativeHumidity(float temperature, float pressure, const SaturationPressure& psat) {
    const float ps = psat(temperature);
    // The negated test also sends a NaN saturation pressure to 100, so it is never used as a
    // divisor.
    if (!(ps > 0.0f)) return 100.0f;
    const float rh = float(100.0 * double(pressure) / double(ps));
    return rh > 100.0f ? 100.0f : rh;
}

void WriteRelativeHumidity(RunFile& file, const std::string& path, const std::vector<float>& temperatures,
                           const std::vector<float>& pressures, float vapourIn, float vapourOut,
                           const SaturationPressure& psat) {
    std::string out;
    out.reserve((temperatures.size() + 2) * 25);
    for (size_t n = 0; n < temperatures.size(); ++n)
        AddReal(out, NodeRelativeHumidity(temperatures[n], n < pressures.size() ? pressures[n] : 0.0f, psat));
    AddReal(out, vapourIn);
    AddReal(out, vapourOut);
    file.Create(path, out);
}

void WriteBalanceResults(RunFile& csnFile, RunFile& bodFile, const BalanceResult& b) {
    std::string csn = "@#$@@\r\n";
    AddReal(csn, b.annualCondensate);
    // December's accumulated amount decides the answer: at most 1e-5 kg writes "ano", anything
    // more writes "ne".
    csn += double(b.accumulated[11]) <= 1e-5 ? "ano\r\n" : "ne\r\n";
    csnFile.Append(csn);

    // The start month is written as bare digits, then each month's rate and accumulated amount in
    // turn, then the annual total.
    std::string bod = FormI(b.startMonth) + "\r\n";
    for (int i = 0; i < 12; ++i) {
        AddReal(bod, b.rate[size_t(i)]);
        AddReal(bod, b.accumulated[size_t(i)]);
    }
    AddReal(bod, b.annualCondensate);
    bodFile.Append(bod);
}

}  // namespace calcreport
