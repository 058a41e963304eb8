#include "main/input/input_editors.h"

#include <QCheckBox>
#include <QDir>
#include <map>

#include "common/files.h"
#include "common/texts.h"
#include "main/core/convertmessage.h"
#include "main/core/maincommands.h"
#include "main/core/opentasks.h"
#include "main/core/required_hook.h"
#include "main/input/frmfilebox1.h"
#include "main/input/monthly_climate_entry.h"
#include "main/task/records.h"
#include "platform/core/files.h"
#include "platform/qt/forms.h"
#include "platform/qt/ui.h"

namespace kv {

namespace {

std::map<InputEditor, InputEditorOpener>& EditorOpeners() {
    static std::map<InputEditor, InputEditorOpener> openers;
    return openers;
}

}  // namespace

void SetInputEditorOpener(InputEditor editor, InputEditorOpener opener) {
    if (opener) EditorOpeners()[editor] = std::move(opener);
    else EditorOpeners().erase(editor);
}

bool HasInputEditorOpener(InputEditor editor) { return EditorOpeners().count(editor) != 0; }

void OpenInputEditor(InputEditor editor) {
    const auto it = EditorOpeners().find(editor);
    if (it != EditorOpeners().end()) {
        const InputEditorOpener opener = it->second;  // a copy: the opener may replace itself
        opener();
        return;
    }
    // The editor that lives beside the registry needs no registration.
    if (editor != InputEditor::MonthlyClimate) MissingHook("input editor opener");
    ShowMonthlyClimateForm();
}

bool ConvertBeforeEditing(const char* extension, ConvertOutcome (*transform)(const std::string&)) {
    const QString stem = WorkingTaskStem(ActiveTaskWindow());
    if (stem.isEmpty()) return true;  // no task: the editor itself finds no file
    const ConvertOutcome outcome = transform(TaskFile(stem.toStdString(), extension));
    ShowConvertMessage(outcome.message);
    return outcome.result == 0;
}

void InputEditorUnloading(InputEditor editor) {
    if (!plat::IsLoaded<frmFileBox1>()) return;
    frmFileBox1& f = plat::DefaultInstance<frmFileBox1>();
    QCheckBox* box = nullptr;
    switch (editor) {
    case InputEditor::Regions: box = f.chkOpenFB3; break;
    case InputEditor::Conditions: box = f.chkOpenFB4; break;
    case InputEditor::AxisSpacing: box = f.chkOpenFB2; break;
    case InputEditor::MonthlyClimate: return;  // opened from its button only
    }
    if (box && box->isChecked()) {
        box->setChecked(false);
        f.chkAutoClose->setChecked(true);
    }
}

namespace {
// Texts of the way out of a record file with a part record.
constexpr int kTextPartRecord = 24970;        // the file, its length, the record length
constexpr int kTextCutKeepsRecords = 36200;   // Yes: copy, whole records kept
constexpr int kTextCutEmpties = 36201;        // Yes: copy, nothing whole to keep
constexpr int kTextKeepAsItIs = 36202;        // No: the file stays, the form does not open
constexpr int kTextCutReadOnly = 36203;
constexpr int kTextCopyFailed = 36204;
constexpr int kTextReplaceFailed = 36205;

// A file of the task by the path the user knows: the editors reach it
// through the task's held folder.
QString Shown(const std::string& path) { return ShownTaskPath(QString::fromStdString(path)); }

void Refuse(const QString& text) {
    plat::Beep();
    plat::MsgBox(text, plat::vbOKOnly | plat::vbExclamation, T(28));
}

// Asks what to do with a file that is not a whole number of records: keep it
// as it is (the default; the editor does not open), or keep a copy of it
// and go on with its whole records. True when the file is whole now.
bool OfferWayOutOfPartRecord(const std::string& file, int recordLength) {
    const std::string actual = plat::ResolveNoCase(file).value_or(file);
    const int64_t length = FileLength(file);
    const int64_t whole = length / recordLength * recordLength;
    const std::string copy = KeptCopyPath(actual);
    const QString copyName = QString::fromStdString(plat::BaseName(copy));
    // One pass over each text, so a "%2" in a path stays as it is.
    const QString yes = whole > 0 ? T(kTextCutKeepsRecords).arg(copyName, QString::number(whole),
                                                                 QString::number(length - whole))
                                  : T(kTextCutEmpties).arg(copyName);
    const QString text = T(kTextPartRecord).arg(Shown(actual), QString::number(length), QString::number(recordLength)) +
                         kCrLf + kCrLf + yes + kCrLf + T(kTextKeepAsItIs);
    plat::Beep();
    if (plat::MsgBox(text, plat::vbYesNo | plat::vbExclamation | plat::vbDefaultButton2, T(28)) != plat::vbYes)
        return false;
    switch (CutToWholeRecords(actual, recordLength, copy)) {
    case PartRecordCut::Done: return true;
    case PartRecordCut::ReadOnly: Refuse(T(kTextCutReadOnly).arg(Shown(actual))); break;
    case PartRecordCut::CopyFailed: Refuse(T(kTextCopyFailed).arg(Shown(copy), Shown(actual))); break;
    case PartRecordCut::ReplaceFailed: Refuse(T(kTextReplaceFailed).arg(Shown(actual), Shown(copy))); break;
    }
    return false;
}

}  // namespace

int OpenRecordFileForEditor(const QString& path, int recordLength) {
    const std::string file = path.toStdString();
    if (FitOfRecordFile(file, recordLength) == RecordFileFit::PartRecord &&
        (recordLength <= 0 || !OfferWayOutOfPartRecord(file, recordLength)))
        return 0;
    return OpenForRandom(path, recordLength);
}

}  // namespace kv
