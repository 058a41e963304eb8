// Our data control over SQLite (Qt SQL): one table of one database file,
// read whole into memory, with a cursor, bound text boxes and the pending
// edit of the current record.
//
// What holds:
//  - The record set is the table's rows, in table order or sorted in memory
//    (text columns by the Czech alphabet, QCollator); every row carries the
//    table's integer key. Nothing but Refresh() reads the file again.
//  - A bound box shows its column of the current record as text. Loading a
//    record into the boxes never marks them edited; a change made after the
//    load does (FieldChanged) and starts the edit (EditMode 1).
//  - Writes are prepared statements with bound values, addressed by the
//    row's key; table and column names come from the file's own schema and
//    are checked as identifiers. No SQL text is ever built from a value.
//  - Before the cursor moves (or the record set closes, or the window
//    unloads) `beforeMove` is asked, with the reason, whether a pending edit
//    or add is written or dropped; after it moved `afterMove` runs. Without a
//    handler a find or a close drops, every other reason writes.
//  - A read-only data source (SetReadOnly, effective from the next Refresh)
//    or a file that cannot be written never writes: Updatable() is false and
//    every write fails with an error.
//  - Finds compare text without regard to letter case by Unicode rules.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace plat {

// ---- schema of a table, and making a database file from it ----

struct ColumnDef {
    enum Type { Text, Real, Integer };
    QString name;
    Type type = Text;
};

struct TableSchema {
    QString table;
    QString keyColumn;               // INTEGER PRIMARY KEY
    std::vector<ColumnDef> columns;  // without the key
    const ColumnDef* Column(const QString& name) const;  // by name, any case
};

// A row to insert: values by column name (a missing or null value stays NULL).
using RowValues = std::vector<std::pair<QString, QVariant>>;

// Creates the database file anew (an existing file is replaced) with the
// table and the rows, in one transaction. False, with the reason, on any
// failure (the file is then removed).
bool CreateDatabase(const QString& path, const TableSchema& schema,
                    const std::vector<RowValues>& rows, QString* error = nullptr);

// Reads a UTF-8 CSV file (comma-separated; fields with commas, quotes or
// line breaks in double quotes; a header line of column names, each a column
// of the schema) into rows: numbers with a decimal point, an empty field
// NULL. False, with the file, record and reason, on any fault.
bool ReadCsvRows(const QString& csvPath, const TableSchema& schema, std::vector<RowValues>& rows,
                 QString* error = nullptr);

// ---- the data control ----

enum class MoveReason { Find, First, Previous, Next, Last, Bookmark, AddNew, Update, Delete, Close, Unload };
enum class PendingAction { Write, Drop };

// Cursor of its own over a snapshot of a record set (the data source's
// current record does not move).
class RecordSetClone {
public:
    int RecordCount() const;
    void MoveFirst();
    void MoveNext();
    bool Eof() const;
    QVariant Value(const QString& column) const;  // null past the end
    QString Text(const QString& column) const;     // the value as a bound box shows it

private:
    friend class DataSource;
    struct Snapshot;
    std::shared_ptr<const Snapshot> data_;
    int pos_ = 0;
};

class DataSource : public QObject {
    Q_OBJECT
public:
    enum EditModes { EditNone = 0, EditInProgress = 1, EditAdd = 2 };

    explicit DataSource(QObject* parent = nullptr);
    ~DataSource() override;

    // The database file (found without regard to case when opened).
    void SetDatabaseName(const QString& path);
    QString DatabaseName() const;
    // Opens the file as an availability test: true when it exists and holds
    // the record source's table (or any table when none is set yet).
    bool OpenDatabase(QString* error = nullptr);

    // The table and the columns to sort by (none: table order).
    void SetRecordSource(const QString& table, const QStringList& sortColumns = {});
    // Read-only from the next Refresh on.
    void SetReadOnly(bool readOnly);
    bool ReadOnly() const;

    // How numbers appear in the bound boxes and how their text is stored:
    // by default SingleText with '.' and a plain reading with '.'. The
    // reader answers null for an empty text (stored as NULL).
    void SetNumberText(std::function<QString(double)> toText,
                       std::function<QVariant(const QString&)> fromText);

    // Binds a box to a column of the table. Bind before connecting the
    // form's own change handlers, so FieldChanged is current in them.
    void Bind(QLineEdit* box, const QString& column);
    void Bind(QPlainTextEdit* box, const QString& column);
    // The box was changed since the current record was loaded into it.
    bool FieldChanged(const QWidget* box) const;
    bool AnyFieldChanged() const;

    // Closes the record set (asks beforeMove with Close), reads the table
    // again, makes the first record current and loads it. False when the
    // file cannot be read (the record set is then empty).
    bool Refresh();
    // The window unloads: a pending edit is settled (reason Unload).
    void AnnounceUnload();

    int EditMode() const;
    // True when a write can succeed (not read-only, file writable).
    bool Updatable() const;

    int RecordCount() const;
    bool HasCurrent() const;  // false when empty, after a delete or past the end
    QVariant Value(const QString& column) const;  // of the current record
    QString Text(const QString& column) const;
    qint64 Bookmark() const;                      // key of the current record, -1 none

    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    bool MoveToBookmark(qint64 key);
    // The first record whose column equals `value` without regard to case
    // becomes current; false (current record kept) when there is none.
    bool FindFirst(const QString& column, const QString& value);

    // Starts a new record: the bound boxes are emptied, EditMode 2.
    bool AddNew();
    // A value of the pending new record that no box is bound to.
    void SetPendingValue(const QString& column, const QVariant& value);
    // Writes the pending add or edit (boxes and pending values). A new
    // record is appended to the record set; the record that was current
    // before AddNew is current again. False, with LastError, on failure.
    bool Update();
    // The data control's UpdateRecord: the same write, for the boxes'
    // changes of the current record.
    bool UpdateRecord();
    // Drops the pending edit or add and loads the current record again.
    void UpdateControls();
    // Deletes the current record; there is no current record afterwards.
    bool Delete();

    // A cursor of its own over the record set as it is now.
    RecordSetClone Clone() const;

    QString LastError() const;

    // Caption of the data control (the window shows "empty" there).
    QString Caption() const;
    void SetCaption(const QString& caption);

    std::function<PendingAction(MoveReason reason, bool changed)> beforeMove;
    std::function<void()> afterMove;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    void settle(MoveReason reason);
    void load();
    void moved();
    bool write();
    void bindBox(QWidget* box, const QString& column, std::function<QString()> get,
                 std::function<void(const QString&)> set);
};

}  // namespace plat
