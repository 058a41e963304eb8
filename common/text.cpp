#include "common/text.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

namespace kv {

QString StripControlChars(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (c.unicode() >= 32) out.append(c);
    return out;
}

QString ShortenText30(const QString& text) {
    if (text.size() >= 30) return text.left(30) + QStringLiteral("...");
    return text;
}

QString NumericDate(const QDate& date) {
    return QStringLiteral("%1.%2.%3").arg(date.day()).arg(date.month()).arg(date.year());
}

QString NumericTime(const QTime& time) {
    return QStringLiteral("%1:%2").arg(time.hour()).arg(time.minute(), 2, 10, QLatin1Char('0'));
}

QString ShortDateTime(const QDateTime& moment) {
    const QLocale loc;
    return loc.toString(moment.date(), QLocale::ShortFormat) + QStringLiteral(", ") +
           loc.toString(moment.time(), QLocale::ShortFormat);
}

}  // namespace kv
