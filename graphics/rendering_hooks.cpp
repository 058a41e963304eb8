#include "graphics/rendering_hooks.h"

#include <QAction>
#include <QComboBox>

#include "common/numbers.h"
#include "graphics/frmgrafika.h"
#include "graphics/pictar_hooks.h"
#include "graphics/render/section.h"
#include "graphics/view_drawing.h"
#include "platform/qt/picturebox.h"

namespace kv::graphics {

void RegisterRenderingHooks() {
    Hooks().drawView = DrawWindowView;
    Hooks().nearestSectionNode = [](frmGrafika& w, double u, double v) {
        return NearestSectionNode(w.task, w.state, u, v);
    };
}

DrawOptions WindowDrawOptions(const frmGrafika& w) {
    DrawOptions o;
    o.showElements = w.mnuPrvky && w.mnuPrvky->isChecked();
    o.regionFilterActive = w.state.formReady != kFalse && w.Combo1 && w.Combo1->currentIndex() > 0;
    if (o.regionFilterActive && w.Combo2 && w.Combo2->currentIndex() >= 0)
        o.selectedLambda = kv::StrToSingle(w.Combo2->itemText(w.Combo2->currentIndex()));
    return o;
}

Viewport PictureViewport(const frmGrafika& w) {
    return MakeViewport(w.Picture1->ScaleWidthTwips(), w.Picture1->ScaleHeightTwips(), w.state.displayRatio);
}

}  // namespace kv::graphics
