// The boundary-conditions catalogue as the monthly-climate form uses it: the
// pick of a locality or room into the month grid, the quick insertion of the
// standard conditions, their display and their dialog. RegisterCatalogues()
// puts these into the form's hooks (main/input/monthly_catalogue.h).
//
// Every value taken over is the catalogue text read as a number and
// written in the system's text form of that single-precision number. A room
// record's temperatures are shifted from the catalogue's ΔTai to the one
// the user confirms (limited to −5 … 5).
#pragma once

namespace kv {

class frmFileboxMMV;

void PickFromConditionCatalogue(frmFileboxMMV& form);
void InsertStandardConditions(frmFileboxMMV& form);    // cmdInsert
void ShowStandardConditions(frmFileboxMMV& form);      // cmdInfo
void ChangeStandardConditions(frmFileboxMMV& form);    // cmdSet
// The catalogue window is loaded and shown.
bool BoundaryCatalogueVisible();

// The caller's checks before showing the catalogue: the file (beep,
// 6165 + 97) and the window's open flag (beep, 6487 " OPODM32.MDB " 6488).
bool BoundaryCatalogueReady();

}  // namespace kv
