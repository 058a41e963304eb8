// What the option dialogs share: writing their values to the settings store
// with one warning when the store cannot be written, and the rules of their
// name boxes (a user name, a program path).
#pragma once

#include <QPixmap>
#include <QString>
#include <cstdint>

class QLineEdit;

namespace plat {
class FocusKeyFilter;
}

namespace kv {

// Collects the writes of one confirmation. Every value is written even after
// a failure, so a store that recovers midway loses as little as possible;
// ok() tells whether all of them reached the file.
class OptionWriter {
public:
    // A value of section "Settings" of the suite's key.
    void Put(const char* key, const QString& value);
    // A value of another section.
    void Put(const QString& section, const QString& key, const QString& value);
    // A flag as the programs store it: "-1" for any non-zero value, "0".
    void PutFlag(const char* key, int32_t flag);
    bool ok() const { return ok_; }
    // After a failed write: beep and the warning box that names the settings
    // file; `keptForThisRun` adds that the new values hold until the program
    // ends. Nothing is shown when every write succeeded.
    void ReportFailure(bool keptForThisRun) const;

private:
    bool ok_ = true;
};

// The stored text of a flag: "-1" for non-zero, "0" for zero.
QString FlagText(int32_t flag);

// A number stored by the task-panel options ("CenterName", "Background") as
// the task panel reads it: the whole part of the number; a missing value or
// one that is no number gives `defaultValue`.
int PanelOptionNumber(const char* key, int defaultValue);

// The task panel's own background picture (setting "BackgroundName", the
// options dialog's preview): the picture of the file `path` names
// (kv::FileExists: in any case, not a hidden name), read only where a
// regular file stands under the name, a link to one followed, as the user's
// own setting may be one (plat::ReadWholeFile, LinkRule::Follow). A named
// pipe, a device or a folder there is never waited on. Null where no such
// file stands or it holds no picture.
QPixmap PanelBackgroundPicture(const QString& path);

// The rules of a name box: the whole text selected when it gains the focus;
// the characters of `refused` swallowed with a beep as they are typed; a
// comma that arrives otherwise (pasted) is reported when the box loses the
// focus ("Jméno nesmí obsahovat čárku!", title "Informace:") and the text is
// cut before it. The filter is the form's; its focus and key-press hooks are
// taken for this box.
void AttachNameBoxRules(plat::FocusKeyFilter& keys, QLineEdit* box, const QString& refused);

}  // namespace kv
