// A word processor reads what we read: LibreOffice converts a calculation
// protocol and the file our writer makes of it to text, and both give the
// text our reader gives. Run as its own CTest test (rtf_libreoffice); skipped
// with a message where soffice is not installed.
#include "common/richtext/rtf_reader.h"
#include "common/richtext/rtf_writer.h"
#include "tests/common/richtext/rtf_test_support.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// Lines with runs of blanks and tabs made one blank, trimmed, empty lines
// left out.
QStringList Normalised(QString text) {
    text.replace(QChar(0x00A0), QChar(' ')).replace(QChar::LineSeparator, QChar('\n'));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList out;
    for (QString line : text.split('\n')) {
        line = line.replace(QRegularExpression("\\s+", QRegularExpression::UseUnicodePropertiesOption), " ").trimmed();
        if (!line.isEmpty()) out.append(line);
    }
    return out;
}

// What LibreOffice makes of an RTF file: `filter` names the target
// ("txt:Text (encoded):UTF8", "rtf"); the bytes of the converted file.
std::string Converted(const QString& soffice, const QTemporaryDir& dir, const QString& rtfFile, const QString& filter,
                      const QString& extension) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    const QString outDir = dir.filePath("out_" + extension);
    p.start(soffice, {"-env:UserInstallation=file://" + dir.filePath("profile"), "--headless", "--convert-to",
                      filter, "--outdir", outDir, rtfFile});
    EXPECT_TRUE(p.waitForFinished(kvtest::kHangGuardMs)) << "soffice did not finish";
    const std::string bytes =
        kvtest::ReadBytes(outDir + "/" + QFileInfo(rtfFile).completeBaseName() + "." + extension);
    EXPECT_FALSE(bytes.empty()) << "nothing from soffice: " << p.readAll().toStdString();
    return bytes;
}

QString ConvertedText(const QString& soffice, const QTemporaryDir& dir, const QString& rtfFile) {
    QString s = QString::fromUtf8(Converted(soffice, dir, rtfFile, "txt:Text (encoded):UTF8", "txt"));
    if (s.startsWith(QChar(0xFEFF))) s.remove(0, 1);
    return s;
}

TEST(RtfLibreOffice, ProtocolAndWrittenFileGiveTheReadersText) {
    QString soffice = QStandardPaths::findExecutable("soffice");
    if (soffice.isEmpty()) soffice = QStandardPaths::findExecutable("libreoffice");
    if (soffice.isEmpty()) GTEST_SKIP() << "soffice is not installed: the comparison with LibreOffice is skipped";

    QTemporaryDir dir;
    for (const char* name : {"temperatures", "balance_condensing"}) {
        SCOPED_TRACE(name);
        const std::string original = rtftest::Golden(name);
        QTextDocument doc;
        kv::rtf::LoadRtf(doc, original);
        const QStringList ours = Normalised(doc.toPlainText());

        const QString golden = dir.filePath(QString("golden_%1.rtf").arg(name));
        const QString written = dir.filePath(QString("written_%1.rtf").arg(name));
        kvtest::WriteBytes(golden, original);
        kvtest::WriteBytes(written, kv::rtf::WriteRtf(doc));
        EXPECT_EQ(Normalised(ConvertedText(soffice, dir, golden)), ours);
        EXPECT_EQ(Normalised(ConvertedText(soffice, dir, written)), ours);

        // The formatting LibreOffice took from our file, as it writes it back
        // in RTF: per run family, size, styles, colour and highlight, per
        // paragraph alignment and tab stops.
        QTextDocument back;
        kv::rtf::LoadRtf(back, Converted(soffice, dir, written, "rtf", "rtf"));
        std::vector<rtftest::Paragraph> a = rtftest::Describe(doc), b = rtftest::Describe(back);
        auto nonEmpty = [](std::vector<rtftest::Paragraph>& v) {
            std::erase_if(v, [](const rtftest::Paragraph& p) { return p.text.isEmpty(); });
        };
        nonEmpty(a);
        nonEmpty(b);
        // LibreOffice keeps a run of blanks as blanks alternating with the
        // six-per-em space U+2006.
        for (rtftest::Paragraph& p : b) {
            p.text.remove(QChar(0x2006));
            for (rtftest::Run& r : p.runs) r.text.remove(QChar(0x2006));
        }
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << "paragraph " << i;
    }
}

}  // namespace
