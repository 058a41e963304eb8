// The RTF reader and writer over QTextDocument: the calculation protocols
// round-trip, bytes are decoded by the font's charset, what word processors
// put on the clipboard is read, and no input breaks the reader.
#include "common/richtext/rtf_document.h"
#include "common/richtext/rtf_escape.h"
#include "common/richtext/rtf_reader.h"
#include "common/richtext/rtf_writer.h"
#include "tests/common/richtext/rtf_test_support.h"

#include <QBuffer>
#include <QImage>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <gtest/gtest.h>

namespace {

using namespace kv::rtf;
using rtftest::Describe;

// Loads the RTF into a fresh document and returns its plain text, with paragraphs joined by '\n'.
QString Read(const std::string& rtf) {
    QTextDocument doc;
    LoadRtf(doc, rtf);
    return doc.toPlainText();
}

TEST(RtfRoundTrip, GoldenProtocolsReadWriteReadTheSame) {
    // Each golden protocol is read, written and read again, and the two reads are compared
    // paragraph by paragraph through Describe.
    for (const char* name : rtftest::kGoldenProtocols) {
        SCOPED_TRACE(name);
        const std::string original = rtftest::Golden(name);
        ASSERT_FALSE(original.empty());
        QTextDocument first;
        LoadRtf(first, original);
        const std::string written = WriteRtf(first);
        // Every written byte must be below 0x80, so any text outside ASCII has to go out as
        // escapes.
        for (unsigned char c : written) ASSERT_LT(c, 0x80) << "written RTF holds only ASCII";
        QTextDocument second;
        LoadRtf(second, written);
        const auto a = Describe(first), b = Describe(second);
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << "paragraph " << i;
        // Writing the re-read document must give identical bytes, so after one round the writer's
        // output no longer changes.
        EXPECT_EQ(WriteRtf(second), written) << "a second write gives the same bytes";
    }
}

TEST(RtfRoundTrip, GoldenProtocolReadsAsSolvarWroteIt) {
    QTextDocument doc;
    LoadRtf(doc, rtftest::Golden("temperatures"));
    const auto paras = Describe(doc);
    // The title line: Arial (the charset variant "Arial CE"), 14 pt bold, colour 1.
    const auto title = std::find_if(paras.begin(), paras.end(),
                                    [](const auto& p) { return p.text.contains(QString::fromUtf8("TROJROZMĚRNÉ")); });
    ASSERT_NE(title, paras.end());
    // The paragraph text keeps its two leading tabs.
    EXPECT_EQ(title->text, QString::fromUtf8("\t\tTROJROZMĚRNÉ STACIONÁRNÍ POLE TEPLOT"));
    EXPECT_EQ(title->tabs, (QList<int>{0, 300, 600, 8700}));
    const rtftest::Run& run = title->runs.back();
    EXPECT_EQ(run.family, "Arial");
    EXPECT_EQ(run.points, 14);
    EXPECT_TRUE(run.bold);
    EXPECT_EQ(run.colour, "#32525c");
    // The control symbol "\ " before a table number reads as a blank.
    const auto material = std::find_if(paras.begin(), paras.end(),
                                       [](const auto& p) { return p.text.startsWith("\t   1 \t"); });
    EXPECT_NE(material, paras.end());
    // The title band: colour 5 behind two tabs, 5 points high.
    const auto band = std::find_if(paras.begin(), paras.end(), [](const auto& p) {
        // The band is found as the first paragraph whose second run carries a highlight.
        return p.runs.size() > 1 && !p.runs[1].highlight.isEmpty();
    });
    ASSERT_NE(band, paras.end());
    EXPECT_EQ(band->text, "\t\t\t");
    EXPECT_EQ(band->runs[1].text, "\t\t");
    EXPECT_EQ(band->runs[1].highlight, "#008080");
    EXPECT_EQ(band->runs[1].points, 5);
}

TEST(RtfDecoding, BytesByTheFontCharset) {
    // Each case holds the RTF bytes and the text expected back, the text given as UTF-8.
    const struct {
        const char* what;
        std::string rtf;
        const char* text;  // UTF-8
    } cases[] = {
        {"raw bytes under charset 238", "{\\rtf1{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial CE;}}\\f0 \xe8\xed\xf8\x9a}",
         "čířš"},
        {"hex under charset 238", "{\\rtf1{\\fonttbl{\\f1\\fcharset238 Arial CE;}}\\f1 \\'e8}", "č"},
        {"hex under charset 0", "{\\rtf1{\\fonttbl{\\f1\\fcharset0 Arial;}}\\f1 \\'e8\\'80}", "è€"},
        {"no font, no code page", "{\\rtf1 \\'e8}", "č"},
        {"unicode with fallback", "{\\rtf1 \\u269?x}", "čx"},
        {"uc2 skips two", "{\\rtf1\\uc2 \\u269??x\\u270\\'e8\\'e8y}", "čxĎy"},
        {"negative number, surrogate pair", "{\\rtf1\\uc1 \\u-10179?\\u-8704?!}", "\xF0\x9F\x98\x80!"},
        {"fallback cut by the group's end", "{\\rtf1\\uc3 {\\u269?}xy}", "čxy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Read(c.rtf), QString::fromUtf8(c.text));
    }
}

TEST(RtfDecoding, SlovakLettersWrittenAsHexAndReadBack) {
    const std::string letters = "ľĺŕôä";
    // EscapeText in its default form writes each of these letters as one \'hh escape.
    const std::string escaped = EscapeText(letters);
    EXPECT_EQ(escaped, "\\'be\\'e5\\'e0\\'f4\\'e4");
    // Read back under \ansicpg1250, with no font table, the escapes give the same letters again.
    EXPECT_EQ(Read("{\\rtf1\\ansi\\ansicpg1250 " + escaped + "}"), QString::fromStdString(letters));
}

TEST(RtfEscape, FormsOfText) {
    const struct {
        const char* utf8;
        NonAscii form;
        const char* rtf;
    } cases[] = {
        {"Roh {A}\\B", NonAscii::Escaped, "Roh \\{A\\}\\\\B"},
        {"a\tb\xE2\x80\xA8" "c", NonAscii::Escaped, "a\\tab b\\line c"},
        {"Stěna", NonAscii::Escaped, "St\\'ecna"},
        {"Stěna", NonAscii::RawCp1250, "St\xecna"},
        {"Ω", NonAscii::RawCp1250, "\\u937?"},
        {"\xF0\x9F\x98\x80", NonAscii::Escaped, "\\u-10179?\\u-8704?"},
        {"x\x01y\xFFz", NonAscii::Escaped, "xy?z"},
    };
    for (const auto& c : cases) EXPECT_EQ(EscapeText(c.utf8, c.form), c.rtf) << c.utf8;
}

// Builds a 4 × 2 red PNG, small enough to embed as hex in the RTF strings.
QByteArray SmallPng() {
    QImage img(4, 2, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return png;
}

// Images of a document with the property that says where they came from.
std::vector<QTextImageFormat> Images(const QTextDocument& doc) {
    // Walks every block and every fragment and keeps the character formats that are image formats.
    std::vector<QTextImageFormat> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) out.push_back(it.fragment().charFormat().toImageFormat());
    return out;
}

TEST(RtfWordProcessor, SkipsStyleSheetInfoAndFieldCode) {
    // The input holds what word processors add: a panose group inside a font's name, a style
    // sheet, an \info group, a \*\generator group and a HYPERLINK field.
    const std::string rtf =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}"
        "{\\f1\\fswiss\\fcharset238{\\*\\panose 020b0604020202020204}Arial CE;}}"
        "{\\colortbl;\\red255\\green0\\blue0;}"
        "{\\stylesheet{\\s0\\f0 Normal;}{\\s1\\b heading 1;}}{\\info{\\title Secret}{\\author Someone}}"
        "{\\*\\generator Writer;}\\viewkind4\\uc1"
        "\\pard\\qc\\li720\\ri360\\fi-180\\sb120\\sa240\\f1\\fs20 Nadpis\\par"
        "\\pard\\plain\\f0\\fs24 See {\\field{\\*\\fldinst HYPERLINK \"http://x\"}{\\fldrslt {\\ul\\cf1 the page}}}"
        "\\emdash {\\i it}{\\strike s}{\\super 2}{\\sub x}\\~end\\line next\\par}";
    QTextDocument doc;
    LoadRtf(doc, rtf);
    // Only the field result "the page" is kept as text. \emdash becomes "—", and the \super and
    // \sub text stays as a plain "2" and "x". \~ becomes U+00A0, \line U+2028, and the paragraph
    // break shows as U+2029 in the raw text.
    EXPECT_EQ(doc.toRawText(), QString::fromUtf8("Nadpis\u2029See the page—its2x\u00A0end\u2028next"));
    const auto paras = Describe(doc);
    ASSERT_EQ(paras.size(), 2u);
    EXPECT_EQ(paras[0].alignment, int(Qt::AlignHCenter));
    // "Arial CE" resolves to "Arial" even with the panose group inside its name.
    EXPECT_EQ(paras[0].runs[0].family, "Arial");
    EXPECT_EQ(paras[0].runs[0].points, 10);
    // Indents and spacings are kept on the block format as twip properties, the negative
    // first-line indent as -180.
    const QTextBlockFormat f = doc.begin().blockFormat();
    EXPECT_EQ(f.intProperty(kLeftIndentTwips), 720);
    EXPECT_EQ(f.intProperty(kRightIndentTwips), 360);
    EXPECT_EQ(f.intProperty(kFirstIndentTwips), -180);
    EXPECT_EQ(f.intProperty(kSpaceBeforeTwips), 120);
    EXPECT_EQ(f.intProperty(kSpaceAfterTwips), 240);
    const auto& runs = paras[1].runs;
    // The link's run keeps the field result's underline and colour 1, red.
    const auto page = std::find_if(runs.begin(), runs.end(), [](const auto& r) { return r.text == "the page"; });
    ASSERT_NE(page, runs.end());
    EXPECT_TRUE(page->underline);
    EXPECT_EQ(page->colour, "#ff0000");

    // Written and read again, the same.
    QTextDocument again;
    LoadRtf(again, WriteRtf(doc));
    // The same descriptions and block properties after a write and a read show that the writer
    // emits the indents and spacings.
    EXPECT_EQ(Describe(again), paras);
    const QTextBlockFormat g = again.begin().blockFormat();
    EXPECT_EQ(g.intProperty(kFirstIndentTwips), -180);
    EXPECT_EQ(g.intProperty(kSpaceAfterTwips), 240);
}

TEST(RtfWordProcessor, PngPictureAtItsSize) {
    const QByteArray png = SmallPng();
    // Only the \shppict picture is taken, and the \nonshppict alternative is left out. The goal
    // sizes are scaled by percent: 1440 × 50 % = 720 wide and 720 × 200 % = 1440 high.
    const std::string rtf = "{\\rtf1 a{\\*\\shppict{\\pict{\\*\\picprop x}\\pngblip\\picw4\\pich2\\picwgoal1440"
                            "\\pichgoal720\\picscalex50\\picscaley200\n" +
                            png.toHex().toStdString() +
                            "}}{\\nonshppict{\\pict\\wmetafile8 0102}}b\\par}";
    QTextDocument doc;
    LoadRtf(doc, rtf);
    // The picture stands as one object replacement character between "a" and "b".
    EXPECT_EQ(doc.toPlainText(), QString("a") + QChar::ObjectReplacementCharacter + "b");
    auto images = Images(doc);
    ASSERT_EQ(images.size(), 1u);
    // The PNG bytes are kept unchanged as the picture's data.
    EXPECT_EQ(images[0].property(kPictureData).toByteArray(), png);
    EXPECT_EQ(images[0].intProperty(kWidthTwips), 720);
    EXPECT_EQ(images[0].intProperty(kHeightTwips), 1440);
    // The format's width is the width in twips times the document's device units per twip.
    EXPECT_NEAR(images[0].width(), 720 * DeviceUnitsPerTwip(doc), 1e-6);

    const std::string written = WriteRtf(doc);
    // The picture is written with the scaled goal sizes and no scale words, and without the
    // \picprop group.
    EXPECT_NE(written.find("{\\pict\\pngblip\\picw4\\pich2\\picwgoal720\\pichgoal1440\r\n"), std::string::npos);
    QTextDocument again;
    LoadRtf(again, written);
    images = Images(again);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].property(kPictureData).toByteArray(), png);
    EXPECT_EQ(images[0].intProperty(kWidthTwips), 720);
}

TEST(RtfWordProcessor, EmfPictureAndObjectKeptThroughARoundTrip) {
    const std::string emf = "{\\pict\\emfblip\\picw100\\pich50\\picwgoal2000\\pichgoal1000 0100000002{\\*\\blipuid ab}}";
    const std::string object = "{\\object\\objemb\\objw3000\\objh1500{\\*\\objclass Excel}{\\*\\objdata 01050000}"
                               "{\\result{\\pict\\wmetafile8 0a0b}}}";
    const std::string rtf = "{\\rtf1 x" + emf + "y" + object + "z\\par}";
    QTextDocument doc;
    LoadRtf(doc, rtf);
    auto images = Images(doc);
    ASSERT_EQ(images.size(), 2u);
    // Each group is kept byte for byte, with its \*\blipuid or \result inside. Its size comes from
    // \picwgoal, or from \objw and \objh.
    EXPECT_EQ(images[0].property(kOpaqueGroup).toByteArray().toStdString(), emf);
    EXPECT_EQ(images[0].intProperty(kWidthTwips), 2000);
    EXPECT_EQ(images[1].property(kOpaqueGroup).toByteArray().toStdString(), object);
    EXPECT_EQ(images[1].intProperty(kHeightTwips), 1500);
    const std::string written = WriteRtf(doc);
    // Both groups are written back in place between x, y and z, as the same bytes.
    EXPECT_NE(written.find("x" + emf + "y" + object + "z\\par\r\n"), std::string::npos) << written;
    EXPECT_NE(written.find(object), std::string::npos);
    QTextDocument again;
    LoadRtf(again, written);
    // A second round gives the same bytes again.
    EXPECT_EQ(WriteRtf(again), written);
}

TEST(RtfWordProcessor, TwoByTwoTableWithItsCellWidths) {
    // Two rows of two cells, with the cells' right edges at 2000 and 4500 twips and \trgaph108.
    const std::string rtf =
        "{\\rtf1 before\\par"
        "\\trowd\\trgaph108\\cellx2000\\cellx4500\\pard\\intbl A1\\cell B1\\cell\\row"
        "\\trowd\\trgaph108\\cellx2000\\cellx4500\\pard\\intbl A2\\cell\\pard\\intbl{\\b B2}\\cell\\row"
        "\\pard after\\par}";
    QTextDocument doc;
    LoadRtf(doc, rtf);
    // The same checks run on the read and on the re-read document: one table frame of 2 × 2, the
    // cell texts, the edges as a twip property, and the text before and after as plain blocks.
    auto check = [](const QTextDocument& d) {
        QList<QTextFrame*> frames = d.rootFrame()->childFrames();
        ASSERT_EQ(frames.size(), 1);
        auto* table = qobject_cast<QTextTable*>(frames[0]);
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(table->rows(), 2);
        ASSERT_EQ(table->columns(), 2);
        auto cellText = [&](int r, int c) {
            // Selects from the cell's first position to its last to get the cell's text.
            QTextCursor cur = table->cellAt(r, c).firstCursorPosition();
            cur.setPosition(table->cellAt(r, c).lastPosition(), QTextCursor::KeepAnchor);
            return cur.selectedText();
        };
        EXPECT_EQ(cellText(0, 0), "A1");
        EXPECT_EQ(cellText(0, 1), "B1");
        EXPECT_EQ(cellText(1, 0), "A2");
        EXPECT_EQ(cellText(1, 1), "B2");
        EXPECT_EQ(table->format().property(kCellEdgesTwips).value<QList<int>>(), (QList<int>{2000, 4500}));
        EXPECT_EQ(d.begin().text(), "before");
        EXPECT_EQ(d.lastBlock().text(), "after");
    };
    check(doc);
    const std::string written = WriteRtf(doc);
    // Each row is written with its cell edges, and \trgaph is not written back.
    EXPECT_NE(written.find("\\trowd\\cellx2000\\cellx4500\r\n"), std::string::npos) << written;
    QTextDocument again;
    LoadRtf(again, written);
    check(again);
    EXPECT_EQ(WriteRtf(again), written);
}

TEST(RtfBadInput, NeverBreaksAndKeepsTheReadableText) {
    const std::string golden = rtftest::Golden("vapour");
    // The word "deep" sits inside 5000 nested groups, to test nesting thousands deep.
    const std::string deep = "{\\rtf1 " + std::string(5000, '{') + "deep" + std::string(5000, '}') + " end}";
    const struct {
        const char* what;
        std::string rtf;
        const char* contains;  // UTF-8; "" for nothing in particular
        const char* absent;
    } cases[] = {
        {"zero bytes", "", "", "x"},
        {"truncated file", golden.substr(0, golden.size() / 2), "TROJROZMĚRNÉ", ""},
        {"cut inside a control word", "{\\rtf1 abc\\pa", "abc", ""},
        {"cut after a backslash", "{\\rtf1 abc\\", "abc", ""},
        {"missing closing braces", "{\\rtf1 abc{\\b def{\\i ghi", "abcdefghi", ""},
        {"extra closing braces", "{\\rtf1 abc}}}}", "abc", "}"},
        {"text after the last brace", "{\\rtf1 abc} tail", "abc", "tail"},
        {"unknown words and destinations", "{\\rtf1 a\\foobar b{\\unknowndest c}{\\*\\hidden d}e}", "abce", "d"},
        {"nesting thousands deep", deep, "deep end", ""},
        {"parameters beyond 32 bits", "{\\rtf1\\fs99999999999999 big\\tx-99999999999\\li77777777777 x\\par}",
         "bigx", ""},
        {"bin longer than the file", "{\\rtf1 a\\bin999999 xyz}", "a", "xyz"},
        {"bin skipped", "{\\rtf1 a\\bin3 {}}b}", "ab", "{"},
        {"broken hex", "{\\rtf1 a\\'zb\\'4", "azb", ""},
        {"fallback cut by the group's end", "{\\rtf1\\uc5{\\u269?}x}", "čx", ""},
        {"broken picture hex", "{\\rtf1 a{\\pict\\pngblip\\picwgoal99999999 zz12g3}b}", "ab", ""},
        {"picture without data", "{\\rtf1 a{\\pict\\jpegblip}b}", "ab", ""},
        {"table cut in a row", "{\\rtf1\\trowd\\cellx-5\\cellx99999999999\\intbl a\\cell b", "a", ""},
        {"cells without a row", "{\\rtf1 x\\cell y\\row z\\par}", "xyz", ""},
        {"not RTF at all", "plain \xe8text\r\nline 2", "plain čtext\nline 2", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTextDocument doc;
        LoadRtf(doc, c.rtf);
        // Object replacement characters are removed, so placeholders of pictures do not count as
        // text.
        const QString text = doc.toPlainText().remove(QChar::ObjectReplacementCharacter);
        QString flat = text;
        // The copy without newlines and tabs lets an expected string match across paragraph, cell
        // or tab breaks.
        flat.replace(QChar('\n'), QString()).replace(QChar('\t'), QString());
        // An empty contains or absent string skips that check.
        if (*c.contains) {
            const QString want = QString::fromUtf8(c.contains);
            EXPECT_TRUE(text.contains(want) || flat.contains(want)) << text.toStdString();
        }
        if (*c.absent) {
            EXPECT_FALSE(text.contains(QString::fromUtf8(c.absent))) << text.toStdString();
        }
        // Parameters beyond range, such as \fs99999999999999 or \tx-99999999999, must end clamped:
        // font sizes up to kMaxFontPoints, tab stops within 0 to kSheetTwips, the left indent
        // within ±kSheetTwips.
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it)
                EXPECT_LE(it.fragment().charFormat().fontPointSize(), kMaxFontPoints);
            for (int t : b.blockFormat().property(kTabsTwips).value<QList<int>>()) {
                EXPECT_GE(t, 0);
                EXPECT_LE(t, kSheetTwips);
            }
            EXPECT_LE(std::abs(b.blockFormat().intProperty(kLeftIndentTwips)), kSheetTwips);
        }
        // Picture widths, including \picwgoal99999999, must end up no wider than kSheetTwips.
        for (const auto& img : Images(doc)) EXPECT_LE(img.intProperty(kWidthTwips), kSheetTwips);
        // What was read writes and reads again.
        QTextDocument again;
        // Whatever was read must write and read back to the same plain text.
        LoadRtf(again, WriteRtf(doc));
        EXPECT_EQ(again.toPlainText(), doc.toPlainText());
    }
}

TEST(RtfWriter, SelectionOfPartOfALineHasNoLineBreak) {
    QTextDocument doc;
    LoadRtf(doc, "{\\rtf1{\\fonttbl{\\f5\\fswiss\\fcharset238 Arial CE;}}\\pard\\tx300\\qr\\f5\\fs18 Hello "
                 "{\\b world}\\par second\\par}");
    // WriteRtf with a range writes only positions 6 to 11, "world", as a complete document.
    const std::string part = WriteRtf(doc, 6, 11);
    EXPECT_EQ(part.substr(0, 35), "{\\rtf1\\ansi\\ansicpg1250\\deff0\\uc1\r\n");
    // The paragraph's tab and alignment are written before the run. The run restarts with \plain,
    // its font renumbered as f1 in the written table, with its size and bold.
    EXPECT_NE(part.find("\\pard\\tx300\\qr\\plain\\f1\\fs18\\b world}"), std::string::npos) << part;
    // The first "\par" found is the one that begins "\pard", so a part of one line is written
    // without a paragraph break.
    EXPECT_EQ(part.find("\\par"), part.find("\\pard"));
    const std::string across = WriteRtf(doc, 6, 15);
    // The range 6 to 15 crosses the break after "world": the break is written, and the text after
    // it ends at "sec".
    EXPECT_NE(across.find("world\\par\r\n"), std::string::npos) << across;
    EXPECT_NE(across.find(" sec}"), std::string::npos) << across;
}

}  // namespace

namespace {

TEST(RtfDevice, LengthsFollowTheDeviceTheDocumentIsLaidOutOn) {
    QTextDocument doc;
    LoadRtf(doc, "{\\rtf1\\pard\\tx1440\\tx2880\\li720 a{\\pict\\pngblip\\picwgoal1440\\pichgoal720 " +
                     SmallPng().toHex().toStdString() + "}\\par}");
    QImage printer(10, 10, QImage::Format_RGB32);
    // 600 dpi given in dots per metre, at 0.0254 m to the inch.
    printer.setDotsPerMeterX(qRound(600 / 0.0254));  // 600 dpi
    printer.setDotsPerMeterY(qRound(600 / 0.0254));
    // FitToDevice lays the lengths out in the units of this device, 600 / 1440 per twip. So tab
    // 2880 becomes 1200, indent 720 becomes 300, and the 1440-twip picture 600 wide.
    FitToDevice(doc, &printer);
    ASSERT_NEAR(DeviceUnitsPerTwip(doc), 600.0 / 1440, 1e-3);
    const QTextBlockFormat f = doc.begin().blockFormat();
    ASSERT_EQ(f.tabPositions().size(), 2);
    EXPECT_NEAR(f.tabPositions()[1].position, 1200, 1);
    EXPECT_NEAR(f.leftMargin(), 300, 1);
    EXPECT_NEAR(Images(doc)[0].width(), 600, 1);
    // The lengths kept for writing do not move.
    EXPECT_EQ(f.property(kTabsTwips).value<QList<int>>(), (QList<int>{1440, 2880}));
    EXPECT_NE(WriteRtf(doc).find("\\pard\\tx1440\\tx2880\\li720"), std::string::npos);
}

}  // namespace
