// The views of the graphics program and their legends, drawn by RedrawView
// as two display lists: the picture (Picture1) and the legend (frmLegenda),
// both in twips of the pictures' inner areas.
//
// A view reads its result file only when KeepResults is not −1, asks its
// questions (section, isotherm values, colour range) only when AskSection
// is −1, and asks and tells through ViewUi, so the same code runs under the
// main window's dialogs and under a test's script. Node values are replaced
// only by a result file read whole (graphics/render/result_files.h); a file
// that cannot be used is told with its name and line, and nothing is drawn.
//
// Legends: a picture 100 units wide and 500 high; the font is fitted so that
// about 18 lines of "zk" fill the height (steps of 0.5 pt); legend line L
// stands L text heights from the top, line 0 five units down; the title is
// the task's title trimmed, at most 20 characters and "...", in capitals.
// Colour boxes come after the texts, in whole twips.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "graphics/render/projection.h"
#include "graphics/render/task_model.h"
#include "graphics/render/view_commands.h"
#include "graphics/render/view_state.h"
#include "platform/core/drawlist.h"

namespace kv::graphics {

// What a view asks of and tells the user. The main window implements it over
// the dialogs and message boxes; tests script it.
class ViewUi {
public:
    virtual ~ViewUi() = default;
    // The bytes of a result file opened with the retry box of the file
    // errors; nothing when the opening gave up (a missing file silently).
    virtual std::optional<std::string> ReadResultFile(const std::string& path) = 0;
    // The section dialog with the caption `captionId` (335 or 376): the plane
    // and the grid line are left as chosen, whichever button closed it.
    virtual void AskSection(ViewState& state, const GraphicsTask& task, int captionId) = 0;
    // The isotherm dialogs: true after OK (the eight values taken), false
    // after Storno (values kept; the 2D dialog may have changed the section
    // and RangeMin/RangeMax).
    virtual bool AskIsotherms2D(ViewState& state, const GraphicsTask& task) = 0;
    virtual bool AskIsotherms3D(ViewState& state) = 0;
    // The range dialog, offering the detail's range dataMin … dataMax: true
    // with RangeMin/RangeMax typed; false with KeepResults 0 and both −100.
    virtual bool AskColourRange(ViewState& state, bool temperature, float dataMin, float dataMax) = 0;
    enum class Icon { Warning, Error };
    virtual void Message(const std::string& text, Icon icon, const std::string& title) = 0;
    virtual void Beep() = 0;
    virtual void Hourglass(bool busy) = 0;  // nested: each true is followed by one false
    // A text of the graphics program's string table, UTF-8.
    virtual std::string Text(int id) const = 0;
};

// The two pictures a view draws into and what the drawings read of the window.
struct ViewCanvas {
    double pictureWidthTwips = 0, pictureHeightTwips = 0;  // Picture1's inner area
    double legendWidthTwips = 2340, legendHeightTwips = 3120;  // frmLegenda's inner area
    double legendOuterWidthTwips = 2340;  // frmLegenda with its border
    const plat::TextMetrics* metrics = nullptr;
    DrawOptions options;
    char decimalSeparator = '.';
};

struct ViewDrawing {
    bool drawn = false;  // false (mode 6 and unknown modes): both pictures left as they were
    plat::DrawList picture, legend;
    // The user scale a view leaves on Picture1 (0 × 0: twips).
    double scaleWidth = 0, scaleHeight = 0;
    ToolEnabling enabling;
};

// Enables the tools of the current view mode and draws its view. Changes
// of the state: node values, RangeMin/RangeMax, the remembered data ranges,
// the isotherm values, the balance, KeepResults (a cancelled range), the
// angles (view 0 limits them), the section (its dialog) and its scale.
ViewDrawing RedrawView(GraphicsTask& task, ViewState& state, const std::string& taskStem,
                       const ViewCanvas& canvas, ViewUi& ui);

// The legend's font size: from height / 20 points down in steps of 0.5 until
// a line is no taller than `heightTwips` (at least one step; never below 1).
double FitLegendFontSize(const plat::TextMetrics& metrics, double heightTwips);

// The title line of a legend: trimmed, at most 20 characters and "...",
// upper case (UTF-8, Czech letters included).
std::string LegendTitle(const std::string& taskTitle);

}  // namespace kv::graphics
