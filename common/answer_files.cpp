#include "common/answer_files.h"

#include "common/files.h"
#include "common/numbers.h"
#include "platform/core/files.h"
#include "platform/core/numtext.h"
#include "platform/qt/launcher.h"

namespace kv {

namespace {

// True when the text reads as a number by the system's conversion (the rule
// StrToSingle applies, which gives 0 for anything else).
bool AnswerTextIsNumber(const QString& text) {
    float value = 0;
    return plat::ParseSingle(text.toStdString(), char(SystemDecimalSeparator().unicode()), value);
}

}  // namespace

QString AnswerFilePath(const QString& name) { return JoinPath(plat::ProgramFolder(), name); }

std::string AnswerLine(const QString& value) {
    if (!AnswerTextIsNumber(value)) return std::string();
    return plat::PrintSingle(StrToSingle(value), char(DecimalSeparatorChar().unicode())) + "\r\n";
}

bool WriteAnswerFile(const QString& path, const QString& value) { return WriteAnswerBytes(path, AnswerLine(value)); }

bool WriteAnswerBytes(const QString& path, const std::string& bytes) {
    if (!FileExists(path)) return false;
    // The file keeps the spelling its creator gave it. It is replaced through
    // a temporary file beside it: a link that anyone put under its name in
    // the program folder is replaced, never written through.
    const auto actual = plat::ResolveNoCase(path.toStdString());
    plat::SafeFileWriter out;
    plat::FileErrorKind error;
    while ((error = out.Open(actual ? *actual : path.toStdString())) != plat::FileErrorKind::None)
        if (FileErrorMessage(error) != kFileRetry) return false;
    error = out.Write(bytes);
    if (error == plat::FileErrorKind::None) error = out.Commit();
    if (error == plat::FileErrorKind::None) return true;
    // A failed write is a fault of the device: kinds without a message of
    // their own (a full disk, a refused write) are told as the full disk.
    if (FileErrorMessage(error) == kFileNoMessage) FileErrorMessage(plat::FileErrorKind::DeviceIO);
    return false;
}

std::optional<float> ReadAnswerFile(const QString& path) {
    const auto resolved = plat::ResolveNoCase(path.toStdString());
    if (!resolved || !FileExists(path)) return std::nullopt;
    std::string bytes;
    if (plat::ReadWholeFile(*resolved, bytes) != plat::FileErrorKind::None) return std::nullopt;
    const auto end = bytes.find_first_of("\r\n");
    const QString first = QString::fromLatin1(bytes.substr(0, end));
    if (!AnswerTextIsNumber(first)) return std::nullopt;
    return StrToSingle(first);
}

}  // namespace kv
