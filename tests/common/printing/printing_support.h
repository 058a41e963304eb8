// What the printing tests read back: the PDF files of the test-mode print
// jobs (page count, the text of each page, a page as a picture), and a
// print folder of their own.
#pragma once

#include "platform/qt/settings.h"
#include "platform/qt/test_seams.h"
#include "tests/support/test_support.h"

#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace printtest {

// The text of every page of a PDF file; empty when it cannot be read.
inline QStringList PdfPages(const QString& file) {
    QPdfDocument pdf;
    if (pdf.load(file) != QPdfDocument::Error::None) return {};
    QStringList pages;
    for (int i = 0; i < pdf.pageCount(); ++i) pages << pdf.getAllText(i).text();
    return pages;
}

// One page rendered at 36 dpi.
inline QImage PdfPageImage(const QString& file, int page) {
    QPdfDocument pdf;
    if (pdf.load(file) != QPdfDocument::Error::None) return {};
    const QSizeF points = pdf.pagePointSize(page);
    const QImage rendered = pdf.render(page, (points / 2).toSize());
    // The renderer leaves the paper transparent: put it on white.
    QImage sheet(rendered.size(), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter(&sheet).drawImage(0, 0, rendered);
    return sheet;
}

// Text without any white space, so that the layout's breaks and the
// reader's spacing do not count.
inline QString Squeezed(const QString& text) {
    QString out = text;
    out.remove(QRegularExpression(QStringLiteral("\\s")));
    return out;
}

// Each test prints into a folder of its own.
class PrintFolder {
public:
    PrintFolder() { plat::test::SetPrintFolder(dir_.path()); }
    QString Path() const { return dir_.path(); }
private:
    QTemporaryDir dir_;
};

// The print dialog accepted with these choices.
inline void ScriptPrint(int copies, plat::test::PrintRangeChoice range = plat::test::PrintRangeChoice::AsOffered,
                        int16_t orientation = 0, const QString& toFile = QString()) {
    plat::test::PrintDialogScript script;
    script.copies = copies;
    script.range = range;
    script.orientation = orientation;
    script.toFile = toFile;
    plat::test::ScriptPrintDialog(script);
}

// Tests that read or store print settings start from none.
class FreshSettings : public ::testing::Test {
protected:
    void SetUp() override { plat::DeleteSetting(plat::kAppKey, QStringLiteral("Settings")); }
};

inline std::string Golden(const char* name) {
    return kvtest::ReadBytes(kvtest::SourceDir() + "/tests/calc/golden/" + name + "/task.out");
}

}  // namespace printtest
