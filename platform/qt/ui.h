// UI seams: every message box, input box, common dialog, beep and modal form
// of the programs goes through these functions, so that tests can script the
// answers (tests/support) and no test ever waits for a user.
//
// In test mode (environment KV_TEST_MODE=1) nothing is shown: each call takes
// the next scripted answer of its kind (plat::test::Script...), records what
// would have been shown, and an unscripted call fails the running test and
// answers as if the user had cancelled.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

namespace plat {

// ---- message box (flags and answers as the programs' code spells them) ----
enum : int {
    vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3,
    vbYesNo = 4, vbRetryCancel = 5,
    vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64,
    vbDefaultButton1 = 0, vbDefaultButton2 = 256, vbDefaultButton3 = 512,
};
enum : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// Shows a modal message box with Czech buttons and returns the button
// pressed (vbOK ...). Esc and the window's close button answer Storno where
// the box has it and OK on a box of only OK; a box of Ano/Ne (or of
// Přerušit/Opakovat/Ignorovat) ignores both and waits for a button.
// A CR LF pair in `text` is one line break. An empty title shows the
// application's name.
int MsgBox(const QString& text, int flags = vbOKOnly, const QString& title = QString());

// The answer of a box that ends without a choice (Esc where the box takes
// it, or the program closing it), which test mode also gives to an
// unscripted box: OK, Cancel, Abort, Cancel, No, Cancel for the six button
// sets.
int CancelAnswer(int flags);

// Shows a modal input box; returns the text typed, or an empty text when the
// user cancels (as the programs expect). `cancelled`, when given, tells the
// two apart.
QString InputBox(const QString& prompt, const QString& title = QString(),
                 const QString& defaultText = QString(), bool* cancelled = nullptr);

// ---- file and folder dialogs ----
// `filter` is written "description|pattern|description|pattern" with several
// patterns of one entry separated by ';' ("úloha (*.kvx)|*.kvx|všechny soubory (*.*)|*.*").
struct FileDialogOptions {
    QString title;
    QString filter;
    int filterIndex = 1;        // 1-based entry of `filter` selected at the start
    QString initialDir;         // empty: the dialog's own choice
    QString fileName;           // proposed file name
    bool overwritePrompt = false;  // save dialog asks before replacing a file
    // Save dialog: a chosen name whose last part has no '.' gets "." and this
    // suffix before the dialog asks about replacing a file of that name, so
    // the question is about the file that will be written. Empty: none.
    QString defaultSuffix;
    bool mustExist = false;        // open dialog accepts only an existing file
    bool executablesOnly = false;  // open dialog lists folders and executable files only
};
struct FileDialogResult {
    bool accepted = false;
    QString fileName;           // full path of the chosen file
    int filterIndex = 1;        // 1-based entry of `filter` chosen
    explicit operator bool() const { return accepted; }
};
// The starting folder and a proposed name that is a path are offered as
// they lead on disk (each folder on the way spelled as the disk spells it,
// found without regard to case), so the dialog opens in a folder the caller
// named in another case, and a name typed there lands in that folder.
FileDialogResult ShowOpenDialog(const FileDialogOptions& options);
FileDialogResult ShowSaveDialog(const FileDialogOptions& options);

// Chooses a folder, starting in `initialDir` as it leads on disk; empty on
// cancel.
QString ShowFolderDialog(const QString& title, const QString& initialDir = QString());

// Converts a "desc|pattern|..." filter into Qt's "desc (pattern);;..." list.
QStringList QtNameFilters(const QString& vbFilter);

// ---- font and colour dialogs (the print dialogs: platform/qt/printer.h) ----
struct FontChoice {
    QFont font;        // family, size, bold, italic, underline, strike-out
    QColor colour;     // text colour
};
// Preset with `choice`; on OK writes the user's choice back and returns true.
bool ShowFontDialog(FontChoice& choice, const QString& title);

// Preset with `colour`; on OK writes the choice back and returns true.
bool ShowColourDialog(QColor& colour, const QString& title);

// ---- modal forms ----
// Shows `form` modally (application-modal) and returns when it is hidden
// (a button handler hides or unloads it). Returns the dialog's result code
// for a QDialog, else 0. In test mode the form is shown only when a script
// for it is queued (plat::test::ScriptModal), which then acts on the form.
int ShowModal(QWidget& form);

// ---- small things ----
void Beep();

// Hourglass cursor for the whole application, like assigning the screen's
// mouse pointer: SetBusyCursor(true) twice needs one SetBusyCursor(false).
void SetBusyCursor(bool busy);
bool IsBusyCursor();

// Shows the hourglass for its lifetime and restores the previous state.
class HourglassGuard {
public:
    HourglassGuard();
    ~HourglassGuard();
    HourglassGuard(const HourglassGuard&) = delete;
    HourglassGuard& operator=(const HourglassGuard&) = delete;
private:
    bool previous_;
};

// True when the process runs under the test main (KV_TEST_MODE=1).
bool IsTestMode();

}  // namespace plat
