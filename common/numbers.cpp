#include "common/numbers.h"

#include "platform/core/numtext.h"
#include "platform/qt/ui.h"

#include <QLocale>

#include <cmath>
#include <limits>
#include <string>

namespace kv {

bool DecimalIsDot = false;

QChar SystemDecimalSeparator() {
    const QString point = QLocale().decimalPoint();
    return point.isEmpty() ? QChar('.') : point.at(0);
}

bool DetermineDecimalIsDot() {
    const QString text = QLocale().toString(1.5, 'f', 1);
    DecimalIsDot = text.size() >= 2 && text.at(1) == QChar('.');
    return DecimalIsDot;
}

QChar DecimalSeparatorChar() { return DecimalIsDot ? QChar('.') : QChar(','); }

QString PlainNumber(float value) {
    return QString::fromStdString(plat::SingleText(value, DecimalSeparatorChar().toLatin1()));
}

QString FormatPattern(float value, const char* pattern) {
    return QString::fromStdString(plat::FormatSingle(value, pattern, DecimalSeparatorChar().toLatin1()));
}

namespace {

char SeparatorByte() { return char(SystemDecimalSeparator().unicode()); }

}  // namespace

float StrToSingle(const QString& text) {
    float value = 0;
    if (!plat::ParseSingle(text.toStdString(), SeparatorByte(), value)) return 0.0f;
    return value;
}

float Round4(float value) { return plat::Round4(value); }

QString CommaToPoint(const QString& text) {
    QString out = text;
    const auto pos = out.indexOf(QChar(','));
    if (pos >= 0) out[pos] = QChar('.');
    return out;
}

void ToSystemDecimal(QString& text) {
    const auto point = text.indexOf(QChar('.'));
    if (point >= 0 && !DecimalIsDot) {
        text[point] = QChar(',');
        return;
    }
    const auto comma = text.indexOf(QChar(','));
    if (comma >= 0 && DecimalIsDot) text[comma] = QChar('.');
}

double IntPower(double base, int32_t exponent) {
    double result = 1.0;
    for (int32_t k = 1; k <= exponent; ++k) {
        result *= base;
        // Nothing changes any more: stop early on huge exponents.
        if (base >= 0 && (result == 0.0 || std::isinf(result) || base == 1.0)) break;
    }
    return result;
}

int32_t ParitySign(int32_t n) { return (n % 2 != 0) ? -1 : 1; }

double SafePower(double x, double y) {
    const bool whole = std::isfinite(y) && y == std::floor(y);
    if (!whole) {
        if (x > 0) return std::exp(y * std::log(x));
        plat::Beep();
        return 0.0;
    }
    // Whole exponents beyond the 32-bit range give the same magnitude as the
    // library power, with the sign of their parity.
    if (std::fabs(y) > 2147483647.0) {
        const double magnitude = std::pow(std::fabs(x), y);
        const bool odd = std::fmod(y, 2.0) != 0.0;
        return (x < 0 && odd) ? -magnitude : magnitude;
    }
    const int32_t n = int32_t(y);
    if (x > 0) return n >= 0 ? IntPower(x, n) : 1.0 / IntPower(x, -n);
    return n >= 0 ? ParitySign(n) * IntPower(std::fabs(x), n)
                  : ParitySign(n) / IntPower(std::fabs(x), -n);
}

float SatVapourPressure(float theta) {
    const double t = theta;
    const float quotient = t >= 0 ? float(17.269 * t / (237.3 + t)) : float(21.875 * t / (265.5 + t));
    return float(610.5 * std::exp(double(quotient)));
}

}  // namespace kv
