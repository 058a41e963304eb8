#include "main/core/shared_state.h"

#include "common/files.h"
#include "platform/core/numtext.h"
#include "platform/qt/launcher.h"
#include "platform/qt/settings.h"

#include <limits>

namespace kv {

int32_t LimitCheck = -1;
int32_t ConsistencyCheck = -1;
int32_t AutoDate = -1;
int32_t AutoUserName = -1;
QString UserName;
int16_t AutoDeleteResults = -1;
int32_t PreferInternalEditor = -1;
int32_t AutoShowProtocol = -1;
int32_t AllowPrint = -1;
QString ProtocolEditor = QString::fromLatin1(kSystemWordProcessor);
int16_t GreyScale = 0;
int16_t OfferDataDir = 0;

QString DataDir;
QString CatDir;
QString DetailCatDir;
QString BoundaryCatDir;

int32_t HideFirstDialog = 0;

QString TaskName;
QString TaskDir;
std::vector<TaskSlot> TaskSlots(1);
std::vector<QPointer<QWidget>> TaskWindows(1);

int16_t DataChanged = 0;
QString HelpResult;
int32_t GoToFormNumber = 0;
int32_t CurrentRow = 0;
int32_t VolbaVlozeni = 0;

float GlobTi = 20.0f;
float GlobDelta = 0.6f;
float GlobTap = 20.6f;
float GlobFii = 50.0f;
QString GlobLoc = QStringLiteral("Praha");
QString GlobRoom = QStringLiteral("Obývací místnosti");

QString DefaultDataDir() { return JoinPath(plat::ProgramFolder(), QStringLiteral("DAT")); }
QString DefaultCatDir() { return plat::ProgramFolder(); }
QString DefaultDetailCatDir() { return JoinPath(plat::ProgramFolder(), QStringLiteral("KAT")); }
QString DefaultBoundaryCatDir() { return plat::ProgramFolder(); }

namespace {

QString Option(const char* key, const QString& defaultValue) {
    return plat::GetSetting(QString::fromLatin1(plat::kAppKey), QString::fromLatin1(kSettingsSection),
                            QString::fromLatin1(key), defaultValue);
}

// A stored flag as a whole number; a text that is no whole number in range
// (a hand-edited file) gives the default rather than stopping the program.
int32_t Flag32(const char* key, int32_t defaultValue) {
    const QString text = Option(key, QString::number(defaultValue)).trimmed();
    if (text.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0) return -1;
    if (text.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0) return 0;
    double value = 0;
    int32_t whole = 0;
    if (!plat::ParseNumber(text.toStdString(), '.', value) || !plat::CLng(value, whole))
        return defaultValue;
    return whole;
}

int16_t Flag16(const char* key, int16_t defaultValue) {
    const int32_t value = Flag32(key, defaultValue);
    if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max())
        return defaultValue;
    return int16_t(value);
}

}  // namespace

void ReadSettings() {
    LimitCheck = Flag32(kKeyLimitCheck, -1);
    ConsistencyCheck = Flag32(kKeyConsistencyCheck, -1);
    AutoDate = Flag32(kKeyAutoDate, -1);
    AutoUserName = Flag32(kKeyAutoUserName, -1);
    UserName = Option(kKeyUserName, QString());
    const auto comma = UserName.indexOf(QChar(','));
    if (comma >= 0) UserName = UserName.left(comma);
    AutoDeleteResults = Flag16(kKeyAutoDeleteResults, -1);
    PreferInternalEditor = Flag32(kKeyPreferInternalEditor, -1);
    AutoShowProtocol = Flag32(kKeyAutoShowProtocol, -1);
    AllowPrint = Flag32(kKeyAllowPrint, -1);
    ProtocolEditor = Option(kKeyProtocolEditor, QString::fromLatin1(kSystemWordProcessor));
    GreyScale = Flag16(kKeyGreyScale, 0);
    OfferDataDir = Flag16(kKeyOfferDataDir, 0);
}

}  // namespace kv
