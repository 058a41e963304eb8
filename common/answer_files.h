// The answer files through which a requirement program hands its values to
// the program that started it and waits: tsi.wrk (the required inner surface
// temperature), rn.wrk (the governing heat transfer coefficient) and
// frsi.wrk (the required temperature factor), in the program folder.
//
// The caller makes the file anew and empty (never through what another user
// put under its name), starts the requirement program, waits and reads the
// file. The requirement program writes only files that exist (under the name
// in any case), by replacing them; it never creates or deletes one. A file
// holds one line, the value as a sequential write prints a Single with the
// program's decimal separator (" 16.28 \r\n", " 0,75 \r\n"), or nothing when
// the program has no value for it, which the reader takes as no value.
#pragma once

#include <QString>
#include <optional>
#include <string>

namespace kv {

inline const QString kTsiAnswerFile = QStringLiteral("tsi.wrk");
inline const QString kRnAnswerFile = QStringLiteral("rn.wrk");
inline const QString kFrsiAnswerFile = QStringLiteral("frsi.wrk");

// The answer file `name` in the program folder.
QString AnswerFilePath(const QString& name);

// The line written for a value text: the value read with StrToSingle and
// printed as a sequential write does (a blank or "-", the shortest text with
// the separator DecimalIsDot selects, a blank) with CR LF; empty for an
// empty value or one that is no number.
std::string AnswerLine(const QString& value);

// Writes the value into the answer file at `path` when the file exists
// (FileExists): replaced through a temporary file beside it
// (plat::SafeFileWriter), so a link under its name is replaced and never
// written through; the file-error box with its retry when the temporary
// file cannot be made. A value without a number leaves it empty. A write
// that fails after that shows the file-error box (a full disk as "Disk je
// plný.") and leaves the file as it was. False when nothing was written
// because the file is missing or could not be written.
bool WriteAnswerFile(const QString& path, const QString& value);

// The same with the file's bytes given as they stand (a fixed answer such as
// "0\r\n"); an empty `bytes` leaves the file empty.
bool WriteAnswerBytes(const QString& path, const std::string& bytes);

// The value of an answer file: its first line read by StrToSingle; nothing
// when the file is missing, cannot be read, or its first line is empty or
// no number.
std::optional<float> ReadAnswerFile(const QString& path);

}  // namespace kv
