// The test side of the UI seams and of program start: scripting answers and
// reading back what the programs showed. Only tests call these.
//
//   plat::test::ScriptMsgBox(plat::vbYes);
//   form.cmdDelete->click();                       // asks "Smazat?" -> Yes
//   ASSERT_EQ(plat::test::ShownMessages().size(), 1u);
//   EXPECT_EQ(plat::test::ShownMessages()[0].title, "Pozor");
//
// The shared test main resets everything at the start of each test and fails
// a test that leaves scripted answers unused.
#pragma once

#include "platform/qt/launcher.h"
#include "platform/qt/printer.h"
#include "platform/qt/strings.h"
#include "platform/qt/ui.h"

#include <QColor>
#include <QFont>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace plat::test {

// ---- scripting (answers are used first in, first out, per kind) ----
// `whileOpen`, where given, runs while the box stands, before it answers:
// what the user or another program does to the files meanwhile.
void ScriptMsgBox(int answer, std::function<void()> whileOpen = {});
void ScriptInputBox(const QString& answer);      // OK with this text
void ScriptInputBoxCancel();
void ScriptOpenDialog(const QString& fileName, int filterIndex = 1);
// The name the user types and confirms; a save dialog with a default suffix
// completes it as the real dialog does (FileDialogOptions::defaultSuffix).
void ScriptSaveDialog(const QString& fileName, int filterIndex = 1);
// The same, with `whileOpen` run while the dialog stands, before the name is
// confirmed: what the user or another program does to the files meanwhile.
void ScriptSaveDialog(const QString& fileName, std::function<void()> whileOpen);
void ScriptFileDialogCancel();                    // next open or save dialog
void ScriptFolderDialog(const QString& folder);   // empty = cancel
void ScriptPrintDialog(bool accept, int copies = 1);
// The print dialog (or the printer set-up) as a user would answer it.
enum class PrintRangeChoice { AsOffered, All, Selection };
struct PrintDialogScript {
    bool accept = true;
    int copies = 1;
    PrintRangeChoice range = PrintRangeChoice::AsOffered;  // AsOffered: the preselection
    int16_t orientation = 0;   // 1 or 2 to change it; 0 keeps it
    QString toFile;            // chooses the PDF file printer writing this file
};
void ScriptPrintDialog(const PrintDialogScript& script);
void ScriptFontDialog(bool accept, const QFont& font = QFont(), const QColor& colour = QColor());
void ScriptColourDialog(bool accept, const QColor& colour = QColor());

// The next ShowModal runs the form's real modal loop, calls `act` on the
// form once it is shown, and returns when the form is hidden. `act` plays the
// user: sets controls, clicks buttons (which hide or unload the form). A form
// still shown after `act` fails the test and is closed. `formClass`, when
// given, must match the form's name: its objectName, else its class name.
void ScriptModal(std::function<void(QWidget& form)> act, const QString& formClass = QString());

// ---- what was shown ----
// Reports a read past the end of a record of the seams as a failure of the
// running test (through the failure hook).
void ReportMissingRecord(std::size_t index, std::size_t size);

// What the seams recorded, oldest first. An element that is not there (an
// index past the end, front() or back() of an empty record) fails the test
// and reads as an empty element, so a check after a failed expectation never
// reads out of bounds and never ends the test executable.
template <class T>
class Records : public std::vector<T> {
public:
    const T& operator[](std::size_t i) const { return Checked(i); }
    T& operator[](std::size_t i) { return const_cast<T&>(Checked(i)); }
    const T& front() const { return Checked(0); }
    T& front() { return const_cast<T&>(Checked(0)); }
    const T& back() const { return Checked(this->empty() ? 0 : this->size() - 1); }
    T& back() { return const_cast<T&>(Checked(this->empty() ? 0 : this->size() - 1)); }

private:
    const T& Checked(std::size_t i) const {
        if (i < this->size()) return std::vector<T>::operator[](i);
        ReportMissingRecord(i, this->size());
        static T missing{};
        missing = T{};
        return missing;
    }
};

struct ShownMessage { QString text; QString title; int flags = 0; int answer = 0; };
struct ShownInput { QString prompt; QString title; QString defaultText; };
struct ShownFileDialog {
    enum Kind { Open, Save, Folder } kind = Open;
    QString title; QString filter; QString initialDir; QString fileName;
    bool executablesOnly = false;
    bool overwritePrompt = false;
    QString defaultSuffix;
};
struct ShownDialog { QString kind; QString title; };  // "print", "font", "colour"
const Records<ShownMessage>& ShownMessages();
const Records<ShownInput>& ShownInputs();
const Records<ShownFileDialog>& ShownFileDialogs();
const Records<ShownDialog>& ShownDialogs();
QStringList ShownForms();          // names of the forms shown modally (see ScriptModal)
int BeepCount();

// String-table ids asked for but missing, as "<table>:<id>".
QStringList MissingStrings();

// Program starts (through the real or a fake launcher), oldest first.
const Records<LaunchRequest>& LaunchedPrograms();
// In test mode a program start fails the test unless a fake launcher is set
// (plat::SetLauncher) or real starts are allowed here.
void AllowRealPrograms(bool allow);

// Logical dots per inch used for twips instead of the screen's (0, 0 = the screen's).
void SetLogicalDpi(double dpiX, double dpiY);

// A desktop whose window manager draws a window's frame only some time after
// the window is shown: every window's frame reads as none (plat::FrameMargins,
// LeftTwips …) until DrawWindowFrame, which draws one — a border of one
// pixel, a title bar of 20, a lower edge of 5 — and exposes the shown window
// anew, the one news such a desktop is sure to give. That frame is not the
// one Qt's platform gave the window: code that reads Qt's frame itself, or
// reads it as the window shows, places the window wrongly here as under a
// real window manager.
void DelayWindowFrames(bool delay);
void DrawWindowFrame(QWidget& window);
// The user drags a shown window's frame so that its inside is `inside`: the
// window hears of that size, and whatever size it asks for itself in answer
// the window manager, still dragging, drops. As under a real window manager,
// the window then stands at the dragged size while Qt reckons it sized as it
// asked, and no news of that comes.
void DragWindowFrame(QWidget& window, QSize inside);

// ---- printing (platform/qt/printer.h) ----
// Print jobs write their PDF files into this folder (job-001.pdf ...); a job
// without a folder fails the test and the job.
void SetPrintFolder(const QString& folder);
// The paper of the program's printer, in portrait twips (the printer takes
// the nearest paper Qt knows; the sheet sizes are these exactly).
void SetPaperTwips(int widthTwips, int heightTwips);
struct PrintedJob {
    QString file;              // the PDF written
    int copies = 1;            // the printer's copy count during the job
    int16_t orientation = 1;
    bool selection = false;    // the range chosen was the selection
    bool ok = false;           // the job ended without failure
};
const Records<PrintedJob>& PrintedJobs();
// The options of every print dialog and printer set-up shown.
const Records<PrintDialogOptions>& ShownPrintDialogs();

// ---- test-main hooks ----
// Called with a description whenever a seam is used unscripted, a script
// does not fit, or scripts are left over; the test main turns it into a test
// failure.
void SetFailureHook(std::function<void(const std::string& what)> hook);
// Clears scripts, records, program-folder override, launcher and dpi.
void Reset();
// Descriptions of scripted answers that were never used (cleared by Reset).
QStringList UnusedScripts();

}  // namespace plat::test
