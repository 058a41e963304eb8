// How the graphics program shows its view dialogs: the navigation items of
// the main window (through PictarHooks) and the questions the views ask
// before they draw. Each call loads the dialog, places it, shows it
// modally, takes back what it hands over and unloads it.
#pragma once

#include <QString>
#include <optional>

#include "graphics/render/task_model.h"
#include "graphics/render/view_state.h"

class frmGrafika;

namespace kv::graphics {

// Fills the hooks of the dialog items (MnuAzimut and "AZIMUT", mnuSect and
// "SECT", mnuKrok, mnuPomer); called once at start-up.
void InstallViewDialogs();

// frmAzimut at the top left of the screen; it sets Azimuth and Zenith, and
// its preview redraws the window with the loaded values. The window redraws
// after it.
void ShowAzimutDialog(frmGrafika& w);
// frmSection at the top left of the screen; it sets the cut-out and
// ShowHiddenOutline, its preview redraws the window.
void ShowCutOutDialog(frmGrafika& w);
// frmKrok centred; it sets RotationStep and stores "AZStep".
void ShowKrokDialog(frmGrafika& w);
// frmPomer centred with `ratioText`; the box's text after OK, nothing after
// Storno or the close box.
std::optional<QString> ShowPomerDialog(frmGrafika& w, const QString& ratioText);

// ---- the views' questions ----

// frmRez2D centred with caption 335 (temperature) or 376 (humidity, pass
// 376): SectionPlane and SectionAxis are set as chosen, whichever button
// closed it.
void AskSectionPlane(ViewState& state, const GraphicsTask& task, int captionId = 335);

// frmIzot2D centred: the section is chosen as in frmRez2D (kept on either
// button), each choice sets RangeMin and RangeMax to the section's range
// (task.nodeValues); the boxes show `state.isothermValues`. True after OK,
// which replaced the eight values (an empty box −3000); false after Storno,
// which left them.
bool AskIsotherms2D(ViewState& state, const GraphicsTask& task);
// frmIzot centred, showing RangeMin and RangeMax (the detail's range, set
// by the view) and the values; the same hand-back.
bool AskIsotherms3D(ViewState& state);

// frmRange centred for the temperature or the humidity range. RangeMin and
// RangeMax hold the detail's own range on entry (offered by the import
// button, and by the boxes when no range is stored). True after OK:
// RangeMin and RangeMax are the range entered. False after Storno:
// KeepResults is 0 and both ends are −100, so the view draws nothing.
bool AskColourRange(ViewState& state, bool temperature);
// The same with the detail's range given apart from RangeMin and RangeMax
// (the remembered data range of the quantity): the boxes offer the stored
// range, else RangeMin and RangeMax; the import button the detail's range.
bool AskColourRange(ViewState& state, bool temperature, float dataMin, float dataMax);

}  // namespace kv::graphics
