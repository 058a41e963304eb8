// What tells the two evaluation programs apart. Evalisk's window is
// Evalora's, with another second page, other texts and other rules for the
// results it reads; the differences are these values, never a second form.
#pragma once

namespace kv::eval {

enum class Standard { Csn, Stn };

struct WizardVariant {
    Standard standard;
    const char* programName;       // "Evalora", "Evalisk"
    int introText;                 // Label1(0) on the first page
    int conditionsHeading;         // Panel3D2(0) on the second page
    int protocolHeading;           // Panel3D2(4) on the third page
    // Evalora stores a negative fRsi as 0 and offers Next only for an
    // environment whose fRsi is not 0; Evalisk keeps and evaluates it.
    bool negativeFactorIsZero;
    bool nextNeedsTempFactor;
    // Evalora presets Mc,a −1 (no balance) before reading; Evalisk leaves
    // 0, which its evaluation takes as no balance as well.
    float noBalanceMca;
    // Evalora's second page: the design interior temperature θai − ΔTai
    // with the surcharge box and its dialog, the exterior temperature of
    // the calculation and the kind of space. Evalisk's: θai itself, the
    // heat transfer of the inner surface and the heating mode.
    bool surcharge;
    // Evalora sets the country code "CZ" for the surcharge dialog.
    const char* countryCode;       // empty: none
};

extern const WizardVariant kEvaloraWizard;
extern const WizardVariant kEvaliskWizard;

}  // namespace kv::eval
