// The Czech requirements as plain functions: the worked examples of the
// temperature factor, the heat transfer coefficient and the point thermal
// transmittance, their refusals, and the report bytes.
#include "requirements/csn_requirements.h"

#include "common/norms.h"
#include "common/numbers.h"
#include "platform/qt/test_seams.h"
#include "tests/support/test_support.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

using kv::req::TempFactorInput;
using kv::req::TempFactorKind;
using kv::req::UReqInput;

const QString kRule78(78, QChar('-'));
const QString kRule86(86, QChar('-'));

QString Lines(const QStringList& lines) { return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"); }

QStringList SplitReport(const QString& report) {
    QStringList lines = report.split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.last(), QString()) << "every line ends with CR LF";
    lines.removeLast();
    return lines;
}

// '#' in an expected text stands for the separator in force.
QString Sep(const char* text, QChar sep) {
    QString s = QString::fromUtf8(text);
    s.replace(QChar('#'), sep);
    return s;
}

TempFactorInput Conditions(float ai, float phi, float ae, float e, bool airConditioned = false) {
    TempFactorInput in;
    in.thetaAi = ai;
    in.phiI = phi;
    in.thetaAe = ae;
    in.thetaE = e;
    in.airConditioned = airConditioned;
    return in;
}

class CsnRequirements : public ::testing::Test {
protected:
    void SetUp() override { kv::DetermineDecimalIsDot(); }
};

// ---- temperature factor ----

TEST_F(CsnRequirements, TemperatureFactorOfTheWorkedExample) {
    const TempFactorInput in = Conditions(20.6f, 50, -15, -15);
    struct Case { TempFactorKind kind; char layout; double f, tw, tsi, umax; };
    const Case cases[] = {
        {TempFactorKind::Opaque, 'B', 0.747, 8.26, 11.58, 1.01},
        {TempFactorKind::Window, 'C', 0.653, 8.26, 8.25, 2.67},
    };
    for (const Case& c : cases) {
        const auto out = kv::req::CalcTempFactor(c.kind, in);
        SCOPED_TRACE(c.layout);
        EXPECT_FALSE(out.Refused());
        EXPECT_EQ(out.layout, c.layout);
        EXPECT_EQ(out.phiIf, 45.0f);
        EXPECT_NEAR(out.thetaW, c.tw, 0.005);
        EXPECT_NEAR(out.fRsiN, c.f, 0.0005);
        EXPECT_NEAR(out.thetaSi, c.tsi, 0.005);
        EXPECT_NEAR(out.uMax, c.umax, 0.005);
        EXPECT_EQ(out.tsiN, QString::number(c.tsi, 'f', 2));
        EXPECT_EQ(out.fRsi, QString::number(c.f, 'f', 3));
    }
}

TEST_F(CsnRequirements, HumidityForTheRequirement) {
    struct Case { TempFactorKind kind; float phi, ae; bool ac; float phiIf; };
    const Case cases[] = {
        {TempFactorKind::Opaque, 50, -21, false, 45},   // raised to φi − 5
        {TempFactorKind::Window, 50, -21, false, 39},   // no lower bound
        {TempFactorKind::Opaque, 50, -15, false, 45},
        {TempFactorKind::Window, 50, -15, false, 45},
        {TempFactorKind::Opaque, 50, -15, true, 55},
        {TempFactorKind::Window, 50, -15, true, 55},
        {TempFactorKind::Opaque, -10, -15, true, 1},    // −5 clamped
        {TempFactorKind::Window, 96, -15, true, 99},    // 101 clamped
    };
    for (const Case& c : cases) {
        const auto out = kv::req::CalcTempFactor(c.kind, Conditions(20, c.phi, c.ae, -15, c.ac));
        EXPECT_EQ(out.phiIf, c.phiIf) << "phi " << c.phi << " ae " << c.ae << " ac " << c.ac;
    }
}

TEST_F(CsnRequirements, LayoutsFollowTheEnteredHumidity) {
    struct Case { TempFactorKind kind; float phi; bool ac; char layout; };
    const Case cases[] = {
        {TempFactorKind::Opaque, 60, false, 'B'},   {TempFactorKind::Window, 60, false, 'C'},
        {TempFactorKind::Opaque, 60.1f, false, 'A'}, {TempFactorKind::Window, 60.1f, false, 'A'},
        {TempFactorKind::Opaque, -10, true, 'B'},   {TempFactorKind::Window, 96, true, 'A'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kv::req::CalcTempFactor(c.kind, Conditions(20, c.phi, -15, -15, c.ac)).layout, c.layout)
            << "phi " << c.phi;
}

TEST_F(CsnRequirements, AFactorAboveOneLeavesTheSurfaceTemperatureOut) {
    const auto out = kv::req::CalcTempFactor(TempFactorKind::Opaque, Conditions(20, 80, -15, -15, true));
    ASSERT_FALSE(out.Refused());
    EXPECT_EQ(out.layout, 'A');
    EXPECT_EQ(out.phiIf, 85.0f);
    EXPECT_NEAR(out.fRsiN, 1.028, 0.0005);
    EXPECT_NEAR(out.thetaSi, 20.98, 0.005);
    EXPECT_EQ(out.tsiN, QString());
    EXPECT_EQ(out.fRsi, "1.028");
    const QStringList lines = SplitReport(out.report);
    ASSERT_EQ(lines.size(), 16);   // 20 lines less 13 to 15 and 18
    EXPECT_EQ(lines[11], kRule78);
    EXPECT_EQ(lines[12], QStringLiteral("Poznámky:"));
    EXPECT_TRUE(lines[13].contains(QStringLiteral("relativní vlhkost 80%")));
    EXPECT_TRUE(lines[14].startsWith(QStringLiteral("• Vychází-li")));
    EXPECT_TRUE(lines[15].endsWith(QStringLiteral(" 20.98 C.")));
}

TEST_F(CsnRequirements, TheCriticalHumidityGivesAFactorOfOne) {
    // θae 15 raises φi,f to exactly 80; θe −15 is the other side.
    const auto out = kv::req::CalcTempFactor(TempFactorKind::Opaque, Conditions(20, 55, 15, -15));
    ASSERT_FALSE(out.Refused());
    EXPECT_EQ(out.phiIf, 80.0f);
    EXPECT_EQ(out.fRsiN, 1.0f);
    EXPECT_EQ(out.thetaSi, 20.0f);
    EXPECT_EQ(out.layout, 'B');
    EXPECT_TRUE(out.report.contains(QStringLiteral("U,max = 0.00 W/m2K\r\n")));
    EXPECT_EQ(out.tsiN, "20.00");
}

TEST_F(CsnRequirements, TemperatureFactorRefusals) {
    struct Case { float ai, phi, e; int refusal; int beeps; };
    const Case cases[] = {
        {20, 50, 20, 6529, 0},
        {20, 50, 20.0005f, 6529, 0},
        {20, 50, 25, 7059, 0},
        {-150, 50, -160, 3070, 1},      // no saturation pressure (SafePower beeps)
        {20, 100, -15, 6530, 0},
        {20, 150, -15, 6530, 0},
        {1200, 50, -15, kv::req::kRefuseOutOfRange, 0},   // past the dew point's form
        {3e38f, 50, -15, kv::req::kRefuseOutOfRange, 0},  // overflow
    };
    for (TempFactorKind kind : {TempFactorKind::Opaque, TempFactorKind::Window}) {
        for (const Case& c : cases) {
            const int before = plat::test::BeepCount();
            const auto out = kv::req::CalcTempFactor(kind, Conditions(c.ai, c.phi, -15, c.e));
            EXPECT_EQ(out.refusal, c.refusal) << "ai " << c.ai << " phi " << c.phi << " e " << c.e;
            EXPECT_TRUE(out.report.isEmpty());
            EXPECT_TRUE(out.tsiN.isEmpty() && out.fRsi.isEmpty());
            EXPECT_EQ(plat::test::BeepCount() - before, c.beeps);
        }
    }
}

TEST_F(CsnRequirements, ReportOfLayoutBUnderBothSeparators) {
    kvtest::ForEachDecimalSeparator([](QChar sep) {
        kv::DetermineDecimalIsDot();
        const auto out = kv::req::CalcTempFactor(TempFactorKind::Opaque, Conditions(20.6f, 50, -15, -15));
        const QString expected = Lines({
            QStringLiteral("Požadavek ČSN 730540-2 (2011), čl. 5.1:"),
            kRule78,
            QStringLiteral("Minimální požadovaný teplotní faktor vnitřního povrchu ve všech místech konstrukce v zimním období:"),
            Sep("fRsi,N = 0#747", sep),
            kRule78,
            QStringLiteral("Doplňující údaje:"),
            QStringLiteral("• Rel. vlhkost pro stanovení požadavku Fii,f = 45 %"),
            Sep("• Teplota rosného bodu Tw = 8#26 C", sep),
            Sep("• Teplotní faktor fRsi,cr = 0#747", sep),
            kRule78,
            QStringLiteral("Maximální přípustný součinitel prostupu tepla pro splnění požadavku:"),
            Sep("U,max = 1#01 W/m2K", sep),
            kRule78,
            QStringLiteral("Poznámky:"),
            QStringLiteral("• Požadovaný teplotní faktor byl stanoven pro maximální přípustnou vnitřní povrchovou relativní vlhkost 80%."),
            QStringLiteral("• Součinitel prostupu tepla potřebný ke splnění požadavku byl stanoven pro Rsi=0,25 m2K/W a pro zadanou vnější teplotu."),
            Sep("• Požadované hodnotě teplotního faktoru odpovídá v daných okrajových podmínkách teplota vnitřního povrchu 11#58 C.", sep),
        });
        EXPECT_EQ(out.report, expected);
        EXPECT_EQ(out.tsiN, Sep("11#58", sep));
        EXPECT_EQ(out.fRsi, Sep("0#747", sep));
    });
}

TEST_F(CsnRequirements, ReportOfLayoutCReplacesHeadingRulesAndNotes) {
    const auto out = kv::req::CalcTempFactor(TempFactorKind::Window, Conditions(20.6f, 50, -15, -15));
    const QStringList lines = SplitReport(out.report);
    ASSERT_EQ(lines.size(), 17);
    EXPECT_EQ(lines[0], QStringLiteral("Doporučení ČSN 730540-2/Z1 (2012), čl. D.1:"));
    EXPECT_EQ(lines[1], kRule86);
    EXPECT_EQ(lines[2], QStringLiteral("Minimální doporučený teplotní faktor vnitřního povrchu ve všech místech konstrukce v zimním období:"));
    EXPECT_EQ(lines[3], QStringLiteral("fRsi,N = 0.653"));
    EXPECT_EQ(lines[4], kRule86);
    EXPECT_EQ(lines[9], kRule78);
    EXPECT_EQ(lines[11], QStringLiteral("U,max = 2.67 W/m2K"));
    EXPECT_EQ(lines[12], kRule78);
    EXPECT_TRUE(lines[14].endsWith(QStringLiteral("relativní vlhkost 100%.")));
    EXPECT_TRUE(lines[15].contains(QStringLiteral("Rsi=0,13 m2K/W a Rse=0,04 m2K/W")));
    EXPECT_TRUE(lines[16].endsWith(QStringLiteral(" 8.25 C.")));
}

TEST_F(CsnRequirements, ReportOfLayoutAWithTheSurfaceBelowTheAir) {
    const auto out = kv::req::CalcTempFactor(TempFactorKind::Window, Conditions(20, 70, -15, -15));
    ASSERT_EQ(out.layout, 'A');
    const QStringList lines = SplitReport(out.report);
    ASSERT_EQ(lines.size(), 20);
    EXPECT_EQ(lines[0], QStringLiteral("Požadavek ČSN 730540-2 (2011), čl. 5.1:"));
    EXPECT_EQ(lines[2], QStringLiteral("Konstrukce musí mít:"));
    EXPECT_EQ(lines[3], QStringLiteral("• buď ve všech místech vnitřního povrchu teplotní faktor v zimním období vyšší než fRsi,N = ") + out.fRsi);
    EXPECT_EQ(lines[8], QStringLiteral("• Rel. vlhkost pro stanovení požadavku Fii,f = 65 %"));
    EXPECT_EQ(lines[12], QStringLiteral("Maximální přípustný součinitel prostupu tepla pro splnění požadavku:"));
    EXPECT_EQ(lines[14], kRule78);
    EXPECT_TRUE(lines[16].endsWith(QStringLiteral("100%.")));
    EXPECT_TRUE(lines[17].contains(QStringLiteral("Rsi=0,13")));
    EXPECT_EQ(lines[19], QStringLiteral("• Požadované hodnotě teplotního faktoru odpovídá v daných okrajových podmínkách teplota vnitřního povrchu ") +
                             out.tsiN + QStringLiteral(" C."));
    EXPECT_FALSE(out.tsiN.isEmpty());
}

// ---- heat transfer coefficient ----

UReqInput UConditions(int entry, float thetaIm = 20, float phi = 50) {
    UReqInput in;
    in.ti = 20;
    in.phiI = phi;
    in.deltaTai = 0;
    in.thetaE = -15;
    in.thetaIm = thetaIm;
    in.entry = entry;
    return in;
}

TEST_F(CsnRequirements, RoundUValue) {
    struct Case { float u, rounded; };
    const Case cases[] = {
        {0.125f, 0.12f}, {0.41f, 0.40f}, {0.52f, 0.50f}, {0.53f, 0.55f}, {0.57f, 0.55f}, {0.58f, 0.60f},
        {0.72f, 0.70f}, {1.999f, 2.00f}, {2.04f, 2.0f}, {2.25f, 2.2f}, {1.292f, 1.30f}, {0.349f, 0.35f},
        {0.386f, 0.39f}, {0.468f, 0.45f}, {3.84f, 3.8f}, {0.004f, 0.0f},
    };
    for (const Case& c : cases) EXPECT_EQ(kv::req::RoundUValue(c.u), c.rounded) << c.u;
}

TEST_F(CsnRequirements, RequiredAndRecommendedValuesByPrevailingTemperature) {
    struct Case { int entry; float thetaIm; float share; bool heavy; float uN, uDop; const char* r; };
    const Case cases[] = {
        {0, 20, 0, true, 0.24f, 0.16f, "4.0"},
        {0, 15, 0, true, 0.35f, 0.23f, "2.7"},
        {0, 0, 0, true, 3.8f, 2.6f, nullptr},     // θim 0 counts as 5: e1 = 16
        {0, -3, 0, true, 3.8f, 2.6f, nullptr},
        {10, 17, 0, true, 1.3f, 0.85f, nullptr},
        {0, 18, 0, true, 0.24f, 0.16f, nullptr},
        {0, 22, 0, true, 0.24f, 0.16f, nullptr},
        {0, 17.9f, 0, true, 0.28f, 0.18f, nullptr},   // e1 = 1.1511: 0.276, 0.184
        {0, 22.1f, 0, true, 0.21f, 0.14f, nullptr},   // e1 = 0.8840: 0.212, 0.141
        {20, 20, 30, true, 0.7f, 0.5f, nullptr},
        {20, 20, 50, true, 1.0f, 0.7f, nullptr},
        {20, 20, 60, true, 1.05f, 0.8f, nullptr},
        {20, 20, 150, true, 1.3f, 1.2f, nullptr},    // more than 100 % counts as 100 %
        {20, 20, -50, true, 0.3f, 0.2f, nullptr},    // less than 0 % counts as 0 %
        {3, 20, 0, true, 0.3f, 0.25f, nullptr},
        {3, 20, 0, false, 0.3f, 0.2f, nullptr},
    };
    for (const Case& c : cases) {
        UReqInput in = UConditions(c.entry, c.thetaIm);
        in.glazingPercent = c.share;
        in.heavy = c.heavy;
        const auto out = kv::req::CalcUReq(in);
        SCOPED_TRACE(testing::Message() << "entry " << c.entry << " thetaIm " << c.thetaIm << " share " << c.share);
        ASSERT_FALSE(out.Refused());
        EXPECT_EQ(out.uN, c.uN);
        EXPECT_EQ(out.uDop, c.uDop);
        EXPECT_FALSE(out.humid);
        if (c.r) {
            EXPECT_TRUE(out.report.contains(QStringLiteral("R = ") + c.r + QStringLiteral(" m2K/W ")));
        }
    }
}

TEST_F(CsnRequirements, ReportOfTheNormalPath) {
    kvtest::ForEachDecimalSeparator([](QChar sep) {
        kv::DetermineDecimalIsDot();
        const auto out = kv::req::CalcUReq(UConditions(0));
        const QString expected = Lines({
            QStringLiteral("Požadavek ČSN 730540-2 (2011), čl. 5.2:"),
            kRule78,
            QStringLiteral("Maximální požadovaný součinitel prostupu tepla:"),
            Sep("U,N = 0#24 W/m2K", sep),
            kRule78,
            Sep("Doporučená hodnota:  U,dop = 0#16 W/m2K", sep),
            kRule78,
            QStringLiteral("Doplňující údaje:"),
            Sep("• Požadovanému maximálnímu součiniteli prostupu tepla odpovídá orientačně minimální požadovaný tepelný odpor R = 4#0 m2K/W (hodnota platí pro tep. odpor při přestupu Rsi=0,13 m2K/W a Rse=0,04 m2K/W).", sep),
            QStringLiteral("• Požadovaná hodnota souč. prostupu tepla se vztahuje na konstrukci hodnocenou včetně vlivu systematických tepelných mostů."),
            QStringLiteral("• Ve výjimečných případech lze překročit požadovanou hodnotu součinitele prostupu - nejvýše však tak, aby nedocházelo k poruchám. Podmínkou je písemné zdůvodnění příčin nesplnění požadavku."),
            QStringLiteral("• U budov s trvalými vnitřními zisky technologického tepla, jejichž část prokazatelně využitelná pro vytápění je vyšší než 25 W/m3, je možné překročit požadovanou hodnotu součinitele prostupu tepla, nejvýše však o 25%."),
        });
        EXPECT_EQ(out.report, expected);
        EXPECT_EQ(out.rn, Sep("0#24", sep));
    });
}

TEST_F(CsnRequirements, NotesOfValuesValidUntil2012) {
    struct Case { int entry; float thetaIm; const char* note; };
    const Case cases[] = {
        {3, 20, "• Do 31. 12. 2012 může být pro jednovrstvou zděnou vnější stěnu požadovaná hodnota součinitele prostupu U,N = 0.38 W/m2K."},
        {3, 15, "• Do 31. 12. 2012 může být pro jednovrstvou zděnou vnější stěnu požadovaná hodnota součinitele prostupu U,N = 0.55 W/m2K."},
        {15, 20, "• Do 31. 12. 2012 může být pro výplň otvoru požadovaná hodnota součinitele prostupu U,N = 1.7 W/m2K."},
        {18, 20, "• Do 31. 12. 2012 může být pro výplň otvoru požadovaná hodnota součinitele prostupu U,N = 1.5 W/m2K."},
    };
    for (const Case& c : cases) {
        const QStringList lines = SplitReport(kv::req::CalcUReq(UConditions(c.entry, c.thetaIm)).report);
        ASSERT_EQ(lines.size(), 13) << c.entry;
        EXPECT_EQ(lines[9], QString::fromUtf8(c.note));
    }
    EXPECT_EQ(SplitReport(kv::req::CalcUReq(UConditions(16)).report).size(), 12);
}

TEST_F(CsnRequirements, HumidPath) {
    struct Case {
        int entry; float phi; float thetaE;
        float uwN; const char* h2; bool recommended; const char* r; const char* h7; const char* rn;
    };
    const Case cases[] = {
        {3, 70, -15, 0.39f, "U,N = 0.3 W/m2K", true, "3.2", nullptr, "0.30"},
        {3, 90, -15, 0.12f, "Uw,N = 0.12 W/m2K", false, "8.2", "U,N = 0.3 W/m2K a současně", "0.12"},
        {15, 80, -15, 0.45f, "Uw,N = 0.45 W/m2K", false, "2.1", "U,N = 1.5 W/m2K a současně", "0.45"},
        {3, 70, 25, 5.8f, "U,N = 0.3 W/m2K", true, "3.2", nullptr, "0.30"},   // θe above θai
    };
    for (const Case& c : cases) {
        UReqInput in = UConditions(c.entry, 20, c.phi);
        in.thetaE = c.thetaE;
        const auto out = kv::req::CalcUReq(in);
        SCOPED_TRACE(testing::Message() << "entry " << c.entry << " phi " << c.phi);
        ASSERT_FALSE(out.Refused());
        EXPECT_TRUE(out.humid);
        EXPECT_EQ(out.uwN, c.uwN);
        const QStringList lines = SplitReport(out.report);
        EXPECT_EQ(lines[3], QString::fromUtf8(c.h2));
        EXPECT_EQ(out.report.contains(QStringLiteral("U,dop = ")), c.recommended);
        EXPECT_TRUE(out.report.contains(QStringLiteral("R = ") + c.r + QStringLiteral(" m2K/W")));
        EXPECT_EQ(out.report.contains(QStringLiteral("• Nelze-li splnit")), c.h7 != nullptr);
        if (c.h7) {
            EXPECT_TRUE(out.report.contains(QString::fromUtf8(c.h7)));
        }
        EXPECT_EQ(out.rn, c.rn);
        EXPECT_FALSE(out.report.contains(QStringLiteral("Do 31. 12. 2012")));
        EXPECT_TRUE(lines.last().startsWith(QStringLiteral("• Požadovaná hodnota souč.")));
        EXPECT_TRUE(out.notices.empty());
    }
}

TEST_F(CsnRequirements, HumidPathWithoutVapourPressureWarnsAndGoesOn) {
    UReqInput in = UConditions(0, 20, 70);
    in.ti = -160;
    in.thetaE = -170;
    const auto out = kv::req::CalcUReq(in);
    EXPECT_FALSE(out.Refused());
    EXPECT_EQ(out.notices, std::vector<int>{3070});
    EXPECT_EQ(out.uwN, 5.8f);
    EXPECT_EQ(out.rn, "0.24");
}

TEST_F(CsnRequirements, HeatTransferRefusals) {
    struct Case { float thetaIm; float phi; int refusal; };
    const Case cases[] = {
        {0.5f, 50, kv::req::kRefusePrevailingTemperature},
        {4, 50, kv::req::kRefusePrevailingTemperature},
        {4, 80, kv::req::kRefusePrevailingTemperature},
        {5000, 50, kv::req::kRefuseZeroU},          // U,N rounds to 0
        {20, 99.6f, kv::req::kRefuseZeroU},         // Uw,N rounds to 0
        {4.5f, 50, 0},
    };
    for (const Case& c : cases) {
        const auto out = kv::req::CalcUReq(UConditions(0, c.thetaIm, c.phi));
        EXPECT_EQ(out.refusal, c.refusal) << "thetaIm " << c.thetaIm << " phi " << c.phi;
        if (c.refusal) {
            EXPECT_TRUE(out.report.isEmpty() && out.rn.isEmpty());
        }
    }
    UReqInput hot = UConditions(0, 20, 80);
    hot.ti = 3e38f;
    hot.deltaTai = 3e38f;
    EXPECT_EQ(kv::req::CalcUReq(hot).refusal, kv::req::kRefuseOutOfRange);
}

// Air above 100 % has its dew point above the air, and so by the forms'
// hair has saturated air (up to 0.27 K at 85 °C, kept as the air's own):
// Uw,N comes out below 0, which no U is. It is refused as a value beyond the
// formulas, not shown with a negative R; one that rounds to −0 stays "rounds
// to 0", and humid air below saturation keeps its figures.
TEST_F(CsnRequirements, AGoverningUBelowZeroIsRefused) {
    struct Case { const char* what; int entry; float ti, phi; int refusal; const char* rn; };
    const Case cases[] = {
        {"20 °C, 120 %", 0, 20, 120, kv::req::kRefuseOutOfRange, ""},        // Uw,N −0.21, R −4.9
        {"20 °C, 120 %, window", 15, 20, 120, kv::req::kRefuseOutOfRange, ""},  // Uw,N −0.39
        {"20 °C, 101 %", 0, 20, 101, kv::req::kRefuseOutOfRange, ""},        // Uw,N −0.01
        {"85 °C, 100 %", 0, 85, 100, kv::req::kRefuseOutOfRange, ""},        // Uw,N −0.01, R −100.2
        {"85 °C, 99.9 %", 0, 85, 99.9f, kv::req::kRefuseOutOfRange, ""},     // Tw 0.23 K above
        {"20 °C, 100 %", 0, 20, 100, kv::req::kRefuseZeroU, ""},            // Uw −0.0007 → −0
        {"85 °C, 99.5 %", 0, 85, 99.5f, kv::req::kRefuseZeroU, ""},          // Uw −0.0033 → −0
        {"20 °C, 90 %", 3, 20, 90, 0, "0.12"},
        {"85 °C, 95 %", 0, 85, 95, 0, "0.02"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UReqInput in = UConditions(c.entry, 20, c.phi);
        in.ti = c.ti;
        const auto out = kv::req::CalcUReq(in);
        EXPECT_EQ(out.refusal, c.refusal);
        EXPECT_EQ(out.rn, QString::fromUtf8(c.rn));
        EXPECT_EQ(out.report.isEmpty(), out.Refused());
        if (!out.Refused()) {
            EXPECT_GT(out.governing, 0.0f);
            EXPECT_GT(out.r, 0.0f);
        }
    }
}

// ---- point thermal transmittance ----

// The dew point comes from a pressure of the power form by the log form's
// inverse, which parts from it towards the power form's end at −148.6 °C.
// The temperature factor's report (Tw) and the humid path's Uw,N either use
// a dew point within 2 K of the temperature at which the power form gives
// its pressure, or are refused; air of building physics keeps its values.
TEST_F(CsnRequirements, DewPointsAgreeWithThePowerFormOrAreRefused) {
    struct Case {
        const char* what;
        float ai, e;
        int factorRefusal;  // CalcTempFactor at 50 % (φi,f 45 %)
        int uRefusal;       // CalcUReq's humid path at 70 %
    };
    const Case cases[] = {
        // Tw −218.64 by the log form, −148.51 by the power form.
        {"air at −148.5 °C", -148.5f, -160, kv::req::kRefuseOutOfRange, kv::req::kRefuseOutOfRange},
        // The saturation pressure underflows a Single: no vapour (the humid
        // path warns and goes on with 5.8, as for any such air).
        {"air at −148.59 °C", -148.59f, -160, 3070, 0},
        // 1.4e-45 Pa when saturated, below the smallest normal Single: none.
        {"air at −148.58 °C", -148.58f, -160, 3070, 0},
        {"air at −100 °C", -100, -110, kv::req::kRefuseOutOfRange, kv::req::kRefuseOutOfRange},
        {"air at −60 °C", -60, -70, 0, 0},
        {"air at −15 °C", -15, -20, 0, 0},
        {"air at 20 °C", 20, -15, 0, 0},
        // Tw 598 °C by the log form, 437 °C by the power form.
        {"air at 500 °C", 500, -15, kv::req::kRefuseOutOfRange, kv::req::kRefuseOutOfRange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (TempFactorKind kind : {TempFactorKind::Opaque, TempFactorKind::Window}) {
            const auto out = kv::req::CalcTempFactor(kind, Conditions(c.ai, 50, -15, c.e));
            EXPECT_EQ(out.refusal, c.factorRefusal);
            if (out.Refused()) {
                EXPECT_TRUE(out.report.isEmpty() && out.tsiN.isEmpty() && out.fRsi.isEmpty());
                continue;
            }
            EXPECT_NEAR(out.thetaW, kv::SatTemperaturePowerForm(out.pI), kv::kFormsAgreeWithinK);
            EXPECT_TRUE(out.report.contains(QStringLiteral("• Teplota rosného bodu Tw = ") +
                                            kv::req::FormatValue(out.thetaW, "fixed") + QStringLiteral(" C")));
        }
        UReqInput in = UConditions(0, 20, 70);
        in.ti = c.ai;
        in.thetaE = c.e;
        const kv::req::InteriorCheck check = kv::req::CheckInterior(c.ai, c.e, 70, 0.25f);
        const auto u = kv::req::CalcUReq(in);
        EXPECT_EQ(u.refusal, c.uRefusal);
        EXPECT_EQ(check.defined, c.uRefusal == 0);
        if (u.Refused()) EXPECT_TRUE(u.report.isEmpty() && u.rn.isEmpty());
        else EXPECT_FALSE(u.rn.isEmpty());
    }
}

// A dew point above the air is none of that air (φi,f stays below 100 %,
// the humid path's φi up to 100 % as well); the forms give such ones for hot
// air that still holds against the power form. The report and the humid
// path's Uw,N (negative from such a dew point) are refused; a hair above the
// air at saturation is the forms' own and stands.
TEST_F(CsnRequirements, DewPointsAboveTheAirAreRefused) {
    struct Case {
        const char* what;
        float ai, phi;
        int factorRefusal;  // CalcTempFactor with θae −15 (φi,f = φi − 5)
        int uRefusal;       // CalcUReq's humid path
    };
    const Case cases[] = {
        // Tw 205.44 °C at φi,f 90 %; Uw,N −0.09 W/m2K from Tw 208.05 °C.
        {"200 °C, 95 %", 200, 95, kv::req::kRefuseOutOfRange, kv::req::kRefuseOutOfRange},
        // Tw 307.35 °C at 75 %; Uw,N −0.17 from Tw 312.09 °C.
        {"290 °C, 80 %", 290, 80, kv::req::kRefuseOutOfRange, kv::req::kRefuseOutOfRange},
        {"200 °C, 65 %", 200, 65, 0, 0},
        {"20 °C, 95 %", 20, 95, 0, 0},
        // Saturated: Uw,N rounds to 0 from Tw 20.01 °C; Tw 0.35 K above the
        // air of 90 °C (Uw,N −0.01) is none.
        {"20 °C, 100 %", 20, 100, 6530, kv::req::kRefuseZeroU},
        {"90 °C, 100 %", 90, 100, 6530, kv::req::kRefuseOutOfRange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (TempFactorKind kind : {TempFactorKind::Opaque, TempFactorKind::Window}) {
            const auto out = kv::req::CalcTempFactor(kind, Conditions(c.ai, c.phi, -15, -15));
            EXPECT_EQ(out.refusal, c.factorRefusal);
            EXPECT_EQ(out.report.isEmpty(), out.Refused());
            if (!out.Refused()) {
                EXPECT_LE(out.thetaW, c.ai + kv::kAboveAirWithinK);
            }
        }
        UReqInput in = UConditions(0, 20, c.phi);
        in.ti = c.ai;
        const auto u = kv::req::CalcUReq(in);
        EXPECT_EQ(u.refusal, c.uRefusal);
        EXPECT_EQ(u.report.isEmpty() && u.rn.isEmpty(), u.Refused());
        if (!u.Refused()) {
            EXPECT_GT(u.uwN, 0.0f);
        }
    }
}

TEST_F(CsnRequirements, PointThermalTransmittanceReport) {
    kvtest::ForEachDecimalSeparator([](QChar sep) {
        kv::DetermineDecimalIsDot();
        const QString expected = Lines({
            QStringLiteral("Požadavek ČSN 730540-2 (2011), čl. 5.4:"),
            kRule78,
            QStringLiteral("Maximální požadovaný bodový činitel prostupu tepla:"),
            Sep("Chi,N = 0#4 W/K", sep),
            kRule78,
            Sep("Doporučená hodnota:  Chi,dop = 0#1 W/K", sep),
            kRule78,
            QStringLiteral("Doplňující údaje:"),
            QStringLiteral("• Bodový činitel se hodnotí vždy pro vnější rozměry konstrukcí."),
            QStringLiteral("• Pokud je návrhem a provedením zaručeno, že působení tepelných vazeb ve stycích mezi konstrukcemi je menší než 5% nejnižšího součinitele prostupu tepla navazujících konstrukcí, pak se požadované normové hodnoty bodového činitele prostupu tepla nemusí hodnotit (např. tehdy, když hlavní tepelně izolační vrstva ve stycích konstrukcí na sebe navazuje, není zeslabena a neprocházejí skrze ni vodivější prvky)."),
        });
        EXPECT_EQ(kv::req::CalcChiReq(), expected);
    });
}

}  // namespace
