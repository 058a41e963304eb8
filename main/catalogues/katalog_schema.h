// The table "katalog" of the materials catalogue databases (the user's
// katal32.mdb and the standard katal32bp.mdb): one record per material and
// an integer row key. The one definition: the catalogue window, its tests
// and the build-time database generator all use it. Header only, so the
// generator needs nothing of the window.
#pragma once

#include "platform/qt/datasource.h"

namespace kv {

inline const plat::TableSchema& KatalogSchema() {
    using C = plat::ColumnDef;
    static const plat::TableSchema schema{
        QStringLiteral("katalog"),
        QStringLiteral("id"),
        {
            {QStringLiteral("nazev"), C::Text},      // material name, unique in a catalogue
            {QStringLiteral("kategorie"), C::Text},  // category
            {QStringLiteral("LambdaP"), C::Real},    // design λ,u  W/(m·K)
            {QStringLiteral("c"), C::Real},          // design C,u  J/(kg·K)
            {QStringLiteral("Ro"), C::Real},         // design ρ,u  kg/m³
            {QStringLiteral("Mi"), C::Real},         // design μ,u
            {QStringLiteral("delta"), C::Real},      // design δ,u  10^-9 s
            {QStringLiteral("LambdaK"), C::Real},    // characteristic λK
            {QStringLiteral("Zw"), C::Real},         // moisture coefficient Zu
            {QStringLiteral("Fu"), C::Real},         // moisture conversion factor f,u
            {QStringLiteral("Wmk"), C::Real},        // mass moisture u,23/80  %
            {QStringLiteral("z2"), C::Real},         // material coefficient Z2
            {QStringLiteral("Poznamka"), C::Text},   // notes ("d=… mm", "mi=…/… [-]")
        }};
    return schema;
}

}  // namespace kv
