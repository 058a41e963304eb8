/*
 * TextReader loads the whole file once, then walks the bytes with a position and a line counter;
 * ReadLine and ReadLineRaw stop at each line end, while the number items go through NextToken,
 * which also swallows the rest of the token's line. TextWriter clears the path with GuardedPath
 * and ResolveForWrite, creates a missing file or opens an existing regular one, and wraps the
 * descriptor in a stdio stream. Its first failure is kept in error_, so every later write returns
 * it without writing. Create or Append must come first; Close flushes, syncs and reports that
 * first error.
 */
#include "platform/core/textfile.h"

#include "platform/core/cp1250.h"
#include "platform/core/files.h"
#include "platform/core/numtext.h"
#include "platform/core/work_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

// ------------------------------------------------------------ TextReader

TextReader::~TextReader() = default;

FileErrorKind TextReader::Open(const std::string& path) {
    Close();
    std::string bytes;
    if (FileErrorKind k = ReadWholeFile(path, bytes); k != FileErrorKind::None) return k;
    OpenBytes(std::move(bytes));
    return FileErrorKind::None;
}

void TextReader::OpenBytes(std::string bytes) {
    data_ = std::move(bytes);
    pos_ = 0;
    line_ = 0;
    open_ = true;
}

void TextReader::Close() {
    data_.clear();
    pos_ = 0;
    line_ = 0;
    open_ = false;
}

bool TextReader::AtEnd() const { return !open_ || pos_ >= data_.size(); }

FileErrorKind TextReader::ReadLineRaw(std::string& bytes) {
    if (!open_) return FileErrorKind::BadFileNameOrNumber;
    if (pos_ >= data_.size()) return FileErrorKind::InputPastEnd;
    // Either CR or LF ends the line. For "ab\r\ncd", end is 2, the line is "ab" and pos_ moves to
    // 3.
    std::size_t end = data_.find_first_of("\r\n", pos_);
    if (end == std::string::npos) {
        bytes = data_.substr(pos_);
        pos_ = data_.size();
    } else {
        bytes = data_.substr(pos_, end - pos_);
        pos_ = end + 1;
        // A CR followed by LF is one line end, so in that example pos_ moves on to 4. A lone CR
        // leaves pos_ on the next character.
        if (data_[end] == '\r' && pos_ < data_.size() && data_[pos_] == '\n') ++pos_;
    }
    ++line_;
    return FileErrorKind::None;
}

FileErrorKind TextReader::ReadLine(std::string& utf8) {
    std::string raw;
    FileErrorKind k = ReadLineRaw(raw);
    if (k == FileErrorKind::None) utf8 = FromCp1250(raw);
    return k;
}

namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
}  // namespace

// Reads the next blank-delimited token for a number item and skips the rest
// of its line.
static FileErrorKind NextToken(const std::string& data, std::size_t& pos, long& line, std::string& token) {
    while (pos < data.size() && IsSpace(data[pos])) {
        // A CR is counted only when no LF follows it, and the LF is counted on its own, so CR LF
        // adds one line, not two.
        if (data[pos] == '\n' || (data[pos] == '\r' && !(pos + 1 < data.size() && data[pos + 1] == '\n'))) ++line;
        ++pos;
    }
    // When only blanks and line ends remain, InputPastEnd is returned, and pos already stands at
    // the end.
    if (pos >= data.size()) return FileErrorKind::InputPastEnd;
    std::size_t start = pos;
    while (pos < data.size() && !IsSpace(data[pos])) ++pos;
    token = data.substr(start, pos - start);
    // Whatever follows the token on its line is dropped, so "1.5 abc" reads as 1.5.
    std::size_t end = data.find_first_of("\r\n", pos);
    if (end == std::string::npos) {
        pos = data.size();
    } else {
        pos = end + 1;
        if (data[end] == '\r' && pos < data.size() && data[pos] == '\n') ++pos;
    }
    // This counts the token's own line, which the skipping loop did not count.
    ++line;
    return FileErrorKind::None;
}

FileErrorKind TextReader::ReadNumberItem(double& value) {
    if (!open_) return FileErrorKind::BadFileNameOrNumber;
    std::string token;
    if (FileErrorKind k = NextToken(data_, pos_, line_, token); k != FileErrorKind::None) return k;
    double v = 0;
    if (!ParseNumber(token, '.', v)) return FileErrorKind::BadNumber;
    value = v;
    return FileErrorKind::None;
}

FileErrorKind TextReader::ReadIntegerItem(long& value) {
    if (!open_) return FileErrorKind::BadFileNameOrNumber;
    std::string token;
    if (FileErrorKind k = NextToken(data_, pos_, line_, token); k != FileErrorKind::None) return k;
    // NextToken found at least one character that is not a blank, so token[0] exists. A lone sign
    // gives i equal to the size and is refused.
    std::size_t i = (token[0] == '+' || token[0] == '-') ? 1 : 0;
    if (i >= token.size() || token.find_first_not_of("0123456789", i) != std::string::npos)
        return FileErrorKind::BadNumber;
    double v = 0;
    // The range is checked before the cast. "2147483648" parses to 2147483648.0, which is above
    // the top of the range, so the result is BadNumber.
    if (!ParseNumber(token, '.', v) || v < -2147483648.0 || v > 2147483647.0) return FileErrorKind::BadNumber;
    value = static_cast<long>(v);
    return FileErrorKind::None;
}

// ------------------------------------------------------------ TextWriter

TextWriter::~TextWriter() {
    if (file_) std::fclose(file_);
}

FileErrorKind TextWriter::Open(const std::string& path, bool append) {
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    error_ = FileErrorKind::None;
    if (path.empty()) return FileErrorKind::BadFileName;
    std::string through, actual;
    if (FileErrorKind k = GuardedPath(path, through); k != FileErrorKind::None) return k;
    if (FileErrorKind k = ResolveForWrite(through, actual); k != FileErrorKind::None) return k;
    // The folder may be open to everyone: a missing file is made by this
    // call alone, never where a link that leads nowhere points; what stands
    // under the name, or was put there meanwhile, is written only where it
    // is a regular file under the name itself, never through a link, and a
    // pipe or a device is refused without waiting on it.
    int fd = -1;
    FileErrorKind kind = FileErrorKind::None;
    struct stat named {};
    // stat follows links, so a missing file and a link that leads nowhere both take the create
    // branch.
    if (::stat(actual.c_str(), &named) != 0) {
        fd = CreateMissingFile(actual, O_WRONLY);
        // EEXIST means something was put under the name meanwhile. It is then opened by the
        // checked path below, like any existing file.
        if (fd < 0 && errno != EEXIST) return ClassifyPathErrno(errno, actual);
    }
    // A file made just now is new and empty, so only an existing file is checked and truncated
    // here.
    if (fd < 0) {
        fd = OpenRegularFile(actual, O_WRONLY, LinkRule::Refuse, kind);
        if (fd < 0) return kind;
        // Emptied only now that it is known to be the file under the name.
        if (!append && ::ftruncate(fd, 0) != 0) {
            kind = ClassifyErrno(errno);
            ::close(fd);
            return kind;
        }
    }
    if (append) {
        const int status = ::fcntl(fd, F_GETFL);
        // With O_APPEND on the descriptor, each write goes to the file's current end.
        if (status == -1 || ::fcntl(fd, F_SETFL, status | O_APPEND) == -1) {
            kind = ClassifyErrno(errno);
            ::close(fd);
            return kind;
        }
    }
    // Under POSIX, fdopen with "w" does not truncate, so the only emptying is the ftruncate above.
    std::FILE* f = ::fdopen(fd, append ? "ab" : "wb");
    if (!f) {
        // errno may be left at zero on this failure, so ENOMEM stands in for it.
        kind = ClassifyErrno(errno ? errno : ENOMEM);
        ::close(fd);
        return kind;
    }
    file_ = f;
    return FileErrorKind::None;
}

FileErrorKind TextWriter::Create(const std::string& path) { return Open(path, false); }
FileErrorKind TextWriter::Append(const std::string& path) { return Open(path, true); }

FileErrorKind TextWriter::WriteRaw(std::string_view bytes) {
    if (!file_) return FileErrorKind::BadFileNameOrNumber;
    // Once an error is stored, nothing more is written and that error is returned.
    if (error_ != FileErrorKind::None) return error_;
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
        error_ = ClassifyErrno(errno ? errno : EIO);
    }
    return error_;
}

FileErrorKind TextWriter::WriteLineRaw(std::string_view bytes) {
    // The first result may be ignored: a failure here is stored, and the second WriteRaw returns
    // it.
    WriteRaw(bytes);
    return WriteRaw("\r\n");
}

FileErrorKind TextWriter::Write(std::string_view utf8) { return WriteRaw(ToCp1250(utf8)); }

FileErrorKind TextWriter::WriteLine(std::string_view utf8) { return WriteLineRaw(ToCp1250(utf8)); }

FileErrorKind TextWriter::Flush() {
    if (!file_) return FileErrorKind::BadFileNameOrNumber;
    // After an error nothing is flushed, and the stored error is returned unchanged.
    if (error_ == FileErrorKind::None && std::fflush(file_) != 0) error_ = ClassifyErrno(errno ? errno : EIO);
    return error_;
}

FileErrorKind TextWriter::Close() {
    if (!file_) return error_;
    Flush();
    // fsync gives EINVAL on files that cannot be synced, and that is not treated as an error.
    if (error_ == FileErrorKind::None && ::fsync(::fileno(file_)) != 0 && errno != EINVAL)
        error_ = ClassifyErrno(errno);
    // The stream is released even when fclose fails, and the first error is kept.
    if (std::fclose(file_) != 0 && error_ == FileErrorKind::None) error_ = ClassifyErrno(errno ? errno : EIO);
    file_ = nullptr;
    return error_;
}

}  // namespace plat
