/*
 * Provides the programs' message box, input box, file, folder, font and colour dialogs, modal
 * forms, beep and busy cursor, each with two paths. When KV_TEST_MODE is "1", nothing is shown:
 * each dialog records what it would have shown in the shared TestState and takes its answer from
 * the front of a queue of its kind, filled beforehand by the test::Script functions. An empty
 * queue is reported through Fail, and the caller gets a cancel-like answer. Otherwise the real Qt
 * dialog runs, parented to the active window. test::Reset replaces the whole state but keeps the
 * failure hook.
 */
#include "platform/qt/ui.h"

#include "platform/core/files.h"
#include "platform/qt/seam_state.h"

#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace plat {

namespace detail {

// One function-local static shared by every test-mode path and every test:: function. Reset
// replaces its contents by assignment, so references taken earlier stay valid.
TestState& State() {
    static TestState state;
    return state;
}

// A failure does not stop the caller: it is handed to the hook as a std::string, or only logged as
// a warning, and the caller goes on with its fallback answer.
void Fail(const QString& what) {
    auto& hook = State().failureHook;
    if (hook) hook(what.toStdString());
    else qWarning("%s", qPrintable(what));
}

}  // namespace detail

using detail::Fail;
using detail::State;

// The environment is read on every call, and only the exact value "1" counts; "true" or "0" leave
// the real dialogs on.
bool IsTestMode() { return qEnvironmentVariable("KV_TEST_MODE") == QLatin1String("1"); }

namespace {

// With no active window, the dialog has no parent.
QWidget* DialogParent() { return QApplication::activeWindow(); }

// The buttons of each button set, in the order they stand in the box.
std::vector<int> ButtonsOf(int flags) {
    // The three low bits of the flags choose the button set; a value not listed (or plain OK)
    // gives the single OK button.
    switch (flags & 7) {
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    default: return {vbOK};
    }
}

// Czech labels for the answers; an unknown answer gets an empty label.
QString ButtonText(int answer) {
    switch (answer) {
    case vbOK: return QStringLiteral("OK");
    case vbCancel: return QStringLiteral("Storno");
    case vbAbort: return QStringLiteral("Přerušit");
    case vbRetry: return QStringLiteral("Opakovat");
    case vbIgnore: return QStringLiteral("Ignorovat");
    case vbYes: return QStringLiteral("Ano");
    case vbNo: return QStringLiteral("Ne");
    }
    return QString();
}

// Cancel and Abort fall to RejectRole; Ignore takes ActionRole, so it neither accepts nor rejects
// the box.
QMessageBox::ButtonRole RoleOf(int answer) {
    switch (answer) {
    case vbOK: case vbYes: case vbRetry: return QMessageBox::AcceptRole;
    case vbNo: return QMessageBox::NoRole;
    case vbIgnore: return QMessageBox::ActionRole;
    default: return QMessageBox::RejectRole;
    }
}

// Message texts join their lines with CR LF; a box shows one break for it.
QString DisplayText(QString text) {
    // CR LF must be replaced before lone CRs: in the other order each CR LF would become two
    // breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// An empty title shows the application's name.
QString BoxTitle(const QString& title) {
    return title.isEmpty() ? QApplication::applicationName() : title;
}

}  // namespace

// The answer given when a box ends without a button, and in test mode when no answer was scripted:
// Storno where offered, Přerušit for Přerušit/Opakovat/Ignorovat, Ne for Ano/Ne, else OK.
int CancelAnswer(int flags) {
    switch (flags & 7) {
    case vbOKCancel: case vbYesNoCancel: case vbRetryCancel: return vbCancel;
    case vbAbortRetryIgnore: return vbAbort;
    case vbYesNo: return vbNo;
    default: return vbOK;
    }
}

namespace {

// The programs' message box. One that cannot be cancelled (takesEscape
// false) ignores Esc and the window's close button and shows no close
// button where the window manager allows, so a slip of the finger cannot
// say "Ne" to "Uložit změny?": only a button (or the program) ends it.
class AnsweredBox : public QMessageBox {
public:
    // The close button hint can only be taken away once CustomizeWindowHint is set, so both flags
    // are changed together.
    AnsweredBox(QWidget* parent, bool takesEscape) : QMessageBox(parent), takesEscape_(takesEscape) {
        if (!takesEscape_) {
            setWindowFlags(windowFlags() | Qt::CustomizeWindowHint);
            setWindowFlag(Qt::WindowCloseButtonHint, false);
        }
    }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        // Only the Cancel key sequence is swallowed; every other key keeps QMessageBox's handling.
        if (!takesEscape_ && e->matches(QKeySequence::Cancel)) return;
        QMessageBox::keyPressEvent(e);
    }
    void closeEvent(QCloseEvent* e) override {
        // After a click QMessageBox closes itself with clickedButton set, so only a close without
        // a button is refused.
        if (!takesEscape_ && !clickedButton()) {
            e->ignore();
            return;
        }
        QMessageBox::closeEvent(e);
    }

private:
    bool takesEscape_;
};

// Esc means Storno where the box offers it; a box of only OK takes it as
// OK. Boxes of Ano/Ne and of Přerušit/Opakovat/Ignorovat have no answer
// for it.
bool AnswersEscape(int flags) {
    // Ano/Ne and Přerušit/Opakovat/Ignorovat boxes get no escape button and, through AnsweredBox,
    // ignore Esc and closing.
    switch (flags & 7) {
    case vbYesNo: case vbAbortRetryIgnore: return false;
    default: return true;
    }
}

}  // namespace

// Returns one of the vb answer values. In test mode the answer is recorded before whileOpen runs,
// so whileOpen can already read this box in ShownMessages.
int MsgBox(const QString& text, int flags, const QString& title) {
    const std::vector<int> buttons = ButtonsOf(flags);
    if (IsTestMode()) {
        auto& s = State();
        int answer;
        std::function<void()> whileOpen;
        // Unscripted: the cancel answer is returned, as if the user had backed out.
        if (s.msgBox.empty()) {
            answer = CancelAnswer(flags);
            Fail(QStringLiteral("unscripted message box \"%1\": \"%2\"").arg(title, text));
        } else {
            answer = s.msgBox.front().answer;
            // whileOpen is moved out before pop_front destroys the entry.
            whileOpen = std::move(s.msgBox.front().whileOpen);
            s.msgBox.pop_front();
            // A scripted answer that is not one of the box's buttons is reported but still
            // returned.
            if (std::find(buttons.begin(), buttons.end(), answer) == buttons.end())
                Fail(QStringLiteral("scripted answer %1 is not a button of the message box \"%2\": \"%3\"")
                         .arg(answer).arg(title, text));
        }
        // Recorded also when unscripted, so a test can see which box surprised it.
        s.messages.push_back({text, title, flags, answer});
        if (whileOpen) whileOpen();
        return answer;
    }

    AnsweredBox box(DialogParent(), AnswersEscape(flags));
    box.setWindowTitle(BoxTitle(title));
    box.setText(DisplayText(text));
    // The bits under 0x70 choose the icon; any other combination shows none.
    switch (flags & 0x70) {
    case vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    std::vector<std::pair<QAbstractButton*, int>> made;
    for (int answer : buttons)
        made.emplace_back(box.addButton(ButtonText(answer), RoleOf(answer)), answer);
    // The two bits from bit 8 give the default button's index, clamped to the last button: a box
    // of OK only asking for index 2 gets min(2, 0) = 0, OK. ButtonsOf always gives at least one
    // button, so size() - 1 never wraps.
    const size_t def = std::min<size_t>(size_t((flags >> 8) & 3), made.size() - 1);
    box.setDefaultButton(qobject_cast<QPushButton*>(made[def].first));
    const int esc = CancelAnswer(flags);
    // Only the button carrying the cancel answer becomes the escape button.
    if (AnswersEscape(flags))
        for (auto& [button, answer] : made)
            if (answer == esc) box.setEscapeButton(button);
    box.exec();
    // The clicked button is mapped back to its answer; with none clicked (the box closed
    // otherwise), the cancel answer is returned.
    for (auto& [button, answer] : made)
        if (box.clickedButton() == button) return answer;
    return esc;
}

// The std::optional keeps a cancel apart from an accepted empty text. An unscripted test box
// counts as cancelled and returns an empty string; cancelled may be null.
QString InputBox(const QString& prompt, const QString& title, const QString& defaultText,
                 bool* cancelled) {
    std::optional<QString> answer;
    if (IsTestMode()) {
        auto& s = State();
        // Recorded before the queue is looked at, so unscripted boxes appear in ShownInputs too.
        s.inputs.push_back({prompt, title, defaultText});
        if (s.inputBox.empty()) {
            Fail(QStringLiteral("unscripted input box \"%1\": \"%2\"").arg(title, prompt));
        } else {
            answer = s.inputBox.front();
            s.inputBox.pop_front();
        }
    } else {
        QInputDialog dlg(DialogParent());
        dlg.setWindowTitle(BoxTitle(title));
        dlg.setLabelText(DisplayText(prompt));
        dlg.setTextValue(defaultText);
        dlg.setOkButtonText(QStringLiteral("OK"));
        dlg.setCancelButtonText(QStringLiteral("Storno"));
        if (dlg.exec() == QDialog::Accepted) answer = dlg.textValue();
    }
    if (cancelled) *cancelled = !answer.has_value();
    return answer.value_or(QString());
}

// ---- file dialogs ----

namespace {

QString NormalisedPatterns(const QString& patterns) {
    QStringList parts;
    for (const QString& p : patterns.split(QRegularExpression(QStringLiteral("[; ]+")), Qt::SkipEmptyParts))
        parts << p.trimmed();
    return parts.join(QLatin1Char(' '));
}

}  // namespace

// A VB filter alternates descriptions and patterns separated by '|'; each pair becomes one Qt
// filter, and a final unpaired part is ignored. "úloha (*.kvx)|*.kvx|Vše|*.*" gives "úloha
// (*.kvx)" and "Vše (*)".
QStringList QtNameFilters(const QString& vbFilter) {
    QStringList result;
    if (vbFilter.isEmpty()) return result;
    const QStringList parts = vbFilter.split(QLatin1Char('|'));
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString desc = parts[i].trimmed();
        const QString vbPatterns = NormalisedPatterns(parts[i + 1]);
        // A description that already ends with its pattern in parentheses
        // ("úloha (*.kvx)") keeps its words; the parentheses are rebuilt
        // from the pattern, as Qt takes the patterns from them.
        if (desc.endsWith(QLatin1Char(')'))) {
            // mid takes the text between the last '(' and the closing ')'. Only when it lists the
            // same patterns is it cut off; otherwise the description stays whole and gets a second
            // pair of parentheses.
            const int open = desc.lastIndexOf(QLatin1Char('('));
            if (open >= 0 &&
                NormalisedPatterns(desc.mid(open + 1, desc.size() - open - 2)) == vbPatterns)
                desc = desc.left(open).trimmed();
        }
        // "*.*" means every file, also one without an extension.
        QStringList qtPatterns;
        for (const QString& p : vbPatterns.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            qtPatterns << (p == QLatin1String("*.*") ? QStringLiteral("*") : p);
        result << QStringLiteral("%1 (%2)").arg(desc, qtPatterns.join(QLatin1Char(' ')));
    }
    return result;
}

namespace {

// What Qt's save dialog does with its default suffix: a name whose last part
// has no '.' (and that names no folder) gets it.
QString WithDefaultSuffix(const QString& name, const QString& suffix) {
    // "data" with suffix "kvx" becomes "data.kvx"; "data.txt" or a name that exists as a folder on
    // disk stays as given.
    if (suffix.isEmpty() || name.isEmpty()) return name;
    const QFileInfo info(name);
    if (info.isDir() || info.fileName().contains(QLatin1Char('.'))) return name;
    return name + QLatin1Char('.') + suffix;
}

// The save dialog asks before it replaces a file of exactly the chosen name.
// Every writer of the programs replaces a file whose name matches only in
// another case (roh.zip for ROH.zip) under its own name, so such a file is
// asked about too, in the dialog's own words, naming it as it stands on
// disk; Yes hands back that file, No cancels the dialog.
bool ConfirmReplacingAnotherSpelling(FileDialogResult& r, const QString& title) {
    // A file of the exact name was already asked about by the dialog. Only a regular file found in
    // another case is asked about here, and in test mode that question is a message box that takes
    // a scripted answer.
    if (QFileInfo::exists(r.fileName)) return true;
    const std::optional<std::string> existing = ResolveNoCase(r.fileName.toStdString());
    if (!existing) return true;
    const QString path = QString::fromStdString(*existing);
    if (!QFileInfo(path).isFile()) return true;
    const QString text = QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?")
                             .arg(QFileInfo(path).fileName());
    // Anything but Ano leaves the name unchanged and makes FileDialog return an empty, unaccepted
    // result.
    if (MsgBox(text, vbYesNo | vbExclamation | vbDefaultButton2, title) != vbYes) return false;
    r.fileName = path;
    return true;
}

// A path as it leads on disk: every folder on the way that exists in any
// letter case spelled as the disk spells it, the rest as given. Qt's dialog
// enters only a folder spelled as on disk; offered a folder typed in
// another case (a task opened as …/data where the disk has Data) it would
// stand in the current folder, and a bare name typed there would go there.
QString AsOnDisk(const QString& path) {
    // An empty path stays empty, so the dialog keeps Qt's own choice of starting folder.
    if (path.isEmpty()) return path;
    return QString::fromStdString(ResolveForCreate(path.toStdString()));
}

// The options with the starting folder and a proposed name that is a path
// offered as they lead on disk (a bare name stays: it lies in the folder
// the dialog opens in).
FileDialogOptions OfferedOnDisk(const FileDialogOptions& given) {
    FileDialogOptions o = given;
    o.initialDir = AsOnDisk(given.initialDir);
    // Only a name with a '/' is a path; a bare name is left for the folder the dialog opens in.
    if (given.fileName.contains(QLatin1Char('/'))) o.fileName = AsOnDisk(given.fileName);
    return o;
}

// In test mode the request is recorded as offered after AsOnDisk; the overwrite prompt and default
// suffix are recorded only for a save dialog.
FileDialogResult FileDialogShown(const FileDialogOptions& o, bool save) {
    FileDialogResult r;
    if (IsTestMode()) {
        auto& s = State();
        s.fileDialogs.push_back({save ? test::ShownFileDialog::Save : test::ShownFileDialog::Open,
                                 o.title, o.filter, o.initialDir, o.fileName, o.executablesOnly,
                                 save && o.overwritePrompt, save ? o.defaultSuffix : QString()});
        if (s.fileDialog.empty()) {
            Fail(QStringLiteral("unscripted %1 dialog \"%2\"").arg(save ? "save" : "open", o.title));
            return r;
        }
        // A copy, as pop_front on the next line destroys the queued entry.
        const detail::FileScript script = s.fileDialog.front();
        s.fileDialog.pop_front();
        // whileOpen runs before the cancel check, so a script that cancels can still act while the
        // dialog counts as open.
        if (script.whileOpen) script.whileOpen();
        if (script.kind == detail::FileScript::Cancel) return r;
        // A script of the wrong kind is reported but still answers, with the default suffix
        // applied only to a save.
        if ((script.kind == detail::FileScript::Save) != save)
            Fail(QStringLiteral("a %1 dialog was scripted, but a %2 dialog \"%3\" was shown")
                     .arg(script.kind == detail::FileScript::Save ? "save" : "open",
                          save ? "save" : "open", o.title));
        r.accepted = true;
        r.fileName = save ? WithDefaultSuffix(script.fileName, o.defaultSuffix) : script.fileName;
        r.filterIndex = script.filterIndex;
        return r;
    }

    QFileDialog dlg(DialogParent(), o.title, o.initialDir);
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // mustExist matters only for opening; a save may always name a new file.
    dlg.setFileMode(save || !o.mustExist ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (save && !o.overwritePrompt) dlg.setOption(QFileDialog::DontConfirmOverwrite);
    if (save && !o.defaultSuffix.isEmpty()) dlg.setDefaultSuffix(o.defaultSuffix);
    // Programs have no common extension here: the executable bit tells them.
    if (!save && o.executablesOnly)
        dlg.setFilter(QDir::AllDirs | QDir::Files | QDir::Executable | QDir::NoDotAndDotDot);
    const QStringList filters = QtNameFilters(o.filter);
    if (!filters.isEmpty()) {
        dlg.setNameFilters(filters);
        // filterIndex counts from 1; out of range, Qt keeps its first filter selected.
        if (o.filterIndex >= 1 && o.filterIndex <= filters.size())
            dlg.selectNameFilter(filters[o.filterIndex - 1]);
    }
    if (!o.fileName.isEmpty()) dlg.selectFile(o.fileName);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return r;
    r.accepted = true;
    r.fileName = dlg.selectedFiles().constFirst();
    // indexOf gives -1 for a filter not in the list, so the index becomes 0 and is raised to 1.
    r.filterIndex = int(filters.indexOf(dlg.selectedNameFilter())) + 1;
    if (r.filterIndex < 1) r.filterIndex = 1;
    return r;
}

// The check for another spelling runs only after an accepted save with the overwrite prompt on; a
// declined replacement returns a default, unaccepted result.
FileDialogResult FileDialog(const FileDialogOptions& given, bool save) {
    const FileDialogOptions o = OfferedOnDisk(given);
    FileDialogResult r = FileDialogShown(o, save);
    if (save && o.overwritePrompt && r.accepted && !ConfirmReplacingAnotherSpelling(r, o.title)) return {};
    return r;
}

}  // namespace

FileDialogResult ShowOpenDialog(const FileDialogOptions& options) { return FileDialog(options, false); }
FileDialogResult ShowSaveDialog(const FileDialogOptions& options) { return FileDialog(options, true); }

QString ShowFolderDialog(const QString& title, const QString& givenDir) {
    // Resolved before the test path, so the recorded starting folder is the one a real dialog
    // would get.
    const QString initialDir = AsOnDisk(givenDir);
    if (IsTestMode()) {
        auto& s = State();
        test::ShownFileDialog shown;
        shown.kind = test::ShownFileDialog::Folder;
        shown.title = title;
        shown.initialDir = initialDir;
        s.fileDialogs.push_back(shown);
        if (s.folderDialog.empty()) {
            Fail(QStringLiteral("unscripted folder dialog \"%1\"").arg(title));
            return QString();
        }
        const QString folder = s.folderDialog.front();
        s.folderDialog.pop_front();
        return folder;
    }
    // Qt returns an empty string when the user cancels.
    return QFileDialog::getExistingDirectory(DialogParent(), title, initialDir);
}

// ---- font and colour dialogs ----

bool ShowFontDialog(FontChoice& choice, const QString& title) {
    // In test mode a refused script leaves choice unchanged, as cancelling the real dialog does.
    if (IsTestMode()) {
        auto& s = State();
        s.dialogs.push_back({QStringLiteral("font"), title});
        if (s.fontDialog.empty()) {
            Fail(QStringLiteral("unscripted font dialog \"%1\"").arg(title));
            return false;
        }
        const detail::FontScript script = s.fontDialog.front();
        s.fontDialog.pop_front();
        if (script.accept) {
            choice.font = script.font;
            choice.colour = script.colour;
        }
        return script.accept;
    }

    // Qt's font dialog has no text colour; it is embedded beside a colour button.
    QDialog dlg(DialogParent());
    dlg.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&dlg);
    auto* fonts = new QFontDialog(choice.font, &dlg);
    // Qt::Widget embeds the font dialog in this one, and NoButtons leaves the OK/Storno row below
    // as the only buttons.
    fonts->setWindowFlags(Qt::Widget);
    fonts->setOptions(QFontDialog::NoButtons);
    layout->addWidget(fonts);
    // An invalid colour starts the colour button at black.
    QColor colour = choice.colour.isValid() ? choice.colour : QColor(Qt::black);
    auto* row = new QHBoxLayout;
    auto* colourButton = new QPushButton(QStringLiteral("Barva..."), &dlg);
    row->addWidget(colourButton);
    row->addStretch();
    auto* box = new QDialogButtonBox(&dlg);
    box->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    box->addButton(QStringLiteral("Storno"), QDialogButtonBox::RejectRole);
    row->addWidget(box);
    layout->addLayout(row);
    // The lambda holds colour by reference; that is valid because exec blocks inside this
    // function. A cancelled colour dialog keeps the previous colour.
    QObject::connect(colourButton, &QPushButton::clicked, &dlg, [&] {
        QColor c = colour;
        if (ShowColourDialog(c, title)) colour = c;
    });
    QObject::connect(box, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    if (dlg.exec() != QDialog::Accepted) return false;
    choice.font = fonts->currentFont();
    choice.colour = colour;
    return true;
}

bool ShowColourDialog(QColor& colour, const QString& title) {
    if (IsTestMode()) {
        auto& s = State();
        s.dialogs.push_back({QStringLiteral("colour"), title});
        if (s.colourDialog.empty()) {
            Fail(QStringLiteral("unscripted colour dialog \"%1\"").arg(title));
            return false;
        }
        const detail::ColourScript script = s.colourDialog.front();
        s.colourDialog.pop_front();
        if (script.accept) colour = script.colour;
        return script.accept;
    }
    // getColor returns an invalid colour on cancel, which leaves colour unchanged.
    const QColor c = QColorDialog::getColor(colour, DialogParent(), title);
    if (!c.isValid()) return false;
    colour = c;
    return true;
}

// ---- modal forms ----

namespace {

// Ends a local event loop when the watched form is hidden or destroyed.
class HideWatcher : public QObject {
public:
    // Quits only on Hide; a destroyed form ends the loop through the destroyed connection in
    // RunModal.
    explicit HideWatcher(QEventLoop& loop) : loop_(loop) {}
protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Hide) loop_.quit();
        return QObject::eventFilter(o, e);
    }
private:
    QEventLoop& loop_;
};

// A form's name: its object name, else its own class name (also for a
// class without Q_OBJECT, whose meta-object is its Qt base class's).
QString FormName(const QWidget& form) {
    // The demangled "app::MainForm" becomes "MainForm"; when demangling fails, Qt's class name is
    // used. free accepts the null pointer a failed demangle returns.
    if (!form.objectName().isEmpty()) return form.objectName();
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(form).name(), nullptr, nullptr, &status);
    QString name = status == 0 && demangled ? QString::fromLatin1(demangled)
                                            : QString::fromLatin1(form.metaObject()->className());
    std::free(demangled);
    const int colons = int(name.lastIndexOf(QLatin1String("::")));
    return colons >= 0 ? name.mid(colons + 2) : name;
}

// A QDialog returns its own exec result. Any other widget is made an application-modal window run
// in a local loop until it is hidden or destroyed, and returns 0.
int RunModal(QWidget& form) {
    QPointer<QWidget> guard(&form);
    if (auto* dlg = qobject_cast<QDialog*>(&form)) return dlg->exec();
    if (!form.isWindow()) form.setWindowFlag(Qt::Window, true);
    form.setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    HideWatcher watcher(loop);
    form.installEventFilter(&watcher);
    QObject::connect(&form, &QObject::destroyed, &loop, &QEventLoop::quit);
    form.show();
    // The loop starts only if the form survived show() and stayed visible; a form closed while
    // showing would otherwise never end it.
    if (guard && guard->isVisible()) loop.exec(QEventLoop::DialogExec);
    // Modality and the filter are undone only on a living form; its Window flag stays set.
    if (guard) {
        guard->removeEventFilter(&watcher);
        guard->setWindowModality(Qt::NonModal);
    }
    return 0;
}

}  // namespace

// In test mode the form is shown modally while the script's act runs from a zero timer inside the
// modal loop; a form of another class than the script expects is reported and never shown.
int ShowModal(QWidget& form) {
    if (!IsTestMode()) return RunModal(form);

    auto& s = State();
    const QString cls = FormName(form);
    s.forms << cls;
    if (s.modal.empty()) {
        Fail(QStringLiteral("unscripted modal form %1 \"%2\"").arg(cls, form.windowTitle()));
        // Unscripted: the form is not shown and reads as rejected.
        return QDialog::Rejected;
    }
    detail::ModalScript script = std::move(s.modal.front());
    s.modal.pop_front();
    if (!script.formClass.isEmpty() && script.formClass != cls) {
        Fail(QStringLiteral("the script for form %1 met form %2").arg(script.formClass, cls));
        return QDialog::Rejected;
    }

    // Marks the form as driven by a script while it is open; QVariant() removes the property
    // afterwards.
    form.setProperty("kvScripted", true);
    QPointer<QWidget> guard(&form);
    // Shared between the timer and this function: whichever runs first clears it, so a form closed
    // before its script is reported once and the late timer then does nothing.
    auto pending = std::make_shared<bool>(true);
    // Tied to the form, so the timer is dropped if the form is destroyed first.
    QTimer::singleShot(0, &form, [guard, pending, act = std::move(script.act), cls] {
        if (!*pending || !guard) return;
        *pending = false;
        act(*guard);
        // A form still open after its act is reported, then rejected and, if that does not close
        // it, hidden, so the modal loop ends.
        if (guard && guard->isVisible()) {
            Fail(QStringLiteral("form %1 stayed open after its script").arg(cls));
            if (auto* dlg = qobject_cast<QDialog*>(guard.data())) dlg->reject();
            // A form without a cancel (its reject does nothing) must not
            // keep the test in its modal loop.
            if (guard && guard->isVisible()) guard->hide();
        }
    });
    const int result = RunModal(form);
    if (*pending) {
        *pending = false;
        Fail(QStringLiteral("form %1 closed before its script ran").arg(cls));
    }
    if (guard) guard->setProperty("kvScripted", QVariant());
    return result;
}

// ---- small things ----

void Beep() {
    // In test mode beeps are only counted, for BeepCount.
    if (IsTestMode()) {
        ++State().beeps;
        return;
    }
    QApplication::beep();
}

namespace {
// Whether this code holds an override cursor. Qt stacks override cursors, so calls with an
// unchanged value are ignored to keep each set paired with one restore.
bool g_busy = false;
}

void SetBusyCursor(bool busy) {
    if (busy == g_busy) return;
    g_busy = busy;
    // Without a QGuiApplication only the flag changes.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    if (busy) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else QGuiApplication::restoreOverrideCursor();
}

bool IsBusyCursor() { return g_busy; }

// Nested guards restore in turn: the outer saves false, the inner saves true, so the hourglass
// stays until the outer guard ends.
HourglassGuard::HourglassGuard() : previous_(IsBusyCursor()) { SetBusyCursor(true); }
HourglassGuard::~HourglassGuard() { SetBusyCursor(previous_); }

// ---- test side ----

namespace test {

// Each queue is first in, first out: answers are used in the order they are scripted, one per
// dialog of that kind.
void ScriptMsgBox(int answer, std::function<void()> whileOpen) {
    State().msgBox.push_back({answer, std::move(whileOpen)});
}
void ScriptInputBox(const QString& answer) { State().inputBox.push_back(answer); }
// nullopt is the cancel that InputBox reports through cancelled.
void ScriptInputBoxCancel() { State().inputBox.push_back(std::nullopt); }
void ScriptOpenDialog(const QString& fileName, int filterIndex) {
    State().fileDialog.push_back({detail::FileScript::Open, fileName, filterIndex, {}});
}
void ScriptSaveDialog(const QString& fileName, int filterIndex) {
    State().fileDialog.push_back({detail::FileScript::Save, fileName, filterIndex, {}});
}
void ScriptSaveDialog(const QString& fileName, std::function<void()> whileOpen) {
    // A save with whileOpen always selects the first filter.
    State().fileDialog.push_back({detail::FileScript::Save, fileName, 1, std::move(whileOpen)});
}
void ScriptFileDialogCancel() { State().fileDialog.push_back({detail::FileScript::Cancel, {}, 1, {}}); }
void ScriptFolderDialog(const QString& folder) { State().folderDialog.push_back(folder); }
void ScriptPrintDialog(bool accept, int copies) {
    PrintDialogScript script;
    script.accept = accept;
    script.copies = copies;
    State().printDialog.push_back(script);
}
void ScriptPrintDialog(const PrintDialogScript& script) { State().printDialog.push_back(script); }
void ScriptFontDialog(bool accept, const QFont& font, const QColor& colour) {
    State().fontDialog.push_back({accept, font, colour});
}
void ScriptColourDialog(bool accept, const QColor& colour) {
    State().colourDialog.push_back({accept, colour});
}
void ScriptModal(std::function<void(QWidget&)> act, const QString& formClass) {
    State().modal.push_back({std::move(act), formClass});
}

// These return references to the live records, which grow with later dialogs and are emptied by
// Reset.
const Records<ShownMessage>& ShownMessages() { return State().messages; }
const Records<ShownInput>& ShownInputs() { return State().inputs; }
const Records<ShownFileDialog>& ShownFileDialogs() { return State().fileDialogs; }
const Records<ShownDialog>& ShownDialogs() { return State().dialogs; }
QStringList ShownForms() { return State().forms; }
int BeepCount() { return State().beeps; }
QStringList MissingStrings() { return State().missingStrings; }
const Records<LaunchRequest>& LaunchedPrograms() { return State().launches; }
// Reading past the end of a record is itself reported as a failure.
void ReportMissingRecord(std::size_t index, std::size_t size) {
    detail::Fail(QStringLiteral("a record of what was shown read at %1 of %2 entries").arg(index).arg(size));
}
void AllowRealPrograms(bool allow) { State().allowRealPrograms = allow; }
// Values above 0 replace the screen's dpi in LogicalDpiX and LogicalDpiY; 0 or less gives the
// screen's reading back.
void SetLogicalDpi(double dpiX, double dpiY) {
    State().dpiX = dpiX;
    State().dpiY = dpiY;
}

// The hook outlives Reset.
void SetFailureHook(std::function<void(const std::string&)> hook) {
    State().failureHook = std::move(hook);
}

// Lists the scripted answers no dialog consumed, grouped by kind rather than in the order they
// were scripted.
QStringList UnusedScripts() {
    const auto& s = State();
    QStringList unused;
    for (const auto& a : s.msgBox) unused << QStringLiteral("message box answer %1").arg(a.answer);
    for (const auto& a : s.inputBox)
        unused << (a ? QStringLiteral("input box answer \"%1\"").arg(*a)
                     : QStringLiteral("input box cancel"));
    for (const auto& f : s.fileDialog)
        unused << (f.kind == detail::FileScript::Cancel
                       ? QStringLiteral("file dialog cancel")
                       : QStringLiteral("%1 dialog answer \"%2\"")
                             .arg(f.kind == detail::FileScript::Save ? "save" : "open", f.fileName));
    for (const auto& f : s.folderDialog) unused << QStringLiteral("folder dialog answer \"%1\"").arg(f);
    for (size_t i = 0; i < s.printDialog.size(); ++i) unused << QStringLiteral("print dialog answer");
    for (size_t i = 0; i < s.fontDialog.size(); ++i) unused << QStringLiteral("font dialog answer");
    for (size_t i = 0; i < s.colourDialog.size(); ++i) unused << QStringLiteral("colour dialog answer");
    for (const auto& m : s.modal)
        unused << QStringLiteral("modal form script%1")
                      .arg(m.formClass.isEmpty() ? QString() : QStringLiteral(" for ") + m.formClass);
    return unused;
}

void Reset() {
    // The hook is moved out before the state is replaced, and put back afterwards.
    auto hook = std::move(State().failureHook);
    State() = detail::TestState();
    State().failureHook = std::move(hook);
    detail::ResetLauncher();
    detail::ResetPrinter();
    // The frame source goes back to the desktop, and the busy cursor is released if it was set.
    detail::ResetFrames();
    SetBusyCursor(false);
}

}  // namespace test

}  // namespace plat
