#include "main/input/favourite_store.h"

#include "common/numbers.h"
#include "main/catalogues/material_rules.h"
#include "platform/core/numtext.h"
#include "platform/qt/settings.h"

namespace kv {

namespace {

QString FavStoreKey() { return QString::fromLatin1(plat::kFavouritesAppKey); }

float FavStoreNumber(const QString& section, const char* key) {
    return StrToSingle(plat::GetSetting(FavStoreKey(), section, QString::fromLatin1(key), QStringLiteral("0")));
}

void FavStoreSaveNumber(const QString& section, const char* key, float v) {
    plat::SaveSetting(FavStoreKey(), section, QString::fromLatin1(key),
                      QString::fromStdString(plat::SingleText(v, DecimalSeparatorChar().toLatin1())));
}

}  // namespace

QString FavouriteSection(int slot) { return QStringLiteral("FavMat") + QString::number(slot); }

bool FavouriteNameUsed(const QString& name) { return name.left(8) != QLatin1String("Not Used"); }

FavouriteMaterial ReadFavourite(const QString& section) {
    FavouriteMaterial m;
    m.name = plat::GetSetting(FavStoreKey(), section, QStringLiteral("Name"), QStringLiteral("Not Used"));
    m.d = FavStoreNumber(section, "D");
    m.lambda = FavStoreNumber(section, "Lambda");
    m.c = FavStoreNumber(section, "C");
    m.ro = FavStoreNumber(section, "Ro");
    m.miZ = FavStoreNumber(section, "MiZ");
    m.miL = FavStoreNumber(section, "MiL");
    return m;
}

void WriteFavourite(const QString& section, const FavouriteMaterial& m) {
    plat::SaveSetting(FavStoreKey(), section, QStringLiteral("Name"), m.name);
    FavStoreSaveNumber(section, "D", m.d);
    FavStoreSaveNumber(section, "Lambda", m.lambda);
    FavStoreSaveNumber(section, "C", m.c);
    FavStoreSaveNumber(section, "Ro", m.ro);
    FavStoreSaveNumber(section, "MiZ", m.miZ);
    FavStoreSaveNumber(section, "MiL", m.miL);
}

std::vector<FavouriteEntry> UsedFavourites() {
    std::vector<FavouriteEntry> out;
    for (int k = 1; k <= kFavouriteSlots; ++k) {
        const QString section = FavouriteSection(k);
        const QString name = plat::GetSetting(FavStoreKey(), section, QStringLiteral("Name"), QStringLiteral("Not Used"));
        if (!FavouriteNameUsed(name)) continue;
        out.push_back({section, FavouriteDisplayText(name, FavStoreNumber(section, "Lambda"),
                                                     FavStoreNumber(section, "MiZ"))});
    }
    return out;
}

void StoreNewFavourite(const FavouriteMaterial& m) {
    for (int k = kFavouriteSlots - 1; k >= 1; --k)
        WriteFavourite(FavouriteSection(k + 1), ReadFavourite(FavouriteSection(k)));
    WriteFavourite(FavouriteSection(1), m);
}

void KeepOnlyFavourites(const QStringList& kept) {
    for (int k = 1; k <= kFavouriteSlots; ++k)
        if (!kept.contains(FavouriteSection(k))) plat::DeleteSetting(FavStoreKey(), FavouriteSection(k));
    int m = 0;
    for (int k = 1; k <= kFavouriteSlots; ++k) {
        const FavouriteMaterial fav = ReadFavourite(FavouriteSection(k));
        if (!FavouriteNameUsed(fav.name)) continue;
        ++m;
        plat::DeleteSetting(FavStoreKey(), FavouriteSection(k));
        WriteFavourite(FavouriteSection(m), fav);
    }
}

}  // namespace kv
