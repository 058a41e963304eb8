#include "common/printing/print_settings.h"

#include "common/numbers.h"
#include "platform/core/numtext.h"
#include "platform/qt/printer.h"
#include "platform/qt/settings.h"

#include <cmath>

namespace kv {

const PrintSettingKeys kEvaluationPrintKeys = {"PrintCLeft",   "PrintCTop",    "PrintCWidth",
                                               "PrintCHeight", "PrintCOrient", "PrintCMargins"};
const PrintSettingKeys kViewerPrintKeys = {"PrintTLeft",   "PrintTTop",    "PrintTWidth",
                                           "PrintTHeight", "PrintTOrient", "PrintTMargins"};

namespace {

const char* kSection = "Settings";

char Separator() { return char(SystemDecimalSeparator().unicode()); }

QString Stored(const char* key) {
    return plat::GetSetting(QString::fromLatin1(plat::kAppKey), QString::fromLatin1(kSection),
                            QString::fromLatin1(key));
}

float ReadSingle(const char* key, float fallback) {
    float value = 0;
    if (!plat::ParseSingle(Stored(key).toStdString(), Separator(), value)) return fallback;
    return value;
}

int16_t ReadInteger(const char* key, int16_t fallback) {
    double number = 0;
    int16_t value = 0;
    if (!plat::ParseNumber(Stored(key).toStdString(), Separator(), number)) return fallback;
    if (!plat::CInt(number, value)) return fallback;
    return value;
}

bool Save(const char* key, const QString& value) {
    return plat::SaveSetting(QString::fromLatin1(plat::kAppKey), QString::fromLatin1(kSection),
                             QString::fromLatin1(key), value);
}

QString SingleText(float value) { return QString::fromStdString(plat::SingleText(value, Separator())); }

}  // namespace

PrintSettings DefaultPrintRect(int sheetWidthTwips, int sheetHeightTwips) {
    PrintSettings s;
    s.left = float(sheetWidthTwips) / 20;
    s.top = float(sheetHeightTwips) / 20;
    s.width = float(sheetWidthTwips) * 18 / 20;
    s.height = float(sheetHeightTwips) * 18 / 20;
    return s;
}

PrintSettings LoadPrintSettings(const PrintSettingKeys& keys, DefaultRegionFn defaults) {
    const PrintSettings d = defaults(plat::SheetWidthTwips(), plat::SheetHeightTwips());
    PrintSettings s;
    s.left = ReadSingle(keys.left, d.left);
    s.top = ReadSingle(keys.top, d.top);
    s.width = ReadSingle(keys.width, d.width);
    s.height = ReadSingle(keys.height, d.height);
    s.orientation = ReadInteger(keys.orientation, plat::PrinterOrientation());
    s.type = keys.type ? ReadInteger(keys.type, kOwnMargins) : kOwnMargins;
    FollowPrinterOrientation(s, defaults);
    return s;
}

bool FollowPrinterOrientation(PrintSettings& settings, DefaultRegionFn defaults) {
    const int16_t orientation = plat::PrinterOrientation();
    if (settings.orientation == orientation) return false;
    settings = defaults(plat::SheetWidthTwips(), plat::SheetHeightTwips());
    settings.orientation = orientation;
    settings.type = kOwnMargins;
    return true;
}

bool StorePrintSettings(const PrintSettingKeys& keys, const PrintSettings& s) {
    bool ok = Save(keys.left, SingleText(s.left));
    ok = Save(keys.top, SingleText(s.top)) && ok;
    ok = Save(keys.width, SingleText(s.width)) && ok;
    ok = Save(keys.height, SingleText(s.height)) && ok;
    ok = Save(keys.orientation, QString::number(s.orientation)) && ok;
    if (keys.type) ok = Save(keys.type, QString::number(s.type)) && ok;
    return ok;
}

bool HasPrintableArea(const PrintSettings& s, int sheetWidthTwips, int sheetHeightTwips) {
    const long left = std::lround(s.left), top = std::lround(s.top);
    const long right = std::lround(sheetWidthTwips - s.width - s.left);
    const long bottom = std::lround(sheetHeightTwips - s.height - s.top);
    return sheetWidthTwips - right - left > 0 && sheetHeightTwips - bottom - top > 0;
}

}  // namespace kv
