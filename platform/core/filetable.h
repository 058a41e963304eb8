// The program's table of open files: small positive file numbers naming
// open files, as the procedures that open files with retry hand them out.
#pragma once

#include "platform/core/fileerror.h"
#include "platform/core/records.h"
#include "platform/core/textfile.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>

namespace plat {

enum class OpenMode { Input, Output, Append, Random, Binary };

class FileTable {
public:
    static constexpr int kMaxNumber = 511;

    // The lowest number not in use (1 ...); 0 when all are taken.
    int FreeFile() const;
    bool IsOpen(int number) const;

    // Opens `path` (resolved without regard to case; Output and Append
    // resolve it with ResolveForWrite) under `number`:
    //  Input  - text for reading (FileNotFound when missing);
    //  Output - text for writing, created or emptied;
    //  Append - text for writing at the end, created when missing;
    //  Random - records of recordLength bytes (1 to 32767), created when
    //           missing; Binary - the same with records of one byte.
    // Errors: BadFileNameOrNumber for a number outside 1..kMaxNumber,
    // FileAlreadyOpen when the number is in use or the file is already open
    // for Output/Append (or is to be opened so while open otherwise), and the
    // kinds of the system's failure.
    FileErrorKind Open(int number, const std::string& path, OpenMode mode,
                       std::size_t recordLength = 0);
    // FreeFile + Open; the number (0 on failure) goes to `number`.
    FileErrorKind OpenFree(const std::string& path, OpenMode mode, int& number,
                           std::size_t recordLength = 0);

    // Closes; the result of closing a writer (its first write error).
    FileErrorKind Close(int number);
    void CloseAll();

    // The open file's object, null when the number is not open in a mode
    // that has one (Reader: Input; Writer: Output/Append; Records:
    // Random/Binary).
    TextReader* Reader(int number);
    TextWriter* Writer(int number);
    RecordFile* Records(int number);
    OpenMode Mode(int number) const;         // Input when not open
    std::string Path(int number) const;      // empty when not open

private:
    struct Entry {
        OpenMode mode = OpenMode::Input;
        std::string path;                    // as opened (resolved)
        std::unique_ptr<TextReader> reader;
        std::unique_ptr<TextWriter> writer;
        std::unique_ptr<RecordFile> records;
    };
    std::map<int, Entry> open_;
};

// The table of the running program.
FileTable& Files();

}  // namespace plat
