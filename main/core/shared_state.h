// The main program's process-wide state: the options read at start-up, the
// four directories, the values set by the start procedure and the main
// window, and the answers that dialogs leave for their callers. The forms
// read and write these variables directly.
//
// Flags are whole numbers: -1 on, 0 off, stored in the settings as that text.
#pragma once

#include "common/numbers.h"
#include "common/program_state.h"  // CountryCode

#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace plat {
class HeldFolder;
}

namespace kv {

// ---- settings locations ----
inline constexpr const char* kSettingsSection = "Settings";

// Keys of the options in section "Settings".
inline constexpr const char* kKeyLimitCheck = "Control";
inline constexpr const char* kKeyConsistencyCheck = "Advice";
inline constexpr const char* kKeyAutoDate = "Date";
inline constexpr const char* kKeyAutoUserName = "Name";
inline constexpr const char* kKeyUserName = "User";
inline constexpr const char* kKeyAutoDeleteResults = "DataChange";
inline constexpr const char* kKeyPreferInternalEditor = "Insider";
inline constexpr const char* kKeyAutoShowProtocol = "Show";
inline constexpr const char* kKeyAllowPrint = "Print";
inline constexpr const char* kKeyProtocolEditor = "Edit";
inline constexpr const char* kKeyGreyScale = "GreyScale";
inline constexpr const char* kKeyOfferDataDir = "ImplicDirectory";
inline constexpr const char* kKeyHideFirstDialog = "FirstDialog";

// Sections and keys of the directories.
inline constexpr const char* kDataDirSection = "Data Directory";
inline constexpr const char* kDataDirKey = "Directory";
inline constexpr const char* kCatDirSection = "Catalogue Directory";
inline constexpr const char* kCatDirKey = "CatDirectory";
inline constexpr const char* kDetailCatDirSection = "Detail Catalogue Directory";
inline constexpr const char* kDetailCatDirKey = "Directory";
inline constexpr const char* kBoundaryCatDirSection = "Boundary Directory";
inline constexpr const char* kBoundaryCatDirKey = "BDirectory";

// The external editor value that means the system's word processor.
inline constexpr const char* kSystemWordProcessor = "WRITE";

// ---- options (read by ReadSettings; written also by the option dialogs) ----
extern int32_t LimitCheck;            // Control, -1: warn about values out of range
extern int32_t ConsistencyCheck;      // Advice, -1: advice in the layer calculators
extern int32_t AutoDate;              // Date, -1: today's date into an empty header
extern int32_t AutoUserName;          // Name, -1: UserName into an empty header
extern QString UserName;              // User, the part before the first comma
extern int16_t AutoDeleteResults;     // DataChange, -1: back up and delete stale results
extern int32_t PreferInternalEditor;  // Insider, -1: protocol in the protocol viewer
extern int32_t AutoShowProtocol;      // Show, -1: show the protocol after a calculation
extern int32_t AllowPrint;            // Print, -1: the protocol viewer may print
extern QString ProtocolEditor;        // Edit, "WRITE" or the path of a program
extern int16_t GreyScale;             // GreyScale, -1: grey protocol
extern int16_t OfferDataDir;          // ImplicDirectory, -1: file dialogs start in DataDir

// ---- directories (read, tested and stored back while the main window loads) ----
extern QString DataDir;
extern QString CatDir;
extern QString DetailCatDir;
extern QString BoundaryCatDir;

// Their defaults: the program folder followed by "DAT", the program folder,
// the program folder followed by "KAT", the program folder.
QString DefaultDataDir();
QString DefaultCatDir();
QString DefaultDetailCatDir();
QString DefaultBoundaryCatDir();

// ---- set by the start procedure and the main window ----
extern int32_t HideFirstDialog;       // Settings\FirstDialog, 0 = show the start dialog
// CountryCode ("CZ" or "SK") lives in common/program_state.h.
// The decimal-separator flag of the number-text procedures; the same
// variable as DecimalIsDot.
inline bool& DecimalPointIsDot = DecimalIsDot;

// ---- task and dialog state ----
extern QString TaskName;              // task being created, opened or saved; empty = cancelled
extern QString TaskDir;               // its directory

// One slot of the open-task table.
struct TaskSlot {
    QString Path;                     // the task's directory
    int32_t Free = 0;                 // 0 while its window is open, -1 once closed
    // The task's folder, held from the task's opening (or making, or Save
    // as) until its window has closed, and guarded (plat::GuardFolder): what
    // the task writes goes there, and only while its name still leads there.
    std::shared_ptr<const plat::HeldFolder> Folder;
};
// The open-task table and its task windows, parallel and numbered from 1 by
// the windows' tags: element 0 of both is never used, so the number of
// slots is size() - 1.
extern std::vector<TaskSlot> TaskSlots;
extern std::vector<QPointer<QWidget>> TaskWindows;

extern int16_t DataChanged;           // -1: edited data differ from their backup
extern QString HelpResult;            // answer of the input-help dialogs, empty = none
extern int32_t GoToFormNumber;        // answer of the go-to dialog
extern int32_t CurrentRow;            // row 1..10 of the table editors holding the focus
extern int32_t VolbaVlozeni;          // insert-row answer: 1 before, 2 after, 0 cancelled

// ---- standard boundary conditions (read by the monthly-climate form when it
// loads, written by the standard-conditions dialog) ----
extern float GlobTi;                  // GlobTi, standard interior temperature Ti, °C
extern float GlobDelta;               // GlobDelta, surcharge ΔTai, K
extern float GlobTap;                 // GlobTap, design interior air temperature Tai, °C
extern float GlobFii;                 // GlobFii, interior relative humidity RHi, %
extern QString GlobLoc;               // GlobLoc, catalogue name of the exterior locality
extern QString GlobRoom;              // GlobRoom, catalogue name of the interior room kind

// ---- axis intervals of the solver input (written by the task panel's
// ReadTrnAxes, read by the axis insertion dialog frmInputAxis) ----
// Entry k (1..kAxisStepMax) is the width in m from axis k to axis k + 1;
// element 0 is never used. The counts are the filled entries, 0 before any
// reading.
inline constexpr int kAxisStepMax = 49;
using AxisStepTable = std::array<float, kAxisStepMax + 1>;
extern AxisStepTable AxisStepsX, AxisStepsY, AxisStepsZ;
extern int16_t AxisStepCountX, AxisStepCountY, AxisStepCountZ;

// Reads the twelve options of section "Settings", each with its default, in
// the order of the list above; UserName keeps only the text before its first
// comma. A value that is no whole number counts as missing.
void ReadSettings();

}  // namespace kv
