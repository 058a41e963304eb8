// Start of the graphics program: the arguments joined into its command line,
// the window loaded from it and shown.
#pragma once

#include <QStringList>

class frmGrafika;

namespace kv::graphics {

// The command line the arguments make: joined with blanks, so the task
// panel's two list arguments (the stem and "/N") give "stem /N".
QString PictarCommandLine(const QStringList& arguments);

// The program-wide settings of its start: the string table "graphics", the
// file-error title, the decimal-separator flag, the hooks of the picture
// output and of the dialog items.
void SetUpPictarProgram();

// Loads the main window from the command line and shows it; nullptr when
// the program must end (its message has been shown).
frmGrafika* StartPictar(const QString& commandLine);

}  // namespace kv::graphics
