// Pictar's picture output offscreen: the print region at the window's load,
// the clipboard, the bitmap file, printing into PDF files, the printer and
// page set-ups, and the material legend window.
#include "common/numbers.h"
#include "common/picture.h"
#include "common/printing/frmpagesetup.h"
#include "graphics/frmgrafika.h"
#include "graphics/frmmatlegend.h"
#include "graphics/pictar.h"
#include "graphics/pictar_hooks.h"
#include "graphics/picture_output.h"
#include "graphics/render/view_state.h"
#include "platform/core/numtext.h"
#include "platform/qt/forms.h"
#include "platform/qt/picturebox.h"
#include "platform/qt/printer.h"
#include "platform/qt/settings.h"
#include "platform/qt/strings.h"
#include "platform/qt/test_seams.h"
#include "platform/qt/twips.h"
#include "platform/qt/ui.h"
#include "tests/common/printing/printing_support.h"
#include "tests/support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

namespace {

// Loads the Graphics table's string for `id`, so the tests compare titles and messages with the
// program's own resource text rather than with literal text.
QString OutT(int id) { return plat::LoadResString(plat::StringTable::Graphics, id); }

// Returns `<missing>` when the key is absent, so a test can tell "nothing stored" apart from any
// stored value, including an empty one.
QString OutStored(const char* key) {
    return plat::GetSetting(plat::kAppKey, QStringLiteral("Settings"), QString::fromLatin1(key),
                            QStringLiteral("<missing>"));
}

// The fixture task under a chosen name in a folder of its own.
struct OutputTask {
    // Removed with its contents when the task is destroyed, so each case gets fresh files.
    QTemporaryDir dir;
    QString folder;
    // The body can use `name` although it is declared last, since every member is initialised
    // before the body runs. The name ends in a dot, so appending an extension gives `Uloha1.TRN`,
    // while the fixture is read from its lowercase `uloha1.trn`.
    explicit OutputTask(const QString& sub = QString(), const QString& name = "Uloha1.") : name(name) {
        folder = sub.isEmpty() ? dir.path() : dir.path() + "/" + sub;
        QDir().mkpath(folder);
        for (const char* ext : {"TRN", "TEP", "BOD", "MMT"})
            kvtest::WriteBytes(folder + "/" + name + ext,
                               kvtest::ReadBytes(kvtest::SourceDir() + "/tests/graphics/fixtures/uloha1." +
                                                 QString::fromLatin1(ext).toLower()));
    }
    // The stem keeps the trailing dot and is what the command line passes as the task.
    QString stem() const { return folder + "/" + name; }
    QString name;
};

// The pixels of a colour close to `c`.
QRect OutInk(const QImage& img, QColor c, int tolerance = 40) {
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor p = img.pixelColor(x, y);
            if (std::abs(p.red() - c.red()) + std::abs(p.green() - c.green()) + std::abs(p.blue() - c.blue()) <
                tolerance)
                r |= QRect(x, y, 1, 1);
        }
    return r;
}

// Bounds are inclusive and alpha is masked off; an empty `area` (bottom above top) checks no pixel
// and returns true.
bool OutAllWhite(const QImage& img, const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((img.pixel(x, y) & 0xffffff) != 0xffffff) return false;
    return true;
}

// The colour the drawView hook fills Picture1 with, so finding this ink locates the view in
// captures and on printed pages.
const QColor kOutViewColour(0, 0, 128);

class PictarOutput : public testing::Test {
protected:
    // Each test starts from a known program state: the hook set, no stored Settings, portrait
    // paper of 11906 by 16838 twips, and print jobs written into `prints_`.
    void SetUp() override {
        kv::graphics::SetUpPictarProgram();
        // The view: Picture1 filled in one colour, so that it can be found on paper.
        kv::graphics::Hooks().drawView = [](frmGrafika& w) {
            // The scale size in twips, so the polygon below covers the whole box with the same
            // fill and outline colour.
            const int32_t x = int32_t(w.Picture1->ScaleWidthTwips()), y = int32_t(w.Picture1->ScaleHeightTwips());
            plat::DrawList list;
            list.Polygon({{0, 0}, {x, 0}, {x, y}, {0, y}}, {0, 0, 128}, {0, 0, 128});
            w.Picture1->SetDrawList(list);
        };
        // With the section deleted, the print region is read from defaults unless a test stores
        // values itself.
        plat::DeleteSetting(plat::kAppKey, QStringLiteral("Settings"));
        plat::test::SetPaperTwips(11906, 16838);
        plat::ProgramPrinter().setPageOrientation(QPageLayout::Portrait);
        // Print jobs go as files into this folder; one test points it at a folder that does not
        // exist.
        plat::test::SetPrintFolder(prints_.path());
    }
    void TearDown() override {
        // The window is destroyed first, then the hooks are reset to their defaults and the main
        // string table is selected again, so the next test starts clean.
        window_.reset();
        kv::graphics::Hooks() = {};
        plat::SetStringTable(plat::StringTable::Main);
    }
    // Replaces and destroys any earlier window, so the returned pointer is valid only until the
    // next Start or TearDown. It returns null when the command line fails to load.
    frmGrafika* Start(const OutputTask& task, const QString& view = "/0") {
        window_ = std::make_unique<frmGrafika>();
        if (!window_->LoadFromCommandLine(kv::graphics::PictarCommandLine({task.stem(), view}))) return nullptr;
        window_->ShowStart();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get(), kvtest::kHangGuardMs));
        return window_.get();
    }
    // The rectangle of a control of the window within the capture.
    QRect InCapture(QWidget* control) const {
        // The capture begins at Picture1's top inside the central widget. For example, a control
        // at (100, 250) with Picture1 at y=30 lies at (100, 220) in the capture.
        const QPoint at = control->mapTo(window_->centralWidget(), QPoint(0, 0)) - QPoint(0, window_->Picture1->y());
        return QRect(at, control->size());
    }
    // The capture is as wide as the central widget and loses only the height above Picture1.
    QSize CaptureSize() const {
        QWidget* client = window_->centralWidget();
        return {client->width(), client->height() - window_->Picture1->y()};
    }
    // After any output the controls hidden for the capture must be visible again, and Picture1
    // must have its frame back.
    void ExpectRestored() const {
        for (QWidget* c : std::initializer_list<QWidget*>{window_->cmdKontrola1, window_->cmdPopis, window_->Combo1,
                                                          window_->HScroll1, window_->VScroll1, window_->cmdBilance})
            EXPECT_TRUE(c->isVisible()) << c->objectName().toStdString();
        EXPECT_NE(window_->Picture1->frameShape(), QFrame::NoFrame);
    }
    QTemporaryDir prints_;
    std::unique_ptr<frmGrafika> window_;
};

// The region is read while the window loads, without showing it. Defaults derive from the paper:
// left and top are a tenth of 11906 and 16838, the width is 0.8 of 11906 (9524.8), and the height
// is 0.8 of that (7619.84). A value that is not a number falls back to its default alone. A
// landscape printer replaces stored portrait values with the landscape default and orientation 2.
TEST_F(PictarOutput, PrintRegionIsReadAtLoadAndFollowsThePrintersOrientation) {
    struct Case {
        const char* what;
        const char *left, *orient;
        bool landscape;
        kv::PrintSettings expected;
    };
    const Case cases[] = {
        {"nothing stored", nullptr, nullptr, false, {1190.6f, 1683.8f, 9524.8f, 7619.84f, 1}},
        {"stored for portrait", "500", "1", false, {500, 600, 7000, 8000, 1}},
        {"not a number", "abc", "1", false, {1190.6f, 600, 7000, 8000, 1}},
        {"portrait settings, landscape printer", "500", "1", true, {1683.8f, 1190.6f, 11906, 9524.8f, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared in each case, so one case's stored values do not leak into the next.
        plat::DeleteSetting(plat::kAppKey, QStringLiteral("Settings"));
        if (c.left) {
            for (const auto& [key, value] : {std::pair{"PrintLeft", c.left}, {"PrintTop", "600"},
                                             {"PrintWidth", "7000"}, {"PrintHeight", "8000"},
                                             {"PrintOrient", c.orient}})
                plat::SaveSetting(plat::kAppKey, "Settings", key, value);
        }
        plat::ProgramPrinter().setPageOrientation(c.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        // The task and the window are local, so each case loads afresh and both are destroyed at
        // the end of the iteration.
        OutputTask task;
        frmGrafika w;
        ASSERT_TRUE(w.LoadFromCommandLine(kv::graphics::PictarCommandLine({task.stem(), "/0"})));
        const kv::PrintSettings& r = kv::graphics::PrintRegion();
        EXPECT_NEAR(r.left, c.expected.left, 0.01);
        EXPECT_NEAR(r.top, c.expected.top, 0.01);
        EXPECT_NEAR(r.width, c.expected.width, 0.01);
        EXPECT_NEAR(r.height, c.expected.height, 0.01);
        EXPECT_EQ(r.orientation, c.expected.orientation);
        // Following the printer stores nothing.
        EXPECT_EQ(OutStored("PrintOrient"), c.orient ? c.orient : "<missing>");
    }
}

// The folder name has a space and a non-ASCII letter, so the path handling is exercised. The first
// dialog is cancelled and the second, from the SAVE button, writes the file; both must propose
// `roh.bmp` in the task's folder.
TEST_F(PictarOutput, SaveProposesTheTasksNameAndWritesTheOutputRectangle) {
    OutputTask task(QStringLiteral("Úlohy 2024"), QStringLiteral("roh."));
    frmGrafika* w = Start(task);
    ASSERT_NE(w, nullptr);
    plat::test::ScriptFileDialogCancel();
    w->mnuUlozit->trigger();
    EXPECT_TRUE(w->Picture3.isNull()) << "Cancel enters no output mode";
    EXPECT_TRUE(QDir(task.folder).entryList({"*.bmp"}).isEmpty());

    const QString file = task.folder + "/roh.bmp";
    plat::test::ScriptSaveDialog(file);
    w->Button("SAVE")->click();
    // Exactly two dialogs: the cancelled one from the menu and the accepted one from the button.
    ASSERT_EQ(plat::test::ShownFileDialogs().size(), 2u);
    for (const plat::test::ShownFileDialog& d : plat::test::ShownFileDialogs()) {
        EXPECT_EQ(d.kind, plat::test::ShownFileDialog::Save);
        EXPECT_EQ(d.fileName, "roh.bmp");
        EXPECT_EQ(d.initialDir, task.folder);
        EXPECT_EQ(d.title, OutT(232));
        EXPECT_EQ(d.filter, OutT(231));
    }
    QImage saved;
    ASSERT_TRUE(saved.load(file, "BMP"));
    // The file is the whole capture: the central widget from Picture1's top down.
    EXPECT_EQ(saved.size(), CaptureSize());
    // Captured in output mode: the view buttons are not on it.
    EXPECT_TRUE(OutAllWhite(saved, InCapture(w->cmdKontrola2)));
    ExpectRestored();
}

// The area of each control hidden for the capture must be pure white in the copied image, while
// the view's ink starts at the capture's origin.
TEST_F(PictarOutput, CopyPutsTheCaptureWithoutControlsOnTheClipboard) {
    OutputTask task;
    frmGrafika* w = Start(task);
    ASSERT_NE(w, nullptr);
    QApplication::clipboard()->clear();
    w->mnuClipboard->trigger();
    const QImage copied = QApplication::clipboard()->image();
    ASSERT_FALSE(copied.isNull());
    EXPECT_EQ(copied.size(), CaptureSize());
    for (QWidget* hidden : std::initializer_list<QWidget*>{w->cmdKontrola1, w->cmdBilance, w->cmdPopis, w->Combo1,
                                                           w->HScroll1, w->VScroll1})
        EXPECT_TRUE(OutAllWhite(copied, InCapture(hidden))) << hidden->objectName().toStdString();
    // The view and the legend panel's caption stay.
    EXPECT_EQ(OutInk(copied, kOutViewColour).topLeft(), QPoint(0, 0));
    // Label1 stays visible on the copy, so its area holds non-white pixels.
    EXPECT_FALSE(OutAllWhite(copied, InCapture(w->Label1)));
    ExpectRestored();
}

// Moving the focus away leaves the selection drawn in the Inactive palette, so that palette's
// highlight colour is searched within the label's area, with a tolerance of 20.
TEST_F(PictarOutput, LabelsAreInThePictureWithoutTheirSelection) {
    OutputTask task;
    frmGrafika* w = Start(task);
    ASSERT_NE(w, nullptr);
    w->mnuPopisItem[0]->trigger();
    QLineEdit* label = w->Popis[0];
    label->setText("Teplota");
    label->move(40, 40);
    // A drag leaves the text selected, and the selection stays without the focus.
    w->cmdKontrola1->setFocus();
    label->setSelection(0, 7);
    ASSERT_TRUE(label->hasSelectedText());
    QApplication::clipboard()->clear();
    w->mnuClipboard->trigger();
    const QImage copied = QApplication::clipboard()->image();
    ASSERT_FALSE(copied.isNull());
    const QRect onPicture = InCapture(label);
    EXPECT_FALSE(OutAllWhite(copied, onPicture));  // the label and its text are there
    const QColor highlight = label->palette().color(QPalette::Inactive, QPalette::Highlight);
    EXPECT_TRUE(OutInk(copied.copy(onPicture), highlight, 20).isEmpty()) << "a selection is drawn";
    // The output clears the selection but keeps the label's text unchanged.
    EXPECT_FALSE(label->hasSelectedText());
    EXPECT_EQ(label->text(), "Teplota");
}

// Two copies must give two separate print jobs, each a one-page PDF, and the dialog must offer
// neither a selection nor a page range.
TEST_F(PictarOutput, EachCopyIsAJobWithTheCaptureStretchedIntoTheRegion) {
    OutputTask task;
    frmGrafika* w = Start(task);
    ASSERT_NE(w, nullptr);
    plat::test::PrintDialogScript two;
    two.copies = 2;
    plat::test::ScriptPrintDialog(two);
    w->mnuTisk->trigger();
    ASSERT_EQ(plat::test::ShownPrintDialogs().size(), 1u);
    EXPECT_EQ(plat::test::ShownPrintDialogs()[0].title, OutT(89));
    EXPECT_FALSE(plat::test::ShownPrintDialogs()[0].allowSelection);
    EXPECT_FALSE(plat::test::ShownPrintDialogs()[0].allowPageRange);
    ASSERT_EQ(plat::test::PrintedJobs().size(), 2u);
    ExpectRestored();

    // The view fills Picture1, the capture's top left part: on paper it
    // starts at the region's corner and takes its share of the region.
    const kv::PrintSettings r = kv::graphics::PrintRegion();
    // The view's share of the region is Picture1's size over the capture's size. For example,
    // Picture1 600 pixels wide in an 800-pixel capture, with width 9524.8, gives 7143.6 twips;
    // divided by 40 as below, that is 178.6 page-image pixels.
    const QSize capture = w->Picture3.size();
    const QRectF expected(r.left / 40, r.top / 40, r.width * w->Picture1->width() / capture.width() / 40,
                          r.height * w->Picture1->height() / capture.height() / 40);
    for (const plat::test::PrintedJob& job : plat::test::PrintedJobs()) {
        EXPECT_TRUE(job.ok);
        EXPECT_EQ(int(printtest::PdfPages(job.file).size()), 1);
        const QRect ink = OutInk(printtest::PdfPageImage(job.file, 0), kOutViewColour, 60);
        EXPECT_NEAR(ink.left(), expected.left(), 2);
        EXPECT_NEAR(ink.top(), expected.top(), 2);
        // QRect's right and bottom are inclusive, hence the +1 before comparing with the exclusive
        // edges of the QRectF.
        EXPECT_NEAR(ink.right() + 1, expected.right(), 2);
        EXPECT_NEAR(ink.bottom() + 1, expected.bottom(), 2);
    }
}

// Whether the printer is turned in the set-up dialog or in the print dialog, the next print uses
// the landscape default region and stores no orientation.
TEST_F(PictarOutput, ALandscapePrinterGivesTheDefaultLandscapeRegion) {
    struct Case {
        const char* what;
        bool bySetup;  // turned in the printer set-up, else in the print dialog
    };
    for (const Case& c : {Case{"printer set-up", true}, Case{"print dialog", false}}) {
        SCOPED_TRACE(c.what);
        // Reset in each case because the previous case leaves the printer landscape.
        plat::ProgramPrinter().setPageOrientation(QPageLayout::Portrait);
        OutputTask task;
        frmGrafika* w = Start(task);
        ASSERT_NE(w, nullptr);
        plat::test::PrintDialogScript landscape;
        landscape.orientation = plat::kLandscape;
        plat::test::ScriptPrintDialog(landscape);
        if (c.bySetup) {
            w->mnuTiskSetup->trigger();
            EXPECT_TRUE(plat::test::ShownPrintDialogs().back().setupOnly);
            EXPECT_EQ(plat::test::ShownPrintDialogs().back().title, OutT(97));
            EXPECT_TRUE(plat::test::PrintedJobs().empty());
            // The landscape script was used by the set-up dialog, so the print dialog that follows
            // needs a script of its own.
            plat::test::ScriptPrintDialog(true, 1);
        }
        const size_t before = plat::test::PrintedJobs().size();
        w->mnuTisk->trigger();
        const kv::PrintSettings& r = kv::graphics::PrintRegion();
        EXPECT_NEAR(r.left, 1683.8, 0.01);
        EXPECT_NEAR(r.top, 1190.6, 0.01);
        EXPECT_NEAR(r.width, 11906, 0.01);
        EXPECT_NEAR(r.height, 9524.8, 0.01);
        EXPECT_EQ(r.orientation, plat::kLandscape);
        ASSERT_EQ(plat::test::PrintedJobs().size(), before + 1);
        EXPECT_EQ(plat::test::PrintedJobs().back().orientation, plat::kLandscape);
        EXPECT_EQ(OutStored("PrintOrient"), "<missing>");
    }
}

// The preview in the page set-up is the window as shown, buttons and grey panel included, while
// the printed capture has neither. Accepting unchanged values may move each margin by at most
// 2.835 twips.
TEST_F(PictarOutput, PageSetupShowsTheWindowAsItIsAndKeepsAnUnchangedRegion) {
    OutputTask task;
    frmGrafika* w = Start(task);
    ASSERT_NE(w, nullptr);
    const kv::PrintSettings before = kv::graphics::PrintRegion();
    QImage preview;
    plat::test::ScriptModal(
        [&](QWidget& form) {
            auto& f = static_cast<kv::frmPageSetup&>(form);
            EXPECT_EQ(f.windowTitle(), OutT(163));
            EXPECT_EQ(f.Frame1->title(), OutT(164));
            EXPECT_EQ(f.Frame2, nullptr);
            EXPECT_EQ(f.Label2, nullptr);
            EXPECT_EQ(f.Label1[4]->text(), "cm");
            EXPECT_TRUE(f.cmdOK->isDefault());
            // A portrait sheet: 3000 twips high, centred across the dialog,
            // the shadow 80 twips off.
            EXPECT_NEAR(f.Picture1->HeightTwips(), 3000, 0.5);
            // The sheet keeps the paper's proportion: 11906 × 3000 / 16838 ≈ 2121.2 twips wide.
            EXPECT_NEAR(f.Picture1->WidthTwips(), 11906.0 * 3000 / 16838, 0.5);
            EXPECT_NEAR(f.Picture1->x() + f.Picture1->width() / 2.0, f.width() / 2.0, 1);
            EXPECT_NEAR(f.Shape1->x() - f.Picture1->x(), plat::TwipsToPixelsX(80), 1);
            // Copied out while the dialog is open, since the form is gone after OK.
            preview = f.Picture2;
            f.cmdOK->click();
        },
        "frmPageSetup");
    w->mnuPageSetup->trigger();
    // The capture as on screen: the buttons and the grey panel are on it.
    ASSERT_EQ(preview.size(), CaptureSize());
    EXPECT_FALSE(OutAllWhite(preview, InCapture(w->cmdKontrola2)));
    // A point of the side panel left of its controls.
    const QPoint gap = w->pnl3D->mapTo(w->centralWidget(), QPoint(plat::TwipsToPixelsX(50), plat::TwipsToPixelsY(3500))) -
                       QPoint(0, w->Picture1->y());
    EXPECT_NE(preview.pixel(gap) & 0xffffff, 0xffffffu) << "the panel's grey";

    const kv::PrintSettings& after = kv::graphics::PrintRegion();
    // The right and bottom margins are derived from the paper size minus the width or height and
    // the left or top edge, so all four margins are compared.
    const double rightBefore = 11906 - before.width - before.left, rightAfter = 11906 - after.width - after.left;
    const double bottomBefore = 16838 - before.height - before.top, bottomAfter = 16838 - after.height - after.top;
    EXPECT_LE(std::abs(after.left - before.left), 2.835);
    EXPECT_LE(std::abs(after.top - before.top), 2.835);
    EXPECT_LE(std::abs(rightAfter - rightBefore), 2.835);
    EXPECT_LE(std::abs(bottomAfter - bottomBefore), 2.835);
    // Stored as text with the system's decimal separator, and accepting the dialog also stores the
    // orientation.
    EXPECT_EQ(OutStored("PrintLeft"), QString::fromStdString(plat::SingleText(after.left, kv::SystemDecimalSeparator().toLatin1())));
    EXPECT_EQ(OutStored("PrintOrient"), "1");

    // The printout's capture has neither.
    plat::test::ScriptPrintDialog(true, 1);
    w->mnuTisk->trigger();
    EXPECT_TRUE(OutAllWhite(w->Picture3, InCapture(w->cmdKontrola2)));
    EXPECT_EQ(w->Picture3.pixel(gap) & 0xffffff, 0xffffffu);
}

// Two margins of 15 and 10 leave the region a negative width; the page set-up accepts and stores
// this silently, but printing shows a message and starts no job and no output mode.
TEST_F(PictarOutput, MarginsWithoutAreaAreKeptButRefusedAtPrinting) {
    OutputTask task;
    frmGrafika* w = Start(task);
    ASSERT_NE(w, nullptr);
    plat::test::ScriptModal(
        [](QWidget& form) {
            auto& f = static_cast<kv::frmPageSetup&>(form);
            f.txtB[0]->setText("15");
            f.txtB[1]->setText("10");
            f.cmdOK->click();
        },
        "frmPageSetup");
    w->mnuPageSetup->trigger();
    EXPECT_LT(kv::graphics::PrintRegion().width, 0);
    EXPECT_TRUE(plat::test::ShownMessages().empty()) << "the page setup keeps what was typed";
    EXPECT_NE(OutStored("PrintWidth"), "<missing>");

    plat::test::ScriptPrintDialog(true, 1);
    plat::test::ScriptMsgBox(plat::vbOK);
    w->mnuTisk->trigger();
    ASSERT_EQ(plat::test::ShownMessages().size(), 1u);
    EXPECT_EQ(plat::test::ShownMessages()[0].text, OutT(2225));
    EXPECT_EQ(plat::test::ShownMessages()[0].title, OutT(223));
    EXPECT_TRUE(plat::test::PrintedJobs().empty());
    EXPECT_TRUE(w->Picture3.isNull());
}

// Three copies are scripted, but the first job fails because its output folder is missing. One
// critical message, made of five strings joined by CRLF, and one beep follow, and the remaining
// copies are not attempted.
TEST_F(PictarOutput, AFailedPrintIsReportedAndEndsThePrinting) {
    OutputTask task;
    frmGrafika* w = Start(task);
    ASSERT_NE(w, nullptr);
    // A printer that cannot be opened: its output cannot be created.
    plat::test::SetPrintFolder(prints_.path() + "/missing/folder");
    plat::test::ScriptPrintDialog(true, 3);
    plat::test::ScriptMsgBox(plat::vbOK);
    const int beeps = plat::test::BeepCount();
    w->Button("PRINT")->click();
    ASSERT_EQ(plat::test::PrintedJobs().size(), 1u) << "the remaining copies are skipped";
    EXPECT_FALSE(plat::test::PrintedJobs()[0].ok);
    ASSERT_EQ(plat::test::ShownMessages().size(), 1u);
    const plat::test::ShownMessage& m = plat::test::ShownMessages()[0];
    EXPECT_EQ(m.title, OutT(95));
    EXPECT_EQ(m.text, OutT(90) + "\r\n\r\n" + OutT(91) + "\r\n" + OutT(92) + "\r\n" + OutT(93) + "\r\n" + OutT(94));
    EXPECT_EQ(m.flags & plat::vbCritical, plat::vbCritical);
    EXPECT_EQ(plat::test::BeepCount(), beeps + 1);
    ExpectRestored();
}

// A target in a folder that does not exist and one in a folder without write access must each give
// their own message and leave no file behind.
TEST_F(PictarOutput, APictureThatCannotBeWrittenIsReported) {
    struct Case {
        const char* what;
        const char* sub;
        bool readOnly;
        int text;
    };
    const Case cases[] = {
        {"missing folder", "gone/roh.bmp", false, 72},
        {"folder without write access", "locked/roh.bmp", true, 73},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OutputTask task;
        frmGrafika* w = Start(task);
        ASSERT_NE(w, nullptr);
        const QString target = task.folder + "/" + c.sub;
        if (c.readOnly) {
            QDir().mkpath(QFileInfo(target).path());
            QFile::setPermissions(QFileInfo(target).path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            // Root ignores the missing write bit, so the case cannot fail for it and is skipped.
            if (geteuid() == 0) continue;  // root writes anyway
        }
        const size_t shown = plat::test::ShownMessages().size();
        plat::test::ScriptSaveDialog(target);
        plat::test::ScriptMsgBox(plat::vbOK);
        w->mnuUlozit->trigger();
        ASSERT_EQ(plat::test::ShownMessages().size(), shown + 1);
        EXPECT_EQ(plat::test::ShownMessages().back().text, OutT(c.text));
        EXPECT_EQ(plat::test::ShownMessages().back().title, OutT(223));
        EXPECT_FALSE(QFile::exists(target));
        ExpectRestored();
        // Write access is restored so the temporary folder can be removed with the task.
        if (c.readOnly) QFile::setPermissions(QFileInfo(target).path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}

// ---------------------------------------------------------- the legend --

// Gives the window's model `count` materials of distinct λ, each used by one
// element (the first `count` elements; the rest keep material 1).
void OutSetMaterials(frmGrafika& w, int count) {
    // Materials are numbered from 1, and λ and mi rise with the index: material i+1 gets λ
    // 0.1·(i+1) and mi i+1.
    auto& s = w.task.scheme;
    s.materialCount = count;
    s.materialLambda.clear();
    w.task.materialMi.clear();
    for (int i = 0; i < count; ++i) {
        s.materialLambda.push_back(0.1f * float(i + 1));
        w.task.materialMi.push_back(float(i + 1));
    }
    // For example, count 3 with elementCount 5 gives element materials [1,2,3,1,1]. When count
    // exceeds elementCount, the list grows and elementCount follows it.
    s.elementMaterials.assign(size_t(std::max(count, s.elementCount)), 1);
    for (int i = 0; i < count; ++i) s.elementMaterials[size_t(i)] = int16_t(i + 1);
    s.elementCount = int32_t(s.elementMaterials.size());
}

// `rfind(…, 0) == 0` tests for the prefix only, so this counts text items whose text begins with
// `LambdaX`.
int OutLambdaTexts(const plat::PictureBox& box) {
    int n = 0;
    for (const plat::DrawItem& i : box.drawList().items)
        if (i.kind == plat::DrawKind::Text && i.text.rfind("LambdaX", 0) == 0) ++n;
    return n;
}

// Whatever view the window starts in, it shows the regions view while the legend is open. The
// legend's scale width grows with the material count (500, 1000, 2000), and with 100 materials
// only 99 λ texts are drawn and the note becomes visible. A width of 0 leaves the form's width
// unchecked.
TEST_F(PictarOutput, LegendShowsViewZeroAndWidensForItsColumns) {
    struct Case {
        int materials;
        const char* view;
        double width;  // twips, 0: as designed
        double scaleWidth;
        bool note;
    };
    const Case cases[] = {
        {10, "/3", 0, 500, false},
        {30, "/0", 8850, 1000, false},
        {100, "/5", 17040, 2000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.materials);
        OutputTask task;
        frmGrafika* w = Start(task, c.view);
        ASSERT_NE(w, nullptr);
        OutSetMaterials(*w, c.materials);
        int viewWhenShown = -1;
        plat::test::ScriptModal(
            [&](QWidget& form) {
                auto& f = static_cast<frmMatLegend&>(form);
                viewWhenShown = w->state.viewMode;
                EXPECT_EQ(f.windowTitle(), OutT(2068));
                EXPECT_EQ(f.Label1->text(), OutT(2069));
                EXPECT_EQ(f.Button("PROP")->toolTip(), OutT(2070));
                if (c.width > 0) {
                    EXPECT_NEAR(plat::PixelsToTwipsX(f.width()), c.width, 20);
                }
                EXPECT_EQ(f.Picture1->ScaleWidth(), c.scaleWidth);
                EXPECT_EQ(f.Picture1->ScaleHeight(), 1000);
                EXPECT_EQ(OutLambdaTexts(*f.Picture1), std::min(c.materials, 99));
                EXPECT_EQ(f.Label2->isVisibleTo(&f), c.note);
                // The cancel button's right edge must line up with the legend panel's right edge
                // at every width.
                EXPECT_EQ(f.cmdZrusit->geometry().right(), f.pnlLegend->geometry().right());
                f.cmdZrusit->click();
            },
            "frmMatLegend");
        w->cmdPopis->click();
        EXPECT_EQ(viewWhenShown, kv::graphics::kViewRegions);
        // Cancel unloads the legend form.
        EXPECT_FALSE(plat::IsLoaded<frmMatLegend>());
    }
}

// The scripts are used in order: the cancel by the first SAVE, the save dialog by the second, and
// the two-copy print dialog by PRINT. PROP opens the page set-up, which is handled by the second
// modal script and cancelled.
TEST_F(PictarOutput, LegendSavesCopiesPrintsAndSetsUpItsPage) {
    OutputTask task;
    frmGrafika* w = Start(task);
    ASSERT_NE(w, nullptr);
    OutSetMaterials(*w, 3);
    const QString file = task.folder + "/legenda.bmp";
    plat::test::ScriptFileDialogCancel();
    plat::test::ScriptSaveDialog(file);
    plat::test::PrintDialogScript two;
    two.copies = 2;
    plat::test::ScriptPrintDialog(two);
    QSize legendSize;
    bool rightDisabled = false, leftEnabled = false;
    plat::test::ScriptModal(
        [&](QWidget& form) {
            auto& f = static_cast<frmMatLegend&>(form);
            legendSize = f.Picture1->Image().size();
            f.Button("SAVE")->click();  // cancelled
            EXPECT_TRUE(QDir(task.folder).entryList({"*.bmp"}).isEmpty());
            f.Button("SAVE")->click();
            QApplication::clipboard()->clear();
            f.Button("COPY")->click();
            // Without its border the picture is a little larger.
            const QSize copied = QApplication::clipboard()->image().size();
            EXPECT_GE(copied.width(), legendSize.width());
            EXPECT_LE(copied.width(), legendSize.width() + 4);
            f.Button("PRINT")->click();
            f.Button("PROP")->click();
            EXPECT_EQ(f.Picture1->frameShape(), QFrame::Box);
            f.cmdZrusit->click();
        },
        "frmMatLegend");
    plat::test::ScriptModal(
        [&](QWidget& form) {
            auto& f = static_cast<kv::frmPageSetup&>(form);
            rightDisabled = !f.txtB[1]->isEnabled() && !f.txtB[3]->isEnabled() && !f.Label1[1]->isEnabled() &&
                            !f.Label1[3]->isEnabled() && !f.Label1[5]->isEnabled() && !f.Label1[7]->isEnabled();
            leftEnabled = f.txtB[0]->isEnabled() && f.txtB[2]->isEnabled();
            // The page set-up previews the legend's own picture, not the window's capture.
            EXPECT_EQ(f.Picture2.size(), legendSize);
            f.cmdZrusit->click();
        },
        "frmPageSetup");
    w->cmdPopis->click();

    // The legend's dialogs propose the task's name, not the name it is saved under.
    for (const plat::test::ShownFileDialog& d : plat::test::ShownFileDialogs()) {
        EXPECT_EQ(d.fileName, "Uloha1.bmp");
        EXPECT_EQ(d.initialDir, task.folder);
    }
    QImage saved;
    ASSERT_TRUE(saved.load(file, "BMP"));
    EXPECT_GE(saved.width(), legendSize.width());
    EXPECT_TRUE(rightDisabled);
    EXPECT_TRUE(leftEnabled);
    // Cancelling the page set-up stores no region.
    EXPECT_EQ(OutStored("PrintLeft"), "<missing>") << "Storno stores nothing";

    // Two jobs; the legend at its natural size from the region's corner.
    ASSERT_EQ(plat::test::PrintedJobs().size(), 2u);
    const kv::PrintSettings& r = kv::graphics::PrintRegion();
    for (const plat::test::PrintedJob& job : plat::test::PrintedJobs()) {
        EXPECT_TRUE(job.ok);
        const QImage page = printtest::PdfPageImage(job.file, 0);
        QRect ink;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (qGray(page.pixel(x, y)) < 200) ink |= QRect(x, y, 1, 1);
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_GE(ink.left(), int(r.left / 40) - 1);
        EXPECT_GE(ink.top(), int(r.top / 40) - 1);
        // The legend's width in pixels becomes twips through 1440 per inch over Picture1's DPI,
        // then page-image pixels through /40, with a 2-pixel margin.
        EXPECT_LE(ink.right(), (r.left + legendSize.width() * 1440.0 / w->Picture1->DpiX()) / 40 + 2);
    }
}

}  // namespace
