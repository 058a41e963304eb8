#include "main/input/input_editors.h"

#include <QCheckBox>
#include <map>

#include "main/core/required_hook.h"
#include "main/input/frmfilebox1.h"
#include "main/input/monthly_climate_entry.h"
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
