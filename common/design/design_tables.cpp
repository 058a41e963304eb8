#include "common/design/design_tables.h"

#include "platform/qt/strings.h"

#include <cmath>

namespace kv {

namespace {

// Rows: building types; columns: radiators of central heating, low-temperature
// radiant panels, convectors.
constexpr float kCsnSurcharge[kCsnSurchargeRows][kCsnSurchargeColumns] = {
    {2.0f, 1.0f, 3.0f},
    {1.0f, 0.5f, 1.5f},
    {0.6f, 0.3f, 0.9f},
    {0.0f, 0.0f, 0.0f},
    {1.0f, 0.5f, 1.5f},
    {2.0f, 1.0f, 3.0f},
};

// Kind 1 (a difference between air and mean radiant temperature) by heating.
constexpr float kStnSurchargeKind1[kStnSurchargeHeatings] = {-1.0f, 0.0f, 1.0f, 1.0f, 2.0f, 2.0f};

constexpr std::array<int, ExteriorRoomTable::kRows> kRoomCounts{
    6, 7, 4, 7, 4, 2, 5, 5, 7, 7, 4, 6, 3, 5, 2, 3, 6, 3, 1, 5, 5, 8, 1,
    5, 1, 3, 2, 5, 8, 6, 6, 4, 4, 4, 9, 6, 4, 13, 1, 8, 4, 9, 2, 1, 1, 13};

constexpr int kFirstInteriorText = 1156;   // kinds 0..37
constexpr int kFirstExteriorText = 1394;   // kinds 38..45

// Calls put(kind, entry, textId) for every filled cell in text order: entry 0
// is the kind's name, entries 1.. its rooms.
template <class Put>
void ForEachRoomText(int kinds, Put put) {
    int id = kFirstInteriorText;
    for (int kind = 0; kind < kinds; ++kind) {
        if (kind == RoomTable::kColumns) id = kFirstExteriorText;
        for (int entry = 0; entry <= kRoomCounts[size_t(kind)]; ++entry) put(kind, entry, id++);
    }
}

const char* const kDistricts[kDistrictCount] = {
    "Banská Bystrica 362 -14 n",
    "Bardejov 277 -14 v",
    "Benešov 327 -14 n",
    "Beroun 229 -14 v",
    "Blansko 273 -14 n",
    "Bratislava 142 -10 n",
    "Břeclav 159 -12 n",
    "Brno 227 -14 v",
    "Bruntál 546 -16 v",
    "Čadca 420 -14 n",
    "Česká Lípa 276 -14 n",
    "České Budějovice 384 -16 n",
    "Český Krumlov 489 -16 v",
    "Děčín 141 -14 n",
    "Dolný Kubín 475 -14 n",
    "Domažlice 428 -16 v",
    "Dunajská Streda 115 -10 v",
    "Frýdek Místek 300 -14 v",
    "Galanta 122 -10 v",
    "Havlíčkův Brod 422 -16 v",
    "Hodonín 162 -12 n",
    "Hradec Králové 244 -14 n",
    "Humenné 157 -14 n",
    "Cheb 448 -16 n",
    "Chomutov 330 -14 v",
    "Chrudim 276 -12 v",
    "Jablonec nad Nisou 502 -14 v",
    "Jičín 278 -14 n",
    "Jihlava 516 -16 n",
    "Jindřichův Hradec 478 -16 n",
    "Karlovy Vary 379 -16 v",
    "Karviná 230 -14 n",
    "Kladno 380 -12 n",
    "Klatovy 409 -16 v",
    "Kolín 223 -12 v",
    "Komárno 112 -10 v",
    "Košice 205 -12 v",
    "Kroměříž 207 -14 n",
    "Kutná Hora 253 -12 v",
    "Levice 160 -10 n",
    "Liberec 357 -14 n",
    "Liptovský Mikuláš 577 -14 n",
    "Litoměřice 171 -12 v",
    "Louny 201 -12 n",
    "Lučenec 191 -12 n",
    "Martin 385 -14 n",
    "Mělník 155 -12 n",
    "Michalovce 115 -12 v",
    "Mladá Boleslav 230 -12 n",
    "Most 230 -14 v",
    "Náchod 344 -16 n",
    "Nitra 190 -10 v",
    "Nové Zámky 119 -10 v",
    "Nový Jičín 284 -14 v",
    "Nymburk 186 -12 v",
    "Olomouc 226 -14 n",
    "Opava 258 -14 n",
    "Ostrava 217 -14 n",
    "Pardubice 223 -12 v",
    "Pelhřimov 499 -14 v",
    "Písek 348 -16 n",
    "Plzeň 311 -14 n",
    "Poprad 675 -14 v",
    "Povážská Bystrica 288 -14 n",
    "Praha 181 -12 n",
    "Prachatice 574 -16 v",
    "Přerov 212 -14 n",
    "Prešov 257 -14 v",
    "Příbram 502 -14 n",
    "Prievidza 279 -12 n",
    "Prostějov 226 -14 n",
    "Rakovník 332 -14 n",
    "Rimavská Sobota 208 -12 n",
    "Rokycany 363 -14 n",
    "Rožňava 314 -14 n",
    "Rychnov nad Kněžnou 325 -14 n",
    "Semily 334 -14 v",
    "Senica 205 -10 v",
    "Sokolov 405 -16 v",
    "Spišská Nová Ves 458 -14 n",
    "Stará Ľubovňa 548 -16 n",
    "Strakonice 392 -16 n",
    "Svidník 220 -14 v",
    "Svitavy 447 -16 n",
    "Šumperk 317 -16 v",
    "Tábor 480 -16 n",
    "Tachov 496 -16 n",
    "Teplice 205 -14 v",
    "Topolčany 170 -10 v",
    "Třebíč 406 -16 n",
    "Trebišov 109 -12 v",
    "Trenčín 211 -10 v",
    "Trnava 146 -10 v",
    "Trutnov 428 -18 n",
    "Uherské Hradiště 181 -14 v",
    "Ústí nad Labem 145 -12 v",
    "Ústí nad Orlicí 332 -14 v",
    "Velký Krtíš 208 -12 n",
    "Vranov nad Topľou 136 -14 v",
    "Vsetín 346 -16 n",
    "Vyškov 245 -14 n",
    "Zlín 234 -14 n",
    "Znojmo 289 -12 n",
    "Zvolen 293 -15 n",
    "Žďár nad Sázavou 572 -16 n",
    "Žiar nad Hronom 280 -14 n",
    "Žilina 344 -14 n",
    "Horské oblasti ČR 820 -18 v",
};

// Positions counted from 1 as the table's layout states them.
QString Chars(const QString& text, int from, int count) {
    if (from < 1) {
        count += from - 1;
        from = 1;
    }
    if (count <= 0) return QString();
    return text.mid(from - 1, count);
}

}  // namespace

bool CsnSurcharge(int row, int column, float& out) {
    if (row < 0 || row >= kCsnSurchargeRows || column < 0 || column >= kCsnSurchargeColumns) return false;
    out = kCsnSurcharge[row][column];
    return true;
}

bool StnSurcharge(int kind, int heating, float& out) {
    if (kind == 0) {
        out = 0.0f;
        return true;
    }
    if (kind != 1 || heating < 0 || heating >= kStnSurchargeHeatings) return false;
    out = kStnSurchargeKind1[heating];
    return true;
}

QString RoomCellText(const QString& text) {
    return text.leftJustified(kRoomCellLength, QChar(' '), true);
}

RoomTable::RoomTable() {
    for (auto& row : cells_) row.fill(RoomCellText(QString()));
}

ExteriorRoomTable::ExteriorRoomTable() {
    for (auto& row : cells_) row.fill(RoomCellText(QString()));
}

void FillRoomTable(RoomTable& table) {
    table = RoomTable();
    ForEachRoomText(RoomTable::kColumns, [&](int kind, int entry, int id) {
        table(entry, kind) = RoomCellText(plat::LoadResString(id));
    });
}

void FillRoomTable(ExteriorRoomTable& table) {
    table = ExteriorRoomTable();
    ForEachRoomText(ExteriorRoomTable::kRows, [&](int kind, int entry, int id) {
        table(kind, entry) = RoomCellText(plat::LoadResString(id));
    });
}

const std::array<int, ExteriorRoomTable::kRows>& RoomCountsPerKind() { return kRoomCounts; }

QString RoomCellName(const QString& cell) {
    const QString t = cell.trimmed();
    if (t.isEmpty()) return QString();
    return t.left(std::max<qsizetype>(0, t.size() - 6)).trimmed();
}

QString RoomCellTemperature(const QString& cell) {
    const QString t = cell.trimmed();
    if (t.isEmpty()) return QStringLiteral("-100");
    const int L = int(t.size());
    return Chars(t, L - 4, 2).trimmed();
}

QString ExteriorCellTemperature(const QString& cell) {
    const QString t = cell.trimmed();
    if (t.isEmpty()) return QStringLiteral("-100");
    const int L = int(t.size());
    return Chars(t, L - 5, 3).trimmed();
}

QString RoomCellHumidity(const QString& cell) {
    const QString t = cell.trimmed();
    if (t.isEmpty()) return QStringLiteral("-100");
    return t.right(2).trimmed();
}

std::vector<QString> FillDistrictTable() {
    std::vector<QString> rows;
    rows.reserve(kDistrictCount);
    for (const char* text : kDistricts) rows.push_back(QString::fromUtf8(text));
    return rows;
}

DistrictRow ParseDistrictRow(const QString& text) {
    const QString t = text.trimmed();
    const int L = int(t.size());
    DistrictRow row;
    row.flag = L > 0 ? t.at(L - 1) : QChar();
    row.theta = int16_t(Chars(t, L - 4, 3).trimmed().toInt());
    row.altitude = int16_t(Chars(t, L - 8, 3).trimmed().toInt());
    row.name = Chars(t, 1, L - 10).trimmed();
    return row;
}

float ExteriorDesignTemperature(int16_t thetaD, float h, bool considerAltitude) {
    if (!considerAltitude) return float(thetaD);
    float k = -0.2f;
    switch (thetaD) {
    case -10: k = -1.0f; break;
    case -12: k = -0.5f; break;
    case -14: k = -0.3f; break;
    default: break;
    }
    // The quotient and the sum are each kept in single precision.
    const float rise = float((double(h) - 100.0) * double(k) / 100.0);
    const float t = float(double(thetaD) + double(rise));
    if (t < -25.0f) return -26.0f;
    if (t >= -10.0f) return -10.0f;
    return std::floor(t);
}

QStringList BuildingKindNames(const RoomTable& table) {
    QStringList names;
    for (int b = 0; b < RoomTable::kColumns; ++b) names << table(0, b).trimmed();
    return names;
}

QStringList BuildingKindNames(const ExteriorRoomTable& table) {
    QStringList names;
    for (int r = 0; r < ExteriorRoomTable::kRows; ++r) names << table(r, 0).trimmed();
    return names;
}

QStringList RoomNames(const RoomTable& table, int kind) {
    QStringList names;
    if (kind < 0 || kind >= RoomTable::kColumns) return names;
    for (int r = 1; r < RoomTable::kRows; ++r) {
        const QString name = RoomCellName(table(r, kind));
        if (!name.isEmpty()) names << name;
    }
    return names;
}

QStringList RoomNames(const ExteriorRoomTable& table, int kind) {
    QStringList names;
    if (kind < 0 || kind >= ExteriorRoomTable::kRows) return names;
    for (int c = 1; c < ExteriorRoomTable::kColumns; ++c) {
        const QString name = RoomCellName(table(kind, c));
        if (!name.isEmpty()) names << name;
    }
    return names;
}

}  // namespace kv
