#include "evaluation/evaluation_start.h"

#include "common/files.h"
#include "common/numbers.h"
#include "common/program_state.h"
#include "common/texts.h"
#include "evaluation/frmcsn.h"
#include "platform/qt/forms.h"
#include "platform/qt/strings.h"
#include "platform/qt/ui.h"

namespace kv::eval {

QString JoinArguments(const QStringList& arguments) { return arguments.join(QChar(' ')); }

void SetUpEvaluationProgram(const WizardVariant& variant) {
    plat::SetStringTable(plat::StringTable::Main);
    DetermineDecimalIsDot();
    ProgramKeyFilter = KeyFilter::Requirement;
    if (variant.countryCode[0] != '\0') CountryCode = QString::fromLatin1(variant.countryCode);
}

frmCSN* StartEvaluationProgram(const WizardVariant& variant, const QStringList& arguments) {
    SetUpEvaluationProgram(variant);
    CommandLine = JoinArguments(arguments);
    if (CommandLine.isEmpty()) {
        plat::Beep();
        plat::MsgBox(T(321), plat::vbOKOnly | plat::vbExclamation, T(28));
        return nullptr;
    }
    // A task two of whose files differ only in letter case, or a folder on
    // the way that fits folders of other spellings only (Data and data, the
    // stem saying DATA): no name tells which stem.csn is this task's.
    const QString refused = TaskNamesReason(CommandLine, CommandLine + QStringLiteral("CSN"),
                                            T(kCaseTwinsTextMain), T(kAmbiguousNameTextMain));
    if (!refused.isEmpty()) {
        plat::MsgBox(T(76) + kCrLf + kCrLf + refused + kCrLf, plat::vbOKOnly | plat::vbCritical, T(28));
        return nullptr;
    }
    ProgramVariant = &variant;
    frmCSN& form = plat::DefaultInstance<frmCSN>();
    if (!form.Loaded()) {
        plat::Unload<frmCSN>();
        return nullptr;
    }
    return &form;
}

}  // namespace kv::eval
