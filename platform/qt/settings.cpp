#include "platform/qt/settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include "platform/core/files.h"

namespace plat {

namespace {

QString ConfigRoot() {
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg)) return xdg;
    return QDir::homePath() + QStringLiteral("/.config");
}

// The spelling under which a section already stands in the file, else `section`.
QString StoredGroup(QSettings& s, const QString& section) {
    for (const QString& g : s.childGroups())
        if (g.compare(section, Qt::CaseInsensitive) == 0) return g;
    return section;
}

// The same for a key of the current group.
QString StoredKey(QSettings& s, const QString& key) {
    for (const QString& k : s.childKeys())
        if (k.compare(key, Qt::CaseInsensitive) == 0) return k;
    return key;
}

// QSettings reads the file by its name and would wait in the open of a named
// pipe, or read a device, put under it: the name is looked at first, and a
// file that is not a regular one is neither read nor written (its settings
// read as missing, a save fails). A link is followed: a dotfile manager's
// link stands for the user's own file.
bool Usable(const QString& path) {
    return plat::CheckRegularFile(path.toStdString(), plat::LinkRule::Follow) != plat::FileErrorKind::BadFileMode;
}

}  // namespace

QString SettingsFilePath(const QString& appKey) {
    return ConfigRoot() + QStringLiteral("/Korvex/") + appKey + QStringLiteral(".ini");
}

// Each call opens the file anew: QSettings re-reads a file that another
// process has changed since it was last read, so all programs see one store.
QString GetSetting(const QString& appKey, const QString& section, const QString& key,
                   const QString& defaultValue) {
    const QString path = SettingsFilePath(appKey);
    if (!Usable(path)) return defaultValue;
    QSettings s(path, QSettings::IniFormat);
    s.beginGroup(StoredGroup(s, section));
    const QVariant v = s.value(StoredKey(s, key));
    if (!v.isValid()) return defaultValue;
    // A value someone wrote by hand with commas reads back as a list.
    if (v.userType() == QMetaType::QStringList) return v.toStringList().join(QLatin1Char(','));
    return v.toString();
}

bool SaveSetting(const QString& appKey, const QString& section, const QString& key,
                 const QString& value) {
    const QString path = SettingsFilePath(appKey);
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!Usable(path)) return false;
    QSettings s(path, QSettings::IniFormat);
    s.beginGroup(StoredGroup(s, section));
    s.setValue(StoredKey(s, key), value);
    s.endGroup();
    s.sync();
    return s.status() == QSettings::NoError;
}

void DeleteSetting(const QString& appKey, const QString& section, const QString& key) {
    const QString path = SettingsFilePath(appKey);
    if (!QFileInfo::exists(path) || !Usable(path)) return;
    QSettings s(path, QSettings::IniFormat);
    const QString group = StoredGroup(s, section);
    if (key.isEmpty()) {
        s.remove(group);
    } else {
        s.beginGroup(group);
        s.remove(StoredKey(s, key));
        s.endGroup();
    }
    s.sync();
}

QList<QPair<QString, QString>> GetAllSettings(const QString& appKey, const QString& section) {
    QList<QPair<QString, QString>> all;
    const QString path = SettingsFilePath(appKey);
    if (!Usable(path)) return all;
    QSettings s(path, QSettings::IniFormat);
    s.beginGroup(StoredGroup(s, section));
    for (const QString& k : s.childKeys()) {
        const QVariant v = s.value(k);
        all.append({k, v.userType() == QMetaType::QStringList
                           ? v.toStringList().join(QLatin1Char(','))
                           : v.toString()});
    }
    return all;
}

}  // namespace plat
