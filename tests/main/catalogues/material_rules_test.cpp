// The catalogue's plain rules as tables: notes conventions, pressure
// classes, the computed conductivity, the air diffusion coefficient and the
// favourite's display text. '#' in an expected text is the decimal
// separator in force.
#include "main/catalogues/material_rules.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/numbers.h"
#include "tests/main/catalogues/catalogue_fixture.h"
#include "tests/support/test_support.h"

namespace {


// Each separator round re-reads the separator before the body runs. SCOPED_TRACE names the
// separator in any failure. The read after the loop leaves the separator as it was re-read, for
// the tests that follow.
void ForEachSeparator(const std::function<void(QChar)>& body) {
    kvtest::ForEachDecimalSeparator([&](QChar sep) {
        kv::DetermineDecimalIsDot();
        SCOPED_TRACE(testing::Message() << "separator '" << char(sep.unicode()) << "'");
        body(sep);
    });
    kv::DetermineDecimalIsDot();
}

TEST(MaterialNotes, ProductionThicknesses) {
    struct Case { const char* notes; std::vector<const char*> entries; int selected; };
    // Thicknesses in mm between "d=" and " mm" are listed in metres: 50 gives 0#05 and 12,5 gives
    // 0#0125. A comma and a dot are both read as the decimal mark, and ";" separates the values.
    // selected is 0 only for a single value, otherwise -1.
    const Case cases[] = {
        {"Desky d=50;100 mm dodává výrobce", {"0#05", "0#1"}, -1},
        {"d=40 mm", {"0#04"}, 0},
        {"d= 12,5 ; 15.0 mm", {"0#0125", "0#015"}, -1},
        {"D=40 mm", {}, -1},            // the marker is case-sensitive
        {"d=40;50 MM", {}, -1},         // so is the terminator
        {"d=40;50", {}, -1},
        {"bez údajů", {}, -1},
    };
    ForEachSeparator([&](QChar sep) {
        for (const Case& c : cases) {
            const kv::ThicknessList got = kv::ProductionThicknesses(QString::fromUtf8(c.notes));
            QStringList want;
            // Spell replaces each '#' with the separator in force.
            for (const char* e : c.entries) want << kvtest::Spell(e, sep);
            EXPECT_EQ(got.entries, want) << c.notes;
            EXPECT_EQ(got.selected, c.selected) << c.notes;
        }
    });
}

TEST(MaterialNotes, WinterAndSummerDiffusionFactors) {
    struct Case { const char* notes; const char* winter; const char* summer; };
    // The winter and summer factors stand between "mi=" and "[-]", split at "/". They are shown
    // with one decimal, so 12.25 becomes 12#3, and an empty side gives 0#0. Without the
    // terminator, without the "/", or with "MI" in capitals, both sides come back as the given
    // fallback "rec".
    const Case cases[] = {
        {"mi=5/10 [-]", "5#0", "10#0"},
        {"text mi= 7,5 / 12.25 [-] dál", "7#5", "12#3"},
        {"mi=/10 [-]", "0#0", "10#0"},
        {"mi=5/10", "rec", "rec"},       // no terminator
        {"mi=5 [-]", "rec", "rec"},      // no "/"
        {"MI=5/10 [-]", "rec", "rec"},
    };
    ForEachSeparator([&](QChar sep) {
        for (const Case& c : cases) {
            const kv::WinterSummerMu got = kv::WinterSummerFactors(QString::fromUtf8(c.notes), QStringLiteral("rec"));
            EXPECT_EQ(got.winter, kvtest::Spell(c.winter, sep)) << c.notes;
            EXPECT_EQ(got.summer, kvtest::Spell(c.summer, sep)) << c.notes;
        }
    });
}

TEST(InteriorPressure, ClassesAndTheirBounds) {
    // At 21 °C and 50 % the interior vapour pressure is about 1243.4 Pa, and at 20 °C and 85 % it
    // is 1987.5 Pa.
    EXPECT_NEAR(kv::InteriorVapourPressure(21.0f, 50.0f), 1243.4, 1.0);
    EXPECT_NEAR(kv::InteriorVapourPressure(20.0f, 85.0f), 1987.5, 0.5);
    struct Case { float p; kv::PressureClass c; };
    // The classes split at two bounds, each belonging to the lower class. Up to 1491 is Low, above
    // that up to 1988 is Medium, and above 1988 is High.
    const Case cases[] = {{1243.0f, kv::PressureClass::Low},     {1491.0f, kv::PressureClass::Low},
                          {1491.1f, kv::PressureClass::Medium},  {1987.5f, kv::PressureClass::Medium},
                          {1988.0f, kv::PressureClass::Medium},  {1988.1f, kv::PressureClass::High}};
    for (const Case& c : cases) EXPECT_EQ(kv::PressureClassOf(c.p), c.c) << c.p;
    EXPECT_EQ(kv::PressureClassOf(kv::InteriorVapourPressure(20.0f, 85.0f)), kv::PressureClass::Medium);
}

TEST(ComputedConductivity, BothMethodsAndTheirEdges) {
    using kv::Construction;
    using kv::PressureClass;
    // Every case starts from λK 0.04, Zu 0.05, Z2 0.2 and u,2380 of 1, then changes only what the
    // case needs.
    auto base = [] {
        kv::ConditionsOfUse in;
        in.lambdaK = 0.04f;
        in.zu = 0.05f;
        in.z2 = 0.2f;
        in.u2380 = 1.0f;
        return in;
    };
    struct Case { const char* what; kv::ConditionsOfUse in; double lambda; const char* shown; };
    std::vector<Case> cases;
    {   // ISO: f,u and u,exp known; construction and condensation play no part
        auto in = base();
        in.up = 3;
        in.fu = 4;
        in.construction = Construction::Interior;
        in.condenses = true;
        // fu 4 with u,p 3 against u,2380 1 gives the exponent 0.08. λ = 0.04 · e^0.08 ≈ 0.0433,
        // shown as 0#043.
        cases.push_back({"iso", in, 0.04 * std::exp(0.08), "0#043"});
    }
    {   // ISO moisture factor capped above an exponent of 50
        auto in = base();
        in.up = 100;
        in.u2380 = 0;
        in.fu = 60;
        // fu 60 with u,p 100 and u,2380 0 is over the cap, so the factor is held at 5.2e21. That
        // value is too large to format, so no display text is checked.
        cases.push_back({"cap", in, 0.04 * 5.2e21, nullptr});
    }
    {   // national method, exterior wall, nothing ticked, low pressure
        auto in = base();
        cases.push_back({"csn", in, 0.0414, "0#041"});
    }
    {   // interior without condensation at low pressure: A = 0
        auto in = base();
        in.construction = Construction::Interior;
        cases.push_back({"interior", in, 0.04, "0#040"});
    }
    {   // measured moisture, national method: F = (u,exp − u) · A · Zu
        auto in = base();
        in.up = 3;
        in.construction = Construction::ExteriorRoof;
        in.pressure = PressureClass::High;
        // (3 − 1) · 2.0 · 0.05 = 0.2, so λ = 0.04 · 1.2 = 0.048.
        cases.push_back({"measured", in, 0.04 * (1 + 2.0 * 2.0 * 0.05), "0#048"});
    }
    {   // incomplete data answered Yes: F = 0
        auto in = base();
        in.zu = 0;
        // Zu of 0 makes the data incomplete, so λ equals λK.
        cases.push_back({"incomplete", in, 0.04, "0#040"});
    }
    ForEachSeparator([&](QChar sep) {
        for (const Case& c : cases) {
            const float got = kv::ComputedLambda(c.in);
            // The tolerance is relative, so the huge capped value is judged on the same scale as
            // the small ones.
            EXPECT_NEAR(got, c.lambda, c.lambda * 1e-6) << c.what;
            if (c.shown) {
                // The pattern keeps three decimals: 0.0433 becomes 0#043 and 0.04 becomes 0#040.
                EXPECT_EQ(kv::FormatPattern(got, "######0.000"), kvtest::Spell(c.shown, sep)) << c.what;
            }
        }
    });
    // The last case is the one with Zu set to 0.
    EXPECT_FALSE(kv::ConditionsComplete(cases.back().in));
    EXPECT_TRUE(kv::ConditionsComplete(base()));
}

TEST(ComputedConductivity, FactorTables) {
    using kv::Construction;
    using kv::PressureClass;
    struct A { Construction c; bool cond; PressureClass p; double a; };
    const A as[] = {{Construction::Interior, false, PressureClass::Low, 0.0},
                    {Construction::Interior, false, PressureClass::Medium, 1.0},
                    {Construction::Interior, false, PressureClass::High, 1.2},
                    {Construction::Interior, true, PressureClass::Low, 1.0},
                    {Construction::ExteriorWall, false, PressureClass::Medium, 1.5},
                    {Construction::ExteriorRoof, true, PressureClass::High, 2.0},
                    {Construction::None, true, PressureClass::High, 0.0}};
    // Construction::None gives an A of 0 even with condensation and high pressure.
    for (const A& c : as) EXPECT_EQ(kv::FactorA(c.c, c.cond, c.p), c.a);
    struct B { Construction c; bool cond; bool weather; double b; };
    const B bs[] = {{Construction::Interior, false, false, 0.0},     {Construction::Interior, true, true, 2.2},
                    {Construction::ExteriorWall, false, true, 0.5},  {Construction::ExteriorWall, true, false, 2.2},
                    {Construction::ExteriorWall, true, true, 3.0},   {Construction::ExteriorRoof, false, false, 1.0},
                    {Construction::ExteriorRoof, true, false, 3.0}};
    // Every row passes Zu 0.05. The check after the loop shows that a Zu of 0 turns even a nonzero
    // B into 0.
    for (const B& c : bs) EXPECT_EQ(kv::FactorB(c.c, c.cond, c.weather, 0.05f), c.b);
    EXPECT_EQ(kv::FactorB(Construction::ExteriorRoof, true, false, 0.0f), 0.0) << "B needs Zu > 0";
}

TEST(DiffusionOfStillAir, AtTheMeasurementTemperatures) {
    // The tolerance of 5e-5 admits a rounding difference in the fifth decimal.
    EXPECT_NEAR(kv::DeltaAirAt(10.0f), 0.18449, 5e-5);
    EXPECT_NEAR(kv::DeltaAirAt(23.0f), 0.19132, 5e-5);
}

TEST(FavouriteMaterial, DisplayText) {
    ForEachSeparator([&](QChar sep) {
        // The name is trimmed and "..." is appended. λ has three decimals, so 1.23 becomes 1#230,
        // and μ 130 shows as 130#0.
        EXPECT_EQ(kv::FavouriteDisplayText(QStringLiteral("  Beton hutný  "), 1.23f, 130.0f),
                  kvtest::Spell("Beton hutný... (lambda=1#230 W/mK, mi=130#0)", sep));
        const QString longName = QString(60, QLatin1Char('x'));
        // A 60-character name is cut to 50. λ 0.0405 rounds to 0#041, and μ 1.125 keeps its three
        // decimals.
        EXPECT_EQ(kv::FavouriteDisplayText(longName, 0.0405f, 1.125f),
                  QString(50, QLatin1Char('x')) + kvtest::Spell("... (lambda=0#041 W/mK, mi=1#125)", sep));
    });
}

}  // namespace
