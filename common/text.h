// Small text helpers.
#pragma once

#include <QString>

class QDate;
class QDateTime;
class QTime;

namespace kv {

// The text without every character whose code is below 32 (tabs, carriage
// returns, line feeds and the like); the others keep their order.
QString StripControlChars(const QString& text);

// A text of 30 characters or more becomes its first 30 characters followed
// by "..."; a shorter text is returned unchanged.
QString ShortenText30(const QString& text);

// A date and a time in digits, "14.12.2026" and "7:28", whatever the
// locale: the form a date or time is written in where the system's own text
// (which may spell the month or add seconds) does not fit its place.
QString NumericDate(const QDate& date);
QString NumericTime(const QTime& time);

// A moment as the programs name it to the user (a file's last change, a
// run's start): the system's short date and short time, "14.12.26, 7:28"
// under cs_CZ.
QString ShortDateTime(const QDateTime& moment);

}  // namespace kv
