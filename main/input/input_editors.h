// The editors that the task description form opens over one of the task's
// record files: the regions table (stem.DT3), the boundary-conditions table
// (stem.DT4), the monthly climate (stem.MMV) and the axis spacing of older
// tasks (stem.DT2).
//
// Each editor registers its opener here; the monthly climate opens its own
// form (frmFileboxMMV) when no opener replaces it, any other editor that has
// none yet is stood in for by a box saying it is not yet available. An opener shows its
// editor modally and returns when the editor has closed; the editor opens
// its file itself, from the active task panel's caption. When it unloads it
// calls InputEditorUnloading, so that a task description form that opened
// it by request (chkOpenFB3, chkOpenFB4, chkOpenFB2) closes itself at its
// next activation.
#pragma once

#include <QString>
#include <functional>
#include <string>

#include "main/task/convert.h"

namespace kv {

enum class InputEditor { Regions, Conditions, MonthlyClimate, AxisSpacing };

using InputEditorOpener = std::function<void()>;

// Registers (or, with an empty function, removes) the opener of an editor.
void SetInputEditorOpener(InputEditor editor, InputEditorOpener opener);
bool HasInputEditorOpener(InputEditor editor);

// Shows the editor modally; without an opener the stand-in box (`caption`
// names the editor), after which the stand-in unloads like an editor.
void OpenInputEditor(InputEditor editor, const QString& caption);

// Converts the active task's record file `extension` ("DT3", "DT4",
// "MMV") from an older layout with `transform`, showing what the conversion
// reports. Every opener of an editor over such a file runs it before the
// editor opens the file, whoever asked for the editor. False when the
// conversion failed: the editor is not opened and the file is unchanged.
bool ConvertBeforeEditing(const char* extension, ConvertOutcome (*transform)(const std::string&));

// An editor is unloading: when the task description form asked for it
// (its check box of the editor is 1), the box is cleared and the form's
// chkAutoClose is set. Nothing happens when the form is not loaded.
void InputEditorUnloading(InputEditor editor);

}  // namespace kv
