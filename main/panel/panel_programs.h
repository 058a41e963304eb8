// The programs a task panel starts for its task without waiting: the
// graphics program on a first view, the protocol in the protocol viewer or
// in the editor of the options. Programs are found in the program folder
// without regard to case; arguments travel as a list, so a task path with
// blanks stays one argument.
#pragma once

#include <QString>

namespace kv {

// The first view of the graphics program for an item of the graphics menu
// (0, 1, 3, 4, 5, 7, 8, 9); -1 for the separators 2 and 6.
int GraphicsViewOfItem(int index);

// Starts the graphics program on the task `stem` (with its final dot) and
// the view: "PICTAR.EXE" stem "/N". Where the task's folder is gone, it is
// named (ReportTaskFolderGone under 76) and nothing is started. A missing
// program is reported (307, 308), so is one that does not start.
void StartGraphics(const QString& stem, int view);

// The protocol button and menu item: without stem.OUT the task's folder
// named where it is gone (under 76), else a warning (319, 320); with it,
// ShowProtocol.
void ShowProtocolCommand(const QString& stem);

// Shows stem.OUT when the option to show the protocol is on: in the
// protocol viewer when it is preferred ("/y" when it may print, else "/n";
// a missing viewer is reported with 323, 308), else in the editor of the
// options: "WRITE" (exactly) is the desktop's application for the file,
// any other value a program started with the file. A start that fails is
// reported with 324.
void ShowProtocol(const QString& stem);

// A program of the suite that is there but does not start: "Program <name>
// nelze spustit!" and the advice to install the program again.
void ReportProgramNotStarted(const QString& name);

}  // namespace kv
