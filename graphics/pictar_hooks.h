// What the main window of the graphics program calls but does not own: the
// drawing of each view, the navigation dialogs, the picture output and the
// material legend. The areas that build them set these at start-up (and
// tests set stand-ins); an empty hook leaves its command without effect
// beyond the redraw the command makes itself.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

class frmGrafika;

namespace kv::graphics {

struct PictarHooks {
    // Draws the current view into Picture1 and its legend into frmLegenda;
    // without it only the legend's title is drawn.
    std::function<void(frmGrafika&)> drawView;
    // The section node nearest to (u, v) in metres, for the mouse readout.
    std::function<int32_t(frmGrafika&, double u, double v)> nearestSectionNode;
    // The view-angle (frmAzimut), cut-out (frmSection) and rotation-step
    // (frmKrok) dialogs; each sets the view state itself.
    std::function<void(frmGrafika&)> showAzimut, showSection, showKrok;
    // The display-ratio dialog (frmPomer) shown with `ratioText`: the text of
    // its box after "ANO", nothing after "NE".
    std::function<std::optional<QString>(frmGrafika&, const QString& ratioText)> showPomer;
    // Picture output and the material legend.
    std::function<void(frmGrafika&)> copyPicture, savePicture, printPicture, pageSetup,
        printerSetup, materialLegend;
};

PictarHooks& Hooks();

}  // namespace kv::graphics
