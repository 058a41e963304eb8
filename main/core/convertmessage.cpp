/*
 * Turns a conversion report into a beep and one OK-only message box. Each of the report's
 * string-table texts goes on its own line, joined by CR LF, and the icon follows the critical
 * flag.
 */
#include "main/core/convertmessage.h"

#include <QStringList>

#include "platform/qt/strings.h"
#include "platform/qt/ui.h"

namespace kv {

void ShowConvertMessage(const ConvertMessage& message) {
    if (message.empty()) return;
    QStringList lines;
    for (int id : message.textIds) lines << plat::LoadResString(id);
    plat::Beep();
    plat::MsgBox(lines.join(QStringLiteral("\r\n")),
                 (message.critical ? plat::vbCritical : plat::vbExclamation) | plat::vbOKOnly,
                 plat::LoadResString(28));
}

}  // namespace kv
