// Numbers in files and databases keep their decimal point under the users'
// C locale: a Qt program runs with the environment's LC_NUMERIC, where the
// C library's conversions read "1.16" as 1 and write "1,16". Each path runs
// here under cs_CZ.UTF-8, whatever locale the suite itself runs under.
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

#include "platform/core/numtext.h"
#include "platform/qt/datasource.h"
#include "tests/support/test_support.h"

namespace {

const plat::TableSchema& NumberSchema() {
    using C = plat::ColumnDef;
    static const plat::TableSchema s{QStringLiteral("t"), QStringLiteral("id"),
                                     {{QStringLiteral("name"), C::Text}, {QStringLiteral("val"), C::Real}}};
    return s;
}

// The stored value of every record, in key order, read straight from the file.
std::vector<double> StoredValues(const QString& path) {
    std::vector<double> out;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("numbers_probe"));
        db.setDatabaseName(path);
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT val FROM t ORDER BY id"));
        while (q.next()) out.push_back(q.value(0).toDouble());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("numbers_probe"));
    return out;
}

TEST(NumbersUnderTheCzechLocale, TextConversionsKeepTheDecimalPoint) {
    kvtest::NumericLocaleScope czech;
    if (!czech.active()) GTEST_SKIP() << "cs_CZ.UTF-8 is not installed (scripts/install-deps.sh makes it)";
    double parsed = 0;
    EXPECT_TRUE(plat::ParseNumber("1.16", '.', parsed));
    float single = 0;
    EXPECT_TRUE(plat::ParseSingle("-2.5", '.', single));
    struct Case {
        const char* path;
        std::string got;
        const char* expected;
    };
    const Case cases[] = {
        {"ParseNumber", plat::DoubleText(parsed), "1.16"},
        {"ParseSingle", plat::SingleText(single), "-2.5"},
        {"SingleText", plat::SingleText(16.6f), "16.6"},
        {"SingleText with a comma asked for", plat::SingleText(16.6f, ','), "16,6"},
        {"StrSingle", plat::StrSingle(0.035f), " .035"},
        {"PrintSingle", plat::PrintSingle(16.28f), " 16.28 "},
        {"FormatNumber", plat::FormatNumber(2.675, "0.00"), "2.68"},
        {"FormatSingle", plat::FormatSingle(9.275f, "0.00"), "9.28"},
        {"PasF", plat::PasF(0.1, 4, 1), " 0.1"},
        {"PasE", plat::PasE(20.5, 23), " 2.05000000000000E+0001"},
        {"Val", plat::DoubleText(plat::Val("1.16")), "1.16"},
        {"SingleAsDouble", plat::DoubleText(plat::SingleAsDouble(1.16f)), "1.16"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.path;
}

TEST(NumbersUnderTheCzechLocale, DatabasesStoreTheWholeNumber) {
    kvtest::NumericLocaleScope czech;
    if (!czech.active()) GTEST_SKIP() << "cs_CZ.UTF-8 is not installed (scripts/install-deps.sh makes it)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    // The build's generator: a CSV file into a new database.
    const QString csv = dir.filePath(QStringLiteral("seed.csv"));
    kvtest::WriteBytes(csv, "name,val\nCihla,1.16\nMráz,-2.5\n");
    std::vector<plat::RowValues> rows;
    QString error;
    ASSERT_TRUE(plat::ReadCsvRows(csv, NumberSchema(), rows, &error)) << error.toStdString();
    const QString path = dir.filePath(QStringLiteral("numbers.mdb"));
    ASSERT_TRUE(plat::CreateDatabase(path, NumberSchema(), rows, &error)) << error.toStdString();
    EXPECT_EQ(StoredValues(path), (std::vector<double>{1.16, -2.5}));

    // A bound box's text written by the data control, read back into the box.
    struct Case {
        const char* typed;
        double stored;
        const char* shown;
    };
    const Case cases[] = {
        {"7.5", 7.5, "7.5"},   {"-0.8", -0.8, "-0.8"}, {"16.6", 16.6, "16.6"},
        {"87", 87, "87"},      {"1E-05", 1e-05, "1E-05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        plat::DataSource ds;
        QLineEdit val;
        ds.SetDatabaseName(path);
        ds.SetRecordSource(QStringLiteral("t"));
        ds.Bind(&val, QStringLiteral("val"));
        ASSERT_TRUE(ds.Refresh());
        val.setText(QString::fromLatin1(c.typed));
        ASSERT_TRUE(ds.UpdateRecord());
        const std::vector<double> stored = StoredValues(path);
        ASSERT_EQ(stored.size(), 2u);
        EXPECT_EQ(stored[0], c.stored);
        ASSERT_TRUE(ds.Refresh());
        EXPECT_EQ(val.text(), c.shown);
    }
}

}  // namespace
