/*
 * Loads the user-interface texts from table files compiled into the resources and serves them by
 * number. Each table is parsed once, on its first request, through Loaded, which calls
 * LoadStringTableFolder on ":/strings/<folder>". That reads every .txt file in name order and
 * hands each to ParseStringTableFile, which decodes the UTF-8, splits the lines and unescapes the
 * texts. Problems found while loading at run time are gathered and then dropped. The one-argument
 * LoadResString reads from the table last set by SetStringTable, which is kept in a plain global.
 */
#include "platform/qt/strings.h"

#include "platform/qt/seam_state.h"
#include "platform/qt/ui.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <mutex>

namespace plat {

namespace {

// The table the one-argument LoadResString reads; it is Main until SetStringTable changes it.
StringTable g_current = StringTable::Main;

// Decodes the escapes of a table text; false on a backslash that starts none.
bool Unescape(QStringView raw, QString& out) {
    out.clear();
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        if (c != QLatin1Char('\\')) {
            out += c;
            continue;
        }
        // A backslash as the last character has nothing to escape, so the whole text is rejected.
        if (++i == raw.size()) return false;
        switch (raw[i].unicode()) {
        case 't': out += QLatin1Char('\t'); break;
        case 'n': out += QLatin1Char('\n'); break;
        case 'r': out += QLatin1Char('\r'); break;
        case 's': out += QLatin1Char(' '); break;
        case '\\': out += QLatin1Char('\\'); break;
        default: return false;
        }
    }
    return true;
}

// `once` guards the single load of `texts`, so concurrent first calls parse the folder only once.
struct LoadedTable {
    std::once_flag once;
    std::map<int, QString> texts;
};

LoadedTable& Loaded(StringTable table) {
    // Indexed by the enum's value, one entry for each of the four StringTable values.
    static LoadedTable tables[4];
    LoadedTable& t = tables[int(table)];
    std::call_once(t.once, [&] {
        QStringList problems;  // the tests over the table files report them
        t.texts = LoadStringTableFolder(QStringLiteral(":/strings/") + StringTableFolder(table),
                                        problems);
    });
    return t;
}

}  // namespace

QString StringTableFolder(StringTable table) {
    switch (table) {
    case StringTable::Main: return QStringLiteral("main");
    case StringTable::Calc: return QStringLiteral("calc");
    case StringTable::Graphics: return QStringLiteral("graphics");
    case StringTable::Viewer: return QStringLiteral("viewer");
    }
    return QString();
}

void ParseStringTableFile(const QString& fileName, const QByteArray& utf8,
                          std::map<int, QString>& out, QStringList& problems) {
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decode(utf8);
    if (decode.hasError()) {
        problems << QStringLiteral("%1: not valid UTF-8").arg(fileName);
        return;
    }
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QStringView line = lines[n];
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        // A byte-order mark is stripped only at the start of the first line.
        if (n == 0 && line.startsWith(QChar(0xFEFF))) line = line.mid(1);
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        const auto where = [&](const QString& what) {
            problems << QStringLiteral("%1:%2: %3").arg(fileName).arg(n + 1).arg(what);
        };
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        // `tab <= 0` covers both a line with no tab (-1) and a line starting with a tab (an empty
        // id).
        if (tab <= 0) {
            where(QStringLiteral("expected \"id<TAB>text\""));
            continue;
        }
        const QStringView idText = line.left(tab);
        // Only ASCII digits pass, so a sign, a blank or digits of another script fail; toInt still
        // rejects an id too large for int, such as "99999999999".
        bool ok = std::all_of(idText.begin(), idText.end(), [](QChar c) { return c.isDigit() && c.unicode() < 128; });
        const int id = ok ? idText.toInt(&ok) : 0;
        if (!ok) {
            where(QStringLiteral("id \"%1\" is not a whole number").arg(idText));
            continue;
        }
        QString value;
        if (!Unescape(line.mid(tab + 1), value)) {
            where(QStringLiteral("bad escape (only \\t \\n \\r \\s \\\\)"));
            continue;
        }
        // The first text of a repeated id stays in `out`; the later one is reported and dropped.
        if (!out.emplace(id, value).second) where(QStringLiteral("id %1 given twice").arg(id));
    }
}

std::map<int, QString> LoadStringTableFolder(const QString& folder, QStringList& problems) {
    std::map<int, QString> all;
    std::map<int, QString> fileOf;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly)) {
            problems << QStringLiteral("%1: cannot be read").arg(f.fileName());
            continue;
        }
        std::map<int, QString> texts;
        ParseStringTableFile(dir.filePath(name), f.readAll(), texts, problems);
        for (auto& [id, text] : texts) {
            // Two areas may both carry a text they share; only a clash counts.
            auto [it, added] = all.emplace(id, text);
            // fileOf remembers which file first gave an id, used only to name that file in a clash
            // report.
            if (added) fileOf[id] = name;
            else if (it->second != text)
                problems << QStringLiteral("%1: id %2 is also in %3 with another text")
                                .arg(dir.filePath(name)).arg(id).arg(fileOf[id]);
        }
    }
    return all;
}

QString LoadResString(StringTable table, int id) {
    const auto& texts = Loaded(table).texts;
    const auto it = texts.find(id);
    if (it != texts.end()) return it->second;
    // Outside test mode a missing id only yields an empty text.
    if (IsTestMode())
        detail::State().missingStrings << QStringLiteral("%1:%2").arg(StringTableFolder(table)).arg(id);
    return QString();
}

QString LoadResString(int id) { return LoadResString(g_current, id); }
void SetStringTable(StringTable table) { g_current = table; }
StringTable CurrentStringTable() { return g_current; }

}  // namespace plat
