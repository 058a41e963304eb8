#include "main/core/optionsupport.h"

#include <QLineEdit>

#include "common/files.h"
#include "common/textbox.h"
#include "common/texts.h"
#include "main/core/shared_state.h"
#include "platform/qt/forms.h"
#include "platform/qt/settings.h"
#include "platform/qt/ui.h"

#include <string>

namespace kv {

void OptionWriter::Put(const char* key, const QString& value) {
    Put(QString::fromLatin1(kSettingsSection), QString::fromLatin1(key), value);
}

void OptionWriter::Put(const QString& section, const QString& key, const QString& value) {
    if (!plat::SaveSetting(AppKey(), section, key, value)) ok_ = false;
}

void OptionWriter::PutFlag(const char* key, int32_t flag) { Put(key, FlagText(flag)); }

void OptionWriter::ReportFailure(bool keptForThisRun) const {
    if (ok_) return;
    QString text = T(2291) + kCrLf + plat::SettingsFilePath(AppKey());
    if (keptForThisRun) text += kCrLf + kCrLf + T(2292);
    plat::Beep();
    plat::MsgBox(text, plat::vbOKOnly | plat::vbExclamation, T(28));
}

QString FlagText(int32_t flag) { return flag ? QStringLiteral("-1") : QStringLiteral("0"); }

int PanelOptionNumber(const char* key, int defaultValue) {
    const QString text = plat::GetSetting(AppKey(), QString::fromLatin1(kSettingsSection),
                                          QString::fromLatin1(key), QString::number(defaultValue));
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // Whole part, as the task panel takes it; far out of range is no number.
    if (!ok || value < -1e9 || value > 1e9) return defaultValue;
    return int(value);
}

QPixmap PanelBackgroundPicture(const QString& path) {
    QPixmap picture;
    if (path.isEmpty() || !FileExists(path)) return picture;
    // Read by this process, never by name by Qt's image reader, which would
    // wait on a pipe put under the name meanwhile (or under the name with a
    // picture's suffix, which it tries when the name itself does not open).
    std::string bytes;
    if (plat::ReadWholeFile(path.toStdString(), bytes, plat::LinkRule::Follow) != plat::FileErrorKind::None)
        return picture;
    picture.loadFromData(QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size())));
    return picture;
}

void AttachNameBoxRules(plat::FocusKeyFilter& keys, QLineEdit* box, const QString& refused) {
    keys.gotFocus = [box](QWidget* w) {
        if (w == box) SelectAllText(box);
    };
    keys.keyPress = [box, refused](QWidget* w, int& key) {
        if (w != box || key < 32) return;
        if (refused.contains(QChar(key))) {
            key = 0;
            plat::Beep();
        }
    };
    keys.lostFocus = [box](QWidget* w) {
        if (w != box) return;
        const QString text = box->text();
        const auto comma = text.indexOf(QLatin1Char(','));
        if (comma < 0) return;
        plat::Beep();
        plat::MsgBox(T(347), plat::vbOKOnly | plat::vbInformation, T(167));
        box->setText(text.left(comma));
    };
    keys.attach(box);
}

}  // namespace kv
