// The detail catalogue on disk: a folder holding the index Korvex.MKF and,
// per stored detail, name.trn, name.dt1, name.dt3, name.dt4 and, when the
// detail came from an older task, name.dt2.
//
// The index is Windows-1250 text, CR LF after every line: category blocks
// (a category line, name/comment pairs, the end pair "@#$STOP" "@#$STOP"),
// then the line "@#$END". A line is a marker when, without surrounding
// blanks, it is exactly "@#$STOP" or "@#$END"; only category lines and the
// first line of a pair are examined, so a comment may hold any text. Names
// and categories compare without surrounding blanks and without regard to
// case. Lines after "@#$END" are never read and no writer keeps them.
//
// Plain C++ without widgets. Every routine reports what the window is to
// show as a list of string-table ids (0 = an empty line), to be joined by
// CR LF after a beep; an empty list shows nothing. Writers replace the index
// through a temporary file and a rename: on every failure the index keeps
// its old bytes. No path is built from a name that could leave the folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

inline constexpr const char* kIndexStop = "@#$STOP";
inline constexpr const char* kIndexEnd = "@#$END";
inline constexpr int kDetailNameMaxChars = 8;

using MessageIds = std::vector<int>;

// Ids of our own texts for the refusals of names, categories and comments
// that would break the index or leave the catalogue folder.
inline constexpr int kTextBadDetailName = 24401;   // name of characters a file name cannot safely hold
inline constexpr int kTextLineBreak = 24402;       // a line break in a name, category or comment
inline constexpr int kTextReservedCategory = 24403;  // "@#$END" as a category
inline constexpr int kTextTaskOpen = 24404;        // " je otevřena ..." after 1921 and the name

// The index of a catalogue folder: "Korvex.MKF" in it, as the disk spells
// it when it exists in another case.
std::string DetailIndexPath(const std::string& catDir);

// ---- names ----

// A name as the catalogue stores it: without surrounding blanks, its first
// 8 characters (and no blank at their end).
std::string CutDetailName(std::string_view name);
// A new detail name: 1 to 8 characters, each a letter or a digit of the
// index's code page, a blank, '_', '-', '+', '(' or ')'; so no separator,
// no dot, no marker and no line break.
bool IsSafeDetailName(std::string_view name);
// A line break of any kind (CR, LF, NEL, U+2028, U+2029).
bool HasLineBreak(std::string_view text);
// The category, name (already cut) and comment of a new detail, checked:
// empty when they may go into the index, else the ids to show.
MessageIds CheckNewDetail(std::string_view category, std::string_view name, std::string_view comment);

// The path of a detail's file (ext with its dot, ".trn") in the folder, as
// the disk spells it when it exists; nothing when the name (without its
// surrounding blanks) is empty, ".", "..", or holds '/', '\' or a zero
// byte, so a name read from the index never reaches outside the folder.
std::optional<std::string> DetailFilePath(const std::string& catDir, std::string_view name,
                                          std::string_view ext);

// ---- readers ----

struct CategoryListRead {
    std::vector<std::string> categories;  // without surrounding blanks, in index order
    MessageIds message;                   // empty when at least one category was read
    bool ok() const { return message.empty(); }
};
// The category list. Cannot open: 1899, 1042. Empty file: 1900, 1901, 0,
// 1042. A read past the end ("@#$END" missing): 1117, 1901, 0, 1042, with
// the categories read so far. No category: 1903, 1042.
CategoryListRead ReadCategoryList(const std::string& indexPath);

struct CategoryRead {
    std::vector<std::string> names;     // as read, blanks kept
    std::vector<std::string> comments;  // as read
    MessageIds message;
    // Nothing to show: an error, or no pairs in block k (or no block k).
    bool failed() const { return !message.empty() || names.empty(); }
};
// The pairs of block k (0-based), all of them. Errors as ReadCategoryList,
// with 1902 in place of 1117.
CategoryRead ReadCategory(const std::string& indexPath, int k);

struct NameLookup {
    bool found = false;
    MessageIds message;  // 1040 when the index cannot be opened, 1117 on a read error
};
// Whether a name line (the end pairs included) equals `name`. A read error
// keeps what was found before it.
NameLookup FindDetailName(const std::string& indexPath, std::string_view name);

// ---- writers ----

struct IndexWrite {
    bool written = false;  // the index was replaced (for inserting: and the files copied)
    MessageIds message;
    int select = 0;        // InsertDetail: the list position of the category that received the pair
    bool dropped = false;  // PurgeEmptyCategories: a block was removed
};

// Appends the pair (name cut to 8 characters) to every block of the
// category, or a new block before "@#$END", after copying the detail's
// files from the source's stem: .dt1, .dt2 (only when the source has one;
// a stale name.dt2 of the catalogue goes), .dt3, .dt4 and last .trn. A
// failed copy or write removes what this call copied. A missing source
// does nothing and says nothing. Refusals: CheckNewDetail's, 1118 + 1119 for
// a name already indexed. Failures: 1040 / 1900 / 1911 + 1910, 1117 + 1912
// for a damaged index or a failed replacement, 1919 + 1910 for a copy.
IndexWrite InsertDetail(const std::string& catDir, const std::string& sourceTrn,
                        const std::string& category, const std::string& name,
                        const std::string& comment);

// Removes every pair named `victim` (compared without blanks and case),
// then deletes the victim's files. Failures as above with 1923.
IndexWrite DeleteDetail(const std::string& catDir, const std::string& victim);

// Removes the blocks that hold no pair; `dropped` tells whether one went.
IndexWrite PurgeEmptyCategories(const std::string& catDir);

// The lines of an index as written (for the generator of the shipped
// catalogue): the lines, CR LF after each, in Windows-1250.
std::string IndexBytes(const std::vector<std::string>& lines);

}  // namespace kv
