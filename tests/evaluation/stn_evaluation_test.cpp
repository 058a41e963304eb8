// Evalisk's evaluation by the Slovak standard: the derived temperatures,
// the rules of the surface temperature and the temperature factor, and what
// the protocol says for each branch.
#include "evaluation/stn_evaluation.h"

#include "common/norms.h"
#include "platform/core/numtext.h"
#include "tests/evaluation/protocol_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using kv::eval::CondensationVerdict;
using kv::eval::StnEvaluation;
using kv::eval::StnEvaluationInput;
using kv::eval::StnSurfaceRule;
namespace piece = kv::eval::piece;
using prottest::HasText;
using prottest::IndexOf;
using prottest::PieceText;
using prottest::Text;

StnEvaluationInput StnCase(float phi, bool opaque, float tsi = 15, float fRsi = 0.8f) {
    StnEvaluationInput in;
    in.ti = 20;
    in.phi = phi;
    in.te = -15;
    in.tsi = tsi;
    in.fRsi = fRsi;
    in.opaque = opaque;
    in.margin = 0.2f;
    in.name = "Kout";
    return in;
}

std::vector<std::string> StnLines(const StnEvaluationInput& in, char sep = '.') {
    return prottest::Lines(kv::eval::BuildStnProtocol(in, kv::eval::EvaluateStn(in), prottest::Texts(), sep));
}

TEST(StnEvaluation, DerivedTemperaturesOfTheExample) {
    EXPECT_NEAR(kv::SatPressurePowerForm(20), 2338.2, 0.1);
    EXPECT_NEAR(kv::eval::AirVapourPressure(20, 50), 1169.1, 0.1);
    EXPECT_NEAR(kv::eval::AirDewPoint(20, 50), 9.27, 0.005);
    const StnEvaluation r = kv::eval::EvaluateStn(StnCase(50, true));
    EXPECT_NEAR(r.tsi80, 12.63, 0.005);
    EXPECT_NEAR(r.tsiN, 12.83, 0.005);
    for (char sep : {'.', ','}) {
        std::string line = PieceText(piece::L, 3311) + piece::V + "12#63+0#20 = 12#83 C";
        for (char& c : line)
            if (c == '#') c = sep;
        EXPECT_TRUE(prottest::Has(StnLines(StnCase(50, true), sep), line)) << sep;
    }
}

TEST(StnEvaluation, ZeroPressureIsReplaced) {
    EXPECT_EQ(kv::eval::AirVapourPressure(20, 0), 1.0f);
    EXPECT_FLOAT_EQ(kv::eval::AirDewPoint(20, 0), kv::DewPointLogForm(10.0f));
}

TEST(StnEvaluation, SurfaceTemperatureRules) {
    struct Case {
        const char* what;
        float phi;
        bool opaque;
        StnSurfaceRule rule;
        int requirementText;   // 0: none
        int scopeText;         // 0: none
    };
    const Case cases[] = {
        {"opaque at 80 uses θsi,80", 80, true, StnSurfaceRule::OpaqueBy80, 3311, 9119},
        {"opaque at 80.01 uses θdp", 80.01f, true, StnSurfaceRule::OpaqueByDewPoint, 3142, 9119},
        {"window at 50 uses θdp", 50, false, StnSurfaceRule::WindowByDewPoint, 3143, 9118},
        {"window at 50.01 has none", 50.01f, false, StnSurfaceRule::WindowNone, 9120, 0},
    };
    for (const Case& c : cases) {
        for (float offset : {0.0f, -0.01f}) {  // equal is met; below is not
            SCOPED_TRACE(std::string(c.what) + (offset == 0 ? " equal" : " below"));
            StnEvaluationInput in = StnCase(c.phi, c.opaque);
            const StnEvaluation first = kv::eval::EvaluateStn(in);
            const float required = c.rule == StnSurfaceRule::WindowNone ? first.dewPoint : first.tsiN;
            in.tsi = required + offset;
            const StnEvaluation r = kv::eval::EvaluateStn(in);
            EXPECT_EQ(r.rule, c.rule);
            EXPECT_EQ(r.surfaceMet, offset == 0);
            if (c.rule == StnSurfaceRule::OpaqueByDewPoint) {
                EXPECT_FLOAT_EQ(r.tsiN, r.dewPoint + 0.2f);
            }
            if (c.rule == StnSurfaceRule::WindowByDewPoint) {
                EXPECT_EQ(r.tsiN, r.dewPoint);
            }

            const auto lines = StnLines(in);
            EXPECT_TRUE(HasText(lines, piece::L, c.requirementText));
            for (int scope : {9118, 9119}) EXPECT_EQ(HasText(lines, piece::L, scope), scope == c.scopeText);
            const int measured = IndexOf(lines, PieceText(piece::L, 3312) + piece::V +
                                                    plat::FormatSingle(in.tsi, "0.00", '.') + " C");
            ASSERT_GT(measured, 0);
            const bool met = offset == 0;
            switch (c.rule) {
            case StnSurfaceRule::OpaqueBy80:
            case StnSurfaceRule::OpaqueByDewPoint:
                EXPECT_EQ(lines[size_t(measured + 1)], piece::S4);
                EXPECT_EQ(lines[size_t(measured + 2)], PieceText(piece::LB, met ? 3314 : 3313));
                EXPECT_EQ(HasText(lines, piece::L, 9125), !met && c.rule == StnSurfaceRule::OpaqueByDewPoint);
                EXPECT_EQ(HasText(lines, piece::L, 9126), !met && c.rule == StnSurfaceRule::OpaqueByDewPoint);
                break;
            case StnSurfaceRule::WindowByDewPoint:
                EXPECT_EQ(lines[size_t(measured + 1)], PieceText(piece::LB, met ? 3314 : 3313));
                EXPECT_EQ(lines[size_t(measured + 2)], "\\par ");
                break;
            case StnSurfaceRule::WindowNone:
                EXPECT_EQ(lines[size_t(measured + 1)], PieceText(piece::L, 9121) + piece::V +
                                                           plat::FormatSingle(r.dewPoint, "0.00", '.') + " C");
                EXPECT_EQ(lines[size_t(measured + 2)], piece::S4);
                EXPECT_EQ(lines[size_t(measured + 3)], PieceText(piece::L, met ? 9122 : 9123));
                EXPECT_EQ(HasText(lines, piece::L, 9124), !met);
                EXPECT_FALSE(HasText(lines, piece::LB, 3313) || HasText(lines, piece::LB, 3314));
                break;
            }
        }
    }
}

TEST(StnEvaluation, TemperatureFactorSection) {
    struct Case {
        const char* what;
        StnEvaluationInput in;
        bool section, requirement;
    };
    const Case cases[] = {
        {"window: none", StnCase(40, false), false, false},
        {"opaque above 50: 9132/9133 only", StnCase(50.5f, true), true, false},
        {"opaque at 50", StnCase(50, true), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto lines = StnLines(c.in);
        EXPECT_EQ(HasText(lines, piece::H, 9127), c.section);
        EXPECT_EQ(HasText(lines, piece::L, 9132) && HasText(lines, piece::L, 9133), c.section && !c.requirement);
        EXPECT_EQ(HasText(lines, piece::L, 9128), c.requirement);
        EXPECT_EQ(prottest::Has(lines, "\\pard\\tx0\\tx100\\tx2500\\tx6000\\tx7800"), c.section);
        EXPECT_EQ(kv::eval::EvaluateStn(c.in).fRsiN.has_value(), c.requirement);
    }

    // Equal is not met; a negative factor is printed with its sign.
    StnEvaluationInput in = StnCase(50, true);
    const float required = *kv::eval::EvaluateStn(in).fRsiN;
    EXPECT_NEAR(required, (12.83 + 15) / 35, 0.0005);
    in.fRsi = required;
    EXPECT_FALSE(kv::eval::EvaluateStn(in).factorMet);
    EXPECT_TRUE(HasText(StnLines(in), piece::LB, 9131));
    in.fRsi = required + 0.001f;
    EXPECT_TRUE(kv::eval::EvaluateStn(in).factorMet);
    EXPECT_TRUE(HasText(StnLines(in), piece::LB, 9130));
    in.fRsi = -0.2f;
    for (char sep : {'.', ','}) {
        const auto lines = StnLines(in, sep);
        EXPECT_TRUE(prottest::Has(lines, PieceText(piece::L, 9129) + piece::V + "-0" + sep + "200")) << sep;
        EXPECT_TRUE(HasText(lines, piece::LB, 9131));
    }

    // θi = θe: the difference is taken as 0.1.
    in.te = 20;
    const StnEvaluation r = kv::eval::EvaluateStn(in);
    EXPECT_NEAR(*r.fRsiN, (r.tsiN - 20 + 0.1) / 0.1, 1e-3);
}

// Inputs the formulas cannot take give a refusal and no protocol, never a
// number that is not one; the wizard refuses the same before it calls.
TEST(StnEvaluation, RefusesInputsWithoutFiniteResults) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        StnEvaluationInput in;
        int refusal;
    };
    auto with = [](auto change) {
        StnEvaluationInput in = StnCase(50, true);
        change(in);
        return in;
    };
    const Case cases[] = {
        {"a sound input", StnCase(50, true), 0},
        {"a window at 100 %", StnCase(100, false), 0},
        {"negative humidity", StnCase(-5, true), kv::eval::kStnRefuseNoVapour},
        {"humidity of a Single's digit string", StnCase(1.46e37f, true), kv::eval::kStnRefuseOutOfRange},
        {"humidity that overflows the pressure", StnCase(3.4e38f, true), kv::eval::kStnRefuseOutOfRange},
        {"humidity beyond the Magnus pole", StnCase(1e12f, true), kv::eval::kStnRefuseOutOfRange},
        {"infinite air temperature", with([&](StnEvaluationInput& i) { i.ti = inf; }), kv::eval::kStnRefuseOutOfRange},
        {"exterior temperature not a number", with([](StnEvaluationInput& i) { i.te = std::nanf(""); }),
         kv::eval::kStnRefuseOutOfRange},
        {"infinite surface temperature", with([&](StnEvaluationInput& i) { i.tsi = -inf; }),
         kv::eval::kStnRefuseOutOfRange},
        // Temperatures no calculation has (-273.15 .. 10000 °C): the design
        // exterior one (offered from one worked back from the results) and
        // the required ones of air at 1000 °C and 60 %.
        {"exterior at -31666.7 °C", with([](StnEvaluationInput& i) { i.te = -31666.7f; }),
         kv::eval::kStnRefuseOutOfRange},
        {"exterior at absolute zero", with([](StnEvaluationInput& i) { i.te = -273.15f; }), 0},
        // Air that holds no vapour by the power form (its base is not
        // positive at or below -148.6 °C): the pressure put in for 0 would
        // give it a dew point of -42 °C.
        {"air at absolute zero", with([](StnEvaluationInput& i) { i.ti = -273.15f; }), kv::eval::kStnRefuseOutOfRange},
        {"air at -148.6 °C", with([](StnEvaluationInput& i) { i.ti = -148.6f; }), kv::eval::kStnRefuseOutOfRange},
        // Just above it the power form gives a pressure, but one whose
        // θsi,80 by the Magnus inverse would be -201 °C (by its own -148.02).
        {"air at -148 °C", with([](StnEvaluationInput& i) { i.ti = -148; }), kv::eval::kStnRefuseOutOfRange},
        {"air at 1000 °C and 60 %", with([](StnEvaluationInput& i) {
             i.ti = 1000;
             i.phi = 60;
         }),
         kv::eval::kStnRefuseOutOfRange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const StnEvaluation r = kv::eval::EvaluateStn(c.in);
        EXPECT_EQ(r.refusal, c.refusal);
        const std::string protocol = kv::eval::BuildStnProtocol(c.in, r, prottest::Texts(), '.');
        EXPECT_EQ(protocol.empty(), c.refusal != 0);
        for (const char* bad : {"nan", "NaN", "inf"}) EXPECT_EQ(protocol.find(bad), std::string::npos) << bad;
    }
}

// The dew point and θsi,80 come from a pressure of the power form by other
// forms' inverses (the log form, the Magnus inverse), which part from it
// towards its end at -148.6 °C. Each case either gives temperatures within
// 2 K of those at which the power form gives their pressures, or no verdict
// and no protocol; air of building physics keeps its verdict.
TEST(StnEvaluation, DerivedTemperaturesAgreeWithThePowerFormOrGiveNoVerdict) {
    struct Case {
        const char* what;
        float ti, te;
        int refusal;
    };
    const Case cases[] = {
        // θsi,80 -213.73 by the Magnus inverse, -148.50 by the power form.
        {"air at -148.5 °C", -148.5f, -160, kv::eval::kStnRefuseOutOfRange},
        // The saturation pressure underflows a Single: none.
        {"air at -148.59 °C", -148.59f, -160, kv::eval::kStnRefuseOutOfRange},
        {"air at -100 °C", -100, -110, kv::eval::kStnRefuseOutOfRange},
        {"air at -60 °C", -60, -70, 0},
        {"air at -15 °C", -15, -20, 0},
        {"air at 20 °C", 20, -15, 0},
        // Far above the middle range: θdp 616 °C, θsi,80 649 °C by the
        // other forms (445 and 462 °C by the power form); θdp 3498 °C.
        {"air at 500 °C", 500, -15, kv::eval::kStnRefuseOutOfRange},
        {"air at 900 °C", 900, -15, kv::eval::kStnRefuseOutOfRange},
    };
    for (const Case& c : cases) {
        for (bool opaque : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (opaque ? ", opaque" : ", window"));
            StnEvaluationInput in = StnCase(50, opaque);
            in.ti = c.ti;
            in.te = c.te;
            in.tsi = c.ti - 1;
            const StnEvaluation r = kv::eval::EvaluateStn(in);
            EXPECT_EQ(r.refusal, c.refusal);
            const auto lines = StnLines(in);
            if (r.refusal != 0) {
                EXPECT_TRUE(lines.empty());
                continue;
            }
            const float p = kv::eval::AirVapourPressure(c.ti, 50);
            EXPECT_NEAR(r.dewPoint, kv::SatTemperaturePowerForm(p), kv::kFormsAgreeWithinK);
            EXPECT_NEAR(r.tsi80, kv::SatTemperaturePowerForm(float(double(p) / 0.8)), kv::kFormsAgreeWithinK);
            EXPECT_LT(r.tsi80, c.ti);
            EXPECT_TRUE(HasText(lines, piece::LB, 3314));  // θsi 1 K below the air meets it
        }
    }
}

// A dew point above the air is none of that air, nor is a θsi,80 above it
// while φi ≤ 80; the forms give such ones for hot air that still holds
// against the power form. A hair above the air at exactly 100 % (80 %) is
// the forms' own and stands.
TEST(StnEvaluation, NoVerdictOnADerivedTemperatureAboveTheAir) {
    struct Case {
        const char* what;
        float ti, phi;
        int refusal;
    };
    const Case cases[] = {
        // θsi,80 336.98 °C; θdp 321.88 °C lies below the air.
        {"323.7 °C, 50 %", 323.7f, 50, kv::eval::kStnRefuseOutOfRange},
        // θdp 208.05 °C; θsi,80 is above the air as it should be above 80 %.
        {"200 °C, 95 %", 200, 95, kv::eval::kStnRefuseOutOfRange},
        {"290 °C, 80 %", 290, 80, kv::eval::kStnRefuseOutOfRange},  // θdp 312.09, θsi,80 326.72 °C
        {"200 °C, 50 %", 200, 50, 0},
        {"20 °C, 100 %", 20, 100, 0},   // θdp 20.01 °C
        {"20 °C, 80 %", 20, 80, 0},     // θsi,80 20.01 °C
        {"-50 °C, 80 %", -50, 80, 0},   // θsi,80 0.26 K above
        {"85 °C, 100 %", 85, 100, 0},   // θdp 0.27 K above
        {"90 °C, 100 %", 90, 100, kv::eval::kStnRefuseOutOfRange},  // θdp 0.35 K above
    };
    for (const Case& c : cases) {
        for (bool opaque : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (opaque ? ", opaque" : ", window"));
            StnEvaluationInput in = StnCase(c.phi, opaque);
            in.ti = c.ti;
            in.te = c.ti - 35;
            in.tsi = c.ti - 1;
            const StnEvaluation r = kv::eval::EvaluateStn(in);
            EXPECT_EQ(r.refusal, c.refusal);
            const auto lines = StnLines(in);
            EXPECT_EQ(lines.empty(), c.refusal != 0);
            if (r.refusal != 0) continue;
            EXPECT_LE(r.dewPoint, c.ti + kv::kAboveAirWithinK);
            if (c.phi <= 80) {
                EXPECT_LE(r.tsi80, c.ti + kv::kAboveAirWithinK);
            }
        }
    }
}

// Air whose saturation or vapour pressure is none (below the smallest
// normal Single) holds no vapour. The pressures put in for 0 (10 Pa for the
// dew point, 1 Pa for θsi,80) are no pressure of that air and agree with
// their own temperatures; no verdict rests on them.
TEST(StnEvaluation, NoVerdictOnAPressureThatIsNone) {
    struct Case {
        const char* what;
        float ti, phi;
    };
    const Case cases[] = {
        // Saturated at 1.4e-45 Pa, 0 at 50 %: θdp -42.17, θsi,80 -58.57 °C
        // from the stand-ins, 106 K above the air.
        {"air at -148.58 °C, 50 %", -148.58f, 50},
        {"air at -148.58 °C, 100 %", -148.58f, 100},
        // 1.1 Pa saturated; its vapour pressure underflows to 0.
        {"air at -60 °C, 1.4e-45 %", -60, 1.4e-45f},
    };
    for (const Case& c : cases) {
        for (bool opaque : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (opaque ? ", opaque" : ", window"));
            StnEvaluationInput in = StnCase(c.phi, opaque);
            in.ti = c.ti;
            in.te = c.ti - 10;
            in.tsi = c.ti - 1;
            EXPECT_EQ(kv::eval::EvaluateStn(in).refusal, kv::eval::kStnRefuseOutOfRange);
            EXPECT_TRUE(StnLines(in).empty());
        }
    }
}

TEST(StnEvaluation, CondensationBlock) {
    struct Case {
        const char* what;
        float mca;
        const char* text;
        std::vector<std::string> block;
    };
    const std::string L = piece::L, L3 = piece::L3, L3B = piece::L3B, T = piece::T;
    const Case cases[] = {
        {"no balance", 0, "", {}},
        {"Mc,a -1", -1, "ano", {}},
        {"nothing condenses", 0, "ne", {L + Text(6318) + T + Text(6319), L3B + Text(6320)}},
        {"evaporates", 0.0125f, "ano",
         {L + Text(6318) + T + Text(6321), L3 + Text(6322) + "1.250 e-02 kg", L3 + Text(6323), L3B + Text(6320)}},
        {"does not", 0.5f, "ne",
         {L + Text(6318) + T + Text(6321), L3 + Text(6322) + "5.000 e-01 kg", L3 + Text(6324), L3B + Text(6325)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StnEvaluationInput in = StnCase(50, true);
        in.mca = c.mca;
        in.evaporation = c.text;
        const auto lines = StnLines(in);
        const int from = IndexOf(lines, PieceText(piece::L, 3323)) + 2;
        const int to = IndexOf(lines, PieceText(piece::L, 3145)) - 1;
        ASSERT_GT(from, 1);
        EXPECT_EQ(lines[size_t(from - 1)], piece::S4);
        EXPECT_EQ(lines[size_t(to)], piece::S4);
        EXPECT_EQ(std::vector<std::string>(lines.begin() + from, lines.begin() + to), c.block);
    }
}

}  // namespace
