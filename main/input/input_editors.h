// The editors that the task description form opens over one of the task's
// record files: the regions table (stem.DT3), the boundary-conditions table
// (stem.DT4), the monthly climate (stem.MMV) and the axis spacing of older
// tasks (stem.DT2).
//
// Each editor registers its opener here (RegisterInputEditors, called by
// the program at start); the monthly climate opens its own form
// (frmFileboxMMV) when no opener replaces it. Any other editor without an
// opener is a programming error (main/core/required_hook.h). An opener shows
// its editor modally and returns when the editor has closed; the editor
// opens its file itself, from the active task panel's caption. When it unloads it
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

// Shows the editor modally through its opener.
void OpenInputEditor(InputEditor editor);

// Opens a record file of the task for an editor, as OpenForRandom does,
// once it is known to hold whole records of `recordLength`. For a file with
// a part record (shorter than one record, or a damaged tail) a message names
// it, its length and the record length, and asks for the way out: No (the
// default) keeps the file as it is and returns 0, as for a file that cannot
// be opened; Yes keeps a copy of the file beside it (stem.DT1.bak, never
// over an earlier copy), replaces the file by its whole records and opens
// it (CutToWholeRecords); a failure of that is told and returns 0. Any
// conversion of an older layout runs before this.
int OpenRecordFileForEditor(const QString& path, int recordLength);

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
