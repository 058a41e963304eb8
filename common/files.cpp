/*
 * Implements the header's file procedures on the platform's file table and its case-blind path
 * helpers. Each opening goes through OpenWithRetry, which takes the table's first free number,
 * tries the opening, closes a number a failed attempt left open and asks FileErrorMessage whether
 * to repeat. MessageOf turns an error kind into a string id from the settable FileErrorTexts, plus
 * whether Retry is offered; both FileErrorMessage and FileErrorText read it, so ids a program sets
 * at start reach every box and text. The reason functions fill caller-given texts with what the
 * platform's case-twin and ambiguous-name searches find.
 */
#include "common/files.h"
#include "platform/core/filetable.h"
#include "platform/qt/strings.h"
#include "platform/qt/ui.h"

#include <QDir>
#include <QStringList>

#include <cerrno>
#include <string>
#include <system_error>

namespace kv {

// Both default to the main program's ids; the default argument of FileErrorMessage is evaluated at
// each call, so a value set at start takes effect everywhere.
int FileErrorTitleId = kFileErrorTitleMain;
FileErrorTextIds FileErrorTexts = kFileErrorTextsMain;

namespace {

std::string Utf8(const QString& s) { return s.toStdString(); }

struct ErrorText {
    int stringId;
    bool retry;
};

// The message of a kind of file error; stringId 0 when the kind has none.
ErrorText MessageOf(plat::FileErrorKind kind) {
    using K = plat::FileErrorKind;
    // Read at every call rather than captured, so ids a program sets at start are the ones shown.
    const FileErrorTextIds& ids = FileErrorTexts;
    switch (kind) {
    // Only this kind offers Retry, so the retry loops in OpenWithRetry and MakeWorkFile repeat
    // only after it.
    case K::DeviceUnavailable: return {ids.deviceUnavailable, true};
    case K::DiskNotReady: return {ids.diskNotReady, false};
    case K::DeviceIO: return {ids.deviceIO, false};
    // A bad name or number shares the bad-name text.
    case K::BadFileNameOrNumber:
    case K::BadFileName: return {ids.badFileName, false};
    case K::PathNotFound: return {ids.pathNotFound, false};
    case K::BadFileMode: return {ids.badFileMode, false};
    case K::FileAlreadyOpen: return {ids.fileAlreadyOpen, false};
    case K::InputPastEnd: return {ids.inputPastEnd, false};
    // Every other kind gets id 0: FileErrorMessage shows no box for it and FileErrorText falls
    // back to the system's description.
    default: return {0, false};
    }
}

// Opens under the first free number, repeating the opening while the user
// answers Retry. A failed opening never leaves the number in use.
int OpenWithRetry(const QString& path, plat::OpenMode mode, std::size_t recordLength) {
    plat::FileTable& table = plat::Files();
    // 0 means the table has no free number; 0 is also what callers read as nothing opened.
    const int number = table.FreeFile();
    if (number == 0) {
        FileErrorMessage(plat::FileErrorKind::Other);
        return 0;
    }
    // Converted once, so every retry opens the same path under the same number.
    const std::string p = Utf8(path);
    for (;;) {
        const plat::FileErrorKind err = table.Open(number, p, mode, recordLength);
        if (err == plat::FileErrorKind::None) return number;
        // Closing what a failed attempt left open keeps the number free for the next try or the
        // next caller.
        if (table.IsOpen(number)) table.Close(number);
        // Any answer but Retry ends with 0, including kFileNoMessage for a kind that has no box.
        if (FileErrorMessage(err) != kFileRetry) return 0;
    }
}

}  // namespace

int16_t FileErrorMessage(plat::FileErrorKind kind, int titleId) {
    const ErrorText msg = MessageOf(kind);
    if (msg.stringId == 0) return kFileNoMessage;
    // Retry/Cancel only where MessageOf allows a retry, else OK alone; the exclamation icon in
    // both cases.
    const int flags = (msg.retry ? plat::vbRetryCancel : plat::vbOKOnly) | plat::vbExclamation;
    const int answer = plat::MsgBox(plat::LoadResString(msg.stringId), flags,
                                    plat::LoadResString(titleId));
    // OK, Cancel and Abort all mean giving up; an unexpected answer is reported as no message.
    switch (answer) {
    case plat::vbRetry: return kFileRetry;
    case plat::vbIgnore: return kFileIgnore;
    case plat::vbOK:
    case plat::vbCancel:
    case plat::vbAbort: return kFileGiveUp;
    default: return kFileNoMessage;
    }
}

int16_t FileErrorMessage(int errorNumber, int titleId) {
    // The file layer's error number is mapped to a kind first, so both overloads share one table
    // of texts.
    return FileErrorMessage(plat::KindFromVbError(errorNumber), titleId);
}

bool FileExists(const QString& path) {
    try {
        const std::string p = Utf8(path);
        // An empty path is false before any lookup on disk.
        if (p.empty()) return false;
        // Resolves the path regardless of letter case; a path that resolves to nothing is false.
        const auto resolved = plat::ResolveNoCase(p);
        if (!resolved || !plat::FileExistsNoCase(*resolved)) return false;
        const std::string name = plat::BaseName(*resolved);
        // A name starting with a dot counts as hidden: "/data/.task" gives false.
        return !name.empty() && name[0] != '.';
    } catch (...) {
        return false;
    }
}

int OpenForInput(const QString& path) { return OpenWithRetry(path, plat::OpenMode::Input, 0); }

int OpenForOutput(const QString& path) { return OpenWithRetry(path, plat::OpenMode::Output, 0); }

int OpenForRandom(const QString& path, int recordLength) {
    // A negative record length is passed on as 0.
    return OpenWithRetry(path, plat::OpenMode::Random, std::size_t(recordLength < 0 ? 0 : recordLength));
}

bool NamesAFolder(const QString& dir) {
    // A blank setting names no folder without touching the disk.
    return !dir.trimmed().isEmpty() && plat::DirExistsNoCase(Utf8(dir));
}

QString CaseTwinsReason(const QString& stem, const QString& text) {
    const auto twins = plat::FindCaseTwins(Utf8(stem));
    // No twins gives an empty string, which callers read as no reason.
    if (!twins) return QString();
    auto name = [](const std::string& path) { return QString::fromStdString(plat::BaseName(path)); };
    // A stem in a held folder names the folder as the user knows it.
    return text.arg(QDir::toNativeSeparators(QString::fromStdString(plat::ShownPath(plat::DirName(twins->first)))),
                    name(twins->first), name(twins->second));
}

QString AmbiguousNameReason(const QString& path, const QString& text) {
    const auto ambiguous = plat::FindAmbiguousName(Utf8(path));
    if (!ambiguous) return QString();
    QStringList entries;
    for (const std::string& entry : ambiguous->entries) entries << QString::fromStdString(entry);
    // The last entry is taken out for %3, so %2 holds the rest: entries Data and data give %2
    // "Data", %3 "data".
    const QString last = entries.takeLast();
    auto shown = [](const std::string& p) {
        return QDir::toNativeSeparators(QString::fromStdString(plat::ShownPath(p)));
    };
    return text.arg(shown(ambiguous->folder), entries.join(QStringLiteral(", ")), last, shown(Utf8(path)));
}

QString TaskNamesReason(const QString& stem, const QString& file, const QString& twinsText,
                        const QString& ambiguousText) {
    const QString twins = CaseTwinsReason(stem, twinsText);
    // Case twins win; the path is searched for ambiguous names only when there are none.
    return twins.isEmpty() ? AmbiguousNameReason(file, ambiguousText) : twins;
}

bool MakeWorkFile(plat::WorkFile& file, const QString& path, int takenTextId) {
    const std::string p = Utf8(path);
    for (;;) {
        if (file.Make(p)) return true;
        // Saved at once, before the message box or anything else can overwrite errno.
        const int error = errno;
        // Something stays under the name (a folder, what may not be removed,
        // or what was put there meanwhile: EEXIST), or a loop of links stands
        // in the way (ELOOP).
        if (error == EEXIST || error == ELOOP) {
            // A name that stays taken gets one OK-only box with the path in native separators and
            // ends without retry.
            plat::MsgBox(plat::LoadResString(takenTextId).arg(QDir::toNativeSeparators(path)),
                         plat::vbOKOnly | plat::vbExclamation, plat::LoadResString(FileErrorTitleId));
            return false;
        }
        // Other errors are classified by errno and path; Retry remakes the file.
        if (FileErrorMessage(plat::ClassifyPathErrno(error, p)) != kFileRetry) return false;
    }
}

void RenameFile(const QString& source, const QString& target) {
    try {
        // Paths equal except for case and surrounding blanks do nothing, so a rename that changes
        // only letter case is not carried out.
        if (source.trimmed().compare(target.trimmed(), Qt::CaseInsensitive) == 0) return;
        if (!plat::FileExistsNoCase(Utf8(source))) return;
        plat::RenameNoCase(Utf8(source), Utf8(target));
    } catch (...) {
    }
}

bool FilesEqual(const QString& pathA, const QString& pathB, bool compareContents) {
    try {
        const std::string a = Utf8(pathA), b = Utf8(pathB);
        if (!plat::FileExistsNoCase(a) || !plat::FileExistsNoCase(b)) return false;
        const int64_t lengthA = plat::FileLengthNoCase(a);
        // A negative length marks a failure; lengths are compared first, so contents are read only
        // for equal lengths.
        if (lengthA < 0 || lengthA != plat::FileLengthNoCase(b)) return false;
        if (!compareContents) return true;
        std::string bytesA, bytesB;
        // Each file is read whole into memory; a failed read gives false.
        if (plat::ReadWholeFile(a, bytesA) != plat::FileErrorKind::None) return false;
        if (plat::ReadWholeFile(b, bytesB) != plat::FileErrorKind::None) return false;
        return bytesA == bytesB;
    } catch (...) {
        return false;
    }
}

SplitPathResult SplitPath(const QString& path) {
    // Only '/' splits: "/a/b.txt" gives "b.txt" and "/a", "/b" gives "b" and "/", "b" gives "b"
    // and "".
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) return {path, QString()};
    return {path.mid(slash + 1), slash == 0 ? QStringLiteral("/") : path.left(slash)};
}

QString JoinPath(const QString& dir, const QString& name) {
    return QString::fromStdString(plat::JoinPath(Utf8(dir), Utf8(name)));
}

}  // namespace kv

namespace kv {

QString FileErrorText(plat::FileErrorKind kind) {
    if (const int id = MessageOf(kind).stringId; id != 0) return plat::LoadResString(id);
    using K = plat::FileErrorKind;
    // Kinds without a box text use the system's description of the matching errno, EIO for all the
    // rest.
    int err = EIO;
    switch (kind) {
    case K::PermissionDenied: err = EACCES; break;
    case K::DiskFull: err = ENOSPC; break;
    case K::FileNotFound: err = ENOENT; break;
    default: break;
    }
    return QString::fromLocal8Bit(std::generic_category().message(err));
}

}  // namespace kv
