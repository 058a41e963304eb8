// String tables: the user-interface texts, loaded by number.
//
// Four tables: Main (Korvex, the requirement and the evaluation programs),
// Calc (Solvar), Graphics (Pictar) and Viewer (Pagemo). Their texts live in
// resources/strings/<table>/*.txt and are compiled into the programs; see
// docs/ARCHITECTURE.md for the file format.
#pragma once

#include <QString>
#include <QStringList>
#include <map>

namespace plat {

enum class StringTable { Main, Calc, Graphics, Viewer };

// The text of `id` in `table`; an empty text when there is none (in test mode
// the miss is also recorded, see plat::test::MissingStrings()).
QString LoadResString(StringTable table, int id);

// The same from the program's own table (Main unless the program chose
// another at start-up with SetStringTable).
QString LoadResString(int id);
void SetStringTable(StringTable table);
StringTable CurrentStringTable();

// Folder name of a table under resources/strings and in the compiled
// resource (":/strings/<name>/").
QString StringTableFolder(StringTable table);

// Parses the text of one table file into `out`: UTF-8, one "id<TAB>text" per
// line, empty lines and lines starting with '#' skipped, escapes \t \n \r
// \s (a blank) and \\ in the text.
// Problems (malformed lines, bad escapes, ids given twice) are appended to
// `problems` as "<file>:<line>: <what>"; `fileName` only names the file in them.
void ParseStringTableFile(const QString& fileName, const QByteArray& utf8,
                          std::map<int, QString>& out, QStringList& problems);

// Loads every *.txt of a folder (a file-system path or a ":/..." resource
// path) as one table; problems as above, and an id that two files give
// different texts (the same text in two files is allowed: areas may share it).
std::map<int, QString> LoadStringTableFolder(const QString& folder, QStringList& problems);

}  // namespace plat
