// The print command: the dialog, the two print types, the range, copies,
// Cancel and the failures it reports.
#include "common/printing/print_command.h"
#include "common/printing/print_settings.h"
#include "platform/qt/printer.h"
#include "platform/qt/ui.h"
#include "tests/common/printing/printing_support.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QPrinter>

namespace {

using plat::test::PrintRangeChoice;
using printtest::PdfPages;
using printtest::Squeezed;
using PrintCommand = printtest::FreshSettings;

// "alpha", "beta", "gamma" with "beta" selected.
struct Protocol {
    Protocol() {
        plat::test::SetPaperTwips(11906, 16838);
        doc.setPlainText(QStringLiteral("alpha\nbeta\ngamma"));
        selection = QTextCursor(&doc);
        selection.setPosition(6);
        selection.setPosition(10, QTextCursor::KeepAnchor);
    }
    void Print(const kv::PrintSettings& settings) {
        kv::PrintRichTextCommand(doc, selection, settings, kv::kEvaluationPrinting,
                                 [this](bool on) {
                                     status.push_back(on);
                                     EXPECT_TRUE(plat::IsBusyCursor());
                                 });
    }
    QTextDocument doc;
    QTextCursor selection;
    std::vector<bool> status;
};

kv::PrintSettings Settings(int16_t type) {
    kv::PrintSettings s = kv::LoadPrintSettings(kv::kEvaluationPrintKeys);
    s.type = type;
    return s;
}

QStringList PrintedTexts() {
    QStringList texts;
    for (const auto& job : plat::test::PrintedJobs()) texts << Squeezed(PdfPages(job.file).join(QString()));
    return texts;
}

TEST_F(PrintCommand, RangeCopiesAndTypeDecideTheJobs) {
    struct Case {
        const char* name;
        int16_t type;
        PrintRangeChoice range;
        QStringList texts;   // one per job
        int copiesPerJob;
        bool selection;
    };
    const Case cases[] = {
        {"own margins, all", kv::kOwnMargins, PrintRangeChoice::All, {"alphabetagamma", "alphabetagamma", "alphabetagamma"}, 1, false},
        {"own margins, selection", kv::kOwnMargins, PrintRangeChoice::Selection, {"beta", "beta", "beta"}, 1, true},
        {"standard, selection", kv::kStandardMargins, PrintRangeChoice::AsOffered, {"beta"}, 3, true},
        {"standard, all", kv::kStandardMargins, PrintRangeChoice::All, {"alphabetagamma"}, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        printtest::PrintFolder folder;
        plat::test::Reset();
        plat::test::SetPrintFolder(folder.Path());
        Protocol p;
        printtest::ScriptPrint(3, c.range);
        p.Print(Settings(c.type));
        EXPECT_EQ(PrintedTexts(), c.texts);
        for (const auto& job : plat::test::PrintedJobs()) {
            EXPECT_TRUE(job.ok);
            EXPECT_EQ(job.copies, c.copiesPerJob);
            EXPECT_EQ(job.selection, c.selection);
        }
        ASSERT_EQ(plat::test::ShownPrintDialogs().size(), 1u);
        EXPECT_EQ(plat::test::ShownPrintDialogs()[0].title, QStringLiteral("Tisk"));
        EXPECT_TRUE(plat::test::ShownPrintDialogs()[0].allowSelection);
        EXPECT_TRUE(plat::test::ShownMessages().empty());
        EXPECT_EQ(p.status, (std::vector<bool>{true, false}));
        EXPECT_FALSE(plat::IsBusyCursor());
        EXPECT_EQ(plat::ProgramPrinter().copyCount(), 3);  // the dialog's choice stays
    }
}

TEST_F(PrintCommand, WithoutASelectionItIsNotOffered) {
    printtest::PrintFolder folder;
    Protocol p;
    p.selection.clearSelection();
    plat::test::ScriptPrintDialog(true, 1);
    p.Print(Settings(kv::kOwnMargins));
    ASSERT_EQ(plat::test::ShownPrintDialogs().size(), 1u);
    EXPECT_FALSE(plat::test::ShownPrintDialogs()[0].allowSelection);
    EXPECT_EQ(PrintedTexts(), QStringList{"alphabetagamma"});
}

TEST_F(PrintCommand, CancelPrintsNothingAndSaysNothing) {
    printtest::PrintFolder folder;
    Protocol p;
    plat::test::ScriptPrintDialog(false);
    p.Print(Settings(kv::kOwnMargins));
    EXPECT_TRUE(plat::test::PrintedJobs().empty());
    EXPECT_TRUE(plat::test::ShownMessages().empty());
    EXPECT_TRUE(p.status.empty());
}

TEST_F(PrintCommand, ARegionWithoutAreaIsReportedNotPrinted) {
    printtest::PrintFolder folder;
    Protocol p;
    kv::PrintSettings zero = Settings(kv::kOwnMargins);
    zero.width = 0;  // stored so earlier, or made for other paper
    plat::test::ScriptPrintDialog(true, 2);
    plat::test::ScriptMsgBox(plat::vbOK);
    p.Print(zero);
    EXPECT_TRUE(plat::test::PrintedJobs().empty());
    ASSERT_EQ(plat::test::ShownMessages().size(), 1u);
    EXPECT_EQ(plat::test::ShownMessages()[0].text, plat::LoadResString(2225));
    EXPECT_EQ(plat::test::ShownMessages()[0].title, QStringLiteral("Pozor"));
    EXPECT_EQ(p.status, (std::vector<bool>{true, false}));
    EXPECT_FALSE(plat::IsBusyCursor());
}

TEST_F(PrintCommand, AFailedJobIsReportedAndStopsTheCopies) {
    plat::test::SetPrintFolder(QStringLiteral("/nonexistent-folder/for/jobs"));
    for (int16_t type : {kv::kOwnMargins, kv::kStandardMargins}) {
        SCOPED_TRACE(type);
        plat::test::Reset();
        plat::test::SetPrintFolder(QStringLiteral("/nonexistent-folder/for/jobs"));
        Protocol p;
        plat::test::ScriptPrintDialog(true, 3);
        plat::test::ScriptMsgBox(plat::vbOK);
        p.Print(Settings(type));
        ASSERT_EQ(plat::test::PrintedJobs().size(), 1u);
        EXPECT_FALSE(plat::test::PrintedJobs()[0].ok);
        ASSERT_EQ(plat::test::ShownMessages().size(), 1u);
        EXPECT_EQ(plat::test::ShownMessages()[0].text, plat::LoadResString(2226));
        EXPECT_EQ(p.status, (std::vector<bool>{true, false}));
        EXPECT_FALSE(plat::IsBusyCursor());
    }
}

TEST_F(PrintCommand, CopiesToAPdfFileGoIntoThatOneFile) {
    printtest::PrintFolder folder;
    Protocol p;
    const QString file = folder.Path() + QStringLiteral("/protokol.pdf");
    printtest::ScriptPrint(3, PrintRangeChoice::All, 0, file);
    p.Print(Settings(kv::kOwnMargins));
    ASSERT_EQ(plat::test::PrintedJobs().size(), 1u);
    EXPECT_EQ(plat::test::PrintedJobs()[0].file, file);
    const QStringList pages = PdfPages(file);
    ASSERT_EQ(pages.size(), 3);
    for (const QString& page : pages) EXPECT_EQ(Squeezed(page), QStringLiteral("alphabetagamma"));
}

}  // namespace
