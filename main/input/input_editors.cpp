#include "main/input/input_editors.h"

#include <QCheckBox>
#include <map>

#include "main/core/convertmessage.h"
#include "main/core/maincommands.h"
#include "main/input/frmfilebox1.h"
#include "main/input/monthly_climate_entry.h"
#include "main/task/records.h"
#include "platform/qt/forms.h"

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

void OpenInputEditor(InputEditor editor, const QString& caption) {
    const auto it = EditorOpeners().find(editor);
    if (it != EditorOpeners().end()) {
        const InputEditorOpener opener = it->second;  // a copy: the opener may replace itself
        opener();
        return;
    }
    // The editors that live beside the registry need no registration.
    if (editor == InputEditor::MonthlyClimate) {
        ShowMonthlyClimateForm();
        return;
    }
    NotYetAvailable(caption);
    InputEditorUnloading(editor);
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

}  // namespace kv
