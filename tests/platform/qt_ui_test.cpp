#include "platform/qt/test_seams.h"
#include "platform/qt/ui.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// ---- message boxes ----

TEST(MsgBoxSeam, ScriptedAnswersAreGivenInOrderAndRecorded) {
    plat::test::ScriptMsgBox(plat::vbYes);
    plat::test::ScriptMsgBox(plat::vbRetry);
    EXPECT_EQ(plat::MsgBox("Přepsat?", plat::vbYesNo + plat::vbQuestion, "Pozor"), plat::vbYes);
    EXPECT_EQ(plat::MsgBox("Zařízení není připraveno.", plat::vbRetryCancel + plat::vbExclamation, "Pozor"),
              plat::vbRetry);
    const auto& shown = plat::test::ShownMessages();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "Přepsat?");
    EXPECT_EQ(shown[0].title, "Pozor");
    EXPECT_EQ(shown[0].flags, plat::vbYesNo + plat::vbQuestion);
    EXPECT_EQ(shown[1].answer, plat::vbRetry);
}

TEST(MsgBoxSeam, UnscriptedBoxFailsTheTestAndAnswersLikeCancel) {
    struct Case { int flags; int answer; };
    const Case cases[] = {
        {plat::vbOKOnly, plat::vbOK},
        {plat::vbOKCancel, plat::vbCancel},
        {plat::vbAbortRetryIgnore, plat::vbAbort},
        {plat::vbYesNoCancel + plat::vbDefaultButton2, plat::vbCancel},
        {plat::vbYesNo + plat::vbCritical, plat::vbNo},
        {plat::vbRetryCancel, plat::vbCancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        int answer = 0;
        EXPECT_NONFATAL_FAILURE(answer = plat::MsgBox("Smazat?", c.flags, "Pozor"),
                                "unscripted message box \"Pozor\": \"Smazat?\"");
        EXPECT_EQ(answer, c.answer);
    }
}

TEST(MsgBoxSeam, AnswerThatTheBoxDoesNotOfferFails) {
    plat::test::ScriptMsgBox(plat::vbYes);
    EXPECT_NONFATAL_FAILURE(plat::MsgBox("Disk je plný.", plat::vbOKOnly, "Pozor"),
                            "scripted answer 6 is not a button");
}

TEST(MsgBoxSeam, LeftOverScriptsAreReported) {
    plat::test::ScriptMsgBox(plat::vbNo);
    plat::test::ScriptInputBox("12");
    plat::test::ScriptSaveDialog("/tmp/a.zip");
    plat::test::ScriptModal([](QWidget&) {}, "frmGoTo");
    EXPECT_EQ(plat::test::UnusedScripts(),
              (QStringList{"message box answer 7", "input box answer \"12\"",
                           "save dialog answer \"/tmp/a.zip\"", "modal form script for frmGoTo"}));
    plat::test::Reset();  // the test main would fail this test for them
    EXPECT_TRUE(plat::test::UnusedScripts().isEmpty());
}

// The real box outside test mode: Czech buttons, each mapped to its answer.
class RealBox : public ::testing::Test {
protected:
    void SetUp() override { qputenv("KV_TEST_MODE", "0"); }
    void TearDown() override { qputenv("KV_TEST_MODE", "1"); }

    // Shows the box and presses the button with text `press`.
    int Press(int flags, const QString& press, QStringList* seen) {
        QTimer::singleShot(0, [=] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            box->setProperty("kvScripted", true);
            for (QAbstractButton* b : box->buttons()) *seen << b->text();
            PressButton(box, press);
        });
        return plat::MsgBox("Text", flags, "Titulek");
    }

    enum class Leave { Esc, CloseButton };
    struct Left {
        int answer = 0;
        bool stayedOpen = false;   // the box ignored the key or the close button
        bool hadCloseButton = false;
    };
    // Shows the box and tries to leave it without a choice: Esc on its
    // focused button, or the window's close button. A box that stays open
    // is then answered with its button `fallback`, so the test never waits.
    Left TryToLeave(int flags, Leave how, const QString& fallback) {
        Left left;
        QTimer::singleShot(0, [&] {
            QPointer<QMessageBox> box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            box->setProperty("kvScripted", true);
            left.hadCloseButton = box->windowFlags().testFlag(Qt::WindowCloseButtonHint);
            if (how == Leave::Esc) {
                QWidget* target = box->focusWidget() ? box->focusWidget() : box.data();
                QTest::keyClick(target, Qt::Key_Escape);
            } else if (QWindow* window = box->windowHandle()) {
                window->close();  // as the window manager's close button does
            }
            if (box && box->isVisible()) {
                left.stayedOpen = true;
                PressButton(box, fallback);
            }
        });
        left.answer = plat::MsgBox("Uložit změny?", flags, "Titulek");
        return left;
    }

    static void PressButton(QMessageBox* box, const QString& text) {
        for (QAbstractButton* b : box->buttons())
            if (b->text() == text) {
                b->click();
                return;
            }
        ADD_FAILURE() << "no button " << text.toStdString();
        box->reject();
    }
};

TEST_F(RealBox, ButtonsAreCzechAndAnswerAsTheProgramsExpect) {
    struct Case { int flags; const char* press; int answer; QStringList buttons; };
    const Case cases[] = {
        {plat::vbOKOnly, "OK", plat::vbOK, {"OK"}},
        {plat::vbOKCancel, "Storno", plat::vbCancel, {"OK", "Storno"}},
        {plat::vbAbortRetryIgnore, "Ignorovat", plat::vbIgnore, {"Přerušit", "Opakovat", "Ignorovat"}},
        {plat::vbYesNoCancel, "Ne", plat::vbNo, {"Ano", "Ne", "Storno"}},
        {plat::vbYesNo, "Ano", plat::vbYes, {"Ano", "Ne"}},
        {plat::vbRetryCancel, "Opakovat", plat::vbRetry, {"Opakovat", "Storno"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.flags) + " " + c.press);
        QStringList seen;
        EXPECT_EQ(Press(c.flags, QString::fromUtf8(c.press), &seen), c.answer);
        seen.sort();
        QStringList expected = c.buttons;
        expected.sort();
        EXPECT_EQ(seen, expected);
    }
}

// Esc and the window's close button mean Storno where the box offers it
// and OK where OK is all it offers; a question of Ano/Ne (or of
// Přerušit/Opakovat/Ignorovat) has no answer for them and stays open.
TEST_F(RealBox, EscAndTheCloseButtonAnswerOnlyWhereTheBoxCanBeCancelled) {
    struct Case { int flags; Leave how; int answer; bool stayedOpen; };
    const Case cases[] = {
        {plat::vbOKOnly, Leave::Esc, plat::vbOK, false},
        {plat::vbOKOnly, Leave::CloseButton, plat::vbOK, false},
        {plat::vbOKCancel, Leave::Esc, plat::vbCancel, false},
        {plat::vbOKCancel, Leave::CloseButton, plat::vbCancel, false},
        {plat::vbYesNoCancel + plat::vbQuestion, Leave::Esc, plat::vbCancel, false},
        {plat::vbYesNoCancel, Leave::CloseButton, plat::vbCancel, false},
        {plat::vbRetryCancel, Leave::Esc, plat::vbCancel, false},
        {plat::vbRetryCancel, Leave::CloseButton, plat::vbCancel, false},
        {plat::vbYesNo + plat::vbQuestion, Leave::Esc, plat::vbYes, true},
        {plat::vbYesNo + plat::vbDefaultButton2, Leave::CloseButton, plat::vbYes, true},
        {plat::vbAbortRetryIgnore, Leave::Esc, plat::vbRetry, true},
        {plat::vbAbortRetryIgnore, Leave::CloseButton, plat::vbRetry, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags << (c.how == Leave::Esc ? ", Esc" : ", close button"));
        // The button pressed when the box stays open: one that Esc would not give.
        const QString fallback = (c.flags & 7) == plat::vbAbortRetryIgnore ? "Opakovat" : "Ano";
        const Left left = TryToLeave(c.flags, c.how, fallback);
        EXPECT_EQ(left.answer, c.answer);
        EXPECT_EQ(left.stayedOpen, c.stayedOpen);
        EXPECT_EQ(left.hadCloseButton, !c.stayedOpen);
    }
}

// The real input box and file dialog outside test mode.
TEST_F(RealBox, InputBoxGivesTheTextOrEmptyOnCancel) {
    for (bool accept : {true, false}) {
        SCOPED_TRACE(accept);
        QTimer::singleShot(0, [=] {
            auto* dlg = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            if (!dlg) return;
            dlg->setProperty("kvScripted", true);
            EXPECT_EQ(dlg->textValue(), "1");
            dlg->setTextValue("7");
            if (accept) dlg->accept(); else dlg->reject();
        });
        bool cancelled = !accept;
        EXPECT_EQ(plat::InputBox("Číslo:", "Přejít", "1", &cancelled), accept ? "7" : "");
        EXPECT_EQ(cancelled, !accept);
    }
}

TEST_F(RealBox, OpenDialogOffersTheFiltersAndReportsTheChoice) {
    QTemporaryDir dir;
    kvtest::WriteBytes(dir.filePath("stena.kvx"), "x");
    plat::FileDialogOptions o;
    o.title = "Otevření úlohy";
    o.filter = "úloha (*.kvx)|*.kvx|všechny soubory (*.*)|*.*";
    o.filterIndex = 2;
    o.initialDir = dir.path();
    QStringList filters;
    QString selected;
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dlg) return;
        dlg->setProperty("kvScripted", true);
        filters = dlg->nameFilters();
        selected = dlg->selectedNameFilter();
        dlg->selectFile(dir.filePath("nova.kvx"));  // the open dialog takes a new name too
        QMetaObject::invokeMethod(dlg, "accept");
    });
    const plat::FileDialogResult r = plat::ShowOpenDialog(o);
    EXPECT_EQ(filters, (QStringList{"úloha (*.kvx)", "všechny soubory (*)"}));
    EXPECT_EQ(selected, "všechny soubory (*)");
    EXPECT_TRUE(r.accepted);
    EXPECT_EQ(r.fileName, dir.filePath("nova.kvx"));
    EXPECT_EQ(r.filterIndex, 2);
}

// ---- input boxes and dialogs ----

TEST(InputBoxSeam, ScriptedTextCancelAndUnscripted) {
    plat::test::ScriptInputBox("15");
    plat::test::ScriptInputBoxCancel();
    bool cancelled = true;
    EXPECT_EQ(plat::InputBox("Zadejte číslo formuláře:", "Přejít", "1", &cancelled), "15");
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(plat::InputBox("Zadejte číslo formuláře:", "Přejít", "1", &cancelled), "");
    EXPECT_TRUE(cancelled);
    QString answer = "x";
    EXPECT_NONFATAL_FAILURE(answer = plat::InputBox("Jméno:", "Nová úloha"), "unscripted input box");
    EXPECT_EQ(answer, "");
    ASSERT_EQ(plat::test::ShownInputs().size(), 3u);
    EXPECT_EQ(plat::test::ShownInputs()[0].defaultText, "1");
}

TEST(FileDialogSeam, OpenSaveFolderAndCancel) {
    plat::FileDialogOptions o;
    o.title = "Otevření úlohy";
    o.filter = "úloha (*.kvx)|*.kvx|všechny soubory (*.*)|*.*";
    o.initialDir = "/data";
    plat::test::ScriptOpenDialog("/data/stena.kvx", 2);
    plat::test::ScriptFileDialogCancel();
    plat::test::ScriptFolderDialog("/data/new");

    const plat::FileDialogResult r = plat::ShowOpenDialog(o);
    EXPECT_TRUE(r);
    EXPECT_EQ(r.fileName, "/data/stena.kvx");
    EXPECT_EQ(r.filterIndex, 2);
    EXPECT_FALSE(plat::ShowSaveDialog(o));
    EXPECT_EQ(plat::ShowFolderDialog("Adresář"), "/data/new");

    const auto& shown = plat::test::ShownFileDialogs();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].kind, plat::test::ShownFileDialog::Open);
    EXPECT_EQ(shown[0].filter, o.filter);
    EXPECT_EQ(shown[0].initialDir, "/data");
    EXPECT_EQ(shown[1].kind, plat::test::ShownFileDialog::Save);
    EXPECT_EQ(shown[2].kind, plat::test::ShownFileDialog::Folder);

    plat::test::ScriptSaveDialog("/data/x.kvx");
    EXPECT_NONFATAL_FAILURE(plat::ShowOpenDialog(o), "a save dialog was scripted, but a open dialog");
    EXPECT_NONFATAL_FAILURE(plat::ShowSaveDialog(o), "unscripted save dialog \"Otevření úlohy\"");
}

// A scripted save dialog stands for the name the user types: its default
// suffix completes it as the real dialog does, before any question.
TEST(FileDialogSeam, SaveDialogCompletesANameWithoutExtensionByItsDefaultSuffix) {
    struct Case { const char* typed; const char* chosen; };
    const Case cases[] = {
        {"/data/X", "/data/X.zip"},
        {"/data/X.bak", "/data/X.bak"},
        {"/data/a.b/X", "/data/a.b/X.zip"},  // a dot in the folder is not the name's
    };
    plat::FileDialogOptions o;
    o.title = "Export";
    o.defaultSuffix = "zip";
    o.overwritePrompt = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        plat::test::ScriptSaveDialog(c.typed);
        EXPECT_EQ(plat::ShowSaveDialog(o).fileName, c.chosen);
        EXPECT_EQ(plat::test::ShownFileDialogs().back().defaultSuffix, "zip");
        EXPECT_TRUE(plat::test::ShownFileDialogs().back().overwritePrompt);
    }
    // An open dialog takes the name as it is.
    plat::test::ScriptOpenDialog("/data/X");
    EXPECT_EQ(plat::ShowOpenDialog(o).fileName, "/data/X");
}

// The save dialog asks before replacing a file of exactly the chosen name;
// one whose name matches only in another case is the file every writer
// replaces, so it is asked about too, named as on disk, and Yes hands it
// back. Nothing is asked where no single other spelling stands, nor where
// the caller wants no question, nor for an open dialog.
TEST(FileDialogSeam, SaveDialogAsksAboutAFileOfTheNameInAnotherCase) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString dir = tmp.path();
    kvtest::WriteBytes(dir + "/roh.zip", "old");
    kvtest::WriteBytes(dir + "/exact.zip", "old");
    kvtest::WriteBytes(dir + "/twin.zip", "old");
    kvtest::WriteBytes(dir + "/TWIN.zip", "old");
    ASSERT_TRUE(QDir(dir).mkdir("Folder.zip"));
    struct Case {
        const char* chosen;
        bool prompt;
        int answer;            // 0: nothing asked
        const char* handedBack;  // nullptr: cancelled
    };
    const Case cases[] = {
        {"ROH.zip", true, plat::vbYes, "roh.zip"},
        {"ROH.zip", true, plat::vbNo, nullptr},
        {"exact.zip", true, 0, "exact.zip"},    // the dialog itself asked
        {"new.zip", true, 0, "new.zip"},
        {"Twin.zip", true, 0, "Twin.zip"},      // two spellings: no writer takes either
        {"folder.zip", true, 0, "folder.zip"},  // a folder is no file to replace
        {"ROH.zip", false, 0, "ROH.zip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.chosen) + (c.prompt ? "" : " without the question"));
        plat::test::Reset();
        plat::FileDialogOptions o;
        o.title = "Export";
        o.overwritePrompt = c.prompt;
        plat::test::ScriptSaveDialog(dir + "/" + c.chosen);
        if (c.answer) plat::test::ScriptMsgBox(c.answer);
        const plat::FileDialogResult r = plat::ShowSaveDialog(o);
        EXPECT_EQ(bool(r), c.handedBack != nullptr);
        if (c.handedBack) {
            EXPECT_EQ(r.fileName, dir + "/" + c.handedBack);
        }
        if (!c.answer) {
            EXPECT_TRUE(plat::test::ShownMessages().empty());
            continue;
        }
        ASSERT_EQ(plat::test::ShownMessages().size(), 1u);
        const auto& asked = plat::test::ShownMessages()[0];
        EXPECT_EQ(asked.text, "Soubor roh.zip již existuje.\nChcete jej nahradit?");
        EXPECT_EQ(asked.flags, plat::vbYesNo | plat::vbExclamation | plat::vbDefaultButton2);
        EXPECT_EQ(asked.title, "Export");
    }
    // An open dialog takes the name as it is.
    plat::test::Reset();
    plat::test::ScriptOpenDialog(dir + "/ROH.zip");
    EXPECT_EQ(plat::ShowOpenDialog(plat::FileDialogOptions{}).fileName, dir + "/ROH.zip");
}

TEST(FileDialogSeam, FiltersBecomeQtNameFilters) {
    struct Case { const char* vb; QStringList qt; };
    const Case cases[] = {
        {"úloha (*.kvx)|*.kvx|všechny soubory (*.*)|*.*",
         {"úloha (*.kvx)", "všechny soubory (*)"}},
        {"komprimovaná složka (*.zip)|*.zip", {"komprimovaná složka (*.zip)"}},
        {"bitmapy|*.bmp|obrázky JPEG|*.jpg|obrázky GIF|*.gif",
         {"bitmapy (*.bmp)", "obrázky JPEG (*.jpg)", "obrázky GIF (*.gif)"}},
        {"obrázky|*.bmp;*.jpg", {"obrázky (*.bmp *.jpg)"}},
        {"programy (*.exe)|*.exe", {"programy (*.exe)"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vb);
        QStringList expected;
        for (const QString& s : c.qt) expected << QString::fromUtf8(s.toUtf8());
        EXPECT_EQ(plat::QtNameFilters(QString::fromUtf8(c.vb)), expected);
    }
}

TEST(OtherDialogSeams, PrintFontColourScripts) {
    plat::test::ScriptFontDialog(true, QFont("Arial", 14), QColor(Qt::red));
    plat::test::ScriptColourDialog(false);
    plat::FontChoice choice{QFont("Times", 10), QColor(Qt::black)};
    EXPECT_TRUE(plat::ShowFontDialog(choice, "Výběr písma"));
    EXPECT_EQ(choice.font.family(), "Arial");
    EXPECT_EQ(choice.colour, QColor(Qt::red));
    QColor c(Qt::blue);
    EXPECT_FALSE(plat::ShowColourDialog(c, "Barva"));
    EXPECT_EQ(c, QColor(Qt::blue));  // unchanged on cancel
    ASSERT_EQ(plat::test::ShownDialogs().size(), 2u);
    EXPECT_EQ(plat::test::ShownDialogs()[0].kind, "font");
    EXPECT_EQ(plat::test::ShownDialogs()[0].title, "Výběr písma");
}

TEST(SmallSeams, BeepsAreCountedAndHourglassRestores) {
    plat::Beep();
    plat::Beep();
    EXPECT_EQ(plat::test::BeepCount(), 2);
    EXPECT_FALSE(plat::IsBusyCursor());
    {
        plat::HourglassGuard outer;
        EXPECT_TRUE(plat::IsBusyCursor());
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            plat::HourglassGuard inner;
            plat::SetBusyCursor(false);  // code inside resets the pointer itself
        }
        EXPECT_TRUE(plat::IsBusyCursor());  // back as the outer guard left it
    }
    EXPECT_FALSE(plat::IsBusyCursor());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// ---- modal forms ----

// A small dialog as the forms build them: a result box read after it hides.
class frmAsk : public QDialog {
public:
    frmAsk() {
        auto* layout = new QVBoxLayout(this);
        txtValue = new QLineEdit(this);
        txtValue->setObjectName("txtValue");
        cmdOK = new QPushButton("OK", this);
        cmdOK->setObjectName("cmdOK");
        layout->addWidget(txtValue);
        layout->addWidget(cmdOK);
        connect(cmdOK, &QPushButton::clicked, this, [this] { shownWhenClicked = isVisible(); hide(); });
    }
    QLineEdit* txtValue;
    QPushButton* cmdOK;
    bool shownWhenClicked = false;
};

TEST(ModalSeam, ScriptActsOnTheShownFormAndTheCallerReadsItsControls) {
    frmAsk form;
    plat::test::ScriptModal([](QWidget& w) {
        EXPECT_TRUE(w.isModal());
        w.findChild<QLineEdit*>("txtValue")->setText("21,5");
        w.findChild<QPushButton*>("cmdOK")->click();
    }, "frmAsk");
    plat::ShowModal(form);
    EXPECT_TRUE(form.shownWhenClicked);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.txtValue->text(), "21,5");
    EXPECT_EQ(plat::test::ShownForms(), QStringList{"frmAsk"});
}

TEST(ModalSeam, PlainWidgetFormRunsItsOwnModalLoop) {
    QWidget form;
    auto* button = new QPushButton("Storno", &form);
    QObject::connect(button, &QPushButton::clicked, &form, &QWidget::hide);
    bool acted = false;
    plat::test::ScriptModal([&](QWidget& w) {
        acted = true;
        EXPECT_EQ(QApplication::activeModalWidget(), &w);
        button->click();
    });
    EXPECT_EQ(plat::ShowModal(form), 0);
    EXPECT_TRUE(acted);
    EXPECT_FALSE(form.isVisible());
}

TEST(ModalSeam, MisuseFailsWithoutHanging) {
    frmAsk form;
    EXPECT_NONFATAL_FAILURE(plat::ShowModal(form), "unscripted modal form frmAsk");
    EXPECT_FALSE(form.isVisible());

    plat::test::ScriptModal([](QWidget&) {});  // forgets to press a button
    EXPECT_NONFATAL_FAILURE(plat::ShowModal(form), "form frmAsk stayed open after its script");
    EXPECT_FALSE(form.isVisible());

    plat::test::ScriptModal([](QWidget&) {}, "frmOther");
    EXPECT_NONFATAL_FAILURE(plat::ShowModal(form), "the script for form frmOther met form frmAsk");

    // A dialog whose Esc does nothing (it has no cancel) is closed all the same.
    struct frmNoCancel : QDialog {
        void reject() override {}
    } noCancel;
    noCancel.setObjectName("frmNoCancel");
    plat::test::ScriptModal([](QWidget&) {});
    EXPECT_NONFATAL_FAILURE(plat::ShowModal(noCancel), "form frmNoCancel stayed open after its script");
    EXPECT_FALSE(noCancel.isVisible());
}

TEST(ModalSeam, NestedModalFormsAndBoxes) {
    frmAsk outer, inner;
    plat::test::ScriptModal([&](QWidget&) {
        plat::test::ScriptModal([](QWidget& w) { static_cast<frmAsk&>(w).cmdOK->click(); });
        plat::ShowModal(inner);
        plat::test::ScriptMsgBox(plat::vbOK);
        plat::MsgBox("Hotovo", plat::vbInformation, "Informace:");
        outer.cmdOK->click();
    });
    plat::ShowModal(outer);
    EXPECT_EQ(plat::test::ShownForms(), (QStringList{"frmAsk", "frmAsk"}));
    EXPECT_EQ(plat::test::ShownMessages().size(), 1u);
}

// A check that reads a box that never came (after its failed expectation)
// fails the test and reads an empty record; it never reads out of bounds.
TEST(ShownRecords, ReadingPastTheEndFailsTheTestInsteadOfCrashing) {
    EXPECT_NONFATAL_FAILURE(EXPECT_TRUE(plat::test::ShownMessages().back().text.isEmpty()),
                            "read at 0 of 0 entries");
    plat::test::ScriptMsgBox(plat::vbOK);
    plat::MsgBox("Hotovo", plat::vbInformation, "Informace:");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(plat::test::ShownMessages()[3].answer, 0), "read at 3 of 1 entries");
    EXPECT_EQ(plat::test::ShownMessages().back().title, "Informace:");
    EXPECT_NONFATAL_FAILURE(EXPECT_TRUE(plat::test::LaunchedPrograms().front().program.isEmpty()),
                            "read at 0 of 0 entries");
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(plat::test::PrintedJobs().back().ok), "read at 0 of 0 entries");
}

}  // namespace
