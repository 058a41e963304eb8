// The print settings of a program: the print region on the sheet, the
// orientation it was made for and the print type, kept in the settings
// store under a key set of the program.
//
// The region is in twips from the sheet's top left corner (the sheet of the
// program's printer in its current orientation, platform/qt/printer.h).
// The default region leaves a twentieth of the sheet on every side. A
// region made for another orientation no longer fits: loading, and the
// printer set-up, replace it by the default in memory (nothing is stored).
#pragma once

#include <cstdint>

namespace kv {

// Print type: individually set margins, without pictures, or the printer's
// own page layout, with pictures.
inline constexpr int16_t kOwnMargins = -1;
inline constexpr int16_t kStandardMargins = 0;

struct PrintSettings {
    float left = 0, top = 0, width = 0, height = 0;  // twips
    int16_t orientation = 1;                          // 1 portrait, 2 landscape
    int16_t type = kOwnMargins;
};

// Keys in section "Settings" of the application key; `type` may be null
// for a program without print types.
struct PrintSettingKeys {
    const char* left;
    const char* top;
    const char* width;
    const char* height;
    const char* orientation;
    const char* type;
};
extern const PrintSettingKeys kEvaluationPrintKeys;  // "PrintCLeft" ... "PrintCMargins"
extern const PrintSettingKeys kViewerPrintKeys;      // "PrintTLeft" ... "PrintTMargins"

// The default region of a sheet: left = width / 20, top = height / 20,
// width × 18 / 20, height × 18 / 20 (Singles).
PrintSettings DefaultPrintRect(int sheetWidthTwips, int sheetHeightTwips);

// A program's default region of a sheet of that many twips (DefaultPrintRect
// unless the program has its own).
using DefaultRegionFn = PrintSettings (*)(int sheetWidthTwips, int sheetHeightTwips);

// Reads the six settings with the defaults of the program's printer (its
// default region and orientation, type −1); a value that is missing or
// does not read as a number takes its default. Then FollowPrinterOrientation.
PrintSettings LoadPrintSettings(const PrintSettingKeys& keys,
                                DefaultRegionFn defaults = DefaultPrintRect);

// When the settings were made for another orientation than the printer's:
// the default region of the printer's sheet, its orientation and type −1
// (in memory only). True when it replaced them.
bool FollowPrinterOrientation(PrintSettings& settings, DefaultRegionFn defaults = DefaultPrintRect);

// Stores, in this order, left, top, width, height (each as the system's
// default number text, "595,2" under a decimal comma), the orientation
// ("1"/"2") and the type ("-1"/"0"). False when the store cannot be written.
bool StorePrintSettings(const PrintSettingKeys& keys, const PrintSettings& settings);

// True when the region leaves a printable width and height on the sheet
// (margins rounded to whole twips as printing rounds them).
bool HasPrintableArea(const PrintSettings& settings, int sheetWidthTwips, int sheetHeightTwips);

}  // namespace kv
