#pragma once
// Short forms the programs compose their messages with. One home,
// so that files compiled in one batch (unity build) do not each define them.

#include <QString>
#include <string>

#include "platform/qt/settings.h"
#include "platform/qt/strings.h"

namespace kv {

// A text of the main program's string table.
inline QString T(int id) { return plat::LoadResString(id); }

// The settings key every program of the suite shares.
inline QString AppKey() { return QString::fromLatin1(plat::kAppKey); }

// A text as UTF-8 for the Qt-free layers (file names, task files).
inline std::string U8(const QString& s) { return s.toStdString(); }

// Line break inside a composed message.
inline const QString kCrLf = QStringLiteral("\r\n");

}  // namespace kv
