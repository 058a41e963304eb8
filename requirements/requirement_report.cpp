#include "requirements/requirement_report.h"

#include "common/numbers.h"
#include "common/texts.h"

namespace kv::req {

QString FormatValue(float value, const char* pattern) { return FormatPattern(value, pattern); }

int RuleLengthOf(int id) { return 2 * int(T(id).size()); }

void ReportLines::Add(const QString& line) {
    text_ += line;
    text_ += kCrLf;
}

void ReportLines::AddText(int id) { Add(T(id)); }

void ReportLines::Rule(int length) { Add(QString(length, QChar('-'))); }

}  // namespace kv::req
