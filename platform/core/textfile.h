// Sequential text files as the programs use them: Windows-1250 bytes on
// disk, UTF-8 in memory, lines ended by CR LF.
#pragma once

#include "platform/core/fileerror.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace plat {

// Reads lines. A line ends at CR LF, at a lone CR or at a lone LF; the last
// line needs no end. After the last line AtEnd() is true, and a further read
// gives InputPastEnd (the caller sees it; nothing is thrown).
class TextReader {
public:
    TextReader() = default;
    ~TextReader();
    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;

    // Reads the whole file into memory (the files are small); the file is
    // not kept open.
    FileErrorKind Open(const std::string& path);
    // Reads from bytes already in memory.
    void OpenBytes(std::string bytes);
    bool IsOpen() const { return open_; }
    void Close();
    // The whole file as read, byte for byte.
    const std::string& Bytes() const { return data_; }

    bool AtEnd() const;
    // The next line converted to UTF-8 / as the raw bytes.
    FileErrorKind ReadLine(std::string& utf8);
    FileErrorKind ReadLineRaw(std::string& bytes);
    // Number items as the calculation program reads them (a read of a
    // number, then the rest of the line skipped): blanks, tabs and line ends
    // before the number are skipped, the number is the run of characters up
    // to the next blank, tab or line end, written with a decimal point
    // (" .035", "1E-05", "-15" are numbers); the rest of its line is
    // skipped. BadNumber when the run is no number (the reading position
    // then stands after that line), InputPastEnd when only blanks and line
    // ends remain. ReadIntegerItem wants a whole number (no point, no
    // exponent) within 32 bits.
    FileErrorKind ReadNumberItem(double& value);
    FileErrorKind ReadIntegerItem(long& value);
    // Lines read so far (1 after the first line).
    long LineNumber() const { return line_; }

private:
    std::string data_;
    std::size_t pos_ = 0;
    long line_ = 0;
    bool open_ = false;
};

// Writes text. Lines end with CR LF. Text is converted to Windows-1250
// unless written raw. Errors are kept: after the first failure every later
// call returns it, and Close() returns the first error of the whole run, so
// a caller may check once at the end.
//
// The file is written in place, in a folder that may be open to everyone:
// a missing file is made by the opening alone (CreateMissingFile: a link
// that leads nowhere goes by its name, and nothing is made where it
// points); an existing one is opened only where a regular file stands under
// the name itself (OpenRegularFile, LinkRule::Refuse): a link there, a
// named pipe, a device or a folder gives BadFileMode, is never written
// through and never waited on.
class TextWriter {
public:
    TextWriter() = default;
    ~TextWriter();
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;

    FileErrorKind Create(const std::string& path);   // new or emptied
    FileErrorKind Append(const std::string& path);   // created when missing
    bool IsOpen() const { return file_ != nullptr; }

    FileErrorKind Write(std::string_view utf8);      // no line end
    FileErrorKind WriteLine(std::string_view utf8 = {});
    FileErrorKind WriteRaw(std::string_view bytes);
    FileErrorKind WriteLineRaw(std::string_view bytes);
    FileErrorKind Flush();
    // Flushes, syncs and closes; returns the first error of the run.
    FileErrorKind Close();
    FileErrorKind Error() const { return error_; }

private:
    FileErrorKind Open(const std::string& path, bool append);
    std::FILE* file_ = nullptr;
    FileErrorKind error_ = FileErrorKind::None;
};

}  // namespace plat
