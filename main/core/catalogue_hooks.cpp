#include "common/texts.h"
#include "main/core/catalogue_hooks.h"

#include <QWidget>

#include "common/files.h"
#include "common/numbers.h"
#include "main/core/required_hook.h"
#include "main/core/shared_state.h"
#include "platform/qt/strings.h"
#include "platform/qt/ui.h"

namespace kv {

namespace {

CatalogueHooks& Hooks() {
    static CatalogueHooks hooks;
    return hooks;
}

DetailCatalogueHooks& DetailHooks() {
    static DetailCatalogueHooks hooks;
    return hooks;
}

BoundaryCatalogueHooks& BoundaryHooks() {
    static BoundaryCatalogueHooks hooks;
    return hooks;
}


// Steps 1 and 2 of the protocol; true when the window may be shown.
bool CatalogueReady() {
    if (!MaterialsCatalogueFileExists()) {
        plat::Beep();
        plat::MsgBox(T(26) + QStringLiteral("\r\n") + T(97), plat::vbExclamation, T(28));
        return false;
    }
    if (!RequiredHook(Hooks().loadAndCheck, "materials catalogue")()) {
        plat::Beep();
        plat::MsgBox(T(6487) + QStringLiteral(" KATAL32.MDB ") + T(6488), plat::vbCritical, T(28));
        return false;
    }
    return true;
}

class CallerHourglass {
public:
    explicit CallerHourglass(QWidget* caller) : caller_(caller) {
        if (caller_) caller_->setCursor(Qt::WaitCursor);
    }
    ~CallerHourglass() {
        if (caller_) caller_->unsetCursor();
    }

private:
    QWidget* caller_;
};

QString SystemDecimal(QString text) {
    ToSystemDecimal(text);
    return text;
}

}  // namespace

void SetCatalogueHooks(CatalogueHooks hooks) { Hooks() = std::move(hooks); }
bool CatalogueHooksSet() { return bool(Hooks().loadAndCheck); }

bool MaterialsCatalogueFileExists() { return FileExists(JoinPath(CatDir, QStringLiteral("KATAL32.MDB"))); }

std::optional<CatalogueMaterial> PickCatalogueMaterial(QWidget* caller, bool homeKeyFirst, bool* shown) {
    if (shown) *shown = false;
    if (!CatalogueReady()) return std::nullopt;
    {
        CallerHourglass busy(caller);
        if (homeKeyFirst && Hooks().queueHomeKey) Hooks().queueHomeKey();
        if (shown) *shown = true;
        Hooks().showModal(true);
    }
    const QString lambda = Hooks().lambdaText();
    if (lambda == QLatin1String("-100")) return std::nullopt;
    CatalogueMaterial m;
    m.name = Hooks().nameText();
    m.lambda = SystemDecimal(lambda);
    m.heat = SystemDecimal(Hooks().heatText());
    m.density = SystemDecimal(Hooks().densityText());
    m.mu = SystemDecimal(Hooks().muText());
    const QString d = Hooks().thicknessText();
    m.thickness = d.isEmpty() ? QStringLiteral("0") : SystemDecimal(d);
    return m;
}

MissingCatalogueValues TellMissingCatalogueValues(const CatalogueMaterial& m, bool takesLambda, bool takesMu) {
    MissingCatalogueValues missing;
    missing.lambda = takesLambda && !(StrToSingle(m.lambda) > 0.0f);
    missing.mu = takesMu && !(StrToSingle(m.mu) > 0.0f);
    if (!missing.any()) return missing;
    QString text = T(16511) + m.name.trimmed() + T(16512);
    if (missing.lambda) text += kCrLf + T(16513);
    if (missing.mu) text += kCrLf + T(16514);
    text += kCrLf + kCrLf + T(16515);
    plat::Beep();
    plat::MsgBox(text, plat::vbExclamation | plat::vbOKOnly, T(28));
    return missing;
}

void BrowseMaterialsCatalogue(QWidget* caller) {
    if (!CatalogueReady()) return;
    CallerHourglass busy(caller);
    Hooks().showModal(false);
}

void PreloadMaterialsCatalogue() {
    if (CatalogueHooksSet()) Hooks().loadAndCheck();
}

void UnloadMaterialsCatalogue() {
    if (Hooks().unload) Hooks().unload();
}

void SetDetailCatalogueHooks(DetailCatalogueHooks hooks) { DetailHooks() = std::move(hooks); }
bool DetailCatalogueHooksSet() { return bool(DetailHooks().show); }

void ShowDetailCatalogue() { RequiredHook(DetailHooks().show, "detail catalogue")(); }

void CloseDetailCatalogue() {
    if (DetailHooks().close) DetailHooks().close();
}

void SetBoundaryCatalogueHooks(BoundaryCatalogueHooks hooks) { BoundaryHooks() = std::move(hooks); }
bool BoundaryCatalogueHooksSet() { return bool(BoundaryHooks().browse); }

void BrowseBoundaryCatalogue() { RequiredHook(BoundaryHooks().browse, "boundary-conditions catalogue")(); }

void RunFirstStartCheck() {
    if (BoundaryHooks().firstStart) BoundaryHooks().firstStart();
}

}  // namespace kv
