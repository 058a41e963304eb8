// The opener the input editors share: load the default instance under the
// hourglass; when its file could not be opened (the editor has said why) it
// is unloaded again and false returned, else it is centred and shown modally.
#pragma once

#include "platform/qt/forms.h"
#include "platform/qt/twips.h"
#include "platform/qt/ui.h"

namespace kv {

template <class Editor>
bool ShowOpenedEditor() {
    Editor* f = nullptr;
    {
        plat::HourglassGuard hourglass;
        f = &plat::Load<Editor>();
        if (!f->opened()) {
            plat::Unload<Editor>();
            return false;
        }
        plat::CenterForm(*f);
    }
    plat::ShowModal(*f);
    return true;
}

}  // namespace kv
