// The single-byte code page of the task files and fixed-width fields.
#include "platform/core/cp1250.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp1250, CzechAndSlovakLettersRoundTrip) {
    const std::string text = "ěščřžýáíéůúňťďĚŠČŘŽÝÁÍÉŮÚŇŤĎ ľĺôäŕĽĹÔÄŔ °±×÷€„“";
    std::string bytes = plat::ToCp1250(text);
    EXPECT_EQ(bytes.size(), plat::Cp1250Length(text));
    for (char c : bytes) EXPECT_NE(c, '?');
    EXPECT_EQ(plat::FromCp1250(bytes), text);
}

TEST(Cp1250, KnownBytes) {
    struct {
        const char* utf8;
        std::string bytes;
    } const cases[] = {
        {"ě", "\xEC"},  {"Š", "\x8A"},  {"č", "\xE8"},  {"ř", "\xF8"},
        {"Ž", "\x8E"},  {"ů", "\xF9"},  {"ď", "\xEF"},  {"Ť", "\x8D"},
        {"°", "\xB0"},  {"€", "\x80"},  {"A1 ", "A1 "}, {"\xC2\xA0", "\xA0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(plat::ToCp1250(c.utf8), c.bytes) << c.utf8;
        EXPECT_EQ(plat::FromCp1250(c.bytes), c.utf8) << c.utf8;
    }
}

TEST(Cp1250, UnmappableAndMalformedBecomeQuestionMarks) {
    EXPECT_EQ(plat::ToCp1250("a€b"), "a\x80" "b");
    EXPECT_EQ(plat::ToCp1250("日本"), "??");
    EXPECT_EQ(plat::ToCp1250("x\xFFy"), "x?y");       // stray byte
    EXPECT_EQ(plat::ToCp1250("x\xC4"), "x?");         // cut sequence at the end
    EXPECT_EQ(plat::ToCp1250("\xF0\x9F\x98\x80"), "?");  // outside the BMP
}

TEST(Cp1250, EveryByteSurvivesARoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    EXPECT_EQ(plat::ToCp1250(plat::FromCp1250(all)), all);
}

TEST(Cp1250, FixedFields) {
    EXPECT_EQ(plat::FixedText("Stěna", 8), "St\xECna   ");
    EXPECT_EQ(plat::FixedText("Příliš dlouhý", 5), "P\xF8\xEDli");  // cut by characters = bytes
    EXPECT_EQ(plat::FixedText("", 3), "   ");
    EXPECT_EQ(plat::TrimFixed("  St\xECna   "), "Stěna");
    EXPECT_EQ(plat::FromFixed("St\xECna   "), "Stěna   ");
    // a field of a record never written holds zero bytes and reads as empty
    EXPECT_EQ(plat::TrimFixed(std::string(20, '\0')), "");
    EXPECT_EQ(plat::TrimFixed(std::string("ab\0\0", 4)), "ab");
    EXPECT_EQ(plat::TrimBlanks("  a b  "), "a b");
    EXPECT_EQ(plat::TrimTrailingBlanks("  a b  "), "  a b");
}

TEST(Cp1250, UpperCaseKeepsTheCodePage) {
    struct Case {
        const char* utf8;
        const char* upper;
    };
    const Case cases[] = {
        {"Stěna s izolací", "STĚNA S IZOLACÍ"},
        {"žluťoučký kůň ďábelské ódy", "ŽLUŤOUČKÝ KŮŇ ĎÁBELSKÉ ÓDY"},
        {"ľščťžýáíéôäň ŕĺ łąşżźś", "ĽŠČŤŽÝÁÍÉÔÄŇ ŔĹ ŁĄŞŻŹŚ"},
        {"ß µ ÷ 12.5 a-z", "ß µ ÷ 12.5 A-Z"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plat::FromCp1250(plat::UpperCaseCp1250(plat::ToCp1250(c.utf8))), c.upper) << c.utf8;
}

// A message's detail begins its own sentence: its first letter becomes a
// capital, whatever letter of the code page it is; the rest stays as
// written, and a text that does not begin with such a letter stays whole.
TEST(Cp1250, CapitalizeFirstLetterTouchesOnlyTheFirstLetter) {
    struct Case {
        const char* utf8;
        const char* capitalized;
    };
    const Case cases[] = {
        {"relativní vlhkost mimo rozsah 0 až 100 %", "Relativní vlhkost mimo rozsah 0 až 100 %"},
        {"soubor roh1.TRN je starší", "Soubor roh1.TRN je starší"},
        {"úloha nemá žádný materiál", "Úloha nemá žádný materiál"},
        {"číslo s desetinnou čárkou", "Číslo s desetinnou čárkou"},
        {"řádek 5", "Řádek 5"},
        {"žádná okrajová podmínka", "Žádná okrajová podmínka"},
        {"ľ", "Ľ"},
        {"Okrajová podmínka č. 2", "Okrajová podmínka č. 2"},
        {"λ = 0", "λ = 0"},
        {"/d/roh.trn", "/d/roh.trn"},
        {"12 dní", "12 dní"},
        {"ß", "ß"},
        {"", ""},
        {"\xC4", "\xC4"},  // a sequence cut short stays
    };
    for (const Case& c : cases) EXPECT_EQ(plat::CapitalizeFirstLetter(c.utf8), c.capitalized) << c.utf8;
}

}  // namespace
