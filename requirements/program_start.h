// What the requirement programs share at start: the command line as their
// start form reads it, and the process-wide choices they make.
#pragma once

#include <QString>
#include <QStringList>

namespace kv::req {

// The program's arguments joined by blanks; set by main() before the start
// form loads.
extern QString CommandLine;

// The arguments as one text, joined by blanks.
QString JoinArguments(const QStringList& arguments);

// True when the command line is exactly "1": only the first tab is usable
// ("11", "1 2" and " 1" do not count).
bool OnlyFirstTab(const QString& commandLine);

// The start of a requirement program: the shared (main) string table, the
// decimal-separator flag from the system's number format, the country code
// ("CZ" or "SK") and the requirement key filter for the shared dialogs.
void SetUpRequirementProgram(const QString& countryCode);

}  // namespace kv::req
