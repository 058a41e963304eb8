/*
 * Keeps the open files of a running program in a map from file number to an entry that owns the
 * one reader, writer or record file its mode calls for. Open checks the number and the sharing
 * rule before making anything, and only a successful open enters the map, so a failed one leaves
 * its number free. The accessors give null, empty or Input for a number not in the map, and
 * Files() gives the one table of the process.
 */
#include "platform/core/filetable.h"

#include "platform/core/files.h"

namespace plat {

int FileTable::FreeFile() const {
    // Scans upward from 1, so after files 1 and 3 close while 2 stays open, the next number handed
    // out is 1.
    for (int n = 1; n <= kMaxNumber; ++n)
        if (!open_.count(n)) return n;
    return 0;
}

bool FileTable::IsOpen(int number) const { return open_.count(number) != 0; }

FileErrorKind FileTable::Open(int number, const std::string& path, OpenMode mode, std::size_t recordLength) {
    if (number < 1 || number > kMaxNumber) return FileErrorKind::BadFileNameOrNumber;
    if (open_.count(number)) return FileErrorKind::FileAlreadyOpen;
    if (path.empty()) return FileErrorKind::BadFileName;
    // The same file may be open several times for reading, but a file being
    // written is open once only.
    std::string key = FoldCase(ResolveNoCase(path).value_or(ResolveForCreate(path)));
    bool writing = mode == OpenMode::Output || mode == OpenMode::Append;
    for (const auto& [n, e] : open_) {
        if (FoldCase(e.path) != key) continue;
        bool otherWriting = e.mode == OpenMode::Output || e.mode == OpenMode::Append;
        // Two readers of one file pass; any pair in which either side writes is refused, whichever
        // of the two was opened first.
        if (writing || otherWriting) return FileErrorKind::FileAlreadyOpen;
    }
    Entry entry;
    entry.mode = mode;
    FileErrorKind k = FileErrorKind::None;
    switch (mode) {
    case OpenMode::Input:
        entry.reader = std::make_unique<TextReader>();
        k = entry.reader->Open(path);
        entry.path = ResolveNoCase(path).value_or(path);
        break;
    case OpenMode::Output:
    case OpenMode::Append:
        entry.writer = std::make_unique<TextWriter>();
        k = mode == OpenMode::Output ? entry.writer->Create(path) : entry.writer->Append(path);
        // Resolved after the open, so a file a writer has just created is stored under the
        // spelling the disk gives it; a path that still resolves to nothing is kept as given.
        entry.path = ResolveNoCase(path).value_or(path);
        break;
    case OpenMode::Random:
    case OpenMode::Binary:
        entry.records = std::make_unique<RecordFile>();
        // Binary opens the same record file with one-byte records, so recordLength is ignored for
        // it.
        k = entry.records->Open(path, mode == OpenMode::Binary ? 1 : recordLength);
        entry.path = entry.records->Path();
        break;
    }
    // On failure the entry and the object it owns are destroyed here, and the number stays free.
    if (k != FileErrorKind::None) return k;
    open_.emplace(number, std::move(entry));
    return FileErrorKind::None;
}

FileErrorKind FileTable::OpenFree(const std::string& path, OpenMode mode, int& number, std::size_t recordLength) {
    // Cleared first, so the caller sees 0 on every failure, a full table included.
    number = 0;
    int n = FreeFile();
    if (n == 0) return FileErrorKind::Other;  // too many files
    FileErrorKind k = Open(n, path, mode, recordLength);
    if (k == FileErrorKind::None) number = n;
    return k;
}

FileErrorKind FileTable::Close(int number) {
    auto it = open_.find(number);
    if (it == open_.end()) return FileErrorKind::None;  // closing a closed number is harmless
    FileErrorKind k = FileErrorKind::None;
    // Only a writer's close result is returned; a record file's is not looked at, and a reader
    // goes when the entry is erased.
    if (it->second.writer) k = it->second.writer->Close();
    if (it->second.records) it->second.records->Close();
    open_.erase(it);
    return k;
}

// Closes from the lowest number upward; the writers' close errors are dropped.
void FileTable::CloseAll() {
    while (!open_.empty()) Close(open_.begin()->first);
}

TextReader* FileTable::Reader(int number) {
    auto it = open_.find(number);
    return it == open_.end() ? nullptr : it->second.reader.get();
}

TextWriter* FileTable::Writer(int number) {
    auto it = open_.find(number);
    return it == open_.end() ? nullptr : it->second.writer.get();
}

RecordFile* FileTable::Records(int number) {
    auto it = open_.find(number);
    return it == open_.end() ? nullptr : it->second.records.get();
}

// Input is also the answer for a number not open, so IsOpen is needed to tell the two apart.
OpenMode FileTable::Mode(int number) const {
    auto it = open_.find(number);
    return it == open_.end() ? OpenMode::Input : it->second.mode;
}

std::string FileTable::Path(int number) const {
    auto it = open_.find(number);
    return it == open_.end() ? std::string() : it->second.path;
}

FileTable& Files() {
    // Made on the first call and shared by every later one.
    static FileTable table;
    return table;
}

}  // namespace plat
