#include "main/catalogues/catalogue_takeover.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QUuid>

#include "common/files.h"
#include "common/texts.h"
#include "main/catalogues/frmimportcat.h"
#include "main/catalogues/katalog_schema.h"
#include "platform/core/files.h"
#include "platform/qt/forms.h"
#include "platform/qt/launcher.h"
#include "platform/qt/twips.h"
#include "platform/qt/settings.h"
#include "platform/qt/ui.h"

namespace kv {

namespace {

int TakeoverWholeNumber(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? int(v) : 0;
}

}  // namespace

bool IsMaterialsCatalogueFile(const QString& path) {
    const auto resolved = plat::ResolveNoCase(path.toStdString());
    // SQLite opens the file by its name: a pipe under it would hold the
    // program in the open.
    if (!resolved || plat::CheckRegularFile(*resolved, plat::LinkRule::Follow) != plat::FileErrorKind::None)
        return false;
    const QString connection = QStringLiteral("takeover-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool ours = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(QString::fromStdString(*resolved));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            const plat::TableSchema& schema = KatalogSchema();
            const QSqlRecord record = db.record(schema.table);
            ours = !record.isEmpty();
            for (const plat::ColumnDef& c : schema.columns)
                if (record.indexOf(c.name) < 0) ours = false;
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return ours;
}

bool TakeOverMaterialsCatalogue(const QString& source, const QString& programFolder,
                                const CatalogueFileWriter& writer) {
    if (!IsMaterialsCatalogueFile(source)) {
        plat::Beep();
        plat::MsgBox(T(15019) + kCrLf + source, plat::vbExclamation, T(28));
        return false;
    }
    std::string bytes;
    plat::FileErrorKind kind = plat::ReadWholeFile(source.toStdString(), bytes, plat::LinkRule::Follow);
    if (kind == plat::FileErrorKind::None) {
        const std::string target = JoinPath(programFolder, QStringLiteral("katal32.mdb")).toStdString();
        kind = writer ? writer(target, bytes) : plat::ReplaceFileAtomically(target, bytes);
    }
    if (kind != plat::FileErrorKind::None) {
        plat::Beep();
        plat::MsgBox(T(15020), plat::vbExclamation, T(28));
        return false;
    }
    return true;
}

void RunCatalogueTakeover(const CatalogueFileWriter& writer) {
    const QString settings = QStringLiteral("Settings");
    const QString app = QString::fromLatin1(plat::kAppKey);
    if (TakeoverWholeNumber(plat::GetSetting(app, settings, QStringLiteral("FirstStart"), QStringLiteral("0"))) == 0) {
        const QString dir = plat::GetSetting(QString::fromLatin1(plat::kPreviousAppKey),
                                             QStringLiteral("Catalogue Directory"), QStringLiteral("CatDirectory"),
                                             QString());
        const QString old = dir.isEmpty() ? QString() : JoinPath(dir, QStringLiteral("katal32.mdb"));
        if (!old.isEmpty() && FileExists(old)) {
            frmImportCat& dialog = plat::Load<frmImportCat>();
            dialog.txtKatMat->setText(old);
            plat::CenterForm(dialog);
            plat::ShowModal(dialog);
            QString source;
            if (plat::IsLoaded<frmImportCat>() && dialog.chkKatMat->isChecked())
                source = dialog.txtKatMat->text().trimmed();
            plat::Unload<frmImportCat>();
            if (!source.isEmpty()) TakeOverMaterialsCatalogue(source, plat::ProgramFolder(), writer);
        }
    }
    plat::SaveSetting(app, settings, QStringLiteral("FirstStart"), QStringLiteral("1"));
}

}  // namespace kv
