#include "requirements/program_start.h"

#include "common/numbers.h"
#include "common/program_state.h"
#include "platform/qt/strings.h"

namespace kv::req {

QString CommandLine;

QString JoinArguments(const QStringList& arguments) { return arguments.join(QChar(' ')); }

bool OnlyFirstTab(const QString& commandLine) { return commandLine == QLatin1String("1"); }

void SetUpRequirementProgram(const QString& countryCode) {
    plat::SetStringTable(plat::StringTable::Main);
    DetermineDecimalIsDot();
    CountryCode = countryCode;
    ProgramKeyFilter = KeyFilter::Requirement;
}

}  // namespace kv::req
