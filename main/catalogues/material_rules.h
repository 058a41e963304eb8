// The arithmetic and text rules of the materials catalogue, without widgets:
// what the notes say about production thicknesses and winter/summer
// diffusion factors, the interior vapour-pressure class, the conductivity
// computed from the conditions of use, the diffusion coefficient of still
// air, and the display text of a favourite material.
// Numbers are read with StrToSingle (the system's separator) and written
// with the separator DecimalSeparatorChar() names.
#pragma once

#include <QString>
#include <QStringList>

#include "common/numbers.h"

class QLineEdit;

namespace kv {

// The key rules of the catalogue's boxes. A material name refuses '{', ',',
// '}' and '\' (the key is dropped with a beep); a number box refuses
// Ctrl+V (22) with a beep, swallows Enter and then filters as every numeric
// box does. Each changes `key` in place (0 = dropped).
void MaterialNameKeyPress(int& key);
void MaterialNumberKeyPress(QLineEdit* box, int& key);


// "d=" thicknesses in mm ";"-separated, ended by " mm" (exact case, searched
// from the first "d="; point or comma decimals): the entries in metres as
// plain number texts, and the entry selected (only when there is exactly
// one; -1 otherwise). No marker or no terminator gives no entries.
struct ThicknessList {
    QStringList entries;
    int selected = -1;
};
ThicknessList ProductionThicknesses(const QString& notes);

// "mi=" winter "/" summer " [-]": both formatted "####0.0". Without the
// markers or without "/" both stay `recordMu` (the record's μ text).
struct WinterSummerMu {
    QString winter;
    QString summer;
};
WinterSummerMu WinterSummerFactors(const QString& notes, const QString& recordMu);

// Interior vapour pressure p = psat(θ) · φ / 100 in single precision, and
// its class: ≤ 1491 Pa low, ≤ 1988 Pa medium, above high.
enum class PressureClass { Low, Medium, High };
float InteriorVapourPressure(float theta, float phi);
PressureClass PressureClassOf(float pressure);

enum class Construction { None, ExteriorWall, ExteriorRoof, Interior };

struct ConditionsOfUse {
    float lambdaK = 0;   // characteristic λK
    float zu = 0;        // moisture coefficient Zu
    float z2 = 0;        // material coefficient Z2
    float u2380 = 0;     // mass moisture u,23/80 in %
    float up = 0;        // practical moisture u,exp in % (0: not measured)
    float fu = 0;        // conversion factor f,u
    Construction construction = Construction::ExteriorWall;
    bool condenses = false;   // vapour condenses in the construction
    bool weather = false;     // in contact with the weather
    PressureClass pressure = PressureClass::Low;
};

// λK, Zu, Z2 and u,23/80 all above 0 (else the user is asked first).
bool ConditionsComplete(const ConditionsOfUse& in);
// The tables of the national method.
double FactorA(Construction construction, bool condenses, PressureClass pressure);
double FactorB(Construction construction, bool condenses, bool weather, float zu);
// λ from the conditions of use: with f,u > 0 and u,exp > 0 by the ISO
// moisture factor e^x, x = (u,exp − u,23/80)/100 · f,u (capped at
// λK · 5.2e21 above x = 50), otherwise by the national method
// λ = (F + 1) · λK. Single precision as stored.
float ComputedLambda(const ConditionsOfUse& in);

// Diffusion coefficient of water vapour in still air at the measurement
// temperature θm (°C) in 10^-9 s: 10^9 / (5.25e11 / (θm + 273.15)^0.81).
float DeltaAirAt(float thetaM);

// How a favourite shows in the menus and the removal list: the first 50
// characters of the trimmed name, "... (lambda=", λ "###0.000",
// " W/mK, mi=", winter μ "########0.0##", ")".
QString FavouriteDisplayText(const QString& name, float lambda, float miWinter);

}  // namespace kv
