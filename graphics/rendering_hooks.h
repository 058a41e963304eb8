// The rendering's side of the main window: the hooks it fills and what the
// drawing routines of graphics/render read of the window (the element
// display, the region filter, the picture's size).
#pragma once

#include "graphics/render/projection.h"

class frmGrafika;

namespace kv::graphics {

// Sets the hooks the rendering owns (the drawing of the views, the nearest
// section node of the mouse readout); called once at start-up.
void RegisterRenderingHooks();

// mnuPrvky's check mark and the region filter: active once the window is
// ready and Combo1 stands on a conductivity, which Combo2 holds as text.
DrawOptions WindowDrawOptions(const frmGrafika& window);

// Picture1 in twips with the views' user scale (1000 × 1000 · DisplayRatio).
Viewport PictureViewport(const frmGrafika& window);

}  // namespace kv::graphics
