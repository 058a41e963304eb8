#include "common/text.h"

#include <gtest/gtest.h>

namespace {

TEST(StripControlChars, RemovesEveryCodeBelowBlank) {
    const struct { QString in, out; } cases[] = {
        {"ab\r\ncd", "abcd"},
        {"\r\n\t\x01", ""},
        {"", ""},
        {" a\tb ", " ab "},
        {"žluťoučký kůň", "žluťoučký kůň"},
        {"\x1f" "x" "\x1f", "x"},
    };
    for (const auto& c : cases) EXPECT_EQ(kv::StripControlChars(c.in), c.out) << c.in.toStdString();
}

TEST(ShortenText30, ThirtyOrMoreGetsAnEllipsis) {
    const QString thirty(30, QChar('a'));
    EXPECT_EQ(kv::ShortenText30(thirty), thirty + "...");
    EXPECT_EQ(kv::ShortenText30(thirty).size(), 33);
    EXPECT_EQ(kv::ShortenText30(thirty + "bcd"), thirty + "...");
    EXPECT_EQ(kv::ShortenText30(QString(29, QChar('a'))), QString(29, QChar('a')));
    EXPECT_EQ(kv::ShortenText30(""), "");
}

}  // namespace
