/*
 * Gives the task description form an opener for the regions, conditions and axis spacing editors,
 * and sets each opener, the monthly climate one too, back to empty.
 */
#include "main/input/register_editors.h"

#include "main/input/frmfilebox2.h"
#include "main/input/frmfilebox3.h"
#include "main/input/frmfilebox4.h"
#include "main/input/input_editors.h"

namespace kv {

void RegisterInputEditors() {
    SetInputEditorOpener(InputEditor::Regions, [] { ShowRegionsEditor(); });
    SetInputEditorOpener(InputEditor::Conditions, [] { ShowConditionsEditor(); });
    SetInputEditorOpener(InputEditor::AxisSpacing, [] { ShowAxisSpacingEditor(); });
}

void UnregisterInputEditors() {
    // The monthly climate opener is emptied here as well, though registration above sets none.
    for (InputEditor e : {InputEditor::Regions, InputEditor::Conditions, InputEditor::MonthlyClimate,
                          InputEditor::AxisSpacing})
        SetInputEditorOpener(e, {});
}

}  // namespace kv
