// The results per environment as the evaluation programs read them, on
// texts made here and on the calculation's golden files: markers with and
// without blanks, the balance section, bad items, more environments than
// slots, and the preselection of the warmest environment.
#include "evaluation/csn_results.h"

#include "platform/core/cp1250.h"
#include "platform/core/numtext.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kv::eval::CsnEnvironments;
using kv::eval::CsnReadRules;

struct CsnTestEnv {
    std::string name;
    double tai, phi, tsi, f;
};

// A file as the calculation writes it: numbers in its exponent form,
// CR LF, optionally the heat-flow marker and the balance section.
std::string CsnText(const std::vector<CsnTestEnv>& envs, bool continuation, const char* balance = nullptr,
                    double mca = 0) {
    std::string s;
    for (const CsnTestEnv& e : envs) {
        s += plat::ToCp1250(e.name) + "\r\n";
        for (double v : {e.tai, e.phi, e.tsi, e.f}) s += plat::PasE(v, 23) + "\r\n";
        if (continuation) s += "@v2014cont@\r\n" + plat::PasE(12.5, 23) + "\r\n";
    }
    if (balance) s += "@#$@@\r\n" + plat::PasE(mca, 23) + "\r\n" + balance + "\r\n";
    return s;
}

std::vector<CsnTestEnv> CsnNumbered(int count) {
    std::vector<CsnTestEnv> envs;
    for (int i = 1; i <= count; ++i) envs.push_back({"Detail", 10.0 + i, 40.0 + i, 5.0 + i * 0.1, 0.5 + i * 0.01});
    return envs;
}

CsnEnvironments ReadCsnText(const std::string& bytes, bool negativeToZero = true, float presetMca = -1) {
    plat::TextReader in;
    in.OpenBytes(bytes);
    CsnEnvironments env;
    env.CondensateMca = presetMca;
    CsnReadRules rules;
    rules.negativeFactorIsZero = negativeToZero;
    kv::eval::ReadCsnResults(in, rules, env);
    return env;
}

TEST(CsnResults, ReadsEnvironmentsAndBalanceInTheirLayouts) {
    struct Case {
        const char* what;
        std::string text;
        int upper;
        int inFile;
        float mca;
        const char* evaporation;
        float lastTai;  // θai of the last listed slot
    };
    const Case cases[] = {
        {"30 with markers and a balance", CsnText(CsnNumbered(30), true, "ano", 0.0125), 29, 30, 0.0125f, "ano", 40},
        {"31", CsnText(CsnNumbered(31), true, "ne", 2.5), 30, 31, 2.5f, "ne", 41},
        {"33: the first 31 keep their numbers", CsnText(CsnNumbered(33), true, "ano", 1), 30, 33, 1.0f, "ano", 41},
        {"without the heat-flow markers", CsnText(CsnNumbered(3), false, "ne", 0), 2, 3, 0.0f, "ne", 13},
        {"no balance: the presets stay", CsnText(CsnNumbered(2), true), 1, 2, -1.0f, "", 12},
        {"empty file", "", -1, 0, -1.0f, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CsnEnvironments env = ReadCsnText(c.text);
        EXPECT_EQ(env.EnvUpper, c.upper);
        EXPECT_EQ(env.environmentsInFile, c.inFile);
        EXPECT_EQ(env.TooManyEnvironments(), c.inFile > 31);
        EXPECT_FLOAT_EQ(env.CondensateMca, c.mca);
        EXPECT_EQ(env.EvaporationText, c.evaporation);
        if (c.upper >= 0) {
            EXPECT_FLOAT_EQ(env.EnvAirTemp[size_t(c.upper)], c.lastTai);
            EXPECT_EQ(env.EnvName[size_t(c.upper)], "Detail");
        }
    }
}

TEST(CsnResults, KeepsEachValueOfAnEnvironmentInItsArray) {
    const CsnEnvironments env = ReadCsnText(CsnText({{"Roh stěny", 20.6, 50, 12.25, 0.75}}, true));
    ASSERT_EQ(env.EnvUpper, 0);
    EXPECT_EQ(env.EnvName[0], "Roh stěny");
    EXPECT_FLOAT_EQ(env.EnvAirTemp[0], 20.6f);
    EXPECT_FLOAT_EQ(env.EnvHumidity[0], 50.0f);
    EXPECT_FLOAT_EQ(env.EnvMinSurfaceTemp[0], 12.25f);
    EXPECT_FLOAT_EQ(env.EnvTempFactor[0], 0.75f);
    // Slots above the last keep zeros and empty names.
    EXPECT_EQ(env.EnvName[1], "");
    EXPECT_EQ(env.EnvAirTemp[1], 0.0f);
}

TEST(CsnResults, MarkersAreRecognisedWithoutTheirBlanksAndNamesKeepThem) {
    const std::string text = "  Úloha s mezerami  \r\n20\r\n50\r\n10\r\n0.5\r\n  @v2014cont@ \r\n3.5\r\n"
                             " @#$@@\r\n0.25\r\n ano \r\n";
    const CsnEnvironments env = ReadCsnText(plat::ToCp1250(text));
    ASSERT_EQ(env.EnvUpper, 0);
    EXPECT_EQ(env.EnvName[0], "  Úloha s mezerami  ");
    EXPECT_FLOAT_EQ(env.CondensateMca, 0.25f);
    EXPECT_EQ(env.EvaporationText, "ano");
}

TEST(CsnResults, NegativeFactorIsZeroForEvaloraAndKeptForEvalisk) {
    const std::string text = CsnText({{"A", 20, 50, 10, -0.2}}, true);
    EXPECT_EQ(ReadCsnText(text, true).EnvTempFactor[0], 0.0f);
    EXPECT_FLOAT_EQ(ReadCsnText(text, false).EnvTempFactor[0], -0.2f);
}

TEST(CsnResults, BadItemsAreSkippedWithoutStoppingTheReader) {
    struct Case {
        const char* what;
        std::string text;
        int upper;
        std::vector<float> slot0;  // θai, φi, θsi, fRsi
        float mca;
    };
    const Case cases[] = {
        {"a word for φi", "A\r\n20\r\nvlhko\r\n10\r\n0.5\r\n", 0, {20, 0, 10, 0.5f}, -1},
        {"a decimal comma splits into two items", "A\r\n20,5\r\n50\r\n10\r\n", 0, {20, 5, 50, 10}, -1},
        {"cut short by the end of the file", "A\r\n20\r\n50\r\n", 0, {20, 50, 0, 0}, -1},
        {"the last balance wins", "A\r\n1\r\n2\r\n3\r\n0.5\r\n@#$@@\r\n1\r\nne\r\n@#$@@\r\n2\r\nano\r\n", 0,
         {1, 2, 3, 0.5f}, 2},
        {"numbers separated by commas", "A\r\n1, 2,3 ,0.5\r\n", 0, {1, 2, 3, 0.5f}, -1},
        {"an overflowing number", "A\r\n1E+99\r\n50\r\n10\r\n0.5\r\n", 0, {0, 50, 10, 0.5f}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CsnEnvironments env = ReadCsnText(c.text);
        EXPECT_EQ(env.EnvUpper, c.upper);
        EXPECT_FLOAT_EQ(env.EnvAirTemp[0], c.slot0[0]);
        EXPECT_FLOAT_EQ(env.EnvHumidity[0], c.slot0[1]);
        EXPECT_FLOAT_EQ(env.EnvMinSurfaceTemp[0], c.slot0[2]);
        EXPECT_FLOAT_EQ(env.EnvTempFactor[0], c.slot0[3]);
        EXPECT_FLOAT_EQ(env.CondensateMca, c.mca);
    }
}

// A value that cannot be read, or that no physics allows, is recorded with
// the first one of its environment (or of the balance), so that no verdict is
// given on it. The file is the calculation's, with one line replaced or the
// rest cut off; its lines: 1 name, 2 θai, 3 φi, 4 θsi,min, 5 fRsi,
// 6-7 heat flow; 8-14 the second environment; 15 balance, 16 Mc,a, 17 answer.
TEST(CsnResults, ValuesThatCannotBeEvaluatedAreNamed) {
    using kv::eval::CsnFault;
    using kv::eval::CsnValue;
    const std::string good =
        CsnText({{"Stěna", 20, 50, 18.9, 0.969}, {"Stěna", -15, 84, -14.6, 0.99}}, true, "ne", 0.11);
    auto lines = [&good] {
        std::vector<std::string> out;
        for (size_t at = 0, end; (end = good.find("\r\n", at)) != std::string::npos; at = end + 2)
            out.push_back(good.substr(at, end - at));
        return out;
    };
    ASSERT_EQ(lines().size(), 17u);
    auto replaced = [&](int line, const std::string& text) {
        std::vector<std::string> l = lines();
        l[size_t(line - 1)] = text;
        std::string s;
        for (const std::string& x : l) s += x + "\r\n";
        return s;
    };
    auto cutAfter = [&](int line) {
        std::string s;
        const std::vector<std::string> l = lines();
        for (int i = 0; i < line; ++i) s += l[size_t(i)] + "\r\n";
        return s;
    };
    constexpr int kBalance = -1;
    struct Case {
        const char* what;
        std::string text;
        int slot;  // kBalance: the balance section
        CsnFault fault;
        CsnValue value;
        const char* textRead;  // Unreadable: what stood there
        float number;          // Impossible: the number read
    };
    const Case cases[] = {
        {"θsi,min inf", replaced(4, " inf"), 0, CsnFault::Unreadable, CsnValue::MinSurfaceTemp, "inf", 0},
        {"fRsi nan", replaced(5, " nan"), 0, CsnFault::Unreadable, CsnValue::TempFactor, "nan", 0},
        {"θai beyond a Single", replaced(9, "1E+39"), 1, CsnFault::Unreadable, CsnValue::AirTemp, "1E+39", 0},
        {"θsi,min a word", replaced(11, "teplo"), 1, CsnFault::Unreadable, CsnValue::MinSurfaceTemp, "teplo", 0},
        {"θai 1E+30", replaced(2, " 1.0E+0030"), 0, CsnFault::Impossible, CsnValue::AirTemp, "", 1e30f},
        {"θai below absolute zero", replaced(9, "-273.2"), 1, CsnFault::Impossible, CsnValue::AirTemp, "", -273.2f},
        {"θsi,min above 1000 °C", replaced(4, "1000.5"), 0, CsnFault::Impossible, CsnValue::MinSurfaceTemp, "",
         1000.5f},
        {"φi 500 %", replaced(3, " 5.00000000000000E+0002"), 0, CsnFault::Impossible, CsnValue::Humidity, "", 500},
        {"φi negative", replaced(10, "-1"), 1, CsnFault::Impossible, CsnValue::Humidity, "", -1},
        {"cut inside the first environment", cutAfter(3), 0, CsnFault::Missing, CsnValue::MinSurfaceTemp, "", 0},
        {"cut inside the second environment", cutAfter(9), 1, CsnFault::Missing, CsnValue::Humidity, "", 0},
        {"Mc,a negative", replaced(16, "-0.5"), kBalance, CsnFault::Impossible, CsnValue::Condensate, "", -0.5f},
        {"Mc,a a word", replaced(16, "hodne"), kBalance, CsnFault::Unreadable, CsnValue::Condensate, "hodne", 0},
        {"answer neither ano nor ne", replaced(17, "mozna"), kBalance, CsnFault::Unreadable, CsnValue::Evaporation,
         "mozna", 0},
        {"cut after the balance marker", cutAfter(15), kBalance, CsnFault::Missing, CsnValue::Condensate, "", 0},
        {"cut before the answer", cutAfter(16), kBalance, CsnFault::Missing, CsnValue::Evaporation, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CsnEnvironments env = ReadCsnText(c.text);
        const kv::eval::CsnValueFault& f = c.slot == kBalance ? env.BalanceFault : env.EnvFault[size_t(c.slot)];
        EXPECT_EQ(f.fault, c.fault);
        EXPECT_EQ(f.value, c.value);
        if (c.fault == CsnFault::Unreadable) {
            EXPECT_EQ(f.text, c.textRead);
        }
        if (c.fault == CsnFault::Impossible) {
            EXPECT_FLOAT_EQ(f.number, c.number);
        }
        // Only the damaged place is named.
        for (int slot = 0; slot <= env.EnvUpper; ++slot) {
            if (slot != c.slot) {
                EXPECT_FALSE(env.EnvFault[size_t(slot)]) << slot;
            }
        }
        EXPECT_EQ(bool(env.BalanceFault), c.slot == kBalance);
    }

    // The edges of what is possible, and the calculation's own file, are sound.
    for (const std::string& text :
         {good, replaced(2, "-273.15"), replaced(2, "1000"), replaced(3, "0"), replaced(10, "100"),
          replaced(5, "-3.5"), replaced(16, "0"), replaced(17, "ano")}) {
        const CsnEnvironments env = ReadCsnText(text);
        EXPECT_FALSE(env.EnvFault[0] || env.EnvFault[1] || env.BalanceFault) << text;
    }
}

TEST(CsnResults, NameIsCutToItsFieldWhenRead) {
    // A name line of a million characters (a damaged file) is kept as the 50
    // characters of the task-name field; the values after it still read.
    std::string name = "Roh stěny";
    name += std::string(999991, 'x');
    const CsnEnvironments env = ReadCsnText(CsnText({{name, 20, 50, 18, 0.9}}, true, "ne", 0.1));
    ASSERT_EQ(env.EnvUpper, 0);
    EXPECT_EQ(env.EnvName[0], "Roh stěny" + std::string(41, 'x'));
    EXPECT_FLOAT_EQ(env.EnvTempFactor[0], 0.9f);
    EXPECT_FLOAT_EQ(env.CondensateMca, 0.1f);
    EXPECT_FALSE(env.EnvFault[0] || env.BalanceFault);
}

TEST(CsnResults, BinaryBytesGiveWhateverReadsAndNeverHang) {
    std::string bytes;
    for (int i = 0; i < 20000; ++i) bytes += char((i * 7919 + 13) % 256);
    const CsnEnvironments env = ReadCsnText(bytes);
    EXPECT_LE(env.EnvUpper, 30);
    EXPECT_GE(env.environmentsInFile, env.EnvUpper + 1);
}

TEST(CsnResults, WarmestEnvironmentIsTheFirstOfTheHighest) {
    struct Case {
        const char* what;
        std::vector<double> tai;
        int chosen;
    };
    const Case cases[] = {
        {"two at 20.6 and one at 18", {18, 20.6, 20.6}, 1},
        {"the warmest last", {5, 10, 21}, 2},
        {"all at -100 or below", {-100, -120, -100}, 0},
        {"empty list", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<CsnTestEnv> envs;
        for (double t : c.tai) envs.push_back({"A", t, 50, 10, 0.5});
        EXPECT_EQ(kv::eval::WarmestEnvironment(ReadCsnText(CsnText(envs, true))), c.chosen);
    }
}

TEST(CsnResults, ReadsTheCalculationsGoldenFiles) {
    struct Case {
        const char* folder;
        const char* name;     // the task name, before its padding
        float tsi0, f0;       // θsi,min and fRsi of the interior
        float mca;            // −1: no balance section
        const char* evaporation;
    };
    const Case cases[] = {
        {"temperatures", "Stěna s izolací", 19.1690406799316f, 0.976258277893066f, -1, ""},
        {"balance_dry", "Stěna s izolací", 19.1690406799316f, 0.976258277893066f, 0, "ano"},
        {"balance_condensing", "Stěna kondenzující", 18.9193077087402f, 0.969123065471649f, 0.111956335604191f, "ne"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const std::string bytes =
            kvtest::ReadBytes(kvtest::SourceDir() + "/tests/calc/golden/" + c.folder + "/task.csn");
        ASSERT_FALSE(bytes.empty());
        const CsnEnvironments env = ReadCsnText(bytes);
        ASSERT_EQ(env.EnvUpper, 1);
        EXPECT_EQ(env.EnvName[0].rfind(c.name, 0), 0u);
        EXPECT_EQ(env.EnvName[0].back(), ' ');  // kept whole, padding and all
        EXPECT_EQ(env.EnvName[1], env.EnvName[0]);
        EXPECT_FLOAT_EQ(env.EnvAirTemp[0], 20.0f);
        EXPECT_FLOAT_EQ(env.EnvHumidity[0], 50.0f);
        EXPECT_FLOAT_EQ(env.EnvMinSurfaceTemp[0], c.tsi0);
        EXPECT_FLOAT_EQ(env.EnvTempFactor[0], c.f0);
        EXPECT_FLOAT_EQ(env.EnvAirTemp[1], -15.0f);
        EXPECT_FLOAT_EQ(env.EnvHumidity[1], 84.0f);
        EXPECT_FLOAT_EQ(env.CondensateMca, c.mca);
        EXPECT_EQ(env.EvaporationText, c.evaporation);
    }
}

}  // namespace
