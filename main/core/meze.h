// The physical range of typed values: the test and the warning.
#pragma once

#include <QString>

namespace kv {

// False when minimum <= value <= maximum, true otherwise.
bool OutOfLimits(float value, float minimum, float maximum);

// When the value lies outside [minimum, maximum], warns "Zadaná hodnota
// <name>", "leží mimo běžné fyzikální meze:", "( min ; max )." under the
// title "Kontrola hodnot"; the limits as the shortest text of a single-
// precision number with the system's decimal separator. Otherwise nothing.
void CheckLimits(const QString& fieldName, float value, float minimum, float maximum);

// The text of that warning (without showing it).
QString LimitsMessage(const QString& fieldName, float minimum, float maximum);

}  // namespace kv
