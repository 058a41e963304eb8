#include "main/input/input_editors.h"

#include <QCheckBox>
#include <QDir>
#include <map>

#include "common/files.h"
#include "common/texts.h"
#include "main/core/convertmessage.h"
#include "main/core/maincommands.h"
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
    const QString stem = ActiveTaskStem();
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

int OpenRecordFileForEditor(const QString& path, int recordLength) {
    const std::string file = path.toStdString();
    if (FitOfRecordFile(file, recordLength) == RecordFileFit::PartRecord) {
        const QString actual = QString::fromStdString(plat::ResolveNoCase(file).value_or(file));
        plat::Beep();
        // One pass over the text, so a "%2" in the path stays as it is.
        plat::MsgBox(T(24970).arg(QDir::toNativeSeparators(actual), QString::number(FileLength(file)),
                                  QString::number(recordLength)),
                     plat::vbOKOnly | plat::vbExclamation, T(28));
        return 0;
    }
    return OpenForRandom(path, recordLength);
}

}  // namespace kv
