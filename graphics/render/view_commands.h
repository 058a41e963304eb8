// The view commands of the main window and what a redraw enables.
//
// Every view button and view menu item is one rule: its mode, how it
// assigns the colours of a field view, and whether the view asks its
// question (section, isotherm values, colour range) before drawing.
// ApplyViewCommand sets the flags and the mode; the window then redraws.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "graphics/render/view_state.h"

namespace kv::graphics {

enum class ColourAssignment { None, ByDetail, ByUser };

struct ViewCommandRule {
    const char* control;  // the button or menu item
    int32_t mode;
    ColourAssignment colours;
    bool asks;
};

// The 22 commands, buttons before their menu items.
const std::vector<ViewCommandRule>& ViewCommandRules();
// The rule of a control; nullptr when the control is no view command.
const ViewCommandRule* FindViewCommand(std::string_view control);

// Choosing the view that is shown keeps the loaded values (for a choice by
// the detail only while the range was the detail's too); a command that
// asks sets AskSection, one that does not leaves it; the colour assignment
// sets UserRange; then the mode.
void ApplyViewCommand(ViewState& state, const ViewCommandRule& rule);

// What a redraw of the view enables. The scroll bars are enabled while the
// zoom is above 1 and are never disabled by a redraw.
struct ToolEnabling {
    bool rotation = false;      // LEFT, UP, DOWN, RIGHT and mnuLeft, mnuUp, mnuDown, mnuRight
    bool azimut = false;        // AZIMUT and MnuAzimut
    bool sect = false;          // SECT and mnuSect
    bool krok = false;          // mnuKrok
    bool regionFilter = false;  // Combo1
    bool zoom = false;          // ZOOMP, ZOOMM, BESTFIT
    bool fem = false;           // FEM and mnuPrvky
    bool mouse = false;         // MOUSE and mnuMouse
    bool enableScrollBars = false;
    friend bool operator==(const ToolEnabling&, const ToolEnabling&) = default;
};
ToolEnabling RedrawEnabling(int32_t viewMode, float zoomFactor);

}  // namespace kv::graphics
