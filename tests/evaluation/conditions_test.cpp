// The second page's arithmetic: the ΔTai preset and θi under both decimal
// separators, the exterior temperature worked back from fRsi and the design
// exterior temperature offered.
#include "evaluation/conditions.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string WithConditionsSep(const char* text, char sep) {
    std::string s = text;
    for (char& c : s)
        if (c == '#') c = sep;
    return s;
}

TEST(WizardConditions, SurchargePresetAndInteriorTemperature) {
    struct Case {
        float tai;
        float preset;
        const char* ti;  // '#' stands for the separator
    };
    const Case cases[] = {
        {20.6f, 0.6f, "20#0"}, {20.3f, 0.3f, "20#0"}, {20.9f, 0.9f, "20#0"},
        {21.0f, 1.0f, "20#0"}, {20.0f, 1.0f, "19#0"}, {-5.5f, 1.0f, "-6#5"},
    };
    for (char sep : {'.', ','}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.tai) + " with '" + sep + "'");
            const float preset = kv::eval::PresetDeltaTai(c.tai, sep);
            EXPECT_FLOAT_EQ(preset, c.preset);
            const auto texts = kv::eval::FillConditions(c.tai, 10, 0.5f, preset, sep);
            EXPECT_EQ(texts.ti, WithConditionsSep(c.ti, sep));
        }
    }
}

TEST(WizardConditions, ExteriorTemperatureOfTheCalculationAndTheOneOffered) {
    // θai 20 and fRsi 0.5 give θe = 2 θsi,min − 20.
    struct Case {
        const char* what;
        float tsi;
        float factor;
        const char* te;
        const char* tae;
    };
    const Case cases[] = {
        {"θe -12.0 offers -15", 4.0f, 0.5f, "-12.0", "-15.0"},
        {"θe -12.1 is offered itself", 3.95f, 0.5f, "-12.1", "-12.1"},
        {"θe -18", 1.0f, 0.5f, "-18.0", "-18.0"},
        {"a calculation at +5 offers -15", 12.5f, 0.5f, "5.0", "-15.0"},
        {"fRsi exactly 1: θai shown, -15 offered", 20.0f, 1.0f, "20.0", "-15.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto texts = kv::eval::FillConditions(20.0f, c.tsi, c.factor, 0.0f, '.');
        EXPECT_EQ(texts.te, c.te);
        EXPECT_EQ(texts.tae, c.tae);
        EXPECT_EQ(texts.ti, "20.0");
    }
    EXPECT_FALSE(kv::eval::CalculationExteriorTemp(20, 1, 20).has_value());
    EXPECT_FALSE(kv::eval::CalculationExteriorTemp(3e38f, 0.99999994f, -3e38f).has_value());
    EXPECT_FLOAT_EQ(kv::eval::OfferedDesignExteriorTemp(-12.0f), -15.0f);
    EXPECT_FLOAT_EQ(kv::eval::OfferedDesignExteriorTemp(-12.000001f), -12.000001f);
}

}  // namespace
