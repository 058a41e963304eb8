// The views drawn into the main window: RedrawView of graphics/render run
// with the window's pictures, its dialogs and message boxes, its display
// lists replayed into Picture1 and frmLegenda.
#pragma once

#include <optional>
#include <string>

#include "graphics/render/result_views.h"

class frmGrafika;

namespace kv::graphics {

// ViewUi over the window's dialogs (view_dialog_calls.h), the message box,
// the hourglass and the graphics string table; result files are opened with
// OpenForInput and its retry box.
class WindowViewUi : public ViewUi {
public:
    std::optional<std::string> ReadResultFile(const std::string& path) override;
    void AskSection(ViewState& state, const GraphicsTask& task, int captionId) override;
    bool AskIsotherms2D(ViewState& state, const GraphicsTask& task) override;
    bool AskIsotherms3D(ViewState& state) override;
    bool AskColourRange(ViewState& state, bool temperature, float dataMin, float dataMax) override;
    void Message(const std::string& text, Icon icon, const std::string& title) override;
    void Beep() override;
    void Hourglass(bool busy) override;
    std::string Text(int id) const override;
};

// The window's pictures and options as the views see them.
ViewCanvas WindowViewCanvas(const frmGrafika& window);

// The drawView hook: draws the current view into the window; a mode without
// a view leaves both pictures as they are.
void DrawWindowView(frmGrafika& window);

}  // namespace kv::graphics
