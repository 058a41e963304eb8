// Whole protocols of both standards, compared byte for byte with golden files
// checked once by hand against the lists of lines. Each is also read by the
// RTF reader and written back and read again without losing text. Set
// KV_UPDATE_GOLDEN=1 to rewrite the golden files after a deliberate change
// (and check them again).
#include "evaluation/csn_evaluation.h"
#include "evaluation/stn_evaluation.h"

#include "common/richtext/rtf_reader.h"
#include "common/richtext/rtf_writer.h"
#include "tests/evaluation/protocol_support.h"
#include "tests/support/test_support.h"

#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <functional>

namespace {

using kv::eval::CsnEvaluationInput;
using kv::eval::StnEvaluationInput;

CsnEvaluationInput GoldenCsn(float phi, bool opaque, float fRsi, float te = -15) {
    CsnEvaluationInput in;
    in.ti = 20;
    in.deltaTai = 0.6f;
    in.phi = phi;
    in.te = te;
    in.tae = -15;
    in.opaque = opaque;
    in.name = "  Kout stěny – ostění  ";
    in.fRsi = fRsi;
    return in;
}

StnEvaluationInput GoldenStn(float phi, bool opaque, float tsi) {
    StnEvaluationInput in;
    in.ti = 20.6f;
    in.phi = phi;
    in.te = -11;
    in.tsi = tsi;
    in.fRsi = 0.74f;
    in.opaque = opaque;
    in.margin = 0.5f;
    in.name = "Ostění okna";
    return in;
}

struct GoldenProtocol {
    const char* file;
    std::function<std::string()> build;
};

std::string Csn(CsnEvaluationInput in, float mca = -1, const char* text = "") {
    in.mca = mca;
    in.evaporation = text;
    return kv::eval::BuildCsnProtocol(in, kv::eval::EvaluateCsn(in), prottest::Texts(), ',');
}

std::string Stn(StnEvaluationInput in, float mca = 0, const char* text = "") {
    in.mca = mca;
    in.evaporation = text;
    return kv::eval::BuildStnProtocol(in, kv::eval::EvaluateStn(in), prottest::Texts(), '.');
}

const GoldenProtocol kGolden[] = {
    {"csn_opaque_met.rtf", [] { return Csn(GoldenCsn(50, true, 0.8f)); }},
    {"csn_window_not_met_note.rtf", [] { return Csn(GoldenCsn(65, false, 0.5f)); }},
    {"csn_exterior_above_air.rtf", [] { return Csn(GoldenCsn(50, true, 0.8f, 21)); }},
    {"csn_balance_absent.rtf", [] { return Csn(GoldenCsn(50, true, 0.8f), 0.3f, ""); }},
    {"csn_balance_zero.rtf", [] { return Csn(GoldenCsn(50, true, 0.8f), 0, "ne"); }},
    {"csn_balance_evaporating.rtf", [] { return Csn(GoldenCsn(50, true, 0.8f), 0.0125f, "ano"); }},
    {"csn_balance_not_evaporating.rtf", [] { return Csn(GoldenCsn(50, true, 0.8f), 0.0125f, "ne"); }},
    {"stn_opaque_met.rtf", [] { return Stn(GoldenStn(50, true, 16), 0, "ne"); }},
    {"stn_opaque_humid_failed.rtf", [] { return Stn(GoldenStn(85, true, 15), 0.02f, "ano"); }},
    {"stn_window_dry.rtf", [] { return Stn(GoldenStn(45, false, 9)); }},
    {"stn_window_humid.rtf", [] { return Stn(GoldenStn(60, false, 9)); }},
    {"stn_opaque_humid.rtf", [] { return Stn(GoldenStn(60, true, 16), 0.02f, "ne"); }},
};

TEST(ProtocolGolden, ProtocolsMatchAndReadBack) {
    const bool update = qEnvironmentVariable("KV_UPDATE_GOLDEN") == "1";
    for (const GoldenProtocol& g : kGolden) {
        SCOPED_TRACE(g.file);
        const std::string bytes = g.build();
        const QString path = kvtest::SourceDir() + "/tests/evaluation/golden/" + g.file;
        if (update) kvtest::WriteBytes(path, bytes);
        EXPECT_EQ(bytes, kvtest::ReadBytes(path)) << g.file << " differs";

        QTextDocument read;
        kv::rtf::LoadRtf(read, bytes);
        const QString text = read.toPlainText();
        EXPECT_TRUE(text.contains(QStringLiteral("VYHODNO"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QLatin1Char('\\')));
        EXPECT_FALSE(text.contains(QLatin1Char('{')));
        QTextDocument again;
        kv::rtf::LoadRtf(again, kv::rtf::WriteRtf(read));
        EXPECT_EQ(again.toPlainText(), text);
    }
}

// The name line is escaped: a backslash or a brace is text, a letter outside
// the code page survives, and the lines around it stay as they were.
TEST(ProtocolGolden, NameLineStaysOneLineOfText) {
    const std::string name = "Roh \\par {\\b tučně} α}";
    CsnEvaluationInput csn = GoldenCsn(50, true, 0.8f);
    csn.name = name;
    StnEvaluationInput stn = GoldenStn(50, true, 16);
    stn.name = name;
    for (const std::string& bytes : {Csn(csn), Stn(stn)}) {
        const auto lines = prottest::Lines(bytes);
        ASSERT_GE(lines.size(), 8u);
        const std::string escaped = "Roh \\\\par \\{\\\\b tučně\\} \\u945?\\}";
        EXPECT_TRUE(lines[6].ends_with(escaped)) << lines[6];
        QTextDocument read;
        kv::rtf::LoadRtf(read, bytes);
        bool found = false;
        for (QTextBlock b = read.begin(); b.isValid(); b = b.next()) {
            if (!b.text().contains(QStringLiteral("úlohy"))) continue;
            found = true;
            EXPECT_TRUE(b.text().endsWith(QString::fromUtf8(name))) << b.text().toStdString();
            EXPECT_FALSE(b.next().text().contains(QStringLiteral("tučně")));
        }
        EXPECT_TRUE(found);
        EXPECT_TRUE(read.toPlainText().contains(QStringLiteral("Teplota vnútorného vzduchu")) ||
                    read.toPlainText().contains(QStringLiteral("Návrhová vnitřní teplota")));
    }
}

}  // namespace
