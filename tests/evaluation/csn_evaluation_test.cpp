// Evalora's evaluation by the Czech standard: φi,f, fRsi,cr and the
// verdicts as a table of hand-checked cases, and what the protocol says
// for each branch.
#include "evaluation/csn_evaluation.h"

#include "tests/evaluation/protocol_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using kv::eval::CondensationVerdict;
using kv::eval::CsnEvaluation;
using kv::eval::CsnEvaluationInput;
namespace piece = kv::eval::piece;
using prottest::HasText;
using prottest::IndexOf;
using prottest::PieceText;

CsnEvaluationInput CsnCase(float ti, float delta, float phi, float te, float tae, bool conditioned, bool opaque) {
    CsnEvaluationInput in;
    in.ti = ti;
    in.deltaTai = delta;
    in.phi = phi;
    in.te = te;
    in.tae = tae;
    in.airConditioned = conditioned;
    in.opaque = opaque;
    in.name = "Kout";
    in.fRsi = 0.9f;
    return in;
}

TEST(CsnEvaluation, HumidityForTheRequirementAndCriticalFactor) {
    struct Case {
        const char* what;
        CsnEvaluationInput in;
        float phiIf;
        double fRsiCr;   // to three decimals
    };
    const Case cases[] = {
        {"other room, opaque", CsnCase(20, 0.6f, 50, -15, -15, false, true), 45, 0.747},
        {"other room, window", CsnCase(20, 0.6f, 50, -15, -15, false, false), 45, 0.653},
        {"air-conditioned, opaque", CsnCase(20, 0.6f, 50, -15, -15, true, true), 55, 0.833},
        {"air-conditioned, θai 21, φi 55", CsnCase(21, 0, 55, -15, -15, true, true), 60, 0.872},
        {"θae -21, opaque: raised to φi - 5", CsnCase(20, 0.6f, 50, -15, -21, false, true), 45, 0.747},
        {"θae -21, window: not raised", CsnCase(20, 0.6f, 50, -15, -21, false, false), 39, 0.595},
        {"φi 95 air-conditioned: 100 becomes 95", CsnCase(21, 0, 95, -13, -15, true, true), 95, 1.083},
        {"φi,f = φsi,cr = 80", CsnCase(20, 0.6f, 75, -15, -15, true, true), 80, 1.000},
        {"far below: clamped to 1", CsnCase(20, 0, 2, -15, -40, false, false), 1, std::nan("")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CsnEvaluation r = kv::eval::EvaluateCsn(c.in);
        EXPECT_FLOAT_EQ(r.phiIf, c.phiIf);
        EXPECT_FLOAT_EQ(r.phiSiCr, c.in.opaque ? 80.0f : 100.0f);
        if (!std::isnan(c.fRsiCr)) {
            EXPECT_NEAR(r.fRsiCr, c.fRsiCr, 0.0005);
        }
        EXPECT_FLOAT_EQ(r.tai, c.in.ti + c.in.deltaTai);
    }
}

TEST(CsnEvaluation, CriticalFactorHasItsOwnSpecialCases) {
    EXPECT_EQ(kv::eval::CriticalTempFactor(20.0f, 20.0f, 45, 80), 1.0f);   // θai − θe is 0
    EXPECT_EQ(kv::eval::CriticalTempFactor(-15, 20, 80, 80), 1.0f);         // ratio 1 above 60 %
    EXPECT_EQ(kv::eval::CriticalTempFactor(-15, 20, 100, 100), 1.0f);
    EXPECT_GT(kv::eval::CriticalTempFactor(-15, 20, 80.01f, 80), 1.0f);     // above 1 beyond it
}

TEST(CsnEvaluation, VerdictsOfTheTemperatureFactor) {
    struct Case {
        const char* what;
        float phi;
        bool opaque;
        float fRsiOffset;   // fRsi = fRsi,cr + this
        bool met, note;
    };
    const Case cases[] = {
        {"equal is met, opaque", 50, true, 0, true, false},
        {"equal is met, window", 50, false, 0, true, false},
        {"not met at 60: no note", 60, true, -0.01f, false, false},
        {"not met at 60.1: the note, opaque", 60.1f, true, -0.01f, false, true},
        {"not met at 60.1: the note, window", 60.1f, false, -0.01f, false, true},
        {"met at 70: no note", 70, false, 0.01f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CsnEvaluationInput in = CsnCase(20, 0.6f, c.phi, -15, -15, true, c.opaque);
        in.fRsi = kv::eval::EvaluateCsn(in).fRsiCr + c.fRsiOffset;
        const CsnEvaluation r = kv::eval::EvaluateCsn(in);
        ASSERT_TRUE(r.defined);
        EXPECT_EQ(r.met, c.met);
        EXPECT_EQ(r.humidityNote, c.note);

        const auto lines = prottest::Lines(kv::eval::BuildCsnProtocol(in, r, prottest::Texts(), '.'));
        const int metText = c.opaque ? 3247 : 9066, failText = c.opaque ? 3244 : 9067;
        EXPECT_EQ(HasText(lines, piece::LB, metText), c.met);
        const int verdict = IndexOf(lines, PieceText(piece::LB, c.met ? metText : failText));
        ASSERT_GE(verdict, 0);
        if (c.note) {
            EXPECT_EQ(lines[size_t(verdict + 1)], piece::S5);
            int i = verdict + 2;
            for (int id : {3520, 3521, 2450, 2451}) EXPECT_EQ(lines[size_t(i++)], PieceText(piece::L, id));
            EXPECT_EQ(lines[size_t(i)], "\\par ");
        } else {
            EXPECT_EQ(lines[size_t(verdict + 1)], "\\par ");
        }
        for (int id : {3242, 2357, 2454}) EXPECT_EQ(HasText(lines, piece::L, id), c.opaque) << id;
        for (int id : {9065, 2356, 2455}) EXPECT_EQ(HasText(lines, piece::L, id), !c.opaque) << id;
    }
}

TEST(CsnEvaluation, ExteriorAtOrAboveTheAirIsNotEvaluated) {
    for (float te : {20.6f, 25.0f}) {
        SCOPED_TRACE(te);
        const CsnEvaluationInput in = CsnCase(20, 0.6f, 50, te, -15, false, true);
        const CsnEvaluation r = kv::eval::EvaluateCsn(in);
        EXPECT_FALSE(r.defined);
        const auto lines = prottest::Lines(kv::eval::BuildCsnProtocol(in, r, prottest::Texts(), '.'));
        const int heading = IndexOf(lines, std::string(piece::H) + prottest::Text(3241) + piece::E3);
        ASSERT_GE(heading, 0);
        int i = heading + 1;
        for (int id : {7060, 7061, 7062, 7063}) EXPECT_EQ(lines[size_t(i++)], PieceText(piece::L, id));
        EXPECT_EQ(lines[size_t(i++)], "\\par ");
        EXPECT_EQ(lines[size_t(i)], "\\pard\\tx0\\tx100\\tx1500\\tx2000\\tx7800");
        for (int id : {3242, 3243, 3247, 3244}) EXPECT_FALSE(HasText(lines, piece::L, id) || HasText(lines, piece::LB, id));
        EXPECT_TRUE(HasText(lines, piece::H, 3248));  // the moisture section as usual
    }
}

// A temperature derived from the results outside those any calculation
// has (-273.15 .. 10000 °C) gets no requirement, no verdict and no
// protocol; the bounds themselves are evaluated. θe is worked back (a θai at
// the reader's bounds or a factor a hair below 1 sends it far off); θi is
// θai less ΔθTai, so the lowest θai with the preset surcharge of 1 K gives
// -274.15, and θai = θi + ΔθTai is formed from it again (θi rounded to two
// decimals on page 2 can put it a hair below -273.15).
TEST(CsnEvaluation, DerivedTemperatureNoCalculationHasIsNotJudged) {
    const int interior = kv::eval::kCsnRefuseInteriorOutOfRange, exterior = kv::eval::kCsnRefuseExteriorOutOfRange;
    struct Case {
        const char* what;
        float ti, deltaTai, te;
        int refusal;
    };
    const Case cases[] = {
        {"θe far below", 20, 0.6f, -30773.9f, exterior},
        {"θe a hair below absolute zero", 20, 0.6f, -273.16f, exterior},
        {"θe above 10000", 20, 0.6f, 10000.5f, exterior},
        {"θe not a number", 20, 0.6f, std::nanf(""), exterior},
        {"θe at absolute zero", 20, 0.6f, -273.15f, 0},
        {"θe at 10000", 20, 0.6f, 10000, 0},
        {"θai -273.15 less the preset 1 K", -274.15f, 1, -273.15f, interior},
        {"θai -273.15 without a surcharge", -273.15f, 0, -273.15f, 0},
        {"θi at -273.15, θai a hair below", -273.15f, -0.004f, -273.15f, interior},
        {"θi above 10000", 10000.5f, -1, -15, interior},
        {"θi not a number", std::nanf(""), 1, -15, interior},
        {"both θi and θe off: θi is named", -274.15f, 1, -30773.9f, interior},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CsnEvaluationInput in = CsnCase(c.ti, c.deltaTai, 50, c.te, -15, false, true);
        const CsnEvaluation r = kv::eval::EvaluateCsn(in);
        EXPECT_EQ(r.refusal, c.refusal);
        EXPECT_EQ(kv::eval::BuildCsnProtocol(in, r, prottest::Texts(), '.').empty(), c.refusal != 0);
        if (c.refusal != 0) {
            EXPECT_FALSE(r.met);
            EXPECT_FALSE(r.defined);
        }
    }
}

TEST(CsnEvaluation, CondensationBlock) {
    struct Case {
        const char* what;
        float mca;
        const char* text;
        CondensationVerdict verdict;
        std::vector<std::string> block;  // the lines between the S4 of lines 37 and 39
    };
    const std::string L = piece::L, L3 = piece::L3, L3B = piece::L3B, T = piece::T;
    auto t = prottest::Text;
    const Case cases[] = {
        {"no balance: Mc,a -1", -1, "ano", CondensationVerdict::NotReported, {}},
        {"no balance: empty text", 0, "", CondensationVerdict::NotReported, {}},
        {"below -1", -2, "ano", CondensationVerdict::NotReported, {}},
        {"nothing condenses", 0, "ne", CondensationVerdict::None, {L + t(6310) + T + t(6311), L3B + t(6312)}},
        {"evaporates", 0.0125f, "ano", CondensationVerdict::Evaporates,
         {L + t(6310) + T + t(6313), L3 + t(6314) + "1#250 e-02 kg", L3 + t(6315), L3B + t(6312)}},
        {"capital A does not evaporate", 0.0125f, "Ano", CondensationVerdict::Remains,
         {L + t(6310) + T + t(6313), L3 + t(6314) + "1#250 e-02 kg", L3 + t(6316), L3B + t(6317)}},
    };
    for (char sep : {'.', ','}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " " + sep);
            CsnEvaluationInput in = CsnCase(20, 0.6f, 50, -15, -15, false, true);
            in.mca = c.mca;
            in.evaporation = c.text;
            const CsnEvaluation r = kv::eval::EvaluateCsn(in);
            EXPECT_EQ(r.condensation, c.verdict);
            const auto lines = prottest::Lines(kv::eval::BuildCsnProtocol(in, r, prottest::Texts(), sep));
            const int from = IndexOf(lines, PieceText(piece::L, 3257)) + 2;  // after the S4 of line 37
            const int to = IndexOf(lines, PieceText(piece::L, 3259)) - 1;    // the S4 of line 39
            ASSERT_GT(from, 1);
            EXPECT_EQ(lines[size_t(from - 1)], piece::S4);
            EXPECT_EQ(lines[size_t(to)], piece::S4);
            std::vector<std::string> block(lines.begin() + from, lines.begin() + to);
            std::vector<std::string> expected = c.block;
            for (std::string& e : expected)
                for (char& ch : e)
                    if (ch == '#') ch = sep;
            EXPECT_EQ(block, expected);
        }
    }
}

}  // namespace
