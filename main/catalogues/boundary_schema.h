// The table "hodnoty" of the boundary-conditions catalogue opodm32.mdb: one
// record per exterior locality (Exterier 1) or interior room kind
// (Exterier 0), and an integer row key. The one definition: the catalogue
// window, its tests and the build-time database generator all use it.
// Header only, so the generator needs nothing of the window.
#pragma once

#include "platform/qt/datasource.h"

namespace kv {

inline const plat::TableSchema& BoundarySchema() {
    using C = plat::ColumnDef;
    static const plat::TableSchema schema = [] {
        plat::TableSchema s{QStringLiteral("hodnoty"), QStringLiteral("id"), {}};
        auto add = [&s](const QString& name, C::Type type) { s.columns.push_back({name, type}); };
        add(QStringLiteral("Lokalita"), C::Text);   // name; records are found by it
        add(QStringLiteral("kategorie"), C::Text);  // category of the tree
        add(QStringLiteral("Exterier"), C::Integer);  // 1 exterior, 0 interior
        add(QStringLiteral("Poznamka"), C::Text);
        for (const char* prefix : {"Delka", "T", "Fi", "P"})  // days, °C, %, Pa of months 1..12
            for (int m = 1; m <= 12; ++m) add(QString::fromLatin1(prefix) + QString::number(m), C::Real);
        for (const char* name : {"VypTe", "Te06", "VypFie", "VypPe", "TePrum", "PocetDnu", "Zacatek", "More"})
            add(QString::fromLatin1(name), C::Real);  // exterior design and season values
        add(QStringLiteral("Vitr"), C::Integer);    // windy landscape, 0/1
        for (const char* name : {"VypTap", "VypTi", "VypFii", "VypPi", "E1"})
            add(QString::fromLatin1(name), C::Real);  // interior design values, E1 = ΔTai
        return s;
    }();
    return schema;
}

}  // namespace kv
