// What differs between the programs that print rich text and set up the
// page: the string table and the ids of their texts, the settings keys, and
// whether the page setup offers the two print types.
#pragma once

#include "common/printing/print_settings.h"
#include "platform/qt/strings.h"

#include <array>

namespace kv {

struct PrintVariant {
    plat::StringTable table;
    PrintSettingKeys keys;
    bool hasPrintType;                 // the print-type group and its explanation
    std::array<bool, 4> editableMargins;  // txtB(0..3): left, right, top, bottom;
                                          // the others are disabled with their labels

    // Page setup texts.
    int caption;                       // "Nastavení stránky"
    int marginsFrame;                  // Frame1
    std::array<int, 4> marginLabels;   // Label1(0..3)
    int explanation;                   // Label2
    int typeFrame;                     // Frame2
    std::array<int, 2> typeOptions;    // optTisk(0..1)
    int ok, cancel;
    // Printing texts.
    int printTitle;                    // the print dialog's title
    int printerSetupTitle;             // the printer set-up's title (0: none)
    int warningTitle;                  // title of the message boxes
    int noPrintableArea;               // margins that leave nothing of the sheet
    int printFailed;                   // the printing system refused or failed
    // The default region of the sheet (loading, orientation changes).
    DefaultRegionFn defaultRegion;
    // The page setup's OK refuses margins that leave no printable area;
    // without it they are stored as typed and printing refuses them.
    bool okRefusesEmptyRegion;
};

// Evalora and Evalisk: the main table, "PrintC…".
extern const PrintVariant kEvaluationPrinting;
// Pagemo: its own table, "PrintT…".
extern const PrintVariant kViewerPrinting;

}  // namespace kv
