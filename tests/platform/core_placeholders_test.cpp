// Numbered places of a message text filled without Qt, in one pass: what a
// value brings in is never read as a place of its own.
#include <gtest/gtest.h>

#include "platform/core/placeholders.h"

namespace {

TEST(Placeholders, EveryMarkTakesItsValueOnce) {
    struct Case {
        const char* pattern;
        std::initializer_list<std::string_view> values;
        const char* text;
    };
    const Case cases[] = {
        {"%1, %2: „%3“ není číslo.", {"Prostředí č. 2", "teplotní faktor fRsi", "nan"},
         "Prostředí č. 2, teplotní faktor fRsi: „nan“ není číslo."},
        // Values that hold marks themselves keep them.
        {"%1, %2: „%3“ není číslo.", {"%3", "%1", "%2"}, "%3, %1: „%2“ není číslo."},
        {"Chyba ve vstupním souboru %1 na řádku %2.", {"/d/sleva 10%2 %1.trn", "7"},
         "Chyba ve vstupním souboru /d/sleva 10%2 %1.trn na řádku 7."},
        // Marks in any order, a mark twice, a mark without a value, a lone '%'.
        {"%2 před %1", {"a", "b"}, "b před a"},
        {"%1 a %1", {"x"}, "x a x"},
        {"%1 a %4", {"x"}, "x a %4"},
        {"100 % a %1%", {"x"}, "100 % a x%"},
        {"%", {"x"}, "%"},
        {"%0 %10", {"a"}, "%0 a0"},
        {"", {"a"}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(plat::FillPlaceholders(c.pattern, c.values), c.text) << c.pattern;
}

}  // namespace
