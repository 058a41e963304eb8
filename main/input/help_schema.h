// The table "help" of the input-help database HELP32.MDB: one record per
// topic. The one definition: the help routines, their tests and the
// build-time database generator all use it. Header only, so the generator
// needs nothing of the forms.
#pragma once

#include "platform/qt/datasource.h"

namespace kv {

inline constexpr int kHelpValueFields = 46;

// The name of value field k (1 to 46): "hl1" ... "hl46".
inline QString HelpValueField(int k) { return QStringLiteral("hl") + QString::number(k); }

inline const plat::TableSchema& HelpSchema() {
    using C = plat::ColumnDef;
    static const plat::TableSchema schema = [] {
        plat::TableSchema s{QStringLiteral("help"), QStringLiteral("id"), {}};
        s.columns.push_back({QStringLiteral("HelpIndex"), C::Integer});  // topic number = a field's Tag
        s.columns.push_back({QStringLiteral("HelpTitle"), C::Text});     // listed by the topic chooser
        s.columns.push_back({QStringLiteral("HelpOnly"), C::Integer});   // 1: no values offered; NULL = 0
        s.columns.push_back({QStringLiteral("HelpX"), C::Text});         // the help text
        // Values: "value description"; the entry "*" ends the list.
        for (int k = 1; k <= kHelpValueFields; ++k) s.columns.push_back({HelpValueField(k), C::Text});
        return s;
    }();
    return schema;
}

}  // namespace kv
