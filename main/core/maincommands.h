// Commands of the main window that the task panels' menus share: the
// catalogues, the help, the requirement and evaluation programs, the option
// dialogs, and the commands whose dialogs are not part of this program yet.
#pragma once

#include <QString>

class QAction;
class QWidget;

namespace kv {

// Catalogues menu item (0 details, 1 materials, 3 boundary conditions,
// 5 settings).
void CatalogueItemClick(int index);

// The Help menu is opening: the requirement entries follow the presence of
// their programs in the program folder.
void HelpMenuOpening(QAction* mnuPozCSN, QAction* mnuPozSTN);
// Help menu item (0 contents, 1 index, 5 about box).
void HelpItemClick(int index, QWidget* owner);

// Starts a requirement program ("Nordena.exe", "Nordesk.exe") without
// waiting and without arguments; a missing program is reported.
void StartRequirementProgram(const QString& program);

// Evaluation of the active task with "evalora.exe" or "evalisk.exe": the
// task's results per environment must exist; where they do not because the
// task's folder is gone, the folder is named (under 76).
void EvaluateActiveTask(const QString& program);

// Opens the maker's page of a settings key ("WebPage", "BlogPage"); errors
// are ignored. The address of the key; empty when none is set.
QString MakerPageSetting(const QString& key);
void OpenMakerPage(const QString& key);

// The start dialog (existing tasks, history, new task), then the opening
// of the task chosen or the creation of the new one.
void OpenTaskExtended(const QString& extension);
// The dialog of the directory for storing tasks (frmDirDat); the option
// dialogs (1 panel frmVolby4, 2 input editors frmVolby in full, 3 protocol
// frmVolby2); the catalogue settings (frmSetKat). Each centred and modal.
void ShowTaskDirDialog();
void ShowOptionsDialog(int which);
// The input-editor options (frmVolby), centred and modal. From an input
// editor the date and user-name options are shown disabled, so only the
// checks and the deletion of old results can be changed there.
void ShowInputOptions(bool fromEditor);
void ShowCatalogueSettings();
// Lets the user choose the directory of a new task (frmDirDat2): starts at
// TaskDir and replaces it on OK, keeps it on Storno.
void ChooseTaskDirectory();

}  // namespace kv
