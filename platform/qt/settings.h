// Settings store: texts by application key, section and key, shared by all
// programs of the suite and kept in one INI file per application key:
//   <config>/Korvex/<appKey>.ini   (<config> = $XDG_CONFIG_HOME, else ~/.config)
// Values are stored and returned as plain text, exactly as the caller gives
// them ("-1", "0", "True", "12,5" ...); nothing is typed. Sections and keys
// are matched without regard to case, and the file is read afresh on every
// call, so a value saved by another running program is seen at once. A
// named pipe, a device or a folder under the file's name is never opened:
// its settings read as missing and a save fails (a link to a regular file is
// followed).
#pragma once

#include <QString>
#include <QList>
#include <QPair>

namespace plat {

// Application keys in use.
inline constexpr const char* kAppKey = "Korvex2017";          // every program's own settings
inline constexpr const char* kPreviousAppKey = "Korvex2011";  // previous version, read at first start
inline constexpr const char* kFavouritesAppKey = "Tarvel Software";  // favourite materials

// The value of a key, or `defaultValue` when the key (or section) is missing.
QString GetSetting(const QString& appKey, const QString& section, const QString& key,
                   const QString& defaultValue = QString());

// Stores `value` under the key, creating the section and the file as needed.
// Returns false when the file cannot be written.
bool SaveSetting(const QString& appKey, const QString& section, const QString& key,
                 const QString& value);

// Deletes one key, or the whole section when `key` is empty. A missing key or
// section is no error.
void DeleteSetting(const QString& appKey, const QString& section,
                   const QString& key = QString());

// All keys of a section with their values (empty when the section is missing).
QList<QPair<QString, QString>> GetAllSettings(const QString& appKey, const QString& section);

// The INI file that holds an application key's settings.
QString SettingsFilePath(const QString& appKey);

}  // namespace plat
