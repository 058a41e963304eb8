// The materials catalogue as the main program's core and its editors reach
// it. The catalogue window lives in main/catalogues, which the core must not
// depend on: the program fills these hooks at start (RegisterCatalogues(),
// through RegisterKorvexParts), as it registers the task panel factory. A
// command that finds them empty is a programming error (required_hook.h).
//
// The caller's side of the selection protocol is PickCatalogueMaterial: the
// regions editor, the layer calculators and the favourite dialog all use
// it; the Catalogues menus and toolbars browse through
// BrowseMaterialsCatalogue.
#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace kv {

struct CatalogueHooks {
    // Loads the catalogue window hidden when it is not loaded (opening both
    // databases, reporting a failure itself) and answers whether it is
    // usable (its chkShow is 1).
    std::function<bool()> loadAndCheck;
    // Centres the window, sets cmdPouzit and optPouzit to `selection` and
    // shows it modally; returns when it is hidden.
    std::function<void(bool selection)> showModal;
    // What the window hands back after a selection (read from its controls).
    std::function<QString()> lambdaText;     // txtLambda, "-100" = no choice
    std::function<QString()> nameText;       // txtNazev
    std::function<QString()> heatText;       // txtCp
    std::function<QString()> densityText;    // txtRop
    std::function<QString()> muText;         // txtMip
    std::function<QString()> thicknessText;  // selected entry of cmbD, empty when none
    // Unloads the window when it is loaded.
    std::function<void()> unload;
    // Queues a Home key press for the window, delivered once it is shown
    // (optional).
    std::function<void()> queueHomeKey;
};

void SetCatalogueHooks(CatalogueHooks hooks);
bool CatalogueHooksSet();

// A material handed back by the catalogue; every number text passed through
// ToSystemDecimal. `thickness` is the selected production thickness in
// metres as a plain number ("0" when none is selected).
struct CatalogueMaterial {
    QString name;
    QString lambda;
    QString heat;
    QString density;
    QString mu;
    QString thickness;
};

// "KATAL32.MDB" exists in CatDir (any case).
bool MaterialsCatalogueFileExists();

// The caller's side of the selection protocol: the file must exist (else
// beep, 26 + 97), the window must be usable (else beep, 6487 " KATAL32.MDB "
// 6488); the caller shows the hourglass while the window is shown in
// selection mode. Nothing when the user returned without a choice or a
// refusal was shown. With homeKeyFirst the window gets a Home key press
// when it is shown; `shown`, when given, tells whether it was shown.
std::optional<CatalogueMaterial> PickCatalogueMaterial(QWidget* caller, bool homeKeyFirst = false,
                                                       bool* shown = nullptr);

// What a picked material lacks of the values a caller takes: the catalogue
// holds no number above 0 for them (its insulations and fired-clay masonry
// have no generic λ, its metals and glass no μ; those are the product's
// declared values). When something is missing a beep and one message say so,
// naming the material and asking for the declared value; the caller leaves
// those fields empty rather than taking a 0.
struct MissingCatalogueValues {
    bool lambda = false;
    bool mu = false;
    bool any() const { return lambda || mu; }
};
MissingCatalogueValues TellMissingCatalogueValues(const CatalogueMaterial& m, bool takesLambda, bool takesMu);

// The Catalogues menu entry: the same checks, then the window in browse
// mode (nothing handed back).
void BrowseMaterialsCatalogue(QWidget* caller);

// Start-up: loads the window hidden (its databases open before first use).
void PreloadMaterialsCatalogue();
// End of the main window: unloads the hidden window.
void UnloadMaterialsCatalogue();

// The detail catalogue window (frmCatal), filled by RegisterCatalogues() too.
struct DetailCatalogueHooks {
    // Loads the window (reading the index), centres it and shows it
    // modally; a window whose loading failed closes at once.
    std::function<void()> show;
    // Closes the window when it is open (a detail has become a task).
    std::function<void()> close;
};
void SetDetailCatalogueHooks(DetailCatalogueHooks hooks);
bool DetailCatalogueHooksSet();
// The Catalogues menu entry, after its checks of the index: the window.
void ShowDetailCatalogue();
// OpenTaskWindow's first step.
void CloseDetailCatalogue();

// The boundary-conditions catalogue (frmKatPodm) and the first-start
// takeover of the previous version's materials catalogue, filled by
// RegisterCatalogues() too.
struct BoundaryCatalogueHooks {
    // Loads the window; when its database opened, shows it in browse mode
    // (else the open message); unloads it.
    std::function<void()> browse;
    // Main's first step: FirstStart and the takeover offer.
    std::function<void()> firstStart;
};
void SetBoundaryCatalogueHooks(BoundaryCatalogueHooks hooks);
bool BoundaryCatalogueHooksSet();
// The Catalogues menu entry after its file check: the window.
void BrowseBoundaryCatalogue();
// Main's first step; without hooks FirstStart is left as it is, so the
// offer still comes in a program that has the catalogues.
void RunFirstStartCheck();

}  // namespace kv
