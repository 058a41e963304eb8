// The wizard's third page offscreen: the protocol written through the
// temporary file and its failures, the toolbar following the selection, the
// font lists, saving, the clipboard and printing.
#include "evaluation/csn_evaluation.h"
#include "evaluation/evaluation_start.h"
#include "evaluation/frmcsn.h"
#include "evaluation/stn_evaluation.h"

#include "common/numbers.h"
#include "common/printing/frmpagesetup.h"
#include "common/printing/print_settings.h"
#include "common/richtext/richtextbox.h"
#include "common/richtext/rtf_reader.h"
#include "platform/core/numtext.h"
#include "platform/qt/forms.h"
#include "platform/qt/launcher.h"
#include "platform/qt/settings.h"
#include "platform/qt/test_seams.h"
#include "platform/qt/ui.h"
#include "tests/evaluation/protocol_support.h"
#include "tests/support/flock_failure.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <gtest/gtest.h>

#include <optional>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using kv::eval::frmCSN;
using kv::eval::kEvaliskWizard;
using kv::eval::kEvaloraWizard;
using kv::eval::WizardVariant;

std::string PageCsnText() {
    std::string s = "Zkou\x9a" "ka {A}\r\n";
    for (double v : {20.6, 50.0, 12.0, 0.78}) s += plat::PasE(v, 23) + "\r\n";
    s += "@v2014cont@\r\n" + plat::PasE(1.5, 23) + "\r\n";
    s += "@#$@@\r\n" + plat::PasE(0.0125, 23) + "\r\nano\r\n";
    return s;
}

QString PlainOf(const std::string& rtf) {
    QTextDocument doc;
    kv::rtf::LoadRtf(doc, rtf);
    return doc.toPlainText();
}

class ProtocolPage : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        plat::SetProgramFolder(dir_.path());
        QDir(dir_.path()).mkpath(QStringLiteral("DAT"));
        data_ = dir_.path() + QStringLiteral("/data");
        QDir().mkpath(data_);
        plat::SaveSetting(plat::kAppKey, QStringLiteral("Data Directory"), QStringLiteral("Directory"), data_);
        kvtest::WriteBytes(dir_.path() + QStringLiteral("/úloha.csn"), PageCsnText());
    }
    void TearDown() override {
        kv::eval::ProtocolWrittenHook = nullptr;
        plat::Unload<frmCSN>();
        QCoreApplication::processEvents();
        plat::DeleteSetting(plat::kAppKey, QStringLiteral("Data Directory"));
        kv::eval::ProgramVariant = &kEvaloraWizard;
        kv::eval::CommandLine.clear();
    }

    frmCSN& Start(const WizardVariant& variant) {
        frmCSN* f = kv::eval::StartEvaluationProgram(variant, {dir_.path() + QStringLiteral("/úloha.")});
        EXPECT_NE(f, nullptr);
        f->show();
        QApplication::setActiveWindow(f);
        QCoreApplication::processEvents();
        return *f;
    }
    // Pages 1 and 2 passed with what they offer.
    frmCSN& OnPage3(const WizardVariant& variant) {
        frmCSN& f = Start(variant);
        f.cmdDalsi->click();
        f.cmdDalsi->click();
        EXPECT_EQ(f.VisiblePage(), 3);
        return f;
    }
    // What the protocol of the present inputs reads as text.
    static QString ExpectedText(const frmCSN& f) {
        const char sep = char(kv::SystemDecimalSeparator().unicode());
        if (f.Variant().standard == kv::eval::Standard::Csn) {
            const auto in = f.CsnInput();
            return PlainOf(kv::eval::BuildCsnProtocol(in, kv::eval::EvaluateCsn(in), prottest::Texts(), sep));
        }
        const auto in = f.StnInput();
        return PlainOf(kv::eval::BuildStnProtocol(in, kv::eval::EvaluateStn(in), prottest::Texts(), sep));
    }
    QStringList LeftInData() const { return QDir(data_).entryList(QDir::Files | QDir::System | QDir::Hidden); }

    // Selects characters from..to of the editor.
    static void Select(frmCSN& f, int from, int to) {
        QTextCursor c = f.txtVysledek->textCursor();
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        f.txtVysledek->setTextCursor(c);
    }

    QTemporaryDir dir_;
    QString data_;
};

TEST_F(ProtocolPage, NextWritesTheProtocolThroughTheTemporaryFile) {
    for (const WizardVariant* v : {&kEvaloraWizard, &kEvaliskWizard}) {
        // The folder stored as typed in another case than on disk is the
        // data folder too, and the work file is made in it.
        for (const QString& stored : {data_, data_ + QStringLiteral("/"), dir_.path() + QStringLiteral("/DATA")}) {
            kvtest::ForEachDecimalSeparator([&](QChar) {
                SCOPED_TRACE(std::string(v->programName) + " " + stored.toStdString());
                plat::SaveSetting(plat::kAppKey, QStringLiteral("Data Directory"), QStringLiteral("Directory"), stored);
                std::string written;
                kv::eval::ProtocolWrittenHook = [&](const QString& path) {
                    EXPECT_EQ(path, data_ + (v->surcharge ? "/evalora.wrk" : "/evalisk.wrk"));
                    written = kvtest::ReadBytes(path);
                };
                frmCSN& f = OnPage3(*v);
                EXPECT_EQ(f.DataDir, data_ + QStringLiteral("/"));
                EXPECT_TRUE(f.cmdOK->isEnabled());
                EXPECT_TRUE(plat::test::ShownMessages().empty());
                EXPECT_TRUE(LeftInData().isEmpty()) << LeftInData().join(' ').toStdString();
                const QString text = f.txtVysledek->toPlainText();
                EXPECT_EQ(text, ExpectedText(f));
                EXPECT_TRUE(text.contains(QStringLiteral("Zkouška {A}")));
                EXPECT_TRUE(text.contains(v->surcharge ? QStringLiteral("VYHODNOCENÍ VÝSLEDKŮ")
                                                       : QStringLiteral("VYHODNOTENIE VÝSLEDKOV")));
                EXPECT_TRUE(written.starts_with("{\\rtf1\r\n"));
                // Again: the separator is not added twice.
                f.cmdZpet->click();
                f.cmdDalsi->click();
                EXPECT_EQ(f.DataDir, data_ + QStringLiteral("/"));
                plat::Unload<frmCSN>();
                QCoreApplication::processEvents();
            });
        }
    }
}

TEST_F(ProtocolPage, BackAndNextReplaceEdits) {
    frmCSN& f = OnPage3(kEvaloraWizard);
    const QString fresh = f.txtVysledek->toPlainText();
    f.txtVysledek->moveCursor(QTextCursor::End);
    f.txtVysledek->insertPlainText(QStringLiteral("ruční poznámka"));
    f.cmdZpet->click();
    f.optTypSurf[1]->setChecked(true);  // another surface: another protocol
    f.cmdDalsi->click();
    const QString text = f.txtVysledek->toPlainText();
    EXPECT_FALSE(text.contains(QStringLiteral("ruční poznámka")));
    EXPECT_NE(text, fresh);
    EXPECT_EQ(text, ExpectedText(f));
    EXPECT_TRUE(text.contains(QStringLiteral("Doporučený teplotní faktor")));
}

TEST_F(ProtocolPage, FailureEmptiesTheEditorDisablesOkAndLeavesNoFile) {
    struct Case {
        const char* what;
        std::function<void(frmCSN&)> spoil;
        QStringList messages;  // before 306
    };
    const QString bad = dir_.path() + QStringLiteral("/chybi");
    std::optional<kvtest::WriteFails> diskFull;
    std::vector<Case> cases = {
        {"the data directory is missing", [bad](frmCSN& f) { f.DataDir = bad; }, {"Cesta k souboru neexistuje."}},
        {"the disk is full", [&diskFull](frmCSN&) { diskFull.emplace("evalora.wrk", ENOSPC); }, {}},
        {"the file vanishes before it is read back",
         [](frmCSN&) { kv::eval::ProtocolWrittenHook = [](const QString& path) { QFile::remove(path); }; }, {}},
    };
    if (::geteuid() != 0) {
        cases.push_back({"the data directory is read-only",
                         [this](frmCSN&) { QFile::setPermissions(data_, QFile::ReadOwner | QFile::ExeOwner); }, {}});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frmCSN& f = OnPage3(kEvaloraWizard);
        ASSERT_FALSE(f.txtVysledek->toPlainText().isEmpty());
        f.cmdZpet->click();
        c.spoil(f);
        for (int i = 0; i <= c.messages.size(); ++i) plat::test::ScriptMsgBox(plat::vbOK);
        const size_t before = plat::test::ShownMessages().size();
        const int beeps = plat::test::BeepCount();
        f.cmdDalsi->click();
        const auto& shown = plat::test::ShownMessages();
        ASSERT_EQ(shown.size(), before + size_t(c.messages.size()) + 1);
        for (int i = 0; i < c.messages.size(); ++i) EXPECT_EQ(shown[before + size_t(i)].text, c.messages[i]);
        EXPECT_EQ(shown.back().text, "Chyba při zpracování úlohy!");
        EXPECT_EQ(shown.back().title, "Pozor");
        EXPECT_EQ(shown.back().flags & 0x70, plat::vbCritical);
        EXPECT_EQ(plat::test::BeepCount(), beeps + 1);
        EXPECT_TRUE(f.txtVysledek->toPlainText().isEmpty());
        EXPECT_FALSE(f.cmdOK->isEnabled());
        EXPECT_EQ(f.VisiblePage(), 3);
        EXPECT_TRUE(LeftInData().isEmpty()) << LeftInData().join(' ').toStdString();
        EXPECT_FALSE(QFileInfo::exists(bad));
        QFile::setPermissions(data_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        diskFull.reset();
        kv::eval::ProtocolWrittenHook = nullptr;
        plat::Unload<frmCSN>();
        QCoreApplication::processEvents();
    }
}

// The data folder is shared and open to everyone: whatever another user put
// under the work file's name beforehand is never written through. A link or
// a file goes by its name and the protocol shows; a folder refuses the
// protocol, naming the path.
TEST_F(ProtocolPage, WhatStandsUnderTheWorkFileNameIsNeverWrittenThrough) {
    const QString elsewhere = dir_.path() + QStringLiteral("/elsewhere");
    QDir().mkpath(elsewhere);
    const QString target = elsewhere + QStringLiteral("/root-only");
    const std::string targetBytes(51000, 'r');
    struct Case {
        const char* what;
        std::function<void(const QString& name)> put;
        bool refused;
    };
    const Case cases[] = {
        {"a link to a root-only file", [&](const QString& name) { QFile::link(target, name); }, false},
        {"a link that leads nowhere",
         [&](const QString& name) { QFile::link(elsewhere + QStringLiteral("/made"), name); }, false},
        {"a file another user's program left",
         [](const QString& name) {
             kvtest::WriteBytes(name, "stale");
             if (::geteuid() == 0) ::chown(name.toUtf8().constData(), 65534, 65534);
         },
         false},
        {"a folder", [](const QString& name) { QDir().mkpath(name + QStringLiteral("/inside")); }, true},
    };
    for (const WizardVariant* v : {&kEvaloraWizard, &kEvaliskWizard}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(v->programName) + ": " + c.what);
            kvtest::WriteBytes(target, targetBytes);
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
            const QString name = data_ + (v->surcharge ? "/evalora.wrk" : "/evalisk.wrk");
            c.put(name);
            if (c.refused) {
                plat::test::ScriptMsgBox(plat::vbOK);
                plat::test::ScriptMsgBox(plat::vbOK);
            }
            const size_t before = plat::test::ShownMessages().size();
            frmCSN& f = OnPage3(*v);
            const std::string after = kvtest::ReadBytes(target);
            EXPECT_TRUE(after == targetBytes) << "the root-only file now holds " << after.size() << " bytes";
            EXPECT_FALSE(QFileInfo::exists(elsewhere + QStringLiteral("/made")));
            EXPECT_TRUE(LeftInData().isEmpty()) << LeftInData().join(' ').toStdString();
            const auto& shown = plat::test::ShownMessages();
            if (c.refused) {
                ASSERT_EQ(shown.size(), before + 2);
                EXPECT_EQ(shown[before].text,
                          "Pracovní soubor nelze vytvořit: pod jeho jménem je složka, nebo soubor či odkaz, který "
                          "nelze odstranit.\r\nOdstraňte nebo přejmenujte to, co je pod tímto jménem, a akci "
                          "opakujte:\r\n" + name);
                EXPECT_EQ(shown[before + 1].text, "Chyba při zpracování úlohy!");
                EXPECT_TRUE(f.txtVysledek->toPlainText().isEmpty());
                EXPECT_TRUE(QFileInfo::exists(name + QStringLiteral("/inside")));
                QDir(name).removeRecursively();
            } else {
                EXPECT_EQ(shown.size(), before);
                EXPECT_EQ(f.txtVysledek->toPlainText(), ExpectedText(f));
                EXPECT_FALSE(QFileInfo(name).isSymLink());
            }
            plat::Unload<frmCSN>();
            QCoreApplication::processEvents();
        }
    }
}

TEST_F(ProtocolPage, ToolbarFollowsTheSelection) {
    frmCSN& f = OnPage3(kEvaloraWizard);
    EXPECT_EQ(f.Button("LEFT")->isChecked(), true);
    EXPECT_EQ(f.Button("BOLD")->toolTip(), "Tučné");
    EXPECT_EQ(f.cmbFontSize->toolTip(), "Velikost písma");
    f.txtVysledek->SetTextRtf(
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}"
        "\\pard\\qc\\f0\\fs20 ab\\b cd\\b0\\fs28 ef\\par"
        "\\pard\\f1\\fs20 gh\\par}");
    struct Step {
        const char* what;
        int from, to;
        bool bold;
        const char* alignment;  // the pressed button, or "" for none
        QString size, name;     // what the lists show afterwards
    };
    f.cmbFontSize->setEditText(QStringLiteral("6"));
    f.cmbFontName->setEditText(QStringLiteral("Arial"));
    const Step steps[] = {
        {"partly bold, one size", 0, 3, false, "CENTER", "10", "Arial"},
        {"all bold", 2, 4, true, "CENTER", "10", "Arial"},
        {"mixed sizes keep the list's text", 3, 6, false, "CENTER", "10", "Arial"},
        {"across paragraphs: mixed alignment and font", 5, 8, false, "", "", "Arial"},
        {"the second paragraph", 7, 9, false, "LEFT", "10", "Courier New"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        Select(f, s.from, s.to);
        EXPECT_EQ(f.Button("BOLD")->isChecked(), s.bold);
        for (const char* key : {"LEFT", "CENTER", "RIGHT"})
            EXPECT_EQ(f.Button(key)->isChecked(), std::string(key) == s.alignment) << key;
        if (!s.size.isEmpty()) { EXPECT_EQ(f.cmbFontSize->currentText(), s.size); }
        EXPECT_EQ(f.cmbFontName->currentText(), s.name);
    }

    // Bold from the button: the partly bold selection becomes bold, which the
    // next selection change shows.
    Select(f, 0, 3);
    ASSERT_FALSE(f.Button("BOLD")->isChecked());
    f.Button("BOLD")->click();
    EXPECT_EQ(f.txtVysledek->SelBold(), std::optional<bool>(true));
    Select(f, 1, 2);
    Select(f, 0, 3);
    EXPECT_TRUE(f.Button("BOLD")->isChecked());

    // Alignment: one of the group, the focus to the editor.
    f.cmdZpet->setFocus();
    f.Button("RIGHT")->click();
    EXPECT_EQ(f.txtVysledek->SelAlignment(), std::optional(kv::RichAlignment::Right));
    EXPECT_TRUE(f.Button("RIGHT")->isChecked());
    EXPECT_FALSE(f.Button("CENTER")->isChecked());
    f.Button("RIGHT")->click();  // pressing the pressed one keeps it
    EXPECT_TRUE(f.Button("RIGHT")->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), f.txtVysledek);
}

TEST_F(ProtocolPage, FontListsActOnAClickOrAfterEnter) {
    frmCSN& f = OnPage3(kEvaliskWizard);
    EXPECT_EQ(f.cmbFontName->itemText(0), "Arial");
    EXPECT_EQ(f.cmbFontSize->count(), 44);
    EXPECT_EQ(f.cmbFontSize->itemText(0), "5");
    EXPECT_EQ(f.cmbFontSize->itemText(43), "48");
    Select(f, 0, 5);
    const double before = f.txtVysledek->SelFontSize().value_or(0);

    // Typed: nothing until Enter.
    f.cmbFontSize->setEditText(QStringLiteral("14"));
    EXPECT_EQ(f.txtVysledek->SelFontSize(), std::optional<double>(before));
    QTest::keyClick(f.cmbFontSize->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(f.txtVysledek->SelFontSize(), std::optional<double>(14));
    EXPECT_EQ(QApplication::focusWidget(), f.txtVysledek);

    // A listed entry acts at once (the list's Click); a name after Enter.
    Select(f, 0, 5);
    f.cmbFontSize->setCurrentIndex(f.cmbFontSize->findText(QStringLiteral("20")));
    emit f.cmbFontSize->activated(f.cmbFontSize->currentIndex());
    EXPECT_EQ(f.txtVysledek->SelFontSize(), std::optional<double>(20));
    f.cmbFontName->setEditText(QStringLiteral("Courier New"));
    QTest::keyClick(f.cmbFontName->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(f.txtVysledek->SelFontName(), std::optional<QString>(QStringLiteral("Courier New")));
    // A size that is no number does nothing.
    f.cmbFontSize->setEditText(QStringLiteral("velké"));
    QTest::keyClick(f.cmbFontSize->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(f.txtVysledek->SelFontSize(), std::optional<double>(20));

    // Before the window was first activated the lists leave the box alone.
    f.FormActivated = false;
    f.cmbFontSize->setEditText(QStringLiteral("30"));
    QTest::keyClick(f.cmbFontSize->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(f.txtVysledek->SelFontSize(), std::optional<double>(20));
}

TEST_F(ProtocolPage, SaveWritesTheEditorsRtfUnderTheNameAsTyped) {
    frmCSN& f = OnPage3(kEvaloraWizard);
    const QString target = data_ + QStringLiteral("/protokol");
    plat::test::ScriptSaveDialog(target);
    f.Button("SAVE")->click();
    const auto& dialog = plat::test::ShownFileDialogs().back();
    EXPECT_EQ(dialog.kind, plat::test::ShownFileDialog::Save);
    EXPECT_EQ(dialog.title, "Uložení souboru");
    EXPECT_EQ(dialog.filter, "všechny soubory (*.*)|*.*|soubory rtf (*.rtf)|*.rtf|");
    EXPECT_EQ(dialog.initialDir, data_);
    EXPECT_EQ(dialog.fileName, "");
    EXPECT_EQ(kvtest::ReadBytes(target), f.txtVysledek->TextRtf() + "\r\n");
    EXPECT_TRUE(plat::test::ShownMessages().empty());

    // Cancel: nothing written, nothing said.
    kvtest::WriteBytes(target, "old");
    plat::test::ScriptFileDialogCancel();
    f.Button("SAVE")->click();
    EXPECT_EQ(kvtest::ReadBytes(target), "old");
    EXPECT_TRUE(plat::test::ShownMessages().empty());

    // A read-only file and a missing folder are refused; nothing is changed.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::ReadUser);
    struct Refused {
        QString path;
        QString message;
    };
    const Refused refused[] = {
        {target, QString::fromLocal8Bit(std::generic_category().message(EACCES))},
        {dir_.path() + "/nikde/protokol.rtf", "Cesta k souboru neexistuje."},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.path.toStdString());
        const int beeps = plat::test::BeepCount();
        plat::test::ScriptSaveDialog(r.path);
        plat::test::ScriptMsgBox(plat::vbOK);
        f.Button("SAVE")->click();
        EXPECT_EQ(plat::test::BeepCount(), beeps + 1);
        const auto& m = plat::test::ShownMessages().back();
        EXPECT_EQ(m.text, r.message);
        EXPECT_EQ(m.title, "Pozor");
        EXPECT_EQ(m.flags & 0x70, plat::vbExclamation);
        EXPECT_FALSE(f.txtVysledek->toPlainText().isEmpty());
    }
    EXPECT_EQ(kvtest::ReadBytes(target), "old");
    EXPECT_EQ(QDir(data_).entryList(QDir::Files | QDir::Hidden), QStringList{"protokol"});
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
}

TEST_F(ProtocolPage, CopyAndCutPutRtfOnly) {
    frmCSN& f = OnPage3(kEvaliskWizard);
    const QString whole = f.txtVysledek->toPlainText();
    const int at = int(whole.indexOf(QStringLiteral("Názov")));
    ASSERT_GE(at, 0);
    for (const char* key : {"COPY", "CUT"}) {
        SCOPED_TRACE(key);
        QApplication::clipboard()->setText(QStringLiteral("před"));
        Select(f, at, at + 5);
        f.Button(key)->click();
        const QMimeData* data = QApplication::clipboard()->mimeData();
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->formats(), QStringList{"text/rtf"});
        EXPECT_EQ(PlainOf(data->data("text/rtf").toStdString()), QStringLiteral("Názov"));
    }
    EXPECT_EQ(f.txtVysledek->toPlainText(), QString(whole).remove(at, 5));
    // Paste puts it back at the cursor.
    Select(f, at, at);
    f.Button("PASTE")->click();
    EXPECT_EQ(f.txtVysledek->toPlainText(), whole);
}

TEST_F(ProtocolPage, PrintGoesThroughTheSharedPrintCommand) {
    QTemporaryDir folder;
    plat::test::SetPrintFolder(folder.path());
    frmCSN& f = OnPage3(kEvaloraWizard);
    struct Case {
        const char* what;
        int16_t type;
        bool selection;
        int jobs, copiesPerJob;
    };
    const Case cases[] = {
        {"individual margins: a job per copy", kv::kOwnMargins, false, 3, 1},
        {"standard margins with a selection", kv::kStandardMargins, true, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kv::eval::ProtocolPrint.type = c.type;
        if (c.selection) Select(f, 0, 20);
        else Select(f, 0, 0);
        const size_t before = plat::test::PrintedJobs().size();
        plat::test::ScriptPrintDialog(true, 3);
        f.Button("PRINT")->click();
        EXPECT_EQ(plat::test::ShownDialogs().back().title, "Tisk");
        const auto& jobs = plat::test::PrintedJobs();
        ASSERT_EQ(jobs.size(), before + size_t(c.jobs));
        for (size_t i = before; i < jobs.size(); ++i) {
            EXPECT_TRUE(jobs[i].ok);
            EXPECT_EQ(jobs[i].copies, c.copiesPerJob);
            EXPECT_EQ(jobs[i].selection, c.selection);
        }
    }
    // Cancel prints nothing.
    const size_t before = plat::test::PrintedJobs().size();
    plat::test::ScriptPrintDialog(false);
    f.Button("PRINT")->click();
    EXPECT_EQ(plat::test::PrintedJobs().size(), before);
    EXPECT_TRUE(plat::test::ShownMessages().empty());
}

TEST_F(ProtocolPage, PageSetupChangesThePrintSettings) {
    frmCSN& f = OnPage3(kEvaloraWizard);
    kv::eval::ProtocolPrint.type = kv::kOwnMargins;
    plat::test::ScriptModal([](QWidget& w) {
        auto& d = static_cast<kv::frmPageSetup&>(w);
        d.optTisk[0]->setChecked(true);
        d.cmdOK->click();
    }, "frmPageSetup");
    f.Button("PROP")->click();
    EXPECT_EQ(kv::eval::ProtocolPrint.type, kv::kStandardMargins);
    EXPECT_EQ(plat::GetSetting(plat::kAppKey, "Settings", "PrintCMargins"), "0");
}

}  // namespace
