// Rich-text printing by pages inside margins, and Qt's document printing.
#include "common/printing/richprint.h"
#include "common/richtext/rtf_reader.h"
#include "platform/qt/printer.h"
#include "tests/common/printing/printing_support.h"

#include <QBuffer>
#include <QPrinter>
#include <QTextCursor>
#include <QTextDocument>

namespace {

using printtest::PdfPages;
using printtest::Squeezed;
using kv::PrintOutcome;

struct A4 {
    A4() { plat::test::SetPaperTwips(11906, 16838); }
};

// Margins of the default region: a twentieth of the sheet on every side.
PrintOutcome PrintWithDefaultMargins(const QTextDocument& doc) {
    return kv::PrintRichText(doc, 595, 842, 595, 842);
}

TEST(PrintRichText, GoldenProtocolRunsOverSeveralPagesEveryLineOnceInOrder) {
    printtest::PrintFolder folder;
    A4 paper;
    QTextDocument doc;
    kv::rtf::LoadRtf(doc, printtest::Golden("balance_condensing"));
    ASSERT_EQ(PrintWithDefaultMargins(doc), PrintOutcome::Printed);
    ASSERT_EQ(plat::test::PrintedJobs().size(), 1u);
    const auto& job = plat::test::PrintedJobs()[0];
    EXPECT_TRUE(job.ok);
    EXPECT_EQ(job.copies, 1);
    const QStringList pages = PdfPages(job.file);
    ASSERT_GE(pages.size(), 2);
    EXPECT_TRUE(pages.first().contains(QStringLiteral("TROJROZMĚRNÉ"))) << pages.first().toStdString();
    EXPECT_TRUE(Squeezed(pages.last()).contains(Squeezed(QStringLiteral("Konec protokolu výpočtu."))))
        << pages.last().toStdString();
    // No line is lost at a page break and none is printed twice.
    EXPECT_EQ(Squeezed(pages.join(QString())), Squeezed(doc.toPlainText()));
}

// Both print types over many pages, of paragraphs of every length: each
// line stands once, on one page, whichever page it falls on (Qt's layout
// starts its pages at whole 64ths of a unit; counted from the page size
// itself, a line opening page 10 or later was taken for the page before,
// and was printed in both pages' text).
TEST(PrintRichText, ManyPagesCarryEveryLineOnce) {
    printtest::PrintFolder folder;
    A4 paper;
    QString text;
    for (int paragraph = 0, word = 0; paragraph < 700; ++paragraph) {
        for (int i = 0; i < paragraph % 45 + 1; ++i) text += QStringLiteral("slovo%1 ").arg(++word);
        text += QLatin1Char('\n');
    }
    QTextDocument doc;
    doc.setPlainText(text);
    ASSERT_EQ(PrintWithDefaultMargins(doc), PrintOutcome::Printed);
    ASSERT_EQ(kv::PrintStandard(doc), PrintOutcome::Printed);
    const auto& jobs = plat::test::PrintedJobs();
    ASSERT_EQ(jobs.size(), 2u);
    for (const char* type : {"own margins", "standard margins"}) {
        SCOPED_TRACE(type);
        const QStringList pages = PdfPages(jobs[type[0] == 'o' ? 0 : 1].file);
        EXPECT_GT(pages.size(), 18);
        EXPECT_EQ(Squeezed(pages.join(QString())), Squeezed(text));
    }
}

// A damaged protocol of words far longer than a line: broken anywhere, as
// the viewer shows it, it prints in both print types, where laying it out
// again for each page took minutes; the first page opens with its start,
// the last closes with its end. Printing runs where the programs run it, on
// the GUI thread, so a print that no longer ends stops the run at the hang
// guard's deadline, naming itself, instead of at CTest's. How long it takes
// is for the bench.
TEST(PrintRichText, WordsLongerThanAnyLinePrintBrokenAnywhereWithoutHanging) {
    printtest::PrintFolder folder;
    A4 paper;
    struct Case {
        const char* what;
        int words, letters;
        std::vector<bool> standard;  // the print types; the standard one once, its layout is the same
    };
    const Case cases[] = {{"one word of 1 000 000 letters", 1, 1000000, {false, true}},
                          {"2 000 words of 1 001 letters", 2000, 1001, {false}}};
    for (const Case& c : cases) {
        QString text;
        for (int w = 0; w < c.words; ++w) text += QString(c.letters, QLatin1Char('m')) + QLatin1Char(' ');
        text.replace(0, 7, QStringLiteral("ZACATEK"));
        text.replace(text.size() - 6, 5, QStringLiteral("KONEC"));
        QTextDocument doc;
        doc.setPlainText(text);
        for (const bool standard : c.standard) {
            SCOPED_TRACE(testing::Message() << c.what << (standard ? ", standard margins" : ", own margins"));
            {
                kvtest::HangGuard deadline(kvtest::kHangGuard, std::string("printing ") + c.what +
                                                                         (standard ? ", standard margins" : ""));
                ASSERT_EQ(standard ? kv::PrintStandard(doc) : PrintWithDefaultMargins(doc), PrintOutcome::Printed);
            }
            QPdfDocument pdf;
            ASSERT_EQ(pdf.load(plat::test::PrintedJobs().back().file), QPdfDocument::Error::None);
            // 6 000 letters at most on a page.
            EXPECT_GT(pdf.pageCount(), c.words * c.letters / 6000);
            EXPECT_TRUE(Squeezed(pdf.getAllText(0).text()).startsWith(QStringLiteral("ZACATEKmmm")));
            EXPECT_TRUE(Squeezed(pdf.getAllText(pdf.pageCount() - 1).text()).endsWith(QStringLiteral("mmmKONEC")));
        }
    }
}

TEST(PrintRichText, PagesFollowTheRegion) {
    printtest::PrintFolder folder;
    A4 paper;
    QTextDocument doc;
    kv::rtf::LoadRtf(doc, printtest::Golden("balance_condensing"));
    ASSERT_EQ(PrintWithDefaultMargins(doc), PrintOutcome::Printed);
    // The same text in a region half as wide needs more pages.
    ASSERT_EQ(kv::PrintRichText(doc, 595, 842, 595 + 5000, 842), PrintOutcome::Printed);
    QTextDocument empty;
    ASSERT_EQ(PrintWithDefaultMargins(empty), PrintOutcome::Printed);
    const auto& jobs = plat::test::PrintedJobs();
    ASSERT_EQ(jobs.size(), 3u);
    const int wide = int(PdfPages(jobs[0].file).size()), narrow = int(PdfPages(jobs[1].file).size());
    EXPECT_GT(narrow, wide);
    EXPECT_EQ(narrow, kv::RichTextPageCount(doc, 11906 - 595 - 5595, 16838 - 2 * 842));
    EXPECT_EQ(Squeezed(PdfPages(jobs[1].file).join(QString())), Squeezed(doc.toPlainText()));
    // An empty text still prints one (empty) page.
    const QStringList blank = PdfPages(jobs[2].file);
    ASSERT_EQ(blank.size(), 1);
    EXPECT_TRUE(Squeezed(blank[0]).isEmpty());
}

TEST(PrintRichText, MarginsThatLeaveNothingPrintNothing) {
    printtest::PrintFolder folder;
    A4 paper;
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("text"));
    for (auto [l, t, r, b] : {std::array{6000, 842, 5906, 842}, std::array{595, 9000, 595, 7838},
                              std::array{595, 842, 12000, 842}}) {
        SCOPED_TRACE(testing::Message() << l << " " << t << " " << r << " " << b);
        EXPECT_EQ(kv::PrintRichText(doc, l, t, r, b), PrintOutcome::NoPrintableArea);
    }
    EXPECT_TRUE(plat::test::PrintedJobs().empty());
}

TEST(PrintRichText, TextStandsInsideTheMarginsOfTheSheet) {
    printtest::PrintFolder folder;
    A4 paper;
    QTextDocument doc;
    kv::rtf::LoadRtf(doc, "{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\f0\\fs40 "
                          "MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM\\par}");
    // 3 cm of margin left, 2 cm right, 5 cm at the top.
    ASSERT_EQ(kv::PrintRichText(doc, 1701, 2835, 1134, 842), PrintOutcome::Printed);
    const QImage page = printtest::PdfPageImage(plat::test::PrintedJobs()[0].file, 0);
    ASSERT_FALSE(page.isNull());
    // Ink only inside the region (36 dpi: one pixel is 40 twips).
    int minX = page.width(), maxX = -1, minY = page.height();
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 128) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
            }
    ASSERT_GE(maxX, 0);
    EXPECT_NEAR(minX * 40, 1701, 120);
    EXPECT_LE(maxX * 40, 11906 - 1134 + 40);
    EXPECT_GT(maxX * 40, 11906 - 1134 - 1500);  // the line is broken near the right margin
    EXPECT_NEAR(minY * 40, 2835, 200);
}

// A red picture in the text: the standard print shows it, the print inside
// margins keeps only its place.
TEST(PrintRichText, PicturesPrintOnlyWithTheStandardMargins) {
    printtest::PrintFolder folder;
    A4 paper;
    QImage red(40, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        red.save(&buffer, "PNG");
    }
    QTextDocument doc;
    kv::rtf::LoadRtf(doc, "{\\rtf1\\pard before\\par {\\pict\\pngblip\\picwgoal2880\\pichgoal2880 " +
                              png.toHex().toStdString() + "}\\par after\\par}");
    ASSERT_EQ(kv::PrintStandard(doc), PrintOutcome::Printed);
    ASSERT_EQ(PrintWithDefaultMargins(doc), PrintOutcome::Printed);
    const auto& jobs = plat::test::PrintedJobs();
    ASSERT_EQ(jobs.size(), 2u);
    const auto redPixels = [](const QImage& img) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb p = img.pixel(x, y);
                if (qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80) ++n;
            }
        return n;
    };
    const int standard = redPixels(printtest::PdfPageImage(jobs[0].file, 0));
    EXPECT_NEAR(standard, 72 * 72, 300);  // two inches square at 36 dpi
    EXPECT_EQ(redPixels(printtest::PdfPageImage(jobs[1].file, 0)), 0);
    const QString text = Squeezed(PdfPages(jobs[1].file).join(QString()));
    EXPECT_EQ(text, QStringLiteral("beforeafter"));
}

TEST(PrintRichText, ARefusedJobIsReportedAsFailed) {
    A4 paper;
    plat::test::SetPrintFolder(QStringLiteral("/nonexistent-folder/for/jobs"));
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("text"));
    EXPECT_EQ(PrintWithDefaultMargins(doc), PrintOutcome::Failed);
    EXPECT_EQ(kv::PrintStandard(doc), PrintOutcome::Failed);
    ASSERT_EQ(plat::test::PrintedJobs().size(), 2u);
    EXPECT_FALSE(plat::test::PrintedJobs()[0].ok);
    EXPECT_FALSE(plat::test::PrintedJobs()[1].ok);
}

}  // namespace

