#include "graphics/view_drawing.h"

#include "common/files.h"
#include "common/numbers.h"
#include "common/texts.h"
#include "graphics/frmgrafika.h"
#include "graphics/rendering_hooks.h"
#include "graphics/view_dialog_calls.h"
#include "platform/core/filetable.h"
#include "platform/core/textfile.h"
#include "platform/qt/picturebox.h"
#include "platform/qt/strings.h"
#include "platform/qt/twips.h"
#include "platform/qt/ui.h"

namespace kv::graphics {

std::optional<std::string> WindowViewUi::ReadResultFile(const std::string& path) {
    const int number = kv::OpenForInput(QString::fromStdString(path));
    if (number == 0) return std::nullopt;
    std::optional<std::string> bytes;
    if (plat::TextReader* in = plat::Files().Reader(number)) bytes = in->Bytes();
    plat::Files().Close(number);
    return bytes;
}

void WindowViewUi::AskSection(ViewState& state, const GraphicsTask& task, int captionId) {
    AskSectionPlane(state, task, captionId);
}

bool WindowViewUi::AskIsotherms2D(ViewState& state, const GraphicsTask& task) {
    return kv::graphics::AskIsotherms2D(state, task);
}

bool WindowViewUi::AskIsotherms3D(ViewState& state) { return kv::graphics::AskIsotherms3D(state); }

bool WindowViewUi::AskColourRange(ViewState& state, bool temperature, float dataMin, float dataMax) {
    return kv::graphics::AskColourRange(state, temperature, dataMin, dataMax);
}

void WindowViewUi::Message(const std::string& text, Icon icon, const std::string& title) {
    plat::MsgBox(QString::fromStdString(text),
                 plat::vbOKOnly | (icon == Icon::Error ? plat::vbCritical : plat::vbExclamation),
                 QString::fromStdString(title));
}

void WindowViewUi::Beep() { plat::Beep(); }

void WindowViewUi::Hourglass(bool busy) { plat::SetBusyCursor(busy); }

std::string WindowViewUi::Text(int id) const {
    return kv::U8(plat::LoadResString(plat::StringTable::Graphics, id));
}

ViewCanvas WindowViewCanvas(const frmGrafika& w) {
    ViewCanvas c;
    c.pictureWidthTwips = w.Picture1->ScaleWidthTwips();
    c.pictureHeightTwips = w.Picture1->ScaleHeightTwips();
    c.legendWidthTwips = w.frmLegenda->ScaleWidthTwips();
    c.legendHeightTwips = w.frmLegenda->ScaleHeightTwips();
    c.legendOuterWidthTwips = plat::WidthTwips(*w.frmLegenda);
    c.metrics = &w.frmLegenda->Metrics();
    c.options = WindowDrawOptions(w);
    c.decimalSeparator = kv::DecimalSeparatorChar().toLatin1();
    return c;
}

void DrawWindowView(frmGrafika& w) {
    WindowViewUi ui;
    ViewDrawing d = RedrawView(w.task, w.state, w.taskStem, WindowViewCanvas(w), ui);
    if (!d.drawn) return;
    w.Picture1->SetDrawList(std::move(d.picture));
    if (d.scaleWidth > 0 && d.scaleHeight > 0) w.Picture1->SetUserScale(d.scaleWidth, d.scaleHeight);
    else w.Picture1->SetTwipScale();
    w.frmLegenda->SetDrawList(std::move(d.legend));
}

}  // namespace kv::graphics
