// The user's favourite materials: up to twenty slots in the settings store
// under plat::kFavouritesAppKey, section "FavMat1" … "FavMat20", keys
// "Name", "D", "Lambda", "C", "Ro", "MiZ", "MiL". Numbers are kept as the
// system's number text of a Single and read back with StrToSingle (a text
// that is no number reads 0); an absent section or key reads as its default
// ("Not Used", 0). A slot whose name begins with "Not Used" is free.
//
// A definition goes into slot 1 and moves the others one slot down (the
// twentieth drops out); an erase renumbers the remaining used slots from 1.
// The regions editor shows the used slots in every row's favourites menu.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace kv {

inline constexpr int kFavouriteSlots = 20;

struct FavouriteMaterial {
    QString name = QStringLiteral("Not Used");
    float d = 0, lambda = 0, c = 0, ro = 0, miZ = 0, miL = 0;
};

// "FavMat" and the slot number (1 to 20).
QString FavouriteSection(int slot);
// The name does not begin with the eight characters "Not Used".
bool FavouriteNameUsed(const QString& name);

FavouriteMaterial ReadFavourite(const QString& section);
void WriteFavourite(const QString& section, const FavouriteMaterial& m);

// A used slot as the menus and the removal list show it.
struct FavouriteEntry {
    QString section;  // "FavMat" & slot
    QString text;     // FavouriteDisplayText of its name, λ and winter μ
};
std::vector<FavouriteEntry> UsedFavourites();

// Stores `m` as slot 1, the former slots 1–19 moving to 2–20.
void StoreNewFavourite(const FavouriteMaterial& m);
// Deletes every slot whose section is not among `kept`, then renumbers the
// used slots from slot 1 in their order.
void KeepOnlyFavourites(const QStringList& kept);

}  // namespace kv
