// Program folder and the start of the suite's programs.
//
// The programs name each other as "nordena.exe", "PICTAR.EXE", "Solvar.exe";
// such a name is looked up without regard to case (and with or without
// ".exe") among the files of the program folder, so it finds our executables
// "Nordena", "Pictar", "Solvar". A name with a path separator is taken as a
// path (relative to the current directory). Arguments always travel as a
// list, never through a shell, so no blank or quote in a task path can change
// what is started.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace plat {

// The folder of the running executable, without a trailing separator.
QString ProgramFolder();
// Tests point the program folder elsewhere; an empty folder restores it.
void SetProgramFolder(const QString& folder);

// Full path of the program `name` (see above), or empty when it is not there.
QString FindProgram(const QString& name);
// True when the program `name` exists (used to enable menu entries).
bool ProgramExists(const QString& name);

// Starts the program without waiting; false when it is missing or does not start.
bool StartProgram(const QString& name, const QStringList& args = QStringList());

// Starts the program and waits for its end without a time limit; the calling
// program does not react meanwhile. Returns the exit code, or -1 when the
// program is missing or cannot be started (then it returns at once), or
// kProgramCrashed when it started but did not end by itself (it crashed or
// was killed), so no exit code tells how its work ended.
inline constexpr int kProgramCrashed = -2;
int RunAndWait(const QString& name, const QStringList& args = QStringList());
// The same with variables added to the program's environment ("NAME=value"),
// what it is told beside its command line.
int RunAndWait(const QString& name, const QStringList& args, const QStringList& environment);

// Opens a document (a protocol, a web page) in the desktop's default
// application; false when none takes it.
bool OpenDocument(const QString& pathOrUrl);

// One start as the launcher sees it: `program` is the resolved full path
// (the document or URL for OpenDocument), `wait` tells RunAndWait from
// StartProgram.
struct LaunchRequest {
    enum Kind { Start, Wait, Document } kind = Start;
    QString name;        // as the caller gave it
    QString program;     // resolved path ("" when not found)
    QStringList args;
    QStringList environment;  // variables added for the program ("NAME=value")
};
// Replaces the real start (tests): the function gets each request whose
// program was found (documents always) and returns the exit code for Wait,
// non-zero = started for Start and Document. An empty function restores the
// real start.
using Launcher = std::function<int(const LaunchRequest&)>;
void SetLauncher(Launcher launcher);

}  // namespace plat
