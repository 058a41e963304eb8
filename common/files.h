// Files of the programs: the existence test, opening with the file-error
// message and its retry, renaming and comparing files.
//
// The open procedures hand out numbers of the program's table of open files
// (plat::Files()); the caller reads or writes through the table and closes
// the number. 0 means that nothing was opened.
#pragma once

#include "platform/core/fileerror.h"
#include "platform/core/files.h"
#include "platform/core/work_file.h"

#include <QString>
#include <cstdint>

namespace kv {

// String ids of the title of the file-error box: the main, requirement and
// evaluation programs' "Pozor"; the graphics program's own table has
// "Pozor:" under 223, the viewer's under 154.
inline constexpr int kFileErrorTitleMain = 28;
inline constexpr int kFileErrorTitleGraphics = 223;
inline constexpr int kFileErrorTitleViewer = 154;

// The title id the open procedures use for their file-error box; a program
// whose string table keeps the title elsewhere sets it at start.
extern int FileErrorTitleId;

// String ids of the file-error box's messages, one per kind that has one.
struct FileErrorTextIds {
    int deviceUnavailable;  // "Zařízení není připraveno." (Retry, Cancel)
    int diskNotReady;       // "Disk není připraven."
    int deviceIO;           // "Disk je plný."
    int badFileName;        // "Název souboru je neplatný."
    int pathNotFound;       // "Cesta k souboru neexistuje."
    int badFileMode;        // "Nelze otevřít soubor pro tento druh přístupu."
    int fileAlreadyOpen;    // "Soubor je již otevřen."
    int inputPastEnd;       // "Tento soubor má nestandardní konec."
};
// The main, requirement, evaluation and graphics programs keep them under
// 68..75, the viewer under 155..162.
inline constexpr FileErrorTextIds kFileErrorTextsMain{68, 69, 70, 71, 72, 73, 74, 75};
inline constexpr FileErrorTextIds kFileErrorTextsViewer{155, 156, 157, 158, 159, 160, 161, 162};
// The ids the box uses; a program with its own table sets them at start,
// beside FileErrorTitleId.
extern FileErrorTextIds FileErrorTexts;

// Answers of FileErrorMessage.
enum FileErrorAnswer : int16_t {
    kFileRetry = 0,      // try again
    kFileIgnore = 1,     // go on after the failed step
    kFileGiveUp = 2,     // give up
    kFileNoMessage = 3,  // not a recognised file error: nothing was shown
};

// Shows the message of the kind of file error (texts of the program's string
// table, the exclamation icon, the title `titleId`) and returns the answer.
// Only an unavailable device offers Retry; kinds without a message show
// nothing and answer kFileNoMessage.
int16_t FileErrorMessage(plat::FileErrorKind kind, int titleId = FileErrorTitleId);
// The same for an error number of the file layer (52, 64, 54, ... 76).
int16_t FileErrorMessage(int errorNumber, int titleId = FileErrorTitleId);
// What a kind of file error is, as a reason under a message of its own: the
// file-error box's text where it has one, else the system's description
// (a full disk, a refused permission, a missing file, any other failure as
// an input/output error).
QString FileErrorText(plat::FileErrorKind kind);

// True when the path names an existing ordinary file: folders and hidden
// files (a name beginning with a dot) do not count; any error gives false.
// Names are matched without regard to case.
bool FileExists(const QString& path);

// Whether a folder setting (the data, catalogue, detail-catalogue and
// boundary folders) names a folder, judged as the dialogs that set one
// judge a folder typed there: one of that name in any letter case (the
// exact spelling first; several spellings and none exact name none). A
// setting that names none gives way to its default; one that names a
// folder is kept as it was typed.
bool NamesAFolder(const QString& dir);

// Open a file under the first free file number with the retry loop: on a
// failure the file-error message is shown; Retry repeats the opening with
// the same number, any other answer gives 0. A missing file opened for
// reading gives 0 without a message.
int OpenForInput(const QString& path);    // text, for reading
int OpenForOutput(const QString& path);   // text, created or emptied
int OpenForRandom(const QString& path, int recordLength);  // records of 1..32767 bytes, created when missing

// Why the task of `stem` (its path without the extension, ending in the
// dot) is not worked with when two of its files have names that differ only
// in letter case (plat::FindCaseTwins): `text` with %1 the folder and %2, %3
// the two names (native separators; the folder by the path the user knows
// where the stem lies in a held folder, plat::ShownPath). Empty when there
// are no such files.
// Every program that takes a task by its stem refuses it with this reason.
QString CaseTwinsReason(const QString& stem, const QString& text);
// The reason's text in the programs' tables: "Příčina: ve složce %1 jsou
// soubory %2 a %3, jejichž jména se liší jen velikostí písmen; …".
inline constexpr int kCaseTwinsTextMain = 24977;
inline constexpr int kCaseTwinsTextGraphics = 2080;
inline constexpr int kCaseTwinsTextViewer = 186;

// Why a file is not worked with when a name on its path (a folder on the
// way, or its own name) fits two or more entries whose names differ only in
// letter case and none is spelled as the path has it: folders Data and data
// for a path through DATA (plat::FindAmbiguousName). No name tells which of
// them is meant, so nothing is read, made or written there. `text` with %1
// the folder where they stand, %2 all of them but the last (joined by ", "),
// %3 the last, %4 the path (native separators; paths by the name the user
// knows where they lie in a held folder, plat::ShownPath). Empty where no
// name of the path is ambiguous. Every program that takes a task by its stem
// refuses such a path with this reason, as it refuses case twins.
QString AmbiguousNameReason(const QString& path, const QString& text);
// Why the task of `stem` is not worked with for the names of its files: its
// case twins (CaseTwinsReason with `twinsText`), else an ambiguous name on
// the path of its file `file` (AmbiguousNameReason with `ambiguousText`),
// which leaves the task's folder, where twins are looked for, unfound.
// Empty where neither stands in the way.
QString TaskNamesReason(const QString& stem, const QString& file, const QString& twinsText,
                        const QString& ambiguousText);
// The reason's text in the programs' tables: "Příčina: ve složce %1 jsou
// položky %2 a %3, jejichž jména se liší jen velikostí písmen; …".
inline constexpr int kAmbiguousNameTextMain = 24978;
inline constexpr int kAmbiguousNameTextGraphics = 2081;
inline constexpr int kAmbiguousNameTextViewer = 188;

// Makes the work file `path` anew (plat::WorkFile::Make: what stands under
// the name goes by its name, and the file is made by this call alone, never
// through a link), with the file-error box of the open procedures, whose
// Retry makes it again. What stays under the name (a folder, a file or link
// that may not be removed) is told by the text `takenTextId`, %1 the path.
// False after the message (none for a kind of error without one).
bool MakeWorkFile(plat::WorkFile& file, const QString& path, int takenTextId);
// The text in the programs' tables: "Pracovní soubor nelze vytvořit: pod
// jeho jménem je složka, nebo soubor či odkaz, který nelze odstranit. …".
inline constexpr int kWorkFileTakenTextMain = 36800;
inline constexpr int kWorkFileTakenTextGraphics = 2090;

// Renames source to target, deleting an existing target first. Nothing
// happens when both paths are equal after trimming blanks and ignoring case,
// or when the source does not exist; errors are ignored.
void RenameFile(const QString& source, const QString& target);

// True when both files exist with equal lengths and, when compareContents,
// equal bytes; false otherwise and on any error.
bool FilesEqual(const QString& pathA, const QString& pathB, bool compareContents);

// Splits a path at its last '/': the file name after it and the folder
// before it, without the separator ("/" for a file in the root). A path
// without '/' gives an empty folder; a path ending in '/' an empty name. A
// backslash is an ordinary character of a name.
struct SplitPathResult {
    QString fileName;
    QString directory;
};
SplitPathResult SplitPath(const QString& path);

// The directory, a separator only when the directory does not already end
// with one, and the name.
QString JoinPath(const QString& dir, const QString& name);

}  // namespace kv
