// What the reports of the requirement programs are built from: texts of the
// main string table, numbers formatted by a pattern with the program's
// decimal separator (DecimalIsDot), rules of hyphens, CR LF after each line.
#pragma once

#include <QString>
#include <vector>

namespace kv::req {

// The Single formatted by `pattern` ("#0.000", "fixed", "0", "##0.0#") with
// the separator that DecimalIsDot selects; the value is first taken to its
// seven-significant-digit text, as the programs format Singles.
QString FormatValue(float value, const char* pattern);

// Hyphens twice as many as string `id` has characters (the rule under a
// report's heading).
int RuleLengthOf(int id);

// A report built line by line; every line ends with CR LF.
class ReportLines {
public:
    void Add(const QString& line);
    void AddText(int id);          // the string as a line
    void Rule(int length);         // a line of `length` hyphens
    const QString& Text() const { return text_; }
private:
    QString text_;
};

// The outcome of one calculation of a requirement tab: either a report, or
// a refusal (the string id of the message; the tab's result box stays
// empty). `notices` are messages shown while the calculation ran, before
// its report.
struct RequirementOutcome {
    int refusal = 0;
    std::vector<int> notices;
    QString report;
    bool Refused() const { return refusal != 0; }
};

}  // namespace kv::req
