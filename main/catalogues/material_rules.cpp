#include "main/catalogues/material_rules.h"

#include <QLineEdit>
#include <cmath>

#include "common/norms.h"
#include "common/numbers.h"
#include "common/textbox.h"
#include "platform/core/numtext.h"
#include "platform/qt/ui.h"

namespace kv {

void MaterialNameKeyPress(int& key) {
    if (key == '{' || key == ',' || key == '}' || key == '\\') {
        key = 0;
        plat::Beep();
    }
}

void MaterialNumberKeyPress(QLineEdit* box, int& key) { NumberBoxKeyPress(box, key); }


namespace {

float ReadNotesNumber(const QString& text) {
    QString t = text;
    ToSystemDecimal(t);
    return StrToSingle(t);
}

}  // namespace

ThicknessList ProductionThicknesses(const QString& notes) {
    ThicknessList out;
    const qsizetype p = notes.indexOf(QStringLiteral("d="));
    if (p < 0) return out;
    const qsizetype q = notes.indexOf(QStringLiteral(" mm"), p + 2);
    if (q < 0) return out;
    QString s = notes.mid(p + 2, q - p - 2).trimmed();
    auto add = [&](const QString& t) { out.entries << PlainNumber(ReadNotesNumber(t.trimmed()) / 1000.0f); };
    while (s.contains(QLatin1Char(';'))) {
        const qsizetype k = s.indexOf(QLatin1Char(';'));
        add(s.left(k));
        s = s.mid(k + 1).trimmed();
    }
    add(s);
    if (out.entries.size() == 1) out.selected = 0;
    return out;
}

WinterSummerMu WinterSummerFactors(const QString& notes, const QString& recordMu) {
    WinterSummerMu out{recordMu, recordMu};
    const qsizetype p = notes.indexOf(QStringLiteral("mi="));
    if (p < 0) return out;
    const qsizetype q = notes.indexOf(QStringLiteral(" [-]"), p + 3);
    if (q < 0) return out;
    const QString s = notes.mid(p + 3, q - p - 3).trimmed();
    const qsizetype slash = s.indexOf(QLatin1Char('/'));
    if (slash < 0) return out;
    out.winter = FormatPattern(ReadNotesNumber(s.left(slash).trimmed()), "####0.0");
    out.summer = FormatPattern(ReadNotesNumber(s.mid(slash + 1).trimmed()), "####0.0");
    return out;
}

float InteriorVapourPressure(float theta, float phi) {
    const float psat = SatPressurePowerForm(theta);
    return float(double(psat) * double(phi) / 100.0);
}

PressureClass PressureClassOf(float pressure) {
    if (pressure <= 1491.0f) return PressureClass::Low;
    if (pressure <= 1988.0f) return PressureClass::Medium;
    return PressureClass::High;
}

bool ConditionsComplete(const ConditionsOfUse& in) {
    return in.lambdaK > 0 && in.zu > 0 && in.z2 > 0 && in.u2380 > 0;
}

double FactorA(Construction construction, bool condenses, PressureClass pressure) {
    const int k = pressure == PressureClass::Low ? 0 : (pressure == PressureClass::Medium ? 1 : 2);
    static const double dryInterior[3] = {0.0, 1.0, 1.2};
    static const double other[3] = {1.0, 1.5, 2.0};
    switch (construction) {
    case Construction::None: return 0.0;
    case Construction::Interior: return condenses ? other[k] : dryInterior[k];
    default: return other[k];
    }
}

double FactorB(Construction construction, bool condenses, bool weather, float zu) {
    if (!(zu > 0)) return 0.0;
    switch (construction) {
    case Construction::Interior: return condenses ? 2.2 : 0.0;
    case Construction::ExteriorWall: return !condenses ? 0.5 : (weather ? 3.0 : 2.2);
    case Construction::ExteriorRoof: return !condenses ? 1.0 : 3.0;
    default: return 0.0;
    }
}

float ComputedLambda(const ConditionsOfUse& in) {
    if (in.fu > 0 && in.up > 0) {
        const double x = (double(in.up) / 100.0 - double(in.u2380) / 100.0) * double(in.fu);
        if (x > 50) return float(double(in.lambdaK) * 5.2e21);
        return float(double(in.lambdaK) * std::exp(x));
    }
    const double a = FactorA(in.construction, in.condenses, in.pressure);
    double f = 0;
    if (in.up > 0) f = double(float(in.up - in.u2380)) * a * double(in.zu);
    else f = double(in.zu) * a * (FactorB(in.construction, in.condenses, in.weather, in.zu) + double(in.z2));
    return float((f + 1.0) * double(in.lambdaK));
}

float DeltaAirAt(float thetaM) {
    const double t = double(thetaM) + 273.15;
    return float(1e9 / (5.25e11 / SafePower(t, 0.81)));
}

QString FavouriteDisplayText(const QString& name, float lambda, float miWinter) {
    return name.trimmed().left(50) + QStringLiteral("... (lambda=") + FormatPattern(lambda, "###0.000") +
           QStringLiteral(" W/mK, mi=") + FormatPattern(miWinter, "########0.0##") + QStringLiteral(")");
}

}  // namespace kv
