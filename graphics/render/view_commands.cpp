#include "graphics/render/view_commands.h"

namespace kv::graphics {

const std::vector<ViewCommandRule>& ViewCommandRules() {
    using C = ColourAssignment;
    static const std::vector<ViewCommandRule> rules = {
        {"cmdKontrola1", kViewRegions, C::None, false},
        {"mnuKontrola1", kViewRegions, C::None, false},
        {"cmdKontrola2", kViewConditions, C::None, false},
        {"mnuKontrola2", kViewConditions, C::None, false},
        {"cmdIzobary3D", kViewIsotherms3D, C::None, true},
        {"mnuIzobary3D", kViewIsotherms3D, C::None, true},
        {"cmdTlak3D", kViewTemperature3D, C::ByDetail, false},
        {"mnuTermoV1", kViewTemperature3D, C::ByDetail, false},
        {"mnuTermoV2", kViewTemperature3D, C::ByUser, true},
        {"cmdIzobary2D", kViewIsotherms2D, C::None, true},
        {"mnuIzobary2D", kViewIsotherms2D, C::None, true},
        {"cmdTlak2D", kViewTemperature2D, C::ByDetail, true},
        {"mnuTermo2D1", kViewTemperature2D, C::ByDetail, true},
        {"mnuTermo2D2", kViewTemperature2D, C::ByUser, true},
        {"cmdVlhkost3D", kViewHumidity3D, C::ByDetail, false},
        {"mnuVlhkostV1", kViewHumidity3D, C::ByDetail, false},
        {"mnuVlhkostV2", kViewHumidity3D, C::ByUser, true},
        {"cmdVlhkost2D", kViewHumidity2D, C::ByDetail, true},
        {"mnuHum1", kViewHumidity2D, C::ByDetail, true},
        {"mnuHum2", kViewHumidity2D, C::ByUser, true},
        {"cmdBilance", kViewBalance, C::None, false},
        {"mnuBilance", kViewBalance, C::None, false},
    };
    return rules;
}

const ViewCommandRule* FindViewCommand(std::string_view control) {
    for (const ViewCommandRule& r : ViewCommandRules())
        if (control == r.control) return &r;
    return nullptr;
}

void ApplyViewCommand(ViewState& s, const ViewCommandRule& rule) {
    s.keepResults = kFalse;
    if (s.viewMode == rule.mode &&
        (rule.colours != ColourAssignment::ByDetail || s.userRange == kFalse))
        s.keepResults = kTrue;
    if (rule.asks) s.askSection = kTrue;
    if (rule.colours == ColourAssignment::ByDetail) s.userRange = kFalse;
    if (rule.colours == ColourAssignment::ByUser) s.userRange = kTrue;
    s.viewMode = rule.mode;
}

ToolEnabling RedrawEnabling(int32_t viewMode, float zoomFactor) {
    ToolEnabling e;
    e.zoom = true;
    e.enableScrollBars = zoomFactor > 1.0f;
    switch (viewMode) {
    case kViewRegions:
        e.rotation = e.azimut = e.sect = e.krok = true;
        e.regionFilter = true;
        e.fem = true;
        break;
    case kViewConditions:
    case kViewIsotherms3D:
    case kViewTemperature3D:
    case kViewHumidity3D:
        e.rotation = e.azimut = e.sect = e.krok = true;
        break;
    case kViewIsotherms2D:
    case kViewTemperature2D:
    case kViewHumidity2D:
        e.zoom = false;
        e.fem = e.mouse = true;
        break;
    case kViewBalance:
        e.zoom = false;
        break;
    default:
        break;
    }
    return e;
}

}  // namespace kv::graphics
