/*
 * Tests a typed value against its physical limits and, when it falls outside them, builds and
 * shows the warning from resource texts. The limits are written with the system's decimal
 * separator.
 */
#include "main/core/meze.h"

#include "common/numbers.h"
#include "platform/core/numtext.h"
#include "platform/qt/strings.h"
#include "platform/qt/ui.h"

namespace kv {

namespace {

QString LimitText(float value) {
    return QString::fromStdString(plat::SingleText(value, char(SystemDecimalSeparator().unicode())));
}

}  // namespace

// Written as a negation so that a NaN value, for which both comparisons are false, also counts as
// out of limits.
bool OutOfLimits(float value, float minimum, float maximum) {
    return !(minimum <= value && value <= maximum);
}

QString LimitsMessage(const QString& fieldName, float minimum, float maximum) {
    const QString lineBreak = QStringLiteral("\r\n");
    return plat::LoadResString(1029) + fieldName + lineBreak + plat::LoadResString(1030) + lineBreak +
           QStringLiteral("( ") + LimitText(minimum) + QStringLiteral(" ; ") + LimitText(maximum) +
           QStringLiteral(" ).");
}

void CheckLimits(const QString& fieldName, float value, float minimum, float maximum) {
    if (!OutOfLimits(value, minimum, maximum)) return;
    plat::MsgBox(LimitsMessage(fieldName, minimum, maximum), plat::vbOKOnly | plat::vbExclamation,
                 plat::LoadResString(1031));
}

}  // namespace kv
