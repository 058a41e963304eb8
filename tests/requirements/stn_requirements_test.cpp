// The Slovak requirements as plain functions: the surface-temperature
// requirement and UN,calc on their worked cases (values and label texts
// under both separators), their refusals, the U table's data and the
// information texts.
#include "requirements/stn_requirements.h"
#include "requirements/stn_u_table.h"

#include "common/norms.h"
#include "common/numbers.h"
#include "common/texts.h"
#include "tests/support/test_support.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <set>

namespace {

using kv::req::SurfaceTempInput;
using kv::req::UNcalcInput;

// '#' in an expected text stands for the separator in force; "" is empty.
QString StnSep(const char* text, QChar sep) {
    QString s = QString::fromUtf8(text);
    s.replace(QChar('#'), sep);
    return s;
}

SurfaceTempInput StnConditions(float ai, float phi, float hi, float e, int mode = 0) {
    SurfaceTempInput in;
    in.thetaAi = ai;
    in.phiI = phi;
    in.hi = hi;
    in.thetaE = e;
    in.heatingMode = mode;
    return in;
}

UNcalcInput StnCalculator(float ti, float phi, float hi, float he, float te, int mode = 0) {
    UNcalcInput in;
    in.thetaI = ti;
    in.phiI = phi;
    in.hi = hi;
    in.he = he;
    in.thetaE = te;
    in.heatingMode = mode;
    return in;
}

TEST(StnSurfaceTemp, TheInitialInputs) {
    const auto out = kv::req::CalcSurfaceTempReq(StnConditions(20, 50, 4, -15));
    ASSERT_FALSE(out.Refused());
    EXPECT_NEAR(out.pSat, 2338.19, 0.01);
    EXPECT_NEAR(out.pv, 1169.09, 0.01);
    EXPECT_NEAR(out.thetaW, 9.27, 0.005);
    EXPECT_NEAR(out.theta80, 12.63, 0.005);
    EXPECT_EQ(out.margin, 0.5f);
    EXPECT_NEAR(out.thetaSiN, 13.13, 0.005);
    EXPECT_TRUE(out.openings);
    EXPECT_NEAR(out.fRsiN, 0.80, 0.005);
    EXPECT_EQ(out.he, 23.0f);
    // U,max two ways: through the resistance and in closed form.
    EXPECT_NEAR(out.u.u, 4.0 * (20.0 - out.thetaSiN) / 35.0, 1e-5);
    EXPECT_NEAR(out.u.u, 0.78, 0.005);
}

TEST(StnSurfaceTemp, LabelTextsOfTheWorkedCases) {
    struct Case {
        const char* what;
        SurfaceTempInput in;
        const char *tw, *tsiN, *tsiO, *fRsi, *uMax;
    };
    const Case cases[] = {
        {"initial", StnConditions(20, 50, 4, -15), "9#27", "13#13", "9#27", "0#80", "0#78"},
        // Above 80 % the dew point plus the margin; no openings, no factor.
        {"85 %", StnConditions(20, 85, 4, -15), "17#41", "17#91", "", "", "0#24"},
        // 60 %, interrupted heating: θ80 15.44 plus 1.0.
        {"60 % mode 1", StnConditions(20, 60, 4, -15, 1), "12#01", "16#44", "", "", "0#41"},
        // Saturated air: the requirement lies above the air.
        {"100 %", StnConditions(20, 100, 4, -15), "20#01", "20#51", "", "", "???"},
        // Exactly 80 % still takes θ80 (20.01), not the dew point (16.45).
        {"80 %", StnConditions(20, 80, 4, -15), "16#45", "20#51", "", "", "???"},
        // h,i of exactly 8 takes the smaller margin.
        {"h,i 8", StnConditions(20, 50, 8, -15), "9#27", "12#83", "9#27", "0#80", "1#64"},
        // Equal air temperatures: the +0.1 form of the factor, no U.
        {"θai = θe", StnConditions(20, 50, 4, 20), "9#27", "13#13", "9#27", "-67#67", "???"},
        // A typed h,i of 0 keeps the margin's left column and U takes 8.
        {"h,i 0", StnConditions(20, 50, 0, -15), "9#27", "13#13", "9#27", "0#80", "1#57"},
        // Sub-zero branches of the pressure, the dew point and θ80.
        {"-5 °C", StnConditions(-5, 50, 4, -15), "-12#85", "-9#86", "-12#85", "0#51", "1#94"},
    };
    kvtest::ForEachDecimalSeparator([&](QChar sep) {
        kv::DetermineDecimalIsDot();
        for (const Case& c : cases) {
            const auto out = kv::req::CalcSurfaceTempReq(c.in);
            ASSERT_FALSE(out.Refused()) << c.what;
            EXPECT_EQ(out.tw, StnSep(c.tw, sep)) << c.what;
            EXPECT_EQ(out.tsiN, StnSep(c.tsiN, sep)) << c.what;
            EXPECT_EQ(out.tsiO, StnSep(c.tsiO, sep)) << c.what;
            EXPECT_EQ(out.fRsi, StnSep(c.fRsi, sep)) << c.what;
            EXPECT_EQ(out.uMax, StnSep(c.uMax, sep)) << c.what;
        }
    });
}

TEST(StnSurfaceTemp, SubZeroAirUsesTheLowerBranches) {
    const auto out = kv::req::CalcSurfaceTempReq(StnConditions(-5, 50, 4, -15));
    EXPECT_NEAR(out.pSat, 401.86, 0.01);
    EXPECT_NEAR(out.thetaW, -12.85, 0.005);
    EXPECT_LT(out.pv / 0.8f, 610.5f);   // θ80 by the ice form
    EXPECT_LT(out.theta80, 0.0f);
}

TEST(StnSurfaceTemp, RefusalsLeaveNoTexts) {
    struct Case { const char* what; SurfaceTempInput in; int refusal; };
    const Case cases[] = {
        {"φi 0", StnConditions(20, 0, 4, -15), 3070},
        {"φi negative", StnConditions(20, -10, 4, -15), 3070},
        {"no saturation pressure", StnConditions(-150, 50, 4, -15), 3070},
        {"thousands of degrees", StnConditions(5000, 50, 4, -15), kv::req::kRefuseOutOfRange},
        {"beyond the Single range", StnConditions(3e38f, 50, 4, -15), kv::req::kRefuseOutOfRange},
        // The dew point still exists, the 80 % temperature is past its pole.
        {"past the Magnus pole", StnConditions(1000, 70, 4, -15), kv::req::kRefuseOutOfRange},
    };
    for (const Case& c : cases) {
        const auto out = kv::req::CalcSurfaceTempReq(c.in);
        EXPECT_EQ(out.refusal, c.refusal) << c.what;
        EXPECT_TRUE(out.tw.isEmpty() && out.tsiN.isEmpty() && out.uMax.isEmpty()) << c.what;
    }
    EXPECT_TRUE(kv::DewPointDefined(kv::req::CalcSurfaceTempReq(StnConditions(1000, 70, 4, -15)).pv));
}

// The dew point and the 80 % temperature come from a pressure of the power
// form by other forms' inverses (the log form, the Magnus inverse), which
// part from it towards its end at −148.6 °C. Each case, in both
// calculations, either gives the temperatures it uses within 2 K of those
// at which the power form gives their pressures, or is refused and shows
// nothing; air of building physics keeps its values.
TEST(StnSurfaceTemp, DerivedTemperaturesAgreeWithThePowerFormOrAreRefused) {
    struct Case { const char* what; float ai, e; int refusal; };
    const Case cases[] = {
        // θ80 −213.73 by the Magnus inverse, −148.50 by the power form.
        {"air at −148.5 °C", -148.5f, -160, kv::req::kRefuseOutOfRange},
        // The saturation pressure underflows a Single: no vapour.
        {"air at −148.59 °C", -148.59f, -160, 3070},
        // 1.4e-45 Pa, below the smallest normal Single, is none either.
        {"air at −148.58 °C", -148.58f, -160, 3070},
        {"air at −100 °C", -100, -110, kv::req::kRefuseOutOfRange},
        {"air at −60 °C", -60, -70, 0},
        {"air at −15 °C", -15, -20, 0},
        {"air at 20 °C", 20, -15, 0},
        // θw 616 °C by the log form, 445 °C by the power form.
        {"air at 500 °C", 500, -15, kv::req::kRefuseOutOfRange},
        {"air at 900 °C", 900, -15, kv::req::kRefuseOutOfRange},
    };
    for (const Case& c : cases) {
        for (float phi : {50.0f, 85.0f}) {  // the 80 % temperature; the dew point
            SCOPED_TRACE(testing::Message() << c.what << ", " << phi << " %");
            const auto out = kv::req::CalcSurfaceTempReq(StnConditions(c.ai, phi, 4, c.e));
            const auto calc = kv::req::CalcUNcalc(StnCalculator(c.ai, phi, 8, 23, c.e));
            EXPECT_EQ(out.refusal, c.refusal);
            EXPECT_EQ(calc.refusal, c.refusal);
            if (c.refusal != 0) {
                EXPECT_TRUE(out.tw.isEmpty() && out.tsiN.isEmpty() && out.uMax.isEmpty());
                EXPECT_TRUE(calc.un.isEmpty());
                continue;
            }
            EXPECT_NEAR(out.thetaW, kv::SatTemperaturePowerForm(out.pv), kv::kFormsAgreeWithinK);
            const float critical = phi > 80 ? out.thetaW : out.theta80;
            const float criticalPressure = phi > 80 ? out.pv : float(double(out.pv) / 0.8);
            EXPECT_NEAR(critical, kv::SatTemperaturePowerForm(criticalPressure), kv::kFormsAgreeWithinK);
            EXPECT_FLOAT_EQ(calc.critical, critical);
            EXPECT_FALSE(out.tw.isEmpty() || out.tsiN.isEmpty());
            EXPECT_FALSE(calc.un.isEmpty());
        }
    }
}

// A dew point above the air is none of that air, nor is an 80 % temperature
// above it while φi ≤ 80; the forms give such ones for hot air that still
// holds against the power form. Both calculations refuse them and show
// nothing; a hair above the air at exactly 100 % (80 %) is the forms' own
// and stands, and above 100 % the dew point lies above the air as it must.
TEST(StnSurfaceTemp, DerivedTemperaturesAboveTheAirAreRefused) {
    struct Case { const char* what; float ai, phi; int refusal; };
    const Case cases[] = {
        // θ80 336.98 °C (θsi,N 337.48 °C); θw 321.88 °C lies below the air.
        {"323.7 °C, 50 %", 323.7f, 50, kv::req::kRefuseOutOfRange},
        // θw 208.05 °C, the critical temperature above 80 %.
        {"200 °C, 95 %", 200, 95, kv::req::kRefuseOutOfRange},
        {"290 °C, 80 %", 290, 80, kv::req::kRefuseOutOfRange},  // θw 312.09, θ80 326.72 °C
        {"200 °C, 50 %", 200, 50, 0},
        {"20 °C, 100 %", 20, 100, 0},  // θw 20.01 °C
        {"20 °C, 80 %", 20, 80, 0},    // θ80 20.01 °C
        {"-50 °C, 80 %", -50, 80, 0},  // θ80 0.26 K above
        {"85 °C, 100 %", 85, 100, 0},  // θw 0.27 K above
        {"90 °C, 100 %", 90, 100, kv::req::kRefuseOutOfRange},  // θw 0.35 K above
        {"20 °C, 120 %", 20, 120, 0},  // θw 22.99 °C of supersaturated air
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto out = kv::req::CalcSurfaceTempReq(StnConditions(c.ai, c.phi, 4, c.ai - 35));
        const auto calc = kv::req::CalcUNcalc(StnCalculator(c.ai, c.phi, 8, 23, c.ai - 35));
        EXPECT_EQ(out.refusal, c.refusal);
        EXPECT_EQ(calc.refusal, c.refusal);
        EXPECT_EQ(out.tw.isEmpty() && out.tsiN.isEmpty() && out.uMax.isEmpty(), c.refusal != 0);
        EXPECT_EQ(calc.un.isEmpty(), c.refusal != 0);
        if (c.refusal == 0 && c.phi <= 80) {
            EXPECT_LE(out.theta80, c.ai + kv::kAboveAirWithinK);
        }
    }
}

TEST(StnUNcalc, TheCalculatorsCases) {
    struct Case {
        const char* what;
        UNcalcInput in;
        double critical, margin, thetaSiN;
        const char* un;
    };
    const Case cases[] = {
        {"initial", StnCalculator(20, 85, 8, 23, -15), 17.41, 0.2, 17.61, "0#55"},
        {"50 %", StnCalculator(20, 50, 8, 23, -15), 12.63, 0.2, 12.83, "1#64"},
        // h,i 0: the margin's column h,i < 8, U with h,i 8.
        {"h,i 0", StnCalculator(20, 85, 0, 23, -15), 17.41, 0.5, 17.91, "0#48"},
        // h,e not positive counts as 23.
        {"h,e 0", StnCalculator(20, 85, 8, 0, -15), 17.41, 0.2, 17.61, "0#55"},
        {"θi = θe", StnCalculator(20, 85, 8, 8, 20), 17.41, 0.2, 17.61, "???"},
        {"100 %", StnCalculator(20, 100, 8, 23, -15), 20.01, 0.2, 20.21, "???"},
        {"mode 3", StnCalculator(20, 85, 8, 23, -15, 3), 17.41, 1.5, 18.91, "0#25"},
    };
    kvtest::ForEachDecimalSeparator([&](QChar sep) {
        kv::DetermineDecimalIsDot();
        for (const Case& c : cases) {
            const auto out = kv::req::CalcUNcalc(c.in);
            ASSERT_FALSE(out.Refused()) << c.what;
            EXPECT_NEAR(out.critical, c.critical, 0.005) << c.what;
            EXPECT_FLOAT_EQ(out.margin, float(c.margin)) << c.what;
            EXPECT_NEAR(out.thetaSiN, c.thetaSiN, 0.005) << c.what;
            EXPECT_EQ(out.un, StnSep(c.un, sep)) << c.what;
        }
    });
    EXPECT_EQ(kv::req::CalcUNcalc(StnCalculator(20, 0, 8, 23, -15)).refusal, 3070);
    EXPECT_EQ(kv::req::CalcUNcalc(StnCalculator(5000, 85, 8, 23, -15)).refusal, kv::req::kRefuseOutOfRange);
}

TEST(StnUTable, RowsAndDirectionsAsTheStandardGivesThem) {
    const auto& rows = kv::req::UTableRows();
    EXPECT_EQ(rows.front().textId, 3111);
    EXPECT_STREQ(rows.front().values[0], "0,46");
    EXPECT_EQ(rows.back().textId, 9113);
    EXPECT_EQ(rows[kv::req::kUTableDirectionGroupRow].textId, 3115);
    EXPECT_EQ(rows[kv::req::kUTableDirectionGroupRow].kind, kv::req::UTableRowKind::Group);
    // Every row text exists, once; values only where the row has them, all
    // with a decimal comma.
    std::set<int> ids;
    int byDirection = 0;
    for (const auto& row : rows) {
        EXPECT_TRUE(ids.insert(row.textId).second) << row.textId;
        EXPECT_FALSE(kv::T(row.textId).isEmpty()) << row.textId;
        for (const char* v : row.values) {
            if (row.kind == kv::req::UTableRowKind::Values) {
                EXPECT_TRUE(QString::fromLatin1(v).contains(',')) << row.textId;
            } else {
                EXPECT_STREQ(v, "") << row.textId;
            }
        }
        if (row.kind == kv::req::UTableRowKind::ByDirection) {
            EXPECT_EQ(row.directionRow, byDirection++);
        }
    }
    EXPECT_EQ(byDirection, 5);
    // The first and last row of each direction.
    struct Case { int direction, row; const char* values[4]; };
    const Case cases[] = {
        {0, 0, {"2,75", "1,50", "1,20", "1,00"}}, {0, 3, {"1,05", "0,65", "0,55", "0,45"}},
        {0, 4, {"0,80", "0,45", "0,40", "0,35"}}, {1, 0, {"3,35", "1,70", "1,20", "0,95"}},
        {1, 4, {"0,85", "0,50", "0,40", "0,25"}}, {2, 0, {"2,30", "1,35", "0,85", "0,60"}},
        {2, 4, {"0,75", "0,40", "0,30", "0,15"}},
    };
    for (const Case& c : cases)
        for (int col = 0; col < 4; ++col)
            EXPECT_STREQ((*kv::req::UTableDirectionValues(c.direction, c.row))[size_t(col)], c.values[col])
                << c.direction << "/" << c.row << "/" << col;
    EXPECT_EQ(kv::req::UTableDirectionValues(3, 0), nullptr);
    EXPECT_EQ(kv::req::UTableDirectionValues(-1, 0), nullptr);
}

TEST(StnInformation, TextsLineByLineWithoutAFinalBreak) {
    const QString crlf = QStringLiteral("\r\n");
    EXPECT_EQ(kv::req::HiInformationText(),
              QStringLiteral("Součinitel přestupu tepla na vnitřní straně konstrukce nabývá podle STN 730540-3, tab. 15, "
                             "následujících hodnot:") + crlf + crlf +
                  QStringLiteral(" h,i = 8 W/m2K (svislá konstrukce)") + crlf +
                  QStringLiteral(" h,i = 10 W/m2K (vodorovná konstrukce při tepelném toku zdola nahoru)") + crlf +
                  QStringLiteral(" h,i = 6 W/m2K (vodorovná konstrukce při tepelném toku shora dolů)") + crlf + crlf +
                  QStringLiteral("Všechny výše uvedené hodnoty odpovídají interiérům budov."));
    EXPECT_EQ(kv::req::HeInformationText(),
              QStringLiteral("Součinitel přestupu tepla na vnější straně konstrukce nabývá podle STN 730540-3, tab. 15 "
                             "následujících hodnot:") + crlf + crlf +
                  QStringLiteral(" h,e = 23 W/m2K (jednoplášťové konstrukce)") + crlf +
                  QStringLiteral(" h,e = 12,5 W/m2K (dvouplášťové konstrukce)") + crlf + crlf +
                  QStringLiteral("Pokud je na vnější straně konstrukce rovněž interiér, zadejte do této položky příslušnou "
                                 "hodnotu součinitele přestupu tepla na vnitřní straně konstrukce."));
}

}  // namespace
