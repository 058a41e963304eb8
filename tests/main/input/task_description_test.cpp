// The task description form: the header record, the field rules, the
// editors' sequence, activation and closing with the solver input.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QFileInfo>
#include <chrono>
#include <limits>
#include <sys/stat.h>

#include "main/input/frmfilebox1.h"
#include "common/numbers.h"
#include "main/task/records.h"
#include "platform/core/files.h"
#include "platform/qt/forms.h"
#include "platform/qt/strings.h"
#include "platform/qt/test_seams.h"
#include "platform/qt/twips.h"
#include "tests/main/input/input_fixture.h"

using kv::frmFileBox1;
using kvtest::InputFormTest;

namespace {

std::string Trimmed(const std::string& s) { return QString::fromStdString(s).trimmed().toStdString(); }

// A region cube 0..1 and conditions on its faces x = 0 and x = 1, enough for
// a complete solver input.
void WriteUnitCube(const std::string& stem) {
    kv::RecDT3 page;
    page.SetUsed(0, 1);
    page.SetName(0, "Beton");
    for (int d = 0; d < 3; ++d) {
        page.SetLambda(0, d, 1.5f);
        page.SetMu(0, d, 20);
    }
    const float box[6] = {0, 1, 0, 1, 0, 1};
    for (int e = 0; e < 6; ++e) page.SetBox(0, e, box[e]);
    ASSERT_TRUE(kv::WriteRecords(stem + "DT3", std::vector<kv::RecDT3>{page}));
    kv::RecDT4 cond;
    const float faces[2][6] = {{0, 0, 0, 1, 0, 1}, {1, 1, 0, 1, 0, 1}};
    for (int r = 0; r < 2; ++r) {
        cond.SetUsed(r, 1);
        cond.SetT(r, r == 0 ? -15.0f : 20.0f);
        cond.SetAlfa(r, r == 0 ? 0.04f : 0.13f);
        cond.SetFi(r, r == 0 ? 84.0f : 50.0f);
        cond.SetAlfaP(r, r == 0 ? 20.0f : 10.0f);
        for (int e = 0; e < 6; ++e) cond.SetBox(r, e, faces[r][e]);
    }
    ASSERT_TRUE(kv::WriteRecords(stem + "DT4", std::vector<kv::RecDT4>{cond}));
}

kv::RecDT1 ReadHeader(const QString& stem) {
    const auto records = kv::ReadRecords<kv::RecDT1>(stem.toStdString() + "DT1");
    return records.empty() ? kv::RecDT1{} : records.front();
}

}  // namespace

TEST_F(InputFormTest, NewTaskGetsOneEmptyHeaderWithTheUserAndTodayWrittenOnClose) {
    kv::AutoUserName = -1;
    kv::AutoDate = -1;
    kv::UserName = QStringLiteral("Novák");
    QString shownDate;
    plat::test::ScriptModal([&](QWidget& w) {
        auto& f = static_cast<frmFileBox1&>(w);
        EXPECT_EQ(f.txtString[2]->text(), "Novák");
        shownDate = f.txtString[3]->text();
        for (int i : {0, 2, 3, 4}) EXPECT_EQ(f.txtNumber[size_t(i)]->text(), "0") << i;
        EXPECT_TRUE(f.txtString[0]->text().isEmpty());
        plat::test::ScriptMsgBox(plat::vbYes);  // no data yet: end the input anyway
        f.mnuKonec->trigger();
    }, "frmFileBox1");
    ASSERT_TRUE(kv::ShowTaskDescriptionForm());
    EXPECT_EQ(shownDate, QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));

    const std::string bytes = kvtest::ReadBytes(stem() + "DT1");
    ASSERT_EQ(bytes.size(), 226u);
    const kv::RecDT1 h = ReadHeader(stem());
    EXPECT_EQ(h.Author(), "Novák");
    EXPECT_EQ(Trimmed(h.Date()), shownDate.left(10).toStdString());
    EXPECT_EQ(h.TaskName(), "");
    EXPECT_EQ(h.MinAxesX(), 0);
    EXPECT_EQ(h.MaxUnknowns(), 0);
    EXPECT_FALSE(plat::FileExistsNoCase(stem().toStdString() + "TRN"));
}

TEST_F(InputFormTest, TodayIsWrittenInDigitsWhereTheShortDateIsLongerThanItsField) {
    kv::AutoDate = -1;
    const QDate today = QDate::currentDate();
    const QString digits = QStringLiteral("%1.%2.%3").arg(today.day()).arg(today.month()).arg(today.year());
    struct Case {
        const char* what;
        QLocale locale;
        bool shortDateFits;
    };
    const Case cases[] = {
        {"English (US): month/day/year in digits", QLocale(QLocale::English, QLocale::UnitedStates), true},
        {"Czech: day.month.year", QLocale(QLocale::Czech, QLocale::Czechia), true},
        {"no locale: the month's name and the whole year", QLocale::c(), false},
    };
    struct LocaleScope {
        QLocale saved;
        ~LocaleScope() { QLocale::setDefault(saved); }
    } restore;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QLocale::setDefault(c.locale);
        const QString shortDate = c.locale.toString(today, QLocale::ShortFormat);
        ASSERT_EQ(shortDate.size() <= 10, c.shortDateFits) << shortDate.toStdString();
        QFile::remove(stem() + "DT1");
        QString shown;
        plat::test::ScriptModal([&](QWidget& w) {
            auto& f = static_cast<frmFileBox1&>(w);
            shown = f.txtString[3]->text();
            plat::test::ScriptMsgBox(plat::vbYes);
            f.mnuKonec->trigger();
        }, "frmFileBox1");
        ASSERT_TRUE(kv::ShowTaskDescriptionForm());
        EXPECT_EQ(shown, c.shortDateFits ? shortDate : digits);
        EXPECT_EQ(Trimmed(ReadHeader(stem()).Date()), shown.toStdString()) << "stored whole";
    }
}

TEST_F(InputFormTest, UnknownsAreDerivedFromTheCountsAndStoredAsTheirProduct) {
    frmFileBox1& f = plat::Load<frmFileBox1>();
    ASSERT_TRUE(f.opened());
    kvtest::ForEachDecimalSeparator([&](QChar) {
        kv::DetermineDecimalIsDot();
        for (int i : {0, 2, 3}) f.txtNumber[size_t(i)]->setText("10");
        EXPECT_EQ(f.txtNumber[4]->text(), "3 000");
        // The grouped display is never read back: the record holds 3000.
        f.SaveRecord();
        EXPECT_EQ(ReadHeader(stem()).MaxUnknowns(), 3000);
        EXPECT_EQ(ReadHeader(stem()).MinAxesY(), 10);
        f.txtNumber[2]->setText("");
        EXPECT_EQ(f.txtNumber[4]->text(), "0");
    });
    kv::DetermineDecimalIsDot();
    f.txtNumber[0]->setText("40000");  // beyond 16 bits: the stored count stays
    f.txtNumber[2]->setText("10");
    f.SaveRecord();
    EXPECT_EQ(ReadHeader(stem()).MinAxesX(), 10);
}

TEST_F(InputFormTest, LeavingAnAxisCountRewritesItAndWarnsOutsideTwoToFifty) {
    frmFileBox1& f = plat::Load<frmFileBox1>();
    QLineEdit* x = f.txtNumber[0];
    x->setText("007");
    InputFormTest::LoseFocus(x);
    EXPECT_EQ(x->text(), "7");
    struct Case { const char* text; int32_t limitCheck; bool warned; };
    const Case cases[] = {{"1", -1, true}, {"2", -1, false}, {"50", -1, false}, {"51", -1, true},
                          {"1", 0, false}, {"abc", -1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.limitCheck ? " checked" : " unchecked"));
        kv::LimitCheck = c.limitCheck;
        const int beeps = plat::test::BeepCount();
        x->setText(c.text);
        EXPECT_TRUE(f.cmdNumber[0]->isHidden());
        InputFormTest::LoseFocus(x);
        EXPECT_EQ(!f.cmdNumber[0]->isHidden(), c.warned);
        EXPECT_EQ(plat::test::BeepCount() - beeps, c.warned ? 1 : 0);
        EXPECT_EQ(plat::PixelsToTwipsX(x->width()) < 600, c.warned);
    }
    // The panel explains the range and hides itself.
    x->setText("51");
    InputFormTest::LoseFocus(x);
    plat::test::ScriptMsgBox(plat::vbOK);
    f.cmdNumber[0]->click();
    EXPECT_TRUE(f.cmdNumber[0]->isHidden());
    ASSERT_EQ(plat::test::ShownMessages().size(), 1u);
    EXPECT_EQ(plat::test::ShownMessages()[0].title, "Kontrola hodnot");
    EXPECT_TRUE(plat::test::ShownMessages()[0].text.contains("počtu os"));
}

TEST_F(InputFormTest, TextFieldsLoseBlanksAndEverythingFromTheFirstComma) {
    frmFileBox1& f = plat::Load<frmFileBox1>();
    f.txtString[0]->setText(" Roh, stěna ");
    plat::test::ScriptMsgBox(plat::vbOK);
    InputFormTest::LoseFocus(f.txtString[0]);
    EXPECT_EQ(f.txtString[0]->text(), "Roh");
    ASSERT_EQ(plat::test::ShownMessages().size(), 1u);
    EXPECT_EQ(plat::test::ShownMessages()[0].text, "Text nesmí obsahovat čárku!");
    EXPECT_EQ(plat::test::ShownMessages()[0].title, "Informace:");
    f.txtString[1]->setText("  Zakázka 7  ");
    InputFormTest::LoseFocus(f.txtString[1]);
    EXPECT_EQ(f.txtString[1]->text(), "Zakázka 7");
}

TEST_F(InputFormTest, EnterAndCtrlLeftWalkTheRingOfFields) {
    frmFileBox1& f = plat::Load<frmFileBox1>();
    f.show();
    QApplication::setActiveWindow(&f);
    QCoreApplication::processEvents();
    const std::vector<QLineEdit*> ring{f.txtString[0], f.txtString[1], f.txtString[2], f.txtString[3],
                                       f.txtString[4], f.txtNumber[0], f.txtNumber[2], f.txtNumber[3]};
    f.txtString[0]->setFocus();
    for (size_t k = 1; k <= ring.size(); ++k) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), ring[k % ring.size()]) << k;
    }
    for (size_t k = ring.size(); k >= 1; --k) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left, Qt::ControlModifier);
        EXPECT_EQ(QApplication::focusWidget(), ring[k - 1]) << k;
    }
    EXPECT_EQ(plat::test::BeepCount(), 0);  // Enter is swallowed silently
    // The unknowns field is not on the ring and paste is closed in number fields.
    EXPECT_FALSE(f.txtNumber[4]->isEnabled());
    f.txtNumber[0]->setFocus();
    EXPECT_FALSE(f.mnuUpravyItem[5]->isEnabled());
    QTest::keyClick(f.txtNumber[0], Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(f.txtNumber[0], Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(plat::test::BeepCount(), 2);
    f.txtString[4]->setFocus();
    EXPECT_TRUE(f.mnuUpravyItem[5]->isEnabled());
    f.hide();
}

TEST_F(InputFormTest, EditorButtonsBackUpCompareAndMarkChangedData) {
    kv::AutoDeleteResults = -1;
    const std::string dt3 = stem().toStdString() + "DT3";
    // The axis spacing an older region file needs for its conversion.
    kv::RecDT2 axes;
    for (int i : {0, 10, 20}) {
        axes.SetDistance(i, 1.0f);
        axes.SetCount(i, 1);
    }
    ASSERT_TRUE(kv::WriteRecords(stem().toStdString() + "DT2", std::vector<kv::RecDT2>{axes}));
    struct Case { const char* what; bool change; std::string before; int16_t changed; };
    const Case cases[] = {
        {"opened and closed unchanged", false, std::string(7640, '\0'), 0},
        {"a page edited", true, std::string(7640, '\0'), -1},
        {"an older layout is converted first", false, std::string(7000, '\0'), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kvtest::WriteBytes(QString::fromStdString(dt3), c.before);
        kv::DataChanged = 0;
        bool opened = false;
        kv::SetInputEditorOpener(kv::InputEditor::Regions, [&] {
            opened = true;
            // The backup exists while the editor is open, and the header was stored.
            EXPECT_TRUE(plat::FileExistsNoCase(dataDir().toStdString() + "/roh_dt3.tst"));
            EXPECT_EQ(kvtest::ReadBytes(stem() + "DT1").size(), 226u);
            if (c.change) kvtest::WriteBytes(QString::fromStdString(dt3), std::string(7640, '\1'));
            kv::InputEditorUnloading(kv::InputEditor::Regions);
        });
        frmFileBox1& f = plat::Load<frmFileBox1>();
        f.cmdOblasti->click();
        EXPECT_TRUE(opened);
        EXPECT_EQ(kv::DataChanged, c.changed);
        EXPECT_FALSE(plat::FileExistsNoCase(dataDir().toStdString() + "/roh_dt3.tst"));
        EXPECT_FALSE(f.chkAutoClose->isChecked());  // opened by its button, not by request
        EXPECT_EQ(plat::FileLengthNoCase(dt3), 7640);
    }
    // With the option off nothing is backed up or compared.
    kv::AutoDeleteResults = 0;
    kv::DataChanged = 0;
    kv::SetInputEditorOpener(kv::InputEditor::MonthlyClimate, [&] {
        EXPECT_FALSE(plat::FileExistsNoCase(dataDir().toStdString() + "/roh_mmv.tst"));
        kvtest::WriteBytes(stem() + "MMV", std::string(388, '\2'));
    });
    plat::Load<frmFileBox1>().cmdMesice->click();
    EXPECT_EQ(kv::DataChanged, 0);
}

// An editor's backup lies beside the task, in a folder others may read and
// write: it is made anew by the program alone, never through what stood
// under its name (a stale backup, another user's link or pipe), and never
// wider than the data file it copies.
TEST_F(InputFormTest, EditorBackupsAreMadeAnewNeverWiderThanTheirFile) {
    kv::AutoDeleteResults = -1;
    kv::RecDT2 axes;
    for (int i : {0, 10, 20}) {
        axes.SetDistance(i, 1.0f);
        axes.SetCount(i, 1);
    }
    ASSERT_TRUE(kv::WriteRecords(stem().toStdString() + "DT2", std::vector<kv::RecDT2>{axes}));
    const QString other = programDir() + "/data.bin";
    const std::string otherBytes = "Another file of this user's, mode 600.";
    enum class Put { Nothing, StaleBackup, LinkToAFile, Pipe };
    struct Editor { const char* ext; kv::InputEditor editor; QPushButton* frmFileBox1::*button; size_t length; };
    const Editor editors[] = {
        {"DT3", kv::InputEditor::Regions, &frmFileBox1::cmdOblasti, 7640},
        {"DT4", kv::InputEditor::Conditions, &frmFileBox1::cmdPodminky, 1080},
        {"MMV", kv::InputEditor::MonthlyClimate, &frmFileBox1::cmdMesice, 388},
    };
    struct Case { const char* what; Put put; };
    const Case cases[] = {
        {"nothing under the backup's name", Put::Nothing},
        {"a stale backup", Put::StaleBackup},
        {"a link to another file under the backup's name", Put::LinkToAFile},
        {"a named pipe under the backup's name", Put::Pipe},
    };
    for (const Editor& e : editors) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(e.ext) + ", " + c.what);
            const QString data = stem() + e.ext;
            const QString backup = dataDir() + "/roh_" + QString::fromLatin1(e.ext).toLower() + ".tst";
            const std::string bytes(e.length, '\3');
            kvtest::WriteBytes(data, bytes);
            ASSERT_TRUE(QFile::setPermissions(data, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
            kvtest::WriteBytes(other, otherBytes);
            ASSERT_TRUE(QFile::setPermissions(other, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
            QFile::remove(backup);
            switch (c.put) {
            case Put::Nothing: break;
            case Put::StaleBackup: kvtest::WriteBytes(backup, "stale"); break;
            case Put::LinkToAFile: ASSERT_TRUE(QFile::link(other, backup)); break;
            case Put::Pipe: ASSERT_EQ(::mkfifo(backup.toStdString().c_str(), 0666), 0); break;
            }
            struct stat made {};
            std::string copied;
            kv::SetInputEditorOpener(e.editor, [&] {
                ASSERT_EQ(::lstat(backup.toStdString().c_str(), &made), 0);
                copied = kvtest::ReadBytes(backup);
                kv::InputEditorUnloading(e.editor);
            });
            {
                const kvtest::HangGuard guard(kvtest::kHangGuard, "an editor's backup waited on its name");
                (plat::Load<frmFileBox1>().*e.button)->click();
            }
            EXPECT_TRUE(S_ISREG(made.st_mode));
            EXPECT_EQ(made.st_mode & 07777, 0600u) << std::oct << (made.st_mode & 07777);
            EXPECT_TRUE(copied == bytes);
            EXPECT_EQ(kvtest::ReadBytes(other), otherBytes);
            EXPECT_FALSE(QFileInfo::exists(backup) || QFileInfo(backup).isSymLink());
        }
    }
}

TEST_F(InputFormTest, ClosingAskedNoKeepsTheFormWhichTriesAgainWhenActivated) {
    plat::test::ScriptModal([&](QWidget& w) {
        auto& f = static_cast<frmFileBox1&>(w);
        f.chkAutoClose->setChecked(true);
        plat::test::ScriptMsgBox(plat::vbNo);
        f.mnuKonec->trigger();
        EXPECT_TRUE(f.isVisible());
        ASSERT_EQ(plat::test::ShownMessages().size(), 1u);
        EXPECT_TRUE(plat::test::ShownMessages()[0].text.endsWith("Chcete přesto ukončit zadávání?"));
        plat::test::ScriptMsgBox(plat::vbYes);
        f.Activate();  // chkAutoClose stays set: the next activation closes again
    }, "frmFileBox1");
    ASSERT_TRUE(kv::ShowTaskDescriptionForm());
    EXPECT_FALSE(plat::IsLoaded<frmFileBox1>());
    EXPECT_EQ(plat::test::ShownMessages().size(), 2u);
    EXPECT_FALSE(plat::FileExistsNoCase(stem().toStdString() + "TRN"));
}

// A damaged stem.DT3 holding NaN: ending the work through the menu bar asks
// about that value by its form, row and field, and no solver input is
// written (an earlier one goes too).
TEST_F(InputFormTest, EndingOverAValueThatIsNoNumberNamesItAndWritesNoSolverInput) {
    WriteUnitCube(stem().toStdString());
    auto pages = kv::ReadRecords<kv::RecDT3>(stem().toStdString() + "DT3");
    ASSERT_EQ(pages.size(), 1u);
    pages[0].SetLambda(0, 1, std::numeric_limits<float>::quiet_NaN());
    ASSERT_TRUE(kv::WriteRecords(stem().toStdString() + "DT3", pages));
    kvtest::WriteBytes(stem() + "TRN", "an earlier solver input\r\n");
    const QString question = QString::fromUtf8(
        "Hodnota „λ (y)“ (řádek č. 1) na formuláři pro zadání oblastí č. 1 není konečné číslo (NaN).\n"
        "Chcete přesto ukončit zadávání?");
    plat::test::ScriptModal([&](QWidget& w) {
        auto& f = static_cast<frmFileBox1&>(w);
        for (int i : {0, 2, 3}) f.txtNumber[size_t(i)]->setText("3");
        auto endThroughTheMenuBar = [&f] {
            const QPoint at = f.menuBar->mapTo(&f, f.menuBar->actionGeometry(f.mnuKonec).center());
            QTest::mouseClick(f.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
            QCoreApplication::processEvents();
        };
        plat::test::ScriptMsgBox(plat::vbNo);
        endThroughTheMenuBar();
        EXPECT_TRUE(f.isVisible());
        ASSERT_EQ(plat::test::ShownMessages().size(), 1u);
        QString shown = plat::test::ShownMessages()[0].text;
        EXPECT_EQ(shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")), question);
        EXPECT_FALSE(plat::FileExistsNoCase(stem().toStdString() + "TRN"));
        plat::test::ScriptMsgBox(plat::vbYes);
        endThroughTheMenuBar();
    }, "frmFileBox1");
    ASSERT_TRUE(kv::ShowTaskDescriptionForm());
    EXPECT_FALSE(plat::IsLoaded<frmFileBox1>());
    EXPECT_FALSE(plat::FileExistsNoCase(stem().toStdString() + "TRN"));
}

// Another user's named pipe under the name of a record file that leaving
// the form reads for the solver input: the form names it and closes, never
// waiting on the pipe, and no solver input stays (an earlier one goes too).
// The axes are read only to convert a file of an older layout: where nothing
// is converted, a pipe under their name is not read, and the solver input
// is written as before.
TEST_F(InputFormTest, LeavingNamesAPipeUnderARecordFilesNameAndWritesNoSolverInput) {
    struct Case {
        const char* what;
        const char* pipe;
        const char* oldLayout;  // a record file of an older layout, or nullptr
        std::size_t oldLength;
        bool named;
    };
    const Case cases[] = {
        {"regions", "DT3", nullptr, 0, true},
        {"conditions", "DT4", nullptr, 0, true},
        {"axes, regions of an older layout", "DT2", "DT3", 760, true},
        {"axes, conditions of an older layout", "DT2", "DT4", 440, true},
        {"axes, nothing to convert", "DT2", nullptr, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* ext : {"DT2", "DT3", "DT4", "TRN"}) QFile::remove(stem() + ext);
        WriteUnitCube(stem().toStdString());
        if (c.oldLayout) kvtest::WriteBytes(stem() + c.oldLayout, std::string(c.oldLength, '\0'));
        const QString pipe = stem() + c.pipe;
        QFile::remove(pipe);
        ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0666), 0);
        kvtest::WriteBytes(stem() + "TRN", "an earlier solver input\r\n");
        plat::test::ScriptModal([&](QWidget& w) {
            auto& f = static_cast<frmFileBox1&>(w);
            for (int i : {0, 2, 3}) f.txtNumber[size_t(i)]->setText("3");
            if (c.named) plat::test::ScriptMsgBox(plat::vbOK);
            f.mnuKonec->trigger();
        }, "frmFileBox1");
        const size_t shown = plat::test::ShownMessages().size();
        {
            const kvtest::HangGuard guard(kvtest::kHangGuard, "leaving the form waited on a pipe under a record file's name");
            ASSERT_TRUE(kv::ShowTaskDescriptionForm());
        }
        EXPECT_FALSE(plat::IsLoaded<frmFileBox1>());
        if (!c.named) {
            EXPECT_EQ(plat::test::ShownMessages().size(), shown);
            const std::string trn = kvtest::ReadBytes(stem() + "TRN");
            EXPECT_FALSE(trn.empty() || trn == "an earlier solver input\r\n") << "no solver input was written";
            continue;
        }
        ASSERT_EQ(plat::test::ShownMessages().size(), shown + 1);
        EXPECT_EQ(plat::test::ShownMessages()[shown].text,
                  plat::LoadResString(76) + "\r\n\r\n" +
                      plat::LoadResString(kv::kNotARegularTaskFileText).arg(pipe) + "\r\n");
        EXPECT_FALSE(plat::FileExistsNoCase(stem().toStdString() + "TRN"));
        QFile::remove(pipe);
    }
}

TEST_F(InputFormTest, RequestedEditorOpensAtOnceAndItsClosingClosesTheFormWithTheSolverInput) {
    WriteUnitCube(stem().toStdString());
    int opened = 0;
    kv::SetInputEditorOpener(kv::InputEditor::Regions, [&] {
        ++opened;
        kv::InputEditorUnloading(kv::InputEditor::Regions);
    });
    frmFileBox1& f = plat::Load<frmFileBox1>();
    for (int i : {0, 2, 3}) f.txtNumber[size_t(i)]->setText("3");
    f.txtString[0]->setText("Roh");
    f.chkOpenFB3->setChecked(true);
    plat::test::ScriptModal([](QWidget& w) {
        for (int k = 0; k < 50 && w.isVisible(); ++k) QCoreApplication::processEvents();  // plays nothing
    }, "frmFileBox1");
    ASSERT_TRUE(kv::ShowTaskDescriptionForm());
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(plat::IsLoaded<frmFileBox1>());
    EXPECT_TRUE(plat::test::ShownMessages().empty());
    // The real generation wrote the solver input of the header just stored.
    const std::string trn = kvtest::ReadBytes(stem() + "TRN");
    ASSERT_FALSE(trn.empty());
    EXPECT_EQ(trn.substr(0, 5), "Roh  ");
    EXPECT_EQ(ReadHeader(stem()).MaxUnknowns(), 81);
}

TEST_F(InputFormTest, HeaderFileThatCannotBeOpenedKeepsTheFormShut) {
    QDir().mkpath(stem() + "DT1");  // a folder where the header file should be
    plat::test::ScriptMsgBox(plat::vbOK);
    EXPECT_FALSE(kv::ShowTaskDescriptionForm());
    EXPECT_FALSE(plat::IsLoaded<frmFileBox1>());
    EXPECT_EQ(plat::test::ShownMessages().size(), 1u);
}
