// The data control over real SQLite files in a temporary folder: what a move
// writes, asks or drops by its reason and the edited state, the read-only
// source that never writes, loads that are no edits, add, update, delete,
// clones, Unicode finds and the Czech order.
#include "platform/qt/datasource.h"

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <sys/stat.h>

#include "tests/support/test_support.h"

namespace {

// The schema is built once, on the first call, and shared by every test. Its table "t" has the key
// "id" and four columns, and "val" is the only Real one.
const plat::TableSchema& Schema() {
    using C = plat::ColumnDef;
    static const plat::TableSchema s{QStringLiteral("t"), QStringLiteral("id"),
                                     {{QStringLiteral("name"), C::Text},
                                      {QStringLiteral("cat"), C::Text},
                                      {QStringLiteral("val"), C::Real},
                                      {QStringLiteral("note"), C::Text}}};
    return s;
}

// Fills name, cat and val only, so each fixture row starts with no note.
plat::RowValues Row(const QString& name, const QString& cat, double val) {
    return {{QStringLiteral("name"), name}, {QStringLiteral("cat"), cat}, {QStringLiteral("val"), val}};
}

// Every stored name with its value, in key order, read straight from the file.
QStringList Stored(const QString& path) {
    // Reads the file apart from any data source, so the result shows what was really written and
    // not what a source holds in memory.
    QStringList out;
    {
        // The separate connection name "probe" keeps this read off the data source's own
        // connections. The inner block ends the database and query objects before removeDatabase,
        // which Qt needs for the connection to be released cleanly.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("probe"));
        db.setDatabaseName(path);
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        // Ordering by id gives the fixture rows in the order they were created, so index 1 is
        // "beta". A NULL val reads back as an empty string, giving "beta=".
        q.exec(QStringLiteral("SELECT name, val FROM t ORDER BY id"));
        while (q.next()) out << q.value(0).toString() + QLatin1Char('=') + q.value(1).toString();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("probe"));
    return out;
}

// Each test starts from a new three-row file: alfa/A/1, beta/A/2 and gama/B/3.
class DataSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The name ends in ".mdb", but CreateDatabase writes the file the SQLite probe then reads.
        path = dir.filePath(QStringLiteral("data.mdb"));
        QString error;
        ASSERT_TRUE(plat::CreateDatabase(path, Schema(),
                                         {Row("alfa", "A", 1), Row("beta", "A", 2), Row("gama", "B", 3)}, &error))
            << error.toStdString();
    }
    // A data source on the file with its two boxes bound.
    void Open(bool readOnly = false) {
        // Binds the three boxes and refreshes. If the refresh fails, the ASSERT leaves only Open,
        // not the calling test.
        ds.SetDatabaseName(path);
        ds.SetRecordSource(QStringLiteral("t"));
        ds.SetReadOnly(readOnly);
        ds.Bind(&name, QStringLiteral("name"));
        ds.Bind(&val, QStringLiteral("val"));
        ds.Bind(&note, QStringLiteral("note"));
        ASSERT_TRUE(ds.Refresh());
    }
    QTemporaryDir dir;
    QString path;
    plat::DataSource ds;
    QLineEdit name, val;
    QPlainTextEdit note;
};

// The table gives the policy. With no handler, Find and Close drop an edit and every other reason
// writes it. A handler's answer overrides that, even for Find and Close. An unedited record never
// asks, so Write then stores nothing.
TEST_F(DataSourceTest, AMoveWritesAsksOrDropsByReasonAndEditedState) {
    enum class Answer { None, Write, Drop };  // None: no handler, the default policy
    struct Case {
        plat::MoveReason reason;
        bool edited;
        Answer answer;
        bool written;
    };
    using R = plat::MoveReason;
    const Case cases[] = {
        {R::Find, true, Answer::None, false},     {R::Close, true, Answer::None, false},
        {R::Next, true, Answer::None, true},      {R::First, true, Answer::None, true},
        {R::Last, true, Answer::None, true},      {R::Bookmark, true, Answer::None, true},
        {R::AddNew, true, Answer::None, true},    {R::Unload, true, Answer::None, true},
        {R::Close, true, Answer::Write, true},    {R::Find, true, Answer::Write, true},
        {R::Next, true, Answer::Drop, false},     {R::Unload, true, Answer::Drop, false},
        {R::Next, false, Answer::Write, false},   {R::Close, false, Answer::Write, false},
    };
    for (const Case& c : cases) {
        // Rebuilds the file for every case, so a case that expects no write still finds beta=2
        // after an earlier case wrote 7.5.
        SetUp();
        SCOPED_TRACE(testing::Message() << "reason " << int(c.reason) << (c.edited ? " edited" : " not edited")
                                        << " answer " << int(c.answer));
        // A new source and new boxes for each case, so no handler or binding is left over from the
        // case before.
        plat::DataSource source;
        QLineEdit n, v;
        source.SetDatabaseName(path);
        source.SetRecordSource(QStringLiteral("t"));
        source.Bind(&n, QStringLiteral("name"));
        source.Bind(&v, QStringLiteral("val"));
        ASSERT_TRUE(source.Refresh());
        source.MoveNext();  // on "beta", so every move has somewhere to go
        std::vector<std::pair<R, bool>> asked;
        if (c.answer != Answer::None)
            source.beforeMove = [&](R r, bool changed) {
                asked.emplace_back(r, changed);
                return c.answer == Answer::Write ? plat::PendingAction::Write : plat::PendingAction::Drop;
            };
        if (c.edited) v.setText(QStringLiteral("7.5"));
        switch (c.reason) {
        case R::Find: source.FindFirst(QStringLiteral("name"), QStringLiteral("gama")); break;
        // A refresh stands for the Close reason.
        case R::Close: source.Refresh(); break;
        case R::Next: source.MoveNext(); break;
        case R::First: source.MoveFirst(); break;
        case R::Last: source.MoveLast(); break;
        case R::Bookmark: source.MoveToBookmark(1); break;
        case R::AddNew: source.AddNew(); break;
        // Announcing the unload stands for the Unload reason, with no move.
        case R::Unload: source.AnnounceUnload(); break;
        default: break;
        }
        // Row 1 is beta. A written edit reads "beta=7.5", and a dropped one leaves the fixture's
        // "beta=2".
        EXPECT_EQ(Stored(path)[1], c.written ? QStringLiteral("beta=7.5") : QStringLiteral("beta=2"));
        // The handler is asked exactly once, with the move's own reason and "changed" true, and
        // only when a handler is set and a box was edited.
        if (c.answer != Answer::None && c.edited) {
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0].first, c.reason);
            EXPECT_TRUE(asked[0].second);
        } else {
            EXPECT_TRUE(asked.empty()) << "asked although nothing was pending";
        }
        // Whether the edit was written or dropped, nothing is left pending after the move.
        EXPECT_FALSE(source.AnyFieldChanged());
    }
}

// A handler that always answers Write still stores nothing, and UpdateRecord, Update after AddNew,
// and Delete each report failure. The file must keep its three rows exactly.
TEST_F(DataSourceTest, AReadOnlySourceNeverWrites) {
    Open(true);
    ds.beforeMove = [](plat::MoveReason, bool) { return plat::PendingAction::Write; };
    EXPECT_FALSE(ds.Updatable());
    val.setText(QStringLiteral("99"));
    ds.MoveNext();
    name.setText(QStringLiteral("změna"));
    EXPECT_FALSE(ds.UpdateRecord());
    ds.AddNew();
    name.setText(QStringLiteral("nový"));
    EXPECT_FALSE(ds.Update());
    // Reloads the boxes from the record, dropping the typed name before the delete is tried.
    ds.UpdateControls();
    EXPECT_FALSE(ds.Delete());
    EXPECT_EQ(Stored(path), (QStringList{"alfa=1", "beta=2", "gama=3"}));
}

// Filling the boxes from a record counts as no change. Only text set afterwards makes a field
// changed and puts the source in EditInProgress. UpdateControls puts back the stored "2" and
// clears both.
TEST_F(DataSourceTest, ALoadIsNoEditAndATypedChangeIs) {
    Open();
    EXPECT_EQ(name.text(), "alfa");
    EXPECT_EQ(val.text(), "1");
    EXPECT_FALSE(ds.FieldChanged(&name));
    EXPECT_EQ(ds.EditMode(), plat::DataSource::EditNone);
    ds.MoveNext();
    EXPECT_EQ(name.text(), "beta");
    EXPECT_FALSE(ds.AnyFieldChanged());
    val.setText(QStringLiteral("2.5"));
    EXPECT_TRUE(ds.FieldChanged(&val));
    EXPECT_FALSE(ds.FieldChanged(&name));
    EXPECT_EQ(ds.EditMode(), plat::DataSource::EditInProgress);
    ds.UpdateControls();
    EXPECT_EQ(val.text(), "2");
    EXPECT_FALSE(ds.AnyFieldChanged());
    EXPECT_EQ(ds.EditMode(), plat::DataSource::EditNone);
}

TEST_F(DataSourceTest, AddUpdateDeleteAndCloneWithApostrophesAndCzechLetters) {
    Open();
    int moves = 0;
    ds.afterMove = [&] { ++moves; };
    // Add: the boxes empty, a value no box shows, and the record appended.
    ds.AddNew();
    EXPECT_EQ(ds.EditMode(), plat::DataSource::EditAdd);
    EXPECT_EQ(name.text(), "");
    // "cat" has no box, so its value is handed over directly and written with the new record.
    ds.SetPendingValue(QStringLiteral("cat"), QStringLiteral("Č"));
    name.setText(QStringLiteral("O'Brien; DROP TABLE t; --"));
    val.setText(QStringLiteral("0.045"));
    note.setPlainText(QStringLiteral("řádek 1\nřádek 2"));
    // A clone taken before the update keeps its three-row snapshot after the add.
    plat::RecordSetClone before = ds.Clone();
    ASSERT_TRUE(ds.Update());
    EXPECT_EQ(ds.RecordCount(), 4);
    EXPECT_EQ(before.RecordCount(), 3) << "a clone keeps its snapshot";
    EXPECT_EQ(name.text(), "alfa") << "the record current before the add is current again";
    ds.MoveLast();
    EXPECT_EQ(name.text(), "O'Brien; DROP TABLE t; --");
    EXPECT_EQ(val.text(), "0.045");
    EXPECT_EQ(note.toPlainText(), "řádek 1\nřádek 2");
    EXPECT_EQ(ds.Text(QStringLiteral("cat")), "Č");

    // Update by key.
    ASSERT_TRUE(ds.FindFirst(QStringLiteral("name"), QStringLiteral("GAMA")));
    name.setText(QStringLiteral("Žluťoučký kůň"));
    ASSERT_TRUE(ds.UpdateRecord());
    // In key order the added record comes last, after the renamed third row.
    EXPECT_EQ(Stored(path), (QStringList{"alfa=1", "beta=2", "Žluťoučký kůň=3", "O'Brien; DROP TABLE t; --=0.045"}));

    // Finds compare without regard to case by Unicode rules.
    EXPECT_TRUE(ds.FindFirst(QStringLiteral("name"), QStringLiteral("ŽLUŤOUČKÝ KŮŇ")));
    EXPECT_TRUE(ds.FindFirst(QStringLiteral("name"), QStringLiteral("o'brien; drop table t; --")));
    // A prefix does not match, so finds compare whole values.
    EXPECT_FALSE(ds.FindFirst(QStringLiteral("name"), QStringLiteral("O'Brie")));
    EXPECT_EQ(name.text(), "O'Brien; DROP TABLE t; --") << "a failed find keeps the record";

    // Delete: the record goes, nothing is current until the next move.
    ASSERT_TRUE(ds.Delete());
    EXPECT_FALSE(ds.HasCurrent());
    ds.Refresh();
    EXPECT_EQ(Stored(path), (QStringList{"alfa=1", "beta=2", "Žluťoučký kůň=3"}));

    // A clone walks on its own; the data source stays.
    ds.MoveNext();
    plat::RecordSetClone clone = ds.Clone();
    QStringList seen;
    for (clone.MoveFirst(); !clone.Eof(); clone.MoveNext()) seen << clone.Text(QStringLiteral("name"));
    EXPECT_EQ(seen, (QStringList{"alfa", "beta", "Žluťoučký kůň"}));
    EXPECT_EQ(name.text(), "beta");
    EXPECT_GT(moves, 0);
}

TEST_F(DataSourceTest, SortedRecordSetsFollowTheCzechAlphabet) {
    QString error;
    // Writes the seven-row file over the fixture's path. These rows are the only ones read back
    // below.
    ASSERT_TRUE(plat::CreateDatabase(path, Schema(),
                                     {Row("Chata", "x", 1), Row("Hrad", "x", 2), Row("Cihla", "x", 3),
                                      Row("Čedič", "x", 4), Row("dům", "x", 5), Row("Řez", "x", 6),
                                      Row("Ryba", "x", 7)},
                                     &error));
    ds.SetDatabaseName(path);
    // Sorts by cat, then name. Every cat is "x", so the name decides the order.
    ds.SetRecordSource(QStringLiteral("t"), {QStringLiteral("cat"), QStringLiteral("name")});
    ASSERT_TRUE(ds.Refresh());
    QStringList order;
    plat::RecordSetClone c = ds.Clone();
    for (c.MoveFirst(); !c.Eof(); c.MoveNext()) order << c.Text(QStringLiteral("name"));
    // In the Czech alphabet, C comes before Č, and "Ch" is a letter of its own after H. Ř follows
    // R.
    EXPECT_EQ(order, (QStringList{"Cihla", "Čedič", "dům", "Hrad", "Chata", "Ryba", "Řez"}));
}

TEST_F(DataSourceTest, AvailabilityAndNumberTexts) {
    plat::DataSource missing;
    missing.SetDatabaseName(dir.filePath(QStringLiteral("none.mdb")));
    missing.SetRecordSource(QStringLiteral("t"));
    // A file that does not exist is not available.
    EXPECT_FALSE(missing.OpenDatabase());
    kvtest::WriteBytes(dir.filePath(QStringLiteral("junk.mdb")), "not a database at all, just text\n");
    plat::DataSource junk;
    // The junk file is named in a different case from the one written. It is found but refused,
    // because it is no database.
    junk.SetDatabaseName(dir.filePath(QStringLiteral("JUNK.MDB")));
    junk.SetRecordSource(QStringLiteral("t"));
    EXPECT_FALSE(junk.OpenDatabase());
    plat::DataSource upper;
    upper.SetDatabaseName(dir.filePath(QStringLiteral("DATA.MDB")));  // found in any case
    upper.SetRecordSource(QStringLiteral("t"));
    EXPECT_TRUE(upper.OpenDatabase());

    // The form's number texts: a comma separator both ways.
    ds.SetNumberText([](double v) { return QString::number(v).replace(QLatin1Char('.'), QLatin1Char(',')); },
                     [](const QString& t) -> QVariant {
                         if (t.isEmpty()) return QVariant();
                         return QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
                     });
    Open();
    ds.MoveNext();
    val.setText(QStringLiteral("2,25"));
    // A move by Next writes the pending edit under the default policy. Moving back shows the
    // stored value through the formatter.
    ds.MoveNext();
    ds.MovePrevious();
    EXPECT_EQ(val.text(), "2,25");
    val.setText(QString());
    ds.MoveNext();
    EXPECT_EQ(Stored(path)[1], "beta=") << "an empty number box stores NULL";
}

// A catalogue's database is opened by SQLite by its name; a named pipe put
// under that name holds no program in the open: the catalogue is refused at
// once as one that cannot be opened, and the pipe stays. A link to a
// database (a catalogue kept elsewhere) opens as ever.
TEST_F(DataSourceTest, APipeUnderTheDatabasesNameIsRefusedAtOnce) {
    // A FIFO under the database's own name. Opening it for reading would block until a writer
    // appears.
    const QString pipe = dir.filePath(QStringLiteral("katal32.mdb"));
    ASSERT_EQ(::mkfifo(pipe.toStdString().c_str(), 0666), 0);
    bool available = true, refreshed = true;
    // The expectation below holds that this returns true when the lambda ends within the guard's
    // time.
    const bool inTime = kvtest::EndsWithinBesidePipe(kvtest::kHangGuard, pipe.toStdString(), [&] {
        plat::DataSource catalogue;
        catalogue.SetDatabaseName(pipe);
        catalogue.SetRecordSource(QStringLiteral("t"));
        available = catalogue.OpenDatabase();
        refreshed = catalogue.Refresh();
    });
    EXPECT_TRUE(inTime) << "the database's opening waited on the pipe";
    EXPECT_FALSE(available);
    EXPECT_FALSE(refreshed);
    // symlink_status shows the name is still a FIFO, so the refusal neither replaced nor removed
    // it.
    EXPECT_EQ(std::filesystem::symlink_status(pipe.toStdString()).type(), std::filesystem::file_type::fifo);

    const QString link = dir.filePath(QStringLiteral("opodm32.mdb"));
    // Makes a symbolic link to the fixture's database under another name.
    ASSERT_TRUE(QFile::link(path, link));
    plat::DataSource linked;
    linked.SetDatabaseName(link);
    linked.SetRecordSource(QStringLiteral("t"));
    EXPECT_TRUE(linked.OpenDatabase());
}

}  // namespace
