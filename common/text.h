// Small text helpers.
#pragma once

#include <QString>

namespace kv {

// The text without every character whose code is below 32 (tabs, carriage
// returns, line feeds and the like); the others keep their order.
QString StripControlChars(const QString& text);

// A text of 30 characters or more becomes its first 30 characters followed
// by "..."; a shorter text is returned unchanged.
QString ShortenText30(const QString& text);

}  // namespace kv
