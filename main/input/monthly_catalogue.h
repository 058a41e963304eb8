// The boundary-conditions catalogue as the monthly-climate form reaches it:
// the pick of a locality or room into the month table, the quick insertion
// of the standard conditions, their display and their dialog. The
// catalogues fill these hooks at start (RegisterCatalogues); a command that
// finds its hook empty is a programming error (main/core/required_hook.h).
// Without catalogueVisible (the form tested on its own) the catalogue counts
// as never visible.
#pragma once

#include <functional>

namespace kv {

class frmFileboxMMV;

struct MonthlyCatalogueHooks {
    std::function<void(frmFileboxMMV&)> pick;            // Pomůcky, "K&atalog okrajových  podmínek"
    std::function<void(frmFileboxMMV&)> insertStandard;  // cmdInsert
    std::function<void(frmFileboxMMV&)> showStandard;    // cmdInfo
    std::function<void(frmFileboxMMV&)> changeStandard;  // cmdSet
    // The catalogue window is visible: the form's boxes skip their range
    // check while the focus leaves them for it.
    std::function<bool()> catalogueVisible;
};

void SetMonthlyCatalogueHooks(MonthlyCatalogueHooks hooks);
const MonthlyCatalogueHooks& MonthlyCatalogue();

}  // namespace kv
