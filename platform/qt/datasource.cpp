/*
 * Opens an SQLite table through Qt's SQL module into an in-memory snapshot of rows, shows the
 * current row in bound line and text boxes, and writes edits back one row at a time. Refresh opens
 * the connection, reads the schema and rows, sorts them, then load() fills the boxes. Every move
 * first calls settle, which writes or drops pending edits (beforeMove may choose), then moves,
 * reloads the boxes and calls afterMove. Writes go through write(), which reads the stored row
 * back into a private copy of the snapshot, so a RecordSetClone keeps the rows it was given.
 * CreateDatabase and ReadCsvRows build such a table from CSV.
 */
#include "platform/qt/datasource.h"

#include <QCollator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>

#include "platform/core/files.h"
#include "platform/core/numtext.h"

namespace plat {

namespace {

// Gives each SqliteConnection a distinct name, since QSqlDatabase keeps connections by name.
int g_connectionCounter = 0;

// Names are pasted into SQL text rather than bound, so only ASCII letters, digits and underscores
// are accepted, not starting with a digit.
bool IsIdentifier(const QString& name) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

// Wraps a name in SQLite's identifier quotes; nothing inside is escaped.
QString Quote(const QString& identifier) { return QLatin1Char('"') + identifier + QLatin1Char('"'); }

QString SqlType(ColumnDef::Type t) {
    switch (t) {
    case ColumnDef::Real: return QStringLiteral("REAL");
    case ColumnDef::Integer: return QStringLiteral("INTEGER");
    default: return QStringLiteral("TEXT");
    }
}

// Substring test on the declared type in upper case, INT tested first: "BIGINT" gives Integer,
// "DOUBLE PRECISION" and "NUMERIC" give Real, "VARCHAR" or an empty declaration gives Text.
ColumnDef::Type TypeOfDeclared(const QString& declared) {
    const QString t = declared.toUpper();
    if (t.contains(QLatin1String("INT"))) return ColumnDef::Integer;
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) ||
        t.contains(QLatin1String("DOUB")) || t.contains(QLatin1String("NUM")))
        return ColumnDef::Real;
    return ColumnDef::Text;
}

// The value is cut to single precision before SingleText writes it with '.' as the decimal sign.
QString DefaultNumberText(double v) { return QString::fromStdString(SingleText(float(v), '.')); }

// Blank text gives a null value, stored as NULL. Text ParseSingle rejects becomes 0 rather than an
// error, e.g. "abc" gives 0.0.
QVariant DefaultNumberValue(const QString& text) {
    if (text.trimmed().isEmpty()) return QVariant();
    float f = 0;
    if (!ParseSingle(text.trimmed().toStdString(), '.', f)) f = 0;
    return SingleAsDouble(f);
}

}  // namespace

// An open connection of its own, removed when the guard ends. Outside the
// anonymous namespace: DataSource::Impl holds one.
class SqliteConnection {
public:
    // On the early return below, ok_ stays false and error_ holds the reason; the name is already
    // set for the destructor.
    SqliteConnection(const QString& file, bool readOnly, bool create = false) {
        name_ = QStringLiteral("kv_datasource_%1").arg(++g_connectionCounter);
        // SQLite opens the file by its name and would wait in the open of a
        // named pipe put under it: what stands there is looked at first (a
        // link is followed: a catalogue may be kept elsewhere).
        if (!create && CheckRegularFile(file.toStdString(), LinkRule::Follow) == FileErrorKind::BadFileMode) {
            error_ = QStringLiteral("not a regular file: ") + file;
            return;
        }
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(file);
        if (readOnly) db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        else if (!create) db.setConnectOptions(QString());
        ok_ = db.open();
        if (!ok_) error_ = db.lastError().text();
    }
    // The inner block drops the QSqlDatabase handle before removeDatabase, which Qt warns about
    // while a handle to the connection is still alive.
    ~SqliteConnection() {
        {
            QSqlDatabase db = QSqlDatabase::database(name_, false);
            if (db.isOpen()) db.close();
        }
        QSqlDatabase::removeDatabase(name_);
    }
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;
    bool ok() const { return ok_; }
    QString error() const { return error_; }
    // Looked up by name without opening it again.
    QSqlDatabase db() const { return QSqlDatabase::database(name_, false); }

private:
    QString name_;
    bool ok_ = false;
    QString error_;
};

namespace {

// Splits CSV text into records of fields (RFC 4180 quoting).
bool ParseCsv(const QString& text, std::vector<QStringList>& records, QString& error) {
    QStringList fields;
    QString field;
    bool quoted = false, fieldStarted = false;
    // Counts every newline, quoted ones too, so an unterminated quote is reported at the line
    // where the text ended.
    int line = 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (quoted) {
            if (ch == QLatin1Char('"')) {
                if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                    field += QLatin1Char('"');
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (ch == QLatin1Char('\n')) ++line;
                field += ch;
            }
            continue;
        }
        // A quote later in an unquoted field, or after a closing quote, is kept as an ordinary
        // character.
        if (ch == QLatin1Char('"') && field.isEmpty() && !fieldStarted) {
            quoted = true;
            fieldStarted = true;
        } else if (ch == QLatin1Char(',')) {
            fields << field;
            field.clear();
            fieldStarted = false;
        } else if (ch == QLatin1Char('\r')) {
            // Carriage returns outside quotes are dropped, so CRLF line ends read as LF; inside
            // quotes they are kept.
            continue;
        } else if (ch == QLatin1Char('\n')) {
            fields << field;
            // A blank line gives one empty field and is skipped, not kept as a record.
            if (!(fields.size() == 1 && fields[0].isEmpty())) records.push_back(fields);
            fields.clear();
            field.clear();
            fieldStarted = false;
            ++line;
        } else {
            field += ch;
            fieldStarted = true;
        }
    }
    if (quoted) {
        error = QStringLiteral("unterminated quote before line %1").arg(line);
        return false;
    }
    // Keeps a last record that has no final newline; text ending in a newline leaves both empty
    // and adds nothing.
    if (!field.isEmpty() || !fields.isEmpty()) {
        fields << field;
        records.push_back(fields);
    }
    return true;
}

}  // namespace

// First column whose name matches without regard to case; null when none does.
const ColumnDef* TableSchema::Column(const QString& name) const {
    for (const ColumnDef& c : columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

// Builds a new SQLite file holding one table: an INTEGER PRIMARY KEY key column, then the schema's
// columns. Each row's values are matched to columns by name without regard to case; a column
// missing from a row is bound as NULL and the key is left to SQLite. All inserts run in one
// transaction.
bool CreateDatabase(const QString& path, const TableSchema& schema, const std::vector<RowValues>& rows,
                    QString* error) {
    // Every failure, a bad name included, removes whatever stands at the path.
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        QFile::remove(path);
        return false;
    };
    if (!IsIdentifier(schema.table) || !IsIdentifier(schema.keyColumn)) return fail(QStringLiteral("bad table name"));
    for (const ColumnDef& c : schema.columns)
        if (!IsIdentifier(c.name)) return fail(QStringLiteral("bad column name ") + c.name);
    // Any existing file is removed first, so the table is made in an empty database.
    if (QFile::exists(path) && !QFile::remove(path)) return fail(QStringLiteral("cannot replace ") + path);
    bool ok = false;
    QString why;
    {
        SqliteConnection con(path, false, true);
        if (!con.ok()) return fail(con.error());
        QSqlDatabase db = con.db();
        // A schema column named like the key column makes CREATE TABLE fail with a duplicate
        // column.
        QStringList defs{Quote(schema.keyColumn) + QStringLiteral(" INTEGER PRIMARY KEY")};
        QStringList names, marks;
        for (const ColumnDef& c : schema.columns) {
            defs << Quote(c.name) + QLatin1Char(' ') + SqlType(c.type);
            names << Quote(c.name);
            marks << QStringLiteral("?");
        }
        QSqlQuery create(db);
        if (!create.exec(QStringLiteral("CREATE TABLE ") + Quote(schema.table) + QStringLiteral(" (") +
                         defs.join(QStringLiteral(", ")) + QStringLiteral(")"))) {
            why = create.lastError().text();
        } else {
            db.transaction();
            QSqlQuery insert(db);
            insert.prepare(QStringLiteral("INSERT INTO ") + Quote(schema.table) + QStringLiteral(" (") +
                           names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                           marks.join(QStringLiteral(", ")) + QStringLiteral(")"));
            ok = true;
            for (const RowValues& row : rows) {
                // Bound by position, in the same order as the column names and marks of the
                // INSERT.
                for (int i = 0; i < int(schema.columns.size()); ++i) {
                    QVariant v;
                    // When a row names a column twice, the last value wins; no match leaves v
                    // null.
                    for (const auto& [name, value] : row)
                        if (name.compare(schema.columns[size_t(i)].name, Qt::CaseInsensitive) == 0) v = value;
                    insert.bindValue(i, v);
                }
                if (!insert.exec()) {
                    why = insert.lastError().text();
                    ok = false;
                    break;
                }
            }
            // The first failing insert rolls the whole transaction back; otherwise the commit's
            // result decides.
            if (ok) ok = db.commit();
            else db.rollback();
        }
    }
    if (!ok) return fail(why);
    return true;
}

// Reads a UTF-8 CSV file, with a byte order mark dropped, whose first record is a header of schema
// column names (trimmed, any case). Every later record must have as many fields as the header.
// Blank fields become null, Text fields keep their text untrimmed, numeric fields are parsed with
// '.' and Integer ones are truncated toward zero ("3.9" gives 3). rows is cleared only after the
// header passes, so a failure in a later record leaves the records read before it in rows.
bool ReadCsvRows(const QString& csvPath, const TableSchema& schema, std::vector<RowValues>& rows, QString* error) {
    auto fail = [&](const QString& why) {
        if (error) *error = csvPath + QStringLiteral(": ") + why;
        return false;
    };
    QFile csv(csvPath);
    if (!csv.open(QIODevice::ReadOnly)) return fail(QStringLiteral("cannot be read"));
    QString text = QString::fromUtf8(csv.readAll());
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    std::vector<QStringList> records;
    QString why;
    if (!ParseCsv(text, records, why)) return fail(why);
    if (records.empty()) return fail(QStringLiteral("no header line"));
    const QStringList header = records.front();
    std::vector<const ColumnDef*> columns;
    for (const QString& name : header) {
        const ColumnDef* c = schema.Column(name.trimmed());
        if (!c) return fail(QStringLiteral("column not in the schema: ") + name);
        columns.push_back(c);
    }
    rows.clear();
    // r counts records after the header, so "record 1" in an error is the first data record, not a
    // file line.
    for (size_t r = 1; r < records.size(); ++r) {
        const QStringList& rec = records[r];
        if (rec.size() != header.size())
            return fail(QStringLiteral("record %1 has %2 fields, the header %3").arg(r).arg(rec.size()).arg(header.size()));
        RowValues row;
        for (qsizetype i = 0; i < rec.size(); ++i) {
            const ColumnDef& c = *columns[size_t(i)];
            const QString& value = rec[i];
            if (value.trimmed().isEmpty()) {
                row.emplace_back(c.name, QVariant());
            } else if (c.type == ColumnDef::Text) {
                row.emplace_back(c.name, value);
            } else {
                double v = 0;
                if (!ParseNumber(value.trimmed().toStdString(), '.', v))
                    return fail(QStringLiteral("record %1, column %2: not a number: ").arg(r).arg(c.name) + value);
                row.emplace_back(c.name, c.type == ColumnDef::Integer ? QVariant(qint64(v)) : QVariant(v));
            }
        }
        rows.push_back(std::move(row));
    }
    return true;
}

// ---- record set snapshot ----

struct RecordSetClone::Snapshot {
    // The key column is always at index 0, so values[0] repeats Row::key.
    std::vector<ColumnDef> columns;  // key first
    struct Row {
        qint64 key = -1;
        std::vector<QVariant> values;  // parallel to columns
    };
    std::vector<Row> rows;
    // Carried in the snapshot so clones format Real columns as the data source did when it was
    // taken.
    std::function<QString(double)> numberText;

    // Linear, case-insensitive; -1 for an unknown name.
    int ColumnIndex(const QString& name) const {
        for (int i = 0; i < int(columns.size()); ++i)
            if (columns[size_t(i)].name.compare(name, Qt::CaseInsensitive) == 0) return i;
        return -1;
    }
    // An unknown column or a null value gives empty text; Real goes through numberText, Integer is
    // written in decimal, anything else as its string.
    QString TextOf(const Row& row, int column) const {
        if (column < 0) return QString();
        const QVariant& v = row.values[size_t(column)];
        if (v.isNull()) return QString();
        switch (columns[size_t(column)].type) {
        case ColumnDef::Real: return numberText(v.toDouble());
        case ColumnDef::Integer: return QString::number(v.toLongLong());
        default: return v.toString();
        }
    }
};

// A clone shares one snapshot by pointer; one without data counts 0 records and is always at its
// end.
int RecordSetClone::RecordCount() const { return data_ ? int(data_->rows.size()) : 0; }
void RecordSetClone::MoveFirst() { pos_ = 0; }
void RecordSetClone::MoveNext() { ++pos_; }
// Stepping past the end with MoveNext keeps Eof true; Value and Text then give empty results.
bool RecordSetClone::Eof() const { return pos_ >= RecordCount(); }
QVariant RecordSetClone::Value(const QString& column) const {
    if (Eof()) return QVariant();
    const int c = data_->ColumnIndex(column);
    return c < 0 ? QVariant() : data_->rows[size_t(pos_)].values[size_t(c)];
}
QString RecordSetClone::Text(const QString& column) const {
    if (Eof()) return QString();
    return data_->TextOf(data_->rows[size_t(pos_)], data_->ColumnIndex(column));
}

// ---- data source ----

struct DataSource::Impl {
    using Snapshot = RecordSetClone::Snapshot;
    QString path;
    QString table;
    // Names not found in the table are skipped when sorting.
    QStringList sortColumns;
    // Only Refresh copies the requested state into the effective one, so SetReadOnly acts at the
    // next Refresh.
    bool readOnlyRequested = false;
    bool readOnlyEffective = false;
    QString caption;
    QString lastError;

    std::unique_ptr<SqliteConnection> con;
    QString keyColumn;
    // Never null; shared with clones, so any change goes through mutableSet().
    std::shared_ptr<Snapshot> set = std::make_shared<Snapshot>();
    // -1 is before the first row; MoveNext may also leave it at rows.size(). Neither counts as a
    // current record.
    int pos = -1;

    struct Bound {
        QWidget* box;
        QString column;
        std::function<QString()> get;
        std::function<void(const QString&)> set;
        // Set by a box's change signal outside load(); cleared by load, settle and successful
        // writes and deletes.
        bool changed = false;
    };
    std::vector<Bound> bound;
    // True while load() fills the boxes, so their change signals mark nothing.
    bool loading = false;
    int editMode = EditNone;
    // The position shown before AddNew, restored once the new record is written or dropped.
    int posBeforeAdd = -1;
    // Values code sets for a new record; write() puts them in the INSERT before the boxes, so a
    // bound box for the same column wins.
    RowValues pending;

    std::function<QString(double)> numberText = DefaultNumberText;
    std::function<QVariant(const QString&)> numberValue = DefaultNumberValue;

    // Empty when no file matches the path without regard to case.
    QString resolved() const {
        const auto r = ResolveNoCase(path.toStdString());
        return r ? QString::fromStdString(*r) : QString();
    }
    bool hasCurrent() const { return pos >= 0 && pos < int(set->rows.size()); }
    // A private copy before the record set changes (clones keep theirs).
    Snapshot& mutableSet() {
        // Copy-on-write: while a clone holds the snapshot too, the change goes to a copy and the
        // clone keeps the old rows.
        if (set.use_count() > 1) set = std::make_shared<Snapshot>(*set);
        return *set;
    }
    // On failure the connection is dropped, so con is non-null only for an open database.
    bool open(QString* error) {
        const QString file = resolved();
        if (file.isEmpty()) {
            if (error) *error = QStringLiteral("file not found: ") + path;
            return false;
        }
        con = std::make_unique<SqliteConnection>(file, readOnlyEffective);
        if (!con->ok()) {
            if (error) *error = con->error();
            con.reset();
            return false;
        }
        return true;
    }
    bool readSchema(QString* error) {
        set = std::make_shared<Snapshot>();
        set->numberText = numberText;
        keyColumn.clear();
        if (!IsIdentifier(table)) {
            if (error) *error = QStringLiteral("bad table name");
            return false;
        }
        QSqlQuery info(con->db());
        if (!info.exec(QStringLiteral("PRAGMA table_info(") + Quote(table) + QStringLiteral(")"))) {
            if (error) *error = info.lastError().text();
            return false;
        }
        std::vector<ColumnDef> cols;
        while (info.next()) {
            const QString name = info.value(1).toString();
            const bool pk = info.value(5).toInt() != 0;
            if (!IsIdentifier(name)) continue;  // a column we could not address safely
            if (pk && keyColumn.isEmpty()) keyColumn = name;
            cols.push_back({name, TypeOfDeclared(info.value(2).toString())});
        }
        if (cols.empty()) {
            if (error) *error = QStringLiteral("no table ") + table;
            return false;
        }
        if (keyColumn.isEmpty()) keyColumn = QStringLiteral("rowid");
        // The key first, then the columns in table order.
        std::vector<ColumnDef> ordered{{keyColumn, ColumnDef::Integer}};
        for (const ColumnDef& c : cols)
            if (c.name != keyColumn) ordered.push_back(c);
        set->columns = ordered;
        return true;
    }
    // Selected in snapshot column order, so q.value(i) lines up with columns and value 0 is the
    // key. Values are kept as SQLite returns them.
    bool readRows(QString* error) {
        QStringList names;
        for (const ColumnDef& c : set->columns) names << Quote(c.name);
        QSqlQuery q(con->db());
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT ") + names.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                    Quote(table))) {
            if (error) *error = q.lastError().text();
            return false;
        }
        while (q.next()) {
            Snapshot::Row row;
            row.key = q.value(0).toLongLong();
            for (int i = 0; i < int(set->columns.size()); ++i) row.values.push_back(q.value(i));
            set->rows.push_back(std::move(row));
        }
        return true;
    }
    // Text columns compare by Czech collation without regard to case, others numerically; a null
    // sorts before any value. The stable sort keeps read order for ties. Example: null, "b", "A"
    // in a text column sort as null, "A", "b".
    void sortRows() {
        if (sortColumns.isEmpty()) return;
        std::vector<int> idx;
        for (const QString& c : sortColumns) idx.push_back(set->ColumnIndex(c));
        QCollator collator(QLocale(QLocale::Czech, QLocale::CzechRepublic));
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        auto less = [&](const Snapshot::Row& a, const Snapshot::Row& b) {
            for (int c : idx) {
                if (c < 0) continue;
                const QVariant& x = a.values[size_t(c)];
                const QVariant& y = b.values[size_t(c)];
                if (x.isNull() != y.isNull()) return x.isNull();
                if (x.isNull()) continue;
                int r = 0;
                if (set->columns[size_t(c)].type == ColumnDef::Text) {
                    r = collator.compare(x.toString(), y.toString());
                } else {
                    const double dx = x.toDouble(), dy = y.toDouble();
                    r = dx < dy ? -1 : (dx > dy ? 1 : 0);
                }
                if (r != 0) return r < 0;
            }
            return false;
        };
        std::stable_sort(set->rows.begin(), set->rows.end(), less);
    }
    // Text columns keep the box's text as typed, blank too. Numeric ones go through numberValue,
    // blank giving NULL, and Integer rounds half away from zero: "2.5" is stored as 3. An unknown
    // column gives the text.
    QVariant storedValue(const QString& column, const QString& text) const {
        const int c = set->ColumnIndex(column);
        if (c >= 0 && set->columns[size_t(c)].type != ColumnDef::Text) {
            QVariant v = numberValue(text);
            if (!v.isNull() && set->columns[size_t(c)].type == ColumnDef::Integer)
                v = qint64(std::llround(v.toDouble()));
            return v;
        }
        return text;
    }
    // Reads one row by key, so the snapshot holds what SQLite stored, defaults and type conversion
    // included.
    bool readBack(qint64 key, Snapshot::Row& row) {
        QStringList names;
        for (const ColumnDef& c : set->columns) names << Quote(c.name);
        QSqlQuery q(con->db());
        q.prepare(QStringLiteral("SELECT ") + names.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                  Quote(table) + QStringLiteral(" WHERE ") + Quote(keyColumn) + QStringLiteral(" = ?"));
        q.addBindValue(key);
        if (!q.exec() || !q.next()) return false;
        row.key = q.value(0).toLongLong();
        row.values.clear();
        for (int i = 0; i < int(set->columns.size()); ++i) row.values.push_back(q.value(i));
        return true;
    }
};

// The first empty snapshot gets the default formatter too, so Text works before any Refresh.
DataSource::DataSource(QObject* parent) : QObject(parent), d(std::make_unique<Impl>()) {
    d->set->numberText = d->numberText;
}
DataSource::~DataSource() = default;

void DataSource::SetDatabaseName(const QString& path) { d->path = path; }
QString DataSource::DatabaseName() const { return d->path; }

// Only checks that the file opens read-only and answers a count query, of the table when its name
// is valid, else of sqlite_master. The connection ends at return and no state of the data source
// changes.
bool DataSource::OpenDatabase(QString* error) {
    const QString file = d->resolved();
    if (file.isEmpty()) {
        if (error) *error = QStringLiteral("file not found: ") + d->path;
        return false;
    }
    SqliteConnection con(file, true);
    if (!con.ok()) {
        if (error) *error = con.error();
        return false;
    }
    QSqlQuery q(con.db());
    const QString probe = IsIdentifier(d->table)
                              ? QStringLiteral("SELECT count(*) FROM ") + Quote(d->table)
                              : QStringLiteral("SELECT count(*) FROM sqlite_master");
    if (!q.exec(probe) || !q.next()) {
        if (error) *error = q.lastError().text();
        return false;
    }
    return true;
}

// Used at the next Refresh.
void DataSource::SetRecordSource(const QString& table, const QStringList& sortColumns) {
    d->table = table;
    d->sortColumns = sortColumns;
}
void DataSource::SetReadOnly(bool readOnly) { d->readOnlyRequested = readOnly; }
bool DataSource::ReadOnly() const { return d->readOnlyRequested; }

// A null function restores the default. The formatter is set on a private copy of the snapshot, so
// existing clones keep theirs.
void DataSource::SetNumberText(std::function<QString(double)> toText,
                               std::function<QVariant(const QString&)> fromText) {
    d->numberText = toText ? std::move(toText) : DefaultNumberText;
    d->numberValue = fromText ? std::move(fromText) : DefaultNumberValue;
    d->mutableSet().numberText = d->numberText;
}

// No check for duplicates: binding the same box twice adds a second entry.
void DataSource::bindBox(QWidget* box, const QString& column, std::function<QString()> get,
                         std::function<void(const QString&)> set) {
    d->bound.push_back({box, column, std::move(get), std::move(set), false});
}

void DataSource::Bind(QLineEdit* box, const QString& column) {
    bindBox(box, column, [box] { return box->text(); }, [box](const QString& t) { box->setText(t); });
    // Typing over a current record starts EditInProgress; during EditAdd the mode stays as it is.
    connect(box, &QLineEdit::textChanged, this, [this, box] {
        if (d->loading) return;
        for (auto& b : d->bound)
            if (b.box == box) b.changed = true;
        if (d->editMode == EditNone && d->hasCurrent()) d->editMode = EditInProgress;
    });
}

void DataSource::Bind(QPlainTextEdit* box, const QString& column) {
    bindBox(box, column, [box] { return box->toPlainText(); },
            [box](const QString& t) {
                // A box whose text already matches is left alone, as setPlainText would reset its
                // cursor and undo history.
                if (box->toPlainText() != t) box->setPlainText(t);
            });
    connect(box, &QPlainTextEdit::textChanged, this, [this, box] {
        if (d->loading) return;
        for (auto& b : d->bound)
            if (b.box == box) b.changed = true;
        if (d->editMode == EditNone && d->hasCurrent()) d->editMode = EditInProgress;
    });
}

// The first entry for the box decides; an unbound box counts as unchanged.
bool DataSource::FieldChanged(const QWidget* box) const {
    for (const auto& b : d->bound)
        if (b.box == box) return b.changed;
    return false;
}

bool DataSource::AnyFieldChanged() const {
    return std::any_of(d->bound.begin(), d->bound.end(), [](const auto& b) { return b.changed; });
}

// Fills the boxes from the current row, or with empty text while adding or with no current record.
// Any mode but EditAdd returns to EditNone, so edits not settled first are lost.
void DataSource::load() {
    d->loading = true;
    // Every box counts as unedited from the start of the load, so a form's
    // change handler sees FieldChanged false for all boxes while they fill.
    for (auto& b : d->bound) b.changed = false;
    for (auto& b : d->bound) b.set(d->hasCurrent() && d->editMode != EditAdd ? Text(b.column) : QString());
    d->loading = false;
    if (d->editMode != EditAdd) d->editMode = EditNone;
}

void DataSource::moved() {
    if (afterMove) afterMove();
}

// Nothing to do when not adding and no box changed; a record being added is settled even
// untouched. Find and Close drop by default, every other reason writes; beforeMove can override. A
// failed write drops the edits like a drop, with the reason in lastError.
void DataSource::settle(MoveReason reason) {
    const bool changed = AnyFieldChanged();
    if (d->editMode != EditAdd && !changed) return;
    PendingAction action = (reason == MoveReason::Find || reason == MoveReason::Close) ? PendingAction::Drop
                                                                                       : PendingAction::Write;
    if (beforeMove) action = beforeMove(reason, changed);
    if (action == PendingAction::Write && write()) return;
    // Dropped (or refused): the record stays as stored.
    if (d->editMode == EditAdd) d->pos = d->posBeforeAdd;
    d->editMode = EditNone;
    d->pending.clear();
    for (auto& b : d->bound) b.changed = false;
}

// While adding, every bound box is written, changed or not, together with the pending values;
// otherwise only changed boxes go into an UPDATE by key. Either way the row is read back into the
// snapshot. With no changed column nothing runs and the result is true.
bool DataSource::write() {
    d->lastError.clear();
    if (!Updatable()) {
        d->lastError = QStringLiteral("the record set cannot be updated");
        return false;
    }
    if (d->editMode == EditAdd) {
        QStringList names, marks;
        QVariantList values;
        auto add = [&](const QString& column, const QVariant& value) {
            const int c = d->set->ColumnIndex(column);
            // Index 0 is the key, which SQLite assigns; -1 is an unknown column.
            if (c <= 0) return;  // unknown column or the key
            const QString name = d->set->columns[size_t(c)].name;
            const int at = int(names.indexOf(Quote(name)));
            // A column named twice, in any case, keeps one place with its last value.
            if (at >= 0) {
                values[at] = value;
                return;
            }
            names << Quote(name);
            marks << QStringLiteral("?");
            values << value;
        };
        for (const auto& [column, value] : d->pending) add(column, value);
        for (const auto& b : d->bound) add(b.column, d->storedValue(b.column, b.get()));
        QSqlQuery q(d->con->db());
        // With no writable column, the record gets the table's defaults.
        const QString sql = names.isEmpty()
                                ? QStringLiteral("INSERT INTO ") + Quote(d->table) + QStringLiteral(" DEFAULT VALUES")
                                : QStringLiteral("INSERT INTO ") + Quote(d->table) + QStringLiteral(" (") +
                                      names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                                      marks.join(QStringLiteral(", ")) + QStringLiteral(")");
        q.prepare(sql);
        for (const QVariant& v : values) q.addBindValue(v);
        if (!q.exec()) {
            d->lastError = q.lastError().text();
            return false;
        }
        Impl::Snapshot::Row row;
        // The row is appended at the end of the snapshot, not at its sorted place, and the
        // position returns to the record shown before AddNew.
        if (!d->readBack(q.lastInsertId().toLongLong(), row)) {
            d->lastError = QStringLiteral("the new record cannot be read back");
            return false;
        }
        d->mutableSet().rows.push_back(std::move(row));
        d->editMode = EditNone;
        d->pending.clear();
        d->pos = d->posBeforeAdd;
        for (auto& b : d->bound) b.changed = false;
        return true;
    }
    if (!d->hasCurrent()) {
        d->lastError = QStringLiteral("no current record");
        return false;
    }
    QStringList sets;
    QVariantList values;
    for (const auto& b : d->bound) {
        if (!b.changed) continue;
        const int c = d->set->ColumnIndex(b.column);
        if (c <= 0) continue;
        sets << Quote(d->set->columns[size_t(c)].name) + QStringLiteral(" = ?");
        values << d->storedValue(b.column, b.get());
    }
    if (!sets.isEmpty()) {
        const qint64 key = d->set->rows[size_t(d->pos)].key;
        QSqlQuery q(d->con->db());
        q.prepare(QStringLiteral("UPDATE ") + Quote(d->table) + QStringLiteral(" SET ") +
                  sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + Quote(d->keyColumn) +
                  QStringLiteral(" = ?"));
        for (const QVariant& v : values) q.addBindValue(v);
        q.addBindValue(key);
        if (!q.exec()) {
            d->lastError = q.lastError().text();
            return false;
        }
        Impl::Snapshot::Row row;
        // If the read-back fails, the snapshot keeps its old values although the update ran.
        if (d->readBack(key, row)) d->mutableSet().rows[size_t(d->pos)] = std::move(row);
    }
    d->editMode = EditNone;
    for (auto& b : d->bound) b.changed = false;
    return true;
}

// Pending edits are settled (dropped by default) on the old connection before it closes. The new
// snapshot is a fresh object, so clones keep the old rows. On any failure the set stays empty,
// lastError takes the reason, and the boxes are cleared either way.
bool DataSource::Refresh() {
    settle(MoveReason::Close);
    d->editMode = EditNone;
    d->pending.clear();
    d->readOnlyEffective = d->readOnlyRequested;
    d->con.reset();
    d->set = std::make_shared<Impl::Snapshot>();
    d->set->numberText = d->numberText;
    d->pos = -1;
    QString error;
    bool ok = d->open(&error) && d->readSchema(&error) && d->readRows(&error);
    if (ok) {
        d->sortRows();
        d->pos = d->set->rows.empty() ? -1 : 0;
    } else {
        d->lastError = error;
        d->set = std::make_shared<Impl::Snapshot>();
        d->set->numberText = d->numberText;
        d->pos = -1;
    }
    load();
    moved();
    return ok;
}

// Unload writes pending edits by default.
void DataSource::AnnounceUnload() { settle(MoveReason::Unload); }

int DataSource::EditMode() const { return d->editMode; }

// Needs the effective read-only flag off, an open connection, and the file still found and
// writable according to QFileInfo.
bool DataSource::Updatable() const {
    if (d->readOnlyEffective || !d->con) return false;
    const QString file = d->resolved();
    return !file.isEmpty() && QFileInfo(file).isWritable();
}

int DataSource::RecordCount() const { return int(d->set->rows.size()); }
bool DataSource::HasCurrent() const { return d->hasCurrent(); }

QVariant DataSource::Value(const QString& column) const {
    if (!d->hasCurrent()) return QVariant();
    const int c = d->set->ColumnIndex(column);
    return c < 0 ? QVariant() : d->set->rows[size_t(d->pos)].values[size_t(c)];
}

QString DataSource::Text(const QString& column) const {
    if (!d->hasCurrent()) return QString();
    return d->set->TextOf(d->set->rows[size_t(d->pos)], d->set->ColumnIndex(column));
}

// The current row's key, or -1 with no current record.
qint64 DataSource::Bookmark() const { return d->hasCurrent() ? d->set->rows[size_t(d->pos)].key : -1; }

// Each move settles first; in add mode that returns to the position before AddNew, and relative
// moves start from there.
void DataSource::MoveFirst() {
    settle(MoveReason::First);
    d->pos = d->set->rows.empty() ? -1 : 0;
    load();
    moved();
}

void DataSource::MoveLast() {
    settle(MoveReason::Last);
    // An empty set gives -1.
    d->pos = int(d->set->rows.size()) - 1;
    load();
    moved();
}

void DataSource::MoveNext() {
    settle(MoveReason::Next);
    // Stops one past the last row: with 3 rows, from 2 the position becomes 3, then stays 3. From
    // -1 it becomes 0.
    d->pos = std::min(d->pos + 1, int(d->set->rows.size()));
    load();
    moved();
}

void DataSource::MovePrevious() {
    settle(MoveReason::Previous);
    d->pos = std::max(d->pos - 1, -1);
    load();
    moved();
}

// Linear search by key. When none matches, the position stays, the boxes are still reloaded, and
// afterMove is not called.
bool DataSource::MoveToBookmark(qint64 key) {
    settle(MoveReason::Bookmark);
    bool found = false;
    for (int i = 0; i < int(d->set->rows.size()); ++i)
        if (d->set->rows[size_t(i)].key == key) {
            d->pos = i;
            found = true;
            break;
        }
    load();
    if (found) moved();
    return found;
}

// Compares the whole displayed text without regard to case, so Real columns match in numberText's
// format. An unknown column finds nothing.
bool DataSource::FindFirst(const QString& column, const QString& value) {
    settle(MoveReason::Find);
    const int c = d->set->ColumnIndex(column);
    int found = -1;
    for (int i = 0; c >= 0 && i < int(d->set->rows.size()); ++i) {
        if (d->set->TextOf(d->set->rows[size_t(i)], c).compare(value, Qt::CaseInsensitive) == 0) {
            found = i;
            break;
        }
    }
    if (found >= 0) d->pos = found;
    load();
    if (found >= 0) moved();
    return found >= 0;
}

// load() clears the boxes because the mode is EditAdd; the record exists only once written by
// Update or a settling move.
bool DataSource::AddNew() {
    settle(MoveReason::AddNew);
    d->posBeforeAdd = d->pos;
    d->editMode = EditAdd;
    d->pending.clear();
    load();
    return true;
}

// Replaces an earlier value for the same column in any case, else appends. AddNew, settle,
// UpdateControls, Refresh and a successful add all clear these.
void DataSource::SetPendingValue(const QString& column, const QVariant& value) {
    for (auto& [name, v] : d->pending)
        if (name.compare(column, Qt::CaseInsensitive) == 0) {
            v = value;
            return;
        }
    d->pending.emplace_back(column, value);
}

bool DataSource::Update() {
    const bool wasAdd = d->editMode == EditAdd;
    // Nothing changed outside add mode counts as success without touching the database.
    if (!wasAdd && !AnyFieldChanged()) return true;
    if (!write()) return false;
    // After an add, the boxes reload to the record shown before AddNew; after an update they keep
    // the text as typed.
    if (wasAdd) {
        load();
        moved();
    }
    return true;
}

bool DataSource::UpdateRecord() { return Update(); }

// Discards edits and pending values and reloads the boxes from the snapshot, which clears the
// change marks.
void DataSource::UpdateControls() {
    if (d->editMode == EditAdd) d->pos = d->posBeforeAdd;
    d->editMode = EditNone;
    d->pending.clear();
    load();
}

bool DataSource::Delete() {
    d->lastError.clear();
    if (!d->hasCurrent()) {
        d->lastError = QStringLiteral("no current record");
        return false;
    }
    // Pending edits are settled first (written by default), before the key of the current row is
    // taken.
    settle(MoveReason::Delete);
    if (!Updatable()) {
        d->lastError = QStringLiteral("the record set cannot be updated");
        return false;
    }
    const qint64 key = d->set->rows[size_t(d->pos)].key;
    QSqlQuery q(d->con->db());
    q.prepare(QStringLiteral("DELETE FROM ") + Quote(d->table) + QStringLiteral(" WHERE ") + Quote(d->keyColumn) +
              QStringLiteral(" = ?"));
    q.addBindValue(key);
    if (!q.exec()) {
        d->lastError = q.lastError().text();
        return false;
    }
    auto& rows = d->mutableSet().rows;
    // The position becomes -1, so no record is current until the next move; the boxes are not
    // reloaded here.
    rows.erase(rows.begin() + d->pos);
    d->pos = -1;
    d->editMode = EditNone;
    for (auto& b : d->bound) b.changed = false;
    return true;
}

// The clone shares the current snapshot; later changes copy it first and Refresh replaces it, so
// the clone keeps the rows as they were at this call.
RecordSetClone DataSource::Clone() const {
    RecordSetClone c;
    c.data_ = d->set;
    return c;
}

QString DataSource::LastError() const { return d->lastError; }
QString DataSource::Caption() const { return d->caption; }
void DataSource::SetCaption(const QString& caption) { d->caption = caption; }

}  // namespace plat
