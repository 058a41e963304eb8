// Makes the suite's databases at build time.
//
//   kv_dbgen build <schema> <source.csv> <out>
//       Creates <out> anew with the schema's table, filled from the CSV file
//       (UTF-8, comma-separated, fields with commas, quotes or line breaks in
//       double quotes, a header line of column names). Every value goes in as
//       a bound parameter; numbers are read with a decimal point; an empty
//       field is NULL. The file is written beside <out> and renamed over it,
//       so a failed run leaves no half-made database.
//   kv_dbgen copy-if-missing <from> <to>
//       Copies the file only when <to> does not exist in any letter case.
//
// Exit code 0 on success, 1 with a message on standard error otherwise.
#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <map>

#include "main/catalogues/boundary_schema.h"
#include "main/catalogues/katalog_schema.h"
#include "main/input/help_schema.h"
#include "platform/core/files.h"
#include "platform/qt/datasource.h"

namespace {

// The schemas the generator knows, by name.
using SchemaFn = const plat::TableSchema& (*)();
const std::map<QString, SchemaFn>& Schemas() {
    static const std::map<QString, SchemaFn> schemas{
        {QStringLiteral("katalog"), &kv::KatalogSchema},
        {QStringLiteral("help"), &kv::HelpSchema},
        {QStringLiteral("hodnoty"), &kv::BoundarySchema},
    };
    return schemas;
}

int Fail(const QString& message) {
    std::fprintf(stderr, "kv_dbgen: %s\n", message.toLocal8Bit().constData());
    return 1;
}

int Build(const QString& schemaName, const QString& csvPath, const QString& outPath) {
    const auto it = Schemas().find(schemaName);
    if (it == Schemas().end()) return Fail(QStringLiteral("unknown schema ") + schemaName);
    const plat::TableSchema& schema = it->second();
    std::vector<plat::RowValues> rows;
    QString error;
    if (!plat::ReadCsvRows(csvPath, schema, rows, &error)) return Fail(error);
    const QString temp = outPath + QStringLiteral(".tmp");
    if (!plat::CreateDatabase(temp, schema, rows, &error)) return Fail(temp + QStringLiteral(": ") + error);
    QFile::remove(outPath);
    if (!QFile::rename(temp, outPath)) return Fail(QStringLiteral("cannot rename to ") + outPath);
    return 0;
}

int CopyIfMissing(const QString& from, const QString& to) {
    if (plat::FileExistsNoCase(to.toStdString())) return 0;
    if (!QFile::copy(from, to)) return Fail(QStringLiteral("cannot copy to ") + to);
    QFile::setPermissions(to, QFile::permissions(to) | QFile::WriteOwner | QFile::ReadOwner);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args[1] == QLatin1String("build")) return Build(args[2], args[3], args[4]);
    if (args.size() == 4 && args[1] == QLatin1String("copy-if-missing")) return CopyIfMissing(args[2], args[3]);
    return Fail(QStringLiteral("usage: kv_dbgen build <schema> <csv> <out> | copy-if-missing <from> <to>"));
}
