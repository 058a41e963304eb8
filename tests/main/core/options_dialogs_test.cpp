// The option dialogs (input editors, protocol, task panel) and the catalogue
// settings: their first state, what OK stores and in which text form, that
// Storno changes nothing, their enabling rules and their boxes.
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmapCache>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <atomic>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "main/core/frmdirdat.h"
#include "main/core/frmsetkat.h"
#include "main/core/frmvolby.h"
#include "main/core/maincommands.h"
#include "main/core/shared_state.h"
#include "platform/qt/forms.h"
#include "platform/qt/test_seams.h"
#include "tests/main/core/korvex_fixture.h"
#include "tests/support/test_support.h"

using kvtest::KorvexTest;

namespace {

// The twelve options as one value, to see that nothing moved.
struct Options {
    // The twelve shared option variables in a fixed order. The defaulted == compares all twelve at
    // once.
    int32_t limit, consistency, date, autoName;
    QString user;
    int16_t deleteResults;
    int32_t internal, show, print;
    QString editor;
    int16_t grey, dataDir;
    bool operator==(const Options&) const = default;
};

// A snapshot of the shared variables, taken in field order.
Options CurrentOptions() {
    return {kv::LimitCheck,      kv::ConsistencyCheck, kv::AutoDate,   kv::AutoUserName,
            kv::UserName,        kv::AutoDeleteResults, kv::PreferInternalEditor,
            kv::AutoShowProtocol, kv::AllowPrint,       kv::ProtocolEditor, kv::GreyScale,
            kv::OfferDataDir};
}

// The label's picture as an image, so two previews can be compared pixel by pixel.
QImage ImageOf(const QLabel* label) { return label->pixmap().toImage(); }

}  // namespace

// Adds to the base fixture a settings read right after the store was emptied. The shared variables
// thus start from their defaults and not from what an earlier test left.
class OptionDialogs : public KorvexTest {
protected:
    void SetUp() override {
        KorvexTest::SetUp();
        kv::ReadSettings();  // the variables of an empty store
    }
    static QString Setting(const char* key) { return Get("Settings", key); }
    static void SetSetting(const char* key, const QString& value) { Set("Settings", key, value); }
    // The settings file as raw bytes, to show that nothing at all was rewritten.
    static std::string StoreBytes() {
        return kvtest::ReadBytes(plat::SettingsFilePath(QString::fromLatin1(plat::kAppKey)));
    }
    // Opens a dialog the way its command does, with `act` playing the user.
    template <class F> static void Run(const std::function<void()>& open, const char* name,
                                       const std::function<void(F&)>& act) {
        // The script must be queued before open(), since opening runs the modal dialog until it
        // closes. Afterwards the form must be unloaded.
        plat::test::ScriptModal([&](QWidget& w) { act(static_cast<F&>(w)); }, name);
        open();
        EXPECT_FALSE(plat::IsLoaded<F>());
    }
    // fromEditor is passed to ShowInputOptions; true is the path from an input editor, where date
    // and name are disabled.
    static void Volby(const std::function<void(kv::frmVolby&)>& act, bool fromEditor = false) {
        Run<kv::frmVolby>([=] { kv::ShowInputOptions(fromEditor); }, "frmVolby", act);
    }
    static void Volby2(const std::function<void(kv::frmVolby2&)>& act) {
        // Number 3 opens the protocol dialog frmVolby2, and number 1 opens the panel dialog
        // frmVolby4.
        Run<kv::frmVolby2>([] { kv::ShowOptionsDialog(3); }, "frmVolby2", act);
    }
    static void Volby4(const std::function<void(kv::frmVolby4&)>& act) {
        Run<kv::frmVolby4>([] { kv::ShowOptionsDialog(1); }, "frmVolby4", act);
    }
    static void SetKat(const std::function<void(kv::frmSetKat&)>& act) {
        Run<kv::frmSetKat>([] { kv::ShowCatalogueSettings(); }, "frmSetKat", act);
    }
    // Writes a small picture and returns its path.
    QString Picture(const char* name, QColor colour) {
        // A 40 x 8 picture in one solid colour, saved as BMP in the data folder.
        QImage image(40, 8, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = dataDir() + "/" + name;
        EXPECT_TRUE(image.save(path, "BMP"));
        return path;
    }
};

// Each toolbar button and the catalogue item must open its own form. Each form is cancelled at
// once, and the forms must show in this order. No resource string may be missing from their texts.
TEST_F(OptionDialogs, ToolbarAndCatalogueMenusOpenTheirDialogs) {
    kv::MDIMerid& m = main();
    struct Case { const char* form; std::function<void()> open; };
    const Case cases[] = {
        {"frmVolby4", [&] { m.Button("VOLBY1")->click(); }},
        {"frmVolby", [&] { m.Button("VOLBY2")->click(); }},
        {"frmVolby2", [&] { m.Button("VOLBY3")->click(); }},
        {"frmSetKat", [&] { m.mnuKatalItem[5]->trigger(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        plat::test::ScriptModal([](QWidget& w) {
            w.findChild<QPushButton*>("cmdZrusit")->click();
        }, c.form);
        c.open();
    }
    EXPECT_EQ(plat::test::ShownForms(),
              QStringList({"frmVolby4", "frmVolby", "frmVolby2", "frmSetKat"}));
    EXPECT_TRUE(plat::test::MissingStrings().isEmpty()) << plat::test::MissingStrings().join(' ').toStdString();
}

// With an empty store each dialog shows its built-in state. For example, no editor path means the
// desktop's application is chosen, so its path controls are disabled.
TEST_F(OptionDialogs, FirstUseShowsTheDesignStates) {
    Volby([](kv::frmVolby& f) {
        EXPECT_EQ(f.windowTitle(), "Možnosti editoru vstupních dat");
        for (QCheckBox* c : {f.chkKontrola, f.chkRada, f.chkDatum, f.chkJmeno, f.chkZmenaDat})
            EXPECT_TRUE(c->isChecked()) << c->objectName().toStdString();
        EXPECT_TRUE(f.txtJmeno->isEnabled());
        EXPECT_TRUE(f.lblJmeno->isEnabled());
        EXPECT_EQ(f.txtJmeno->text(), "");
        f.cmdZrusit->click();
    });
    Volby2([](kv::frmVolby2& f) {
        EXPECT_TRUE(f.chkUkazovat->isChecked());
        EXPECT_TRUE(f.chkInterni->isChecked());
        EXPECT_TRUE(f.chkTisk->isChecked());
        EXPECT_FALSE(f.chkGrey->isChecked());
        EXPECT_FALSE(f.chkImplAdr->isChecked());
        EXPECT_TRUE(f.optTyp[0]->isChecked());
        for (QWidget* w : {static_cast<QWidget*>(f.lblJmeno), static_cast<QWidget*>(f.txtJmeno),
                           static_cast<QWidget*>(f.cmdProhledat)})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_TRUE(f.chkTisk->isEnabled());
        EXPECT_EQ(f.Label1->text(), "V případě velkého protokolu o výpočtu použít:");
        EXPECT_TRUE(f.Image1->isVisible());
        EXPECT_FALSE(f.Image2->isVisible());
        f.cmdZrusit->click();
    });
    Volby4([](kv::frmVolby4& f) {
        EXPECT_TRUE(f.chkJmeno->isChecked());
        EXPECT_TRUE(f.optPict[2]->isChecked());
        EXPECT_EQ(f.txtPict->text(), "");
        EXPECT_TRUE(f.Image1->pixmap().isNull());
        EXPECT_FALSE(f.cmdHledat->isEnabled());
        EXPECT_FALSE(f.txtPict->isEnabled());
        EXPECT_TRUE(f.Label4->alignment() & Qt::AlignHCenter);
        EXPECT_FALSE(f.Image2->isVisible());
        EXPECT_FALSE(f.Image2->pixmap().isNull());
        f.cmdZrusit->click();
    });
    SetKat([&](kv::frmSetKat& f) {
        EXPECT_TRUE(f.optSort[0]->isChecked());
        EXPECT_TRUE(f.chkOpen->isChecked());
        EXPECT_EQ(f.txtJmeno->text(), programDir());
        EXPECT_FALSE(f.txtJmeno->isEnabled());
        f.cmdZrusit->click();
    });
}

// Some values are stored and read first, so that changing them would show. Each way of leaving
// without OK is tried on every box: Storno and Esc on the first two dialogs, Storno and the close
// box on the last two. In the end both the twelve variables and the file bytes must be unchanged.
TEST_F(OptionDialogs, CancellingAfterChangingEverythingChangesNothing) {
    SetSetting("User", "Eva");
    SetSetting("Edit", "/opt/editor");
    Set("Catalogue Directory", "CatDirectory", programDir());
    kv::ReadSettings();
    const Options before = CurrentOptions();
    const std::string store = StoreBytes();

    using Close = std::function<void(QDialog&, QPushButton*)>;
    const Close storno = [](QDialog&, QPushButton* cancel) { cancel->click(); };
    const Close escape = [](QDialog& d, QPushButton*) { QTest::keyClick(&d, Qt::Key_Escape); };
    const Close closeBox = [](QDialog& d, QPushButton*) { d.close(); };
    for (const auto& [how, close] : {std::pair{"Storno", storno}, std::pair{"Esc", escape}}) {
        SCOPED_TRACE(how);
        Volby([&](kv::frmVolby& f) {
            for (QCheckBox* c : {f.chkKontrola, f.chkRada, f.chkDatum, f.chkZmenaDat}) c->setChecked(false);
            f.txtJmeno->setText("Jiný");
            close(f, f.cmdZrusit);
        });
        Volby2([&](kv::frmVolby2& f) {
            for (QCheckBox* c : {f.chkGrey, f.chkImplAdr}) c->setChecked(true);
            for (QCheckBox* c : {f.chkTisk, f.chkInterni, f.chkUkazovat}) c->setChecked(false);
            f.optTyp[0]->setChecked(true);
            close(f, f.cmdZrusit);
        });
    }
    for (const auto& [how, close] : {std::pair{"Storno", storno}, std::pair{"close box", closeBox}}) {
        SCOPED_TRACE(how);
        Volby4([&](kv::frmVolby4& f) {
            f.chkJmeno->setChecked(false);
            f.optPict[0]->setChecked(true);
            close(f, f.cmdZrusit);
        });
        SetKat([&](kv::frmSetKat& f) {
            f.chkOpen->setChecked(false);
            f.optSort[1]->setChecked(true);
            close(f, f.cmdZrusit);
        });
    }
    EXPECT_TRUE(before == CurrentOptions());
    EXPECT_EQ(StoreBytes(), store);
}

// Advice 0 is read as an unchecked box. On OK, checked boxes become -1 and unchecked ones 0, both
// in the variables and as stored text. With the name option off, the typed name is ignored and the
// stored one kept.
TEST_F(OptionDialogs, InputOptionsTakeEffectAtOnceAndAreStoredAsFlags) {
    SetSetting("User", "Eva Nová");
    SetSetting("Advice", "0");
    kv::ReadSettings();
    Volby([](kv::frmVolby& f) {
        EXPECT_FALSE(f.chkRada->isChecked());
        EXPECT_EQ(f.txtJmeno->text(), "Eva Nová");
        f.chkKontrola->setChecked(false);
        f.chkRada->setChecked(true);
        f.chkZmenaDat->setChecked(false);
        // Without the name option the box is ignored.
        f.chkJmeno->setChecked(false);
        EXPECT_FALSE(f.txtJmeno->isEnabled());
        EXPECT_FALSE(f.lblJmeno->isEnabled());
        f.txtJmeno->setText("Petr");
        f.cmdOK->click();
    });
    EXPECT_EQ(kv::LimitCheck, 0);
    EXPECT_EQ(kv::ConsistencyCheck, -1);
    EXPECT_EQ(kv::AutoUserName, 0);
    EXPECT_EQ(kv::AutoDeleteResults, 0);
    EXPECT_EQ(kv::UserName, "Eva Nová");
    const std::pair<const char*, const char*> stored[] = {
        {"Control", "0"}, {"Advice", "-1"}, {"Date", "-1"}, {"Name", "0"}, {"User", "Eva Nová"},
        {"DataChange", "0"}};
    for (const auto& [key, text] : stored) EXPECT_EQ(Setting(key), text) << key;

    // With the option the trimmed name is taken.
    Volby([](kv::frmVolby& f) {
        f.chkJmeno->setChecked(true);
        EXPECT_TRUE(f.txtJmeno->isEnabled());
        f.txtJmeno->setText("  Petr Malý ");
        f.cmdOK->click();
    });
    EXPECT_EQ(kv::UserName, "Petr Malý");
    EXPECT_EQ(Setting("User"), "Petr Malý");
    EXPECT_EQ(Setting("Name"), "-1");
}

// Opened from an editor, the date and name controls are disabled. OK writes their values back as
// they were in force, while Advice, which stayed enabled, takes the new state.
TEST_F(OptionDialogs, FromAnEditorDateAndNameAreShownDisabledAndKept) {
    SetSetting("Date", "0");
    SetSetting("User", "Eva");
    kv::ReadSettings();
    Volby([](kv::frmVolby& f) {
        for (QWidget* w : {static_cast<QWidget*>(f.chkDatum), static_cast<QWidget*>(f.chkJmeno),
                           static_cast<QWidget*>(f.txtJmeno), static_cast<QWidget*>(f.lblJmeno)})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        for (QWidget* w : {static_cast<QWidget*>(f.chkKontrola), static_cast<QWidget*>(f.chkRada),
                           static_cast<QWidget*>(f.chkZmenaDat)})
            EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
        f.chkRada->setChecked(false);
        f.cmdOK->click();
    }, true);
    EXPECT_EQ(Setting("Date"), "0");
    EXPECT_EQ(Setting("Name"), "-1");
    EXPECT_EQ(Setting("User"), "Eva");
    EXPECT_EQ(Setting("Advice"), "0");
    EXPECT_EQ(kv::AutoDate, 0);
    EXPECT_EQ(kv::UserName, "Eva");
}

// Keys are filtered as typed, with one beep per refused character: four in the name box. A pasted
// text passes the filter and is cut at its first comma when focus leaves, with one message. A
// second focus-out finds no comma and says nothing.
TEST_F(OptionDialogs, NameAndPathBoxesRefuseTheirCharactersAndCutAPastedComma) {
    // The name box refuses "{ , } \", the path box only the comma.
    Volby([](kv::frmVolby& f) {
        f.txtJmeno->setFocus();
        QTest::keyClicks(f.txtJmeno, "a{b,c}d\\e");
        EXPECT_EQ(f.txtJmeno->text(), "abcde");
        EXPECT_EQ(plat::test::BeepCount(), 4);
        f.txtJmeno->setText("Jan, Novák");  // pasted
        plat::test::ScriptMsgBox(plat::vbOK);
        kvtest::SendFocusOut(f.txtJmeno);
        EXPECT_EQ(f.txtJmeno->text(), "Jan");
        kvtest::SendFocusOut(f.txtJmeno);  // nothing more to say
        f.cmdOK->click();
    });
    EXPECT_EQ(Setting("User"), "Jan");
    Volby2([](kv::frmVolby2& f) {
        f.optTyp[1]->setChecked(true);
        f.txtJmeno->setFocus();
        QTest::keyClicks(f.txtJmeno, "/a{b,c}\\");
        EXPECT_EQ(f.txtJmeno->text(), "/a{bc}\\");
        f.txtJmeno->setText("/opt/ed,it");
        plat::test::ScriptMsgBox(plat::vbOK);
        kvtest::SendFocusOut(f.txtJmeno);
        EXPECT_EQ(f.txtJmeno->text(), "/opt/ed");
        f.cmdZrusit->click();
    });
    // Each of the two cuts, in the name box and in the path box, gives the same message.
    ASSERT_EQ(plat::test::ShownMessages().size(), 2u);
    for (const auto& msg : plat::test::ShownMessages()) {
        EXPECT_EQ(msg.text, "Jméno nesmí obsahovat čárku!");
        EXPECT_EQ(msg.title, "Informace:");
        EXPECT_EQ(msg.flags, plat::vbOKOnly | plat::vbInformation);
    }
    // 4 refused keys in the name box, 1 refused comma in the path box, and 1 beep for each of the
    // two cuts.
    EXPECT_EQ(plat::test::BeepCount(), 4 + 1 + 1 + 1);
}

// With Show off, every protocol control except the listed five is disabled. A stored editor path
// selects the second editor type. Checking Show enables them all again.
TEST_F(OptionDialogs, ProtocolControlsFollowShowInternalAndEditorType) {
    SetSetting("Show", "0");
    SetSetting("Edit", "/opt/editor");
    kv::ReadSettings();
    Volby2([](kv::frmVolby2& f) {
        EXPECT_TRUE(f.optTyp[1]->isChecked());
        EXPECT_EQ(f.txtJmeno->text(), "/opt/editor");
        const QWidget* off[] = {f.chkInterni, f.chkTisk, f.optTyp[0], f.optTyp[1], f.Frame1,
                                f.Label1, f.lblJmeno, f.txtJmeno, f.cmdProhledat};
        for (const QWidget* w : off) EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        const QWidget* on[] = {f.chkGrey, f.chkImplAdr, f.chkUkazovat, f.cmdOK, f.cmdZrusit};
        for (const QWidget* w : on) EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();

        f.chkUkazovat->setChecked(true);
        for (const QWidget* w : off) EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();

        // The external editor: no printing from the viewer, the other note and icon.
        f.chkInterni->setChecked(false);
        // With the external editor chosen, printing is disabled; Label1 and the two icons switch
        // to the editor's note.
        EXPECT_FALSE(f.chkTisk->isEnabled());
        EXPECT_EQ(f.Label1->text(), "Jako editor protokolu o výpočtu použít:");
        EXPECT_FALSE(f.Image1->isVisible());
        EXPECT_TRUE(f.Image2->isVisible());

        // The desktop's application: the path controls rest.
        f.optTyp[0]->setChecked(true);
        // The desktop's application needs no path, so the path controls are disabled again.
        for (const QWidget* w : {static_cast<const QWidget*>(f.lblJmeno), static_cast<const QWidget*>(f.txtJmeno),
                                 static_cast<const QWidget*>(f.cmdProhledat)})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        f.cmdZrusit->click();
    });
}

// How OK turns the editor choice into the Edit setting. The desktop's application is stored as
// "WRITE" whatever the box holds, and so is the program option with an empty path. A path is
// stored trimmed and with its letter case as typed. Each case reads its stored value first, so the
// dialog opens from it.
TEST_F(OptionDialogs, ProtocolOptionsStoreTheEditorAndTheFlags) {
    struct Case { const char* what; const char* stored; int option; const char* typed; const char* edit; };
    const Case cases[] = {
        {"a program with an empty path", "WRITE", 1, "", ""},
        {"the desktop's application whatever the box holds", "/opt/ed", 0, "/opt/ed", "WRITE"},
        // The path keeps its small letters: in capitals it would name another file.
        {"a path in small letters, unchanged", "/home/eva/bin/mujeditor", -1, nullptr,
         "/home/eva/bin/mujeditor"},
        {"blanks around a path", "WRITE", 1, "  /opt/ed  ", "/opt/ed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetSetting("Edit", c.stored);
        kv::ReadSettings();
        Volby2([&](kv::frmVolby2& f) {
            if (c.option >= 0) f.optTyp[size_t(c.option)]->setChecked(true);
            if (c.typed) f.txtJmeno->setText(c.typed);
            f.cmdOK->click();
        });
        EXPECT_EQ(Setting("Edit"), c.edit);
        EXPECT_EQ(kv::ProtocolEditor, c.edit);
    }

    Volby2([](kv::frmVolby2& f) {
        f.chkGrey->setChecked(true);
        f.chkImplAdr->setChecked(true);
        f.chkTisk->setChecked(false);
        f.chkInterni->setChecked(false);  // chkTisk disabled, stored as it stands
        f.cmdOK->click();
    });
    // The flags are stored as "-1" or "0" texts. chkTisk is written as it stood, unchecked,
    // although it was disabled.
    const std::pair<const char*, const char*> stored[] = {
        {"Insider", "0"}, {"Show", "-1"}, {"Print", "0"}, {"GreyScale", "-1"}, {"ImplicDirectory", "-1"}};
    for (const auto& [key, text] : stored) EXPECT_EQ(Setting(key), text) << key;
    EXPECT_EQ(kv::PreferInternalEditor, 0);
    EXPECT_EQ(kv::AllowPrint, 0);
    EXPECT_EQ(kv::GreyScale, -1);
    EXPECT_EQ(kv::OfferDataDir, -1);
}

// A cancelled file dialog leaves the box as it was, and a chosen file replaces it. The first
// recorded dialog shows how it is set up: executables only, no .exe filter, and no preset file
// name.
TEST_F(OptionDialogs, BrowsingForAnEditorOffersProgramsAndKeepsTheBoxOnCancel) {
    Volby2([](kv::frmVolby2& f) {
        f.optTyp[1]->setChecked(true);
        f.txtJmeno->setText("/opt/old");
        plat::test::ScriptFileDialogCancel();
        f.cmdProhledat->click();
        EXPECT_EQ(f.txtJmeno->text(), "/opt/old");
        plat::test::ScriptOpenDialog("/usr/bin/Editor");
        f.cmdProhledat->click();
        EXPECT_EQ(f.txtJmeno->text(), "/usr/bin/Editor");
        f.cmdOK->click();
    });
    EXPECT_EQ(Setting("Edit"), "/usr/bin/Editor");
    ASSERT_EQ(plat::test::ShownFileDialogs().size(), 2u);
    const auto& shown = plat::test::ShownFileDialogs()[0];
    EXPECT_EQ(shown.title, "Nalezení editoru");
    EXPECT_TRUE(shown.executablesOnly);
    EXPECT_FALSE(shown.filter.contains(".exe"));
    EXPECT_EQ(shown.fileName, "");
}

// Background 1 selects the file option. The preview is compared with the file's image after
// converting both to one format. The standard picture is Image2's, which Image1 then shows.
TEST_F(OptionDialogs, PanelPreviewFollowsTheChosenPicture) {
    const QString red = Picture("cervena.bmp", Qt::red);
    const QString blue = Picture("modra.bmp", Qt::blue);
    const QString broken = dataDir() + "/rozbity.bmp";
    kvtest::WriteBytes(broken, "no picture");
    SetSetting("Background", "1");
    SetSetting("BackgroundName", red);
    Volby4([&](kv::frmVolby4& f) {
        EXPECT_TRUE(f.optPict[1]->isChecked());
        EXPECT_TRUE(f.cmdHledat->isEnabled());
        EXPECT_EQ(ImageOf(f.Image1), QImage(red).convertToFormat(ImageOf(f.Image1).format()));
        const QImage fromFile = ImageOf(f.Image1);

        f.optPict[0]->setChecked(true);  // the standard picture
        EXPECT_FALSE(f.cmdHledat->isEnabled());
        EXPECT_EQ(ImageOf(f.Image1), ImageOf(f.Image2));
        f.optPict[1]->setChecked(true);  // the file again
        EXPECT_EQ(ImageOf(f.Image1), fromFile);

        // A file that is no picture leaves the preview; a missing one empties it.
        plat::test::ScriptOpenDialog(broken);
        // A file that is no picture still goes into the box, but the preview keeps the last
        // picture it showed.
        f.cmdHledat->click();
        EXPECT_EQ(f.txtPict->text(), broken);
        EXPECT_EQ(ImageOf(f.Image1), fromFile);
        plat::test::ScriptOpenDialog(blue);
        f.cmdHledat->click();
        EXPECT_NE(ImageOf(f.Image1), fromFile);
        // A cancelled dialog leaves the box at the last chosen file.
        plat::test::ScriptFileDialogCancel();
        f.cmdHledat->click();
        EXPECT_EQ(f.txtPict->text(), blue);
        // A path with no file behind it empties the preview.
        plat::test::ScriptOpenDialog(dataDir() + "/chybi.bmp");
        f.cmdHledat->click();
        EXPECT_TRUE(f.Image1->pixmap().isNull());

        // The "none" option empties the preview, but the path in the box stays and is stored on
        // OK.
        f.optPict[2]->setChecked(true);
        EXPECT_TRUE(f.Image1->pixmap().isNull());
        f.cmdOK->click();
    });
    // "None" keeps the path shown.
    EXPECT_EQ(Setting("Background"), "2");
    EXPECT_EQ(Setting("BackgroundName"), dataDir() + "/chybi.bmp");
    const auto& shown = plat::test::ShownFileDialogs()[0];
    EXPECT_EQ(shown.title, "Výběr obrázku");
    EXPECT_EQ(shown.filter, "bitmapy|*.bmp|obrázky JPEG|*.jpg|obrázky GIF|*.gif");

    // A file that has gone: an empty preview; OK keeps option and path.
    SetSetting("Background", "1");
    // The picture is deleted before the dialog opens, so it must open with the file option and an
    // empty preview.
    QFile::remove(red);
    SetSetting("BackgroundName", red);
    Volby4([](kv::frmVolby4& f) {
        EXPECT_TRUE(f.optPict[1]->isChecked());
        EXPECT_TRUE(f.Image1->pixmap().isNull());
        f.cmdOK->click();
    });
    EXPECT_EQ(Setting("Background"), "1");
    EXPECT_EQ(Setting("BackgroundName"), red);
}

// Another user may put a named pipe under the chosen picture's name at any
// moment, between the preview's look at the name and its reading too: the
// preview never waits on it, and with the pipe under the name it shows no
// picture, as for a missing file.
TEST_F(OptionDialogs, PanelPreviewNeverWaitsOnAPipePutUnderThePicturesName) {
    // The test makes a FIFO beside a copy of the picture. The swapper hard-links the pipe, then
    // the picture, under a temporary name and renames it over the picture's name. rename replaces
    // the target in one step, so the name never disappears.
    const QString picture = Picture("cervena.bmp", Qt::red);
    const QString name = dataDir() + "/obrazek.bmp";
    const std::string pipe = QFile::encodeName(dataDir() + "/roura").toStdString();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
    ASSERT_TRUE(QFile::copy(picture, name));
    SetSetting("Background", "1");
    SetSetting("BackgroundName", name);
    // The pipe and the picture take the name in turn, as fast as they can,
    // until the swapper stops; the pipe stays under the name.
    struct Swapper {
        std::atomic<bool> stop{false};
        std::thread thread;
        ~Swapper() { Stop(); }
        void Stop() {
            stop = true;
            if (thread.joinable()) thread.join();
        }
    } swapper;
    swapper.thread = std::thread([&, to = QFile::encodeName(name).toStdString(),
                                  from = QFile::encodeName(picture).toStdString()] {
        const std::string turn = to + ".turn";
        for (;;) {
            (void)::link(pipe.c_str(), turn.c_str());
            (void)::rename(turn.c_str(), to.c_str());
            // The stop is checked only after the pipe's turn, so once the thread ends the pipe
            // stays under the name.
            if (swapper.stop) return;
            (void)::link(from.c_str(), turn.c_str());
            (void)::rename(turn.c_str(), to.c_str());
        }
    });
    // A read of the pipe is seen at once, and ends at once.
    kvtest::PipeWatch watch(pipe);
    // PipeWatch reports any read of the pipe. HangGuard fails the test if the preview blocks
    // instead of returning.
    const kvtest::HangGuard guard(kvtest::kHangGuard, "the preview waited on a pipe under the picture's name");
    Volby4([&](kv::frmVolby4& f) {
        // Up to 500 rounds, each clearing and setting the box to make the preview load the name
        // anew, while the swapper races. The loop ends early once the pipe was read.
        for (int i = 0; i < 500 && !watch.Used(); ++i) {
            // Read afresh each time, never taken from Qt's cache of pictures by name.
            QPixmapCache::clear();
            f.txtPict->setText(QString());
            f.txtPict->setText(name);
        }
        swapper.Stop();
        // With the swapper stopped, the name is the pipe: the preview must be empty and the pipe
        // never read.
        f.txtPict->setText(QString());
        f.txtPict->setText(name);
        EXPECT_TRUE(f.Image1->pixmap().isNull());
        EXPECT_FALSE(watch.Used()) << "read the pipe";
        f.cmdZrusit->click();
    });
}

// Each stored pair is read by both the dialog and a new panel, which must agree. A text without a
// number counts as centred. A number with a fraction counts by its whole part, e.g. "1.9" as 1 and
// "0.5" as 0. Any background value other than 0 or 1, like 7 or -1, selects option 2.
TEST_F(OptionDialogs, StoredPanelValuesReadAsThePanelReadsThem) {
    main();
    struct Case { const char* centre; const char* background; bool centred; int option; };
    const Case cases[] = {
        {"0", "0", false, 0},
        {"1", "1", true, 1},
        {"2", "7", false, 2},     // values the dialog never writes
        {"x", "-1", true, 2},     // no number: centred by default
        {"1.9", "0.5", true, 0},  // the whole part
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.centre) + "/" + c.background);
        SetSetting("CenterName", c.centre);
        SetSetting("Background", c.background);
        Volby4([&](kv::frmVolby4& f) {
            EXPECT_EQ(f.chkJmeno->isChecked(), c.centred);
            EXPECT_TRUE(f.optPict[size_t(c.option)]->isChecked());
            f.cmdZrusit->click();
        });
        kv::MDIchildMerid panel;
        EXPECT_EQ(bool(panel.Label4->alignment() & Qt::AlignHCenter), c.centred);
    }
}

// The dialog's Label4 follows the box at once: right when unchecked, centred when checked. After
// OK, a panel made before keeps its look, and one made after shows the right-aligned name and the
// standard picture.
TEST_F(OptionDialogs, PanelNameAlignmentAppliesToPanelsOpenedAfterwards) {
    main();
    kv::MDIchildMerid before;
    Volby4([](kv::frmVolby4& f) {
        f.chkJmeno->setChecked(false);
        EXPECT_TRUE(f.Label4->alignment() & Qt::AlignRight);
        f.chkJmeno->setChecked(true);
        EXPECT_TRUE(f.Label4->alignment() & Qt::AlignHCenter);
        f.chkJmeno->setChecked(false);
        f.optPict[0]->setChecked(true);
        f.cmdOK->click();
    });
    EXPECT_EQ(Setting("CenterName"), "0");
    EXPECT_EQ(Setting("Background"), "0");
    EXPECT_EQ(Setting("BackgroundName"), "");
    EXPECT_TRUE(before.Label4->alignment() & Qt::AlignHCenter);
    EXPECT_TRUE(before.Image1->pixmap().isNull());
    kv::MDIchildMerid after;
    EXPECT_TRUE(after.Label4->alignment() & Qt::AlignRight);
    EXPECT_FALSE(after.Image1->pixmap().isNull());
}

// OK writes the same Enabled and Sorting flags, as "True" or "False", and the same folder into all
// three sections. Sorting off is the second option.
TEST_F(OptionDialogs, CatalogueSettingsGoToAllThreeSections) {
    const char* sections[] = {"Catalogue Directory", "Windows Catalogue Directory", "Boundary Directory"};
    const char* dirKeys[] = {"CatDirectory", "WinCatDirectory", "BDirectory"};
    SetKat([](kv::frmSetKat& f) {
        f.chkOpen->setChecked(false);
        f.optSort[1]->setChecked(true);
        f.cmdOK->click();
    });
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(sections[i]);
        EXPECT_EQ(Get(sections[i], "Enabled"), "False");
        EXPECT_EQ(Get(sections[i], "Sorting"), "False");
        EXPECT_EQ(Get(sections[i], dirKeys[i]), programDir());
    }
    // Read back from "Catalogue Directory" only.
    Set("Boundary Directory", "Enabled", "True");
    Set("Catalogue Directory", "Sorting", "true");
    SetKat([](kv::frmSetKat& f) {
        EXPECT_FALSE(f.chkOpen->isChecked());
        EXPECT_TRUE(f.optSort[0]->isChecked());
        f.chkOpen->setChecked(true);
        f.cmdOK->click();
    });
    for (const char* section : sections) {
        EXPECT_EQ(Get(section, "Enabled"), "True") << section;
        EXPECT_EQ(Get(section, "Sorting"), "True") << section;
    }
}

// The catalogue folder is chosen in frmDirDat3, which opens at the current box. Storno leaves the
// box, while GoTo and OK put the chosen folder in it. OK stores the folder in all three sections,
// but the running CatDir keeps its old value.
TEST_F(OptionDialogs, CatalogueFolderIsChosenInTheDirectoryDialogAndStoredOnlyWhenItExists) {
    main();
    const QString before = kv::CatDir;
    const QString chosen = programDir() + "/katalogy";
    QDir().mkpath(chosen);
    const char* sections[] = {"Catalogue Directory", "Windows Catalogue Directory", "Boundary Directory"};
    const char* dirKeys[] = {"CatDirectory", "WinCatDirectory", "BDirectory"};

    SetKat([&](kv::frmSetKat& f) {
        // Storno in the directory dialog keeps the box.
        plat::test::ScriptModal([&](QWidget& w) {
            auto& d = static_cast<kv::frmDirDat3&>(w);
            EXPECT_EQ(d.txtAdresar->text(), programDir());
            d.cmdZrusit->click();
        }, "frmDirDat3");
        f.cmdProhledat->click();
        EXPECT_EQ(f.txtJmeno->text(), programDir());
        plat::test::ScriptModal([&](QWidget& w) {
            auto& d = static_cast<kv::frmDirDat3&>(w);
            ASSERT_TRUE(d.GoTo(chosen));
            d.cmdOK->click();
        }, "frmDirDat3");
        f.cmdProhledat->click();
        EXPECT_EQ(f.txtJmeno->text(), chosen);
        f.cmdOK->click();
    });
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Get(sections[i], dirKeys[i]), chosen) << sections[i];
    EXPECT_EQ(kv::CatDir, before);  // until the next start

    // A folder that has gone: the box stays, the lists are not shown.
    QDir(chosen).removeRecursively();
    SetKat([&](kv::frmSetKat& f) {
        plat::test::ScriptMsgBox(plat::vbOK);
        f.cmdProhledat->click();
        EXPECT_EQ(f.txtJmeno->text(), chosen);
        f.cmdOK->click();
    });
    ASSERT_EQ(plat::test::ShownMessages().size(), 1u);
    EXPECT_EQ(plat::test::ShownMessages()[0].text, "Cesta k souboru neexistuje.");
    EXPECT_EQ(plat::test::ShownForms().count("frmDirDat3"), 2);

    // Deleted while the dialog is open: the folders stay, without a word.
    Set("Boundary Directory", "BDirectory", programDir());
    QDir().mkpath(chosen);
    SetKat([&](kv::frmSetKat& f) {
        EXPECT_EQ(f.txtJmeno->text(), chosen);
        f.chkOpen->setChecked(false);
        QDir(chosen).removeRecursively();
        f.cmdOK->click();
    });
    EXPECT_EQ(plat::test::ShownMessages().size(), 1u);
    EXPECT_EQ(Get(sections[0], dirKeys[0]), chosen);
    EXPECT_EQ(Get(sections[2], dirKeys[2]), programDir());
    EXPECT_EQ(Get(sections[2], "Enabled"), "False");
}

// A folder under the settings file's name makes every write fail. The first warning names the file
// and says that the new values hold only until the program ends, and LimitCheck still takes the
// new value. The panel dialog's warning lacks that last sentence.
TEST_F(OptionDialogs, ASettingsStoreThatCannotBeWrittenIsReported) {
    const QString store = plat::SettingsFilePath(QString::fromLatin1(plat::kAppKey));
    QFile::remove(store);
    ASSERT_TRUE(QDir().mkpath(store));  // a folder where the file should be
    Volby([](kv::frmVolby& f) {
        f.chkKontrola->setChecked(false);
        plat::test::ScriptMsgBox(plat::vbOK);
        f.cmdOK->click();
    });
    EXPECT_EQ(kv::LimitCheck, 0);  // in force for this run
    Volby4([](kv::frmVolby4& f) {
        plat::test::ScriptMsgBox(plat::vbOK);
        f.cmdOK->click();
    });
    QDir(store).removeRecursively();
    ASSERT_EQ(plat::test::ShownMessages().size(), 2u);
    const auto& first = plat::test::ShownMessages()[0];
    EXPECT_TRUE(first.text.startsWith("Nastavení se nepodařilo uložit do souboru:\r\n" + store));
    EXPECT_TRUE(first.text.endsWith("Nové hodnoty platí jen do ukončení programu."));
    EXPECT_EQ(first.title, "Pozor");
    EXPECT_EQ(first.flags, plat::vbOKOnly | plat::vbExclamation);
    EXPECT_FALSE(plat::test::ShownMessages()[1].text.contains("Nové hodnoty"));
}
