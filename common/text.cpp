#include "common/text.h"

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

}  // namespace kv
