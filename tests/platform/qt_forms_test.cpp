/*
 * Exercises the Qt form layer: control naming and creation, default form instances that load on
 * first use and unload through close plus deferred deletion, a focus and key filter that reports
 * key events and can rewrite them, the placement of a form's menu bar, and where a text box's
 * caret lands. The default-instance tests share frmDialog's static counters and its single loaded
 * instance, so each test flushes pending deferred deletes before counting. The filter fixture
 * builds a shown, active form so that focus changes really take place.
 */
#include "platform/qt/forms.h"
#include "platform/qt/test_seams.h"
#include "platform/qt/ui.h"
#include "tests/support/hang_guard.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// An array name joins the base and the index with an underscore, so Label9 with 2 gives Label9_2.
// MakeArrayControl uses that name as the object name, which is why findChild finds the label under
// it.
TEST(ControlNames, ArraysAndMembers) {
    struct Case { const char* base; int index; const char* name; };
    const Case cases[] = {{"Label9", 2, "Label9_2"}, {"txtNumber", 0, "txtNumber_0"},
                          {"cmdWizard", 11, "cmdWizard_11"}};
    for (const Case& c : cases) EXPECT_EQ(plat::ControlArrayName(c.base, c.index), c.name);

    QWidget form;
    auto* ok = plat::MakeControl<QPushButton>(&form, "cmdOK", "OK");
    auto* label = plat::MakeArrayControl<QLabel>(&form, "Label9", 2, "Teplota");
    EXPECT_EQ(form.findChild<QPushButton*>("cmdOK"), ok);
    EXPECT_EQ(ok->text(), "OK");
    EXPECT_EQ(form.findChild<QLabel*>("Label9_2"), label);
    EXPECT_EQ(label->text(), "Teplota");
}

// A dialog with a default instance: its OK button only hides it, the caller
// reads the result box and unloads it.
class frmDialog : public QWidget {
public:
    // Each construction bumps loads, so a test can tell a fresh load from reuse. The result box
    // starts at -100 and OK sets it to 21 before hiding, so the text also shows which instance a
    // test got.
    frmDialog() {
        ++loads;
        txtResult = plat::MakeControl<QLineEdit>(this, "txtResult");
        cmdOK = plat::MakeControl<QPushButton>(this, "cmdOK", "OK");
        cmdClose = plat::MakeControl<QPushButton>(this, "cmdClose", "Zavřít");
        txtResult->setText("-100");
        connect(cmdOK, &QPushButton::clicked, this, [this] { txtResult->setText("21"); hide(); });
        // Unloads itself from its own handler.
        connect(cmdClose, &QPushButton::clicked, this, [] { plat::Unload<frmDialog>(); });
    }
    // Counted only when the object is really destroyed. For an unloaded form that happens once
    // deferred deletes are delivered.
    ~frmDialog() override { ++unloads; }
    // Ignoring the close event is how the form refuses to unload. Unload then returns false and
    // the instance stays loaded.
    void closeEvent(QCloseEvent* e) override {
        if (refuseClose) e->ignore();
    }
    QLineEdit* txtResult;
    QPushButton* cmdOK;
    QPushButton* cmdClose;
    bool refuseClose = false;
    static inline int loads = 0;
    static inline int unloads = 0;
};

TEST(DefaultInstance, LoadHideUnload) {
    // Flushes deletions queued by earlier tests, so their destructors cannot bump unloads after
    // the counters are reset.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frmDialog::loads = frmDialog::unloads = 0;
    EXPECT_FALSE(plat::IsLoaded<frmDialog>());
    frmDialog& first = plat::DefaultInstance<frmDialog>();      // first use loads it
    EXPECT_TRUE(plat::IsLoaded<frmDialog>());
    EXPECT_EQ(&plat::DefaultInstance<frmDialog>(), &first);     // and keeps it
    EXPECT_EQ(frmDialog::loads, 1);

    // The script runs on the form once ShowModal shows it. Clicking OK hides the form, and
    // ShowModal returns with the form still loaded.
    plat::test::ScriptModal([](QWidget& w) { static_cast<frmDialog&>(w).cmdOK->click(); });
    plat::ShowModal(first);
    // Hidden, not unloaded: the caller reads the result.
    EXPECT_TRUE(plat::IsLoaded<frmDialog>());
    EXPECT_EQ(plat::DefaultInstance<frmDialog>().txtResult->text(), "21");

    EXPECT_TRUE(plat::Unload<frmDialog>());
    EXPECT_FALSE(plat::IsLoaded<frmDialog>());
    // Unload has already dropped the instance, but the object is destroyed only here, so unloads
    // is checked after the flush.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmDialog::unloads, 1);
    // The next use starts from a fresh load.
    EXPECT_EQ(plat::DefaultInstance<frmDialog>().txtResult->text(), "-100");
    EXPECT_EQ(frmDialog::loads, 2);
    EXPECT_TRUE(plat::Unload<frmDialog>());
    // Unloading a form that is not loaded changes nothing and still returns true.
    EXPECT_TRUE(plat::Unload<frmDialog>());  // not loaded: nothing happens
}

TEST(DefaultInstance, RefusedCloseKeepsTheFormLoaded) {
    frmDialog& f = plat::Load<frmDialog>();
    f.refuseClose = true;
    // The close is refused, so Unload returns false and the same object remains the default
    // instance.
    EXPECT_FALSE(plat::Unload<frmDialog>());
    EXPECT_TRUE(plat::IsLoaded<frmDialog>());
    EXPECT_EQ(&plat::DefaultInstance<frmDialog>(), &f);
    f.refuseClose = false;
    EXPECT_TRUE(plat::Unload<frmDialog>());
}

// The close button calls Unload from inside its own click handler while ShowModal runs. ShowModal
// still returns with the form no longer loaded, and the destructor runs only at the later
// deferred-delete flush.
TEST(DefaultInstance, FormUnloadsItselfFromItsHandler) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frmDialog::unloads = 0;
    plat::test::ScriptModal([](QWidget& w) { static_cast<frmDialog&>(w).cmdClose->click(); });
    plat::ShowModal(plat::DefaultInstance<frmDialog>());
    EXPECT_FALSE(plat::IsLoaded<frmDialog>());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmDialog::unloads, 1);
}

TEST(DefaultInstance, UnloadAllDropsEveryLoadedForm) {
    plat::Load<frmDialog>().txtResult->setText("changed");
    // The changed instance is dropped, so the next DefaultInstance builds a new form whose box
    // again holds the constructor's -100.
    plat::UnloadAllDefaultInstances();
    EXPECT_FALSE(plat::IsLoaded<frmDialog>());
    EXPECT_EQ(plat::DefaultInstance<frmDialog>().txtResult->text(), "-100");
}

// ---- focus and key events ----

class FocusKeyFilterTest : public ::testing::Test {
protected:
    void SetUp() override {
        form_.resize(200, 100);
        box_ = plat::MakeControl<QLineEdit>(&form_, "txtNumber_0");
        other_ = plat::MakeControl<QLineEdit>(&form_, "txtNumber_1");
        other_->move(0, 40);
        // Both boxes are watched, so a move between them is reported as a loss on one and a gain
        // on the other.
        filter_.attach(box_);
        filter_.attach(other_);
        form_.show();
        // Widgets get focus events only in the active window, so the form is activated before the
        // first box is focused.
        QApplication::setActiveWindow(&form_);
        box_->setFocus();
    }
    QWidget form_;
    QLineEdit* box_ = nullptr;
    QLineEdit* other_ = nullptr;
    plat::FocusKeyFilter filter_;
};

TEST_F(FocusKeyFilterTest, KeyPressCanSwallowOrReplaceCharacters) {
    QList<int> asked;
    // Each typed character arrives by reference. Changing it replaces the character and setting it
    // to 0 swallows it. Ctrl+V arrives as 22 and Backspace as 8, so typing "1.5x" and then Ctrl+V
    // leaves "1,5" with nothing pasted.
    filter_.keyPress = [&](QWidget*, int& key) {
        asked << key;
        if (key == '.') key = ',';               // the system's separator instead
        else if (key == 'x' || key == 22) key = 0;  // refused, and no pasting
    };
    QGuiApplication::clipboard()->setText("999");
    QTest::keyClicks(box_, "1.5x");
    QTest::keyClick(box_, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box_->text(), "1,5");
    EXPECT_EQ(asked, (QList<int>{'1', '.', '5', 'x', 22}));
    QTest::keyClick(box_, Qt::Key_Backspace);
    EXPECT_EQ(asked.last(), 8);
    EXPECT_EQ(box_->text(), "1,");
}

TEST_F(FocusKeyFilterTest, KeyDownSeesCodesAndShiftAndCanSwallowTheKey) {
    QList<QPair<int, int>> down, up;
    // The code is passed by reference, and setting it to 0 swallows the key so the box never acts
    // on it. In shift, bit 1 is Shift and bit 2 is Ctrl, as the expected pairs show.
    filter_.keyDown = [&](QWidget*, int& code, int shift) {
        down << qMakePair(code, shift);
        if (code == 45 && (shift & 1)) code = 0;  // Shift+Insert pastes: refused
    };
    filter_.keyUp = [&](QWidget*, int code, int shift) { up << qMakePair(code, shift); };
    QGuiApplication::clipboard()->setText("999");
    box_->setText("12");
    QTest::keyClick(box_, Qt::Key_Insert, Qt::ShiftModifier);
    QTest::keyClick(box_, Qt::Key_Left, Qt::ControlModifier);
    QTest::keyClick(box_, Qt::Key_Return);
    QTest::keyClick(box_, Qt::Key_F1);
    EXPECT_EQ(box_->text(), "12");
    // The modifier keys come down and up themselves, as Shift 16 and Ctrl 17.
    EXPECT_EQ(down, (QList<QPair<int, int>>{{16, 1}, {45, 1}, {17, 2}, {37, 2}, {13, 0}, {112, 0}}));
    // Key-ups follow the release order. Insert goes up while Shift is still held (shift 1), then
    // Shift goes up with no modifier left (shift 0).
    EXPECT_EQ(up, (QList<QPair<int, int>>{{45, 1}, {16, 0}, {37, 2}, {17, 0}, {13, 0}, {112, 0}}));
}

TEST_F(FocusKeyFilterTest, FocusGainedAndLost) {
    QStringList events;
    filter_.gotFocus = [&](QWidget* w) { events << "got " + w->objectName(); };
    filter_.lostFocus = [&](QWidget* w) { events << "lost " + w->objectName(); };
    // Each move reports the loss on the old box before the gain on the new one.
    other_->setFocus();
    box_->setFocus();
    EXPECT_EQ(events, (QStringList{"lost txtNumber_0", "got txtNumber_1", "lost txtNumber_1",
                                   "got txtNumber_0"}));
}

TEST_F(FocusKeyFilterTest, AMenuOpenedOverTheControlDoesNotLeaveIt) {
    QStringList events;
    filter_.gotFocus = [&](QWidget* w) { events << "got " + w->objectName(); };
    filter_.lostFocus = [&](QWidget* w) { events << "lost " + w->objectName(); };
    auto* bar = new plat::FormMenuBar(&form_);
    QMenu* menu = bar->addMenu(QStringLiteral("&Soubor"));
    menu->addAction(QStringLiteral("&Nic"));
    auto* button = plat::MakeControl<QPushButton>(&form_, "cmdOK");
    button->move(0, 70);
    button->show();

    // A menu of the bar opened and closed again, by the mouse.
    bar->setActiveAction(menu->menuAction());
    // An open popup menu does not count as leaving the box, so no event is expected. The wait is
    // bounded by the hang guard in case the menu never shows.
    ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, kvtest::kHangGuardMs));
    EXPECT_TRUE(box_->hasFocus());
    menu->close();  // the focus comes back at once
    EXPECT_TRUE(events.isEmpty()) << events.join(", ").toStdString();
    // (The offscreen desktop leaves no window active once a popup is gone.)
    QCoreApplication::processEvents();
    QApplication::setActiveWindow(&form_);
    box_->setFocus();
    events.clear();

    // The bar entered by its keys and left again by them.
    bar->setFocus(Qt::MenuBarFocusReason);
    // Going to the bar and straight back with the menu-bar reason is not treated as a departure,
    // so neither a loss nor a gain is reported.
    box_->setFocus(Qt::MenuBarFocusReason);
    EXPECT_TRUE(events.isEmpty()) << events.join(", ").toStdString();

    // From the bar to another control: the control was left after all,
    // before the next one is entered.
    bar->setFocus(Qt::MenuBarFocusReason);
    // Leaving the bar for another watched control reports the postponed loss of the box first,
    // then the gain on the new control.
    other_->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(events, (QStringList{"lost txtNumber_0", "got txtNumber_1"}));
    // ... also to a control the filter does not watch.
    events.clear();
    bar->setFocus(Qt::MenuBarFocusReason);
    button->setFocus(Qt::MouseFocusReason);
    // The button is not attached to the filter, so only the loss of the box that last had focus is
    // reported.
    EXPECT_EQ(events, (QStringList{"lost txtNumber_1"}));
}

// ---- the menu bar of a form ----

TEST(FormMenuBar, StaysAtTheTopAsHighAsItsCaptionsAndAsWideAsTheForm) {
    QWidget form;
    form.resize(300, 200);
    auto* bar = new plat::FormMenuBar(&form);
    EXPECT_EQ(bar->objectName(), "menuBar");
    // Built first, captioned afterwards, as the forms do.
    QMenu* first = bar->addMenu(QString());
    QMenu* second = bar->addMenu(QString());
    // A widget created later stacks above earlier siblings. childAt finding the bar at each
    // title's centre shows that the bar stays above this label.
    auto* cover = new QLabel(QStringLiteral("pod lištou"), &form);  // made after the bar
    cover->setGeometry(0, 0, 300, 60);
    first->setTitle(QStringLiteral("Ú&pravy"));
    second->setTitle(QStringLiteral("&Konec práce s daty"));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, kvtest::kHangGuardMs));
    // The bar sits at the top, spans the form's full width and is exactly as tall as its size
    // hint.
    EXPECT_EQ(bar->geometry(), QRect(0, 0, 300, bar->sizeHint().height()));
    EXPECT_GT(bar->height(), 0);
    for (QMenu* m : {first, second}) {
        const QRect title = bar->actionGeometry(m->menuAction());
        EXPECT_TRUE(bar->rect().contains(title)) << m->title().toStdString();
        EXPECT_EQ(form.childAt(title.center()), bar) << m->title().toStdString();
    }
    form.resize(420, 200);
    // The bar follows the form's width when the form is resized.
    EXPECT_EQ(bar->width(), 420);
    QFont bigger = bar->font();
    bigger.setPointSize(bigger.pointSize() * 2);
    const int before = bar->height();
    // Doubling the point size raises the size hint, and the bar's height follows it.
    bar->setFont(bigger);
    EXPECT_GT(bar->height(), before);
    EXPECT_EQ(bar->height(), bar->sizeHint().height());
}

// ---- text boxes ----

TEST(TextBox, TextSetByCodeShowsFromItsStartWhileTypingKeepsItsCaret) {
    QWidget form;
    form.resize(200, 100);
    const QString value = QStringLiteral("0.0018824 W/mK, measured 2017");
    struct Case {
        const char* what;
        std::function<void(QLineEdit&)> act;
        int caret;             // -1: at the end
        QString selected;
    };
    const Case cases[] = {
        {"set by code", [&](QLineEdit& b) { b.setText(value); }, 0, {}},
        {"the same text set again", [&](QLineEdit& b) { b.setText(value); b.setText(value); }, 0, {}},
        {"a text of the same length set over a typed one",
         [&](QLineEdit& b) {
             // Typing leaves the caret at the end; a same-length text set by code afterwards must
             // still bring the caret back to 0.
             QTest::keyClicks(&b, QString(value.size(), QLatin1Char('x')));
             b.setText(value);
         },
         0, {}},
        {"a part selected by code", [&](QLineEdit& b) { b.setText(value); b.setSelection(2, 7); }, 9,
         QStringLiteral("0018824")},
        {"typed", [&](QLineEdit& b) { QTest::keyClicks(&b, value); }, -1, {}},
        {"the box's own editing", [&](QLineEdit& b) { b.setText(value); b.end(false); b.insert(QStringLiteral("!")); },
         -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh box for each case, so caret and scroll state cannot carry over from one case to
        // the next.
        QLineEdit* box = plat::MakeControl<QLineEdit>(&form, "txtDeltaP");
        // With the box narrower than the text, the caret position decides which part is visible,
        // and 0 shows the start.
        box->setFixedWidth(40);  // far narrower than the text
        c.act(*box);
        QCoreApplication::processEvents();  // the box is drawn
        // Text set by code leaves the caret at 0. A selection from 2 for 7 characters puts it at 9
        // with "0018824" selected. Typing and the box's own insert leave it at the text's end.
        EXPECT_EQ(box->cursorPosition(), c.caret < 0 ? int(box->text().size()) : c.caret);
        EXPECT_EQ(box->selectedText(), c.selected);
        delete box;
    }
    // A text given to the constructor.
    QLineEdit* made = plat::MakeControl<QLineEdit>(&form, "txtLambda", value);
    EXPECT_EQ(made->cursorPosition(), 0);
}

}  // namespace
