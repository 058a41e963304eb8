#include "main/app/korvex_parts.h"

#include "main/catalogues/register.h"
#include "main/core/catalogue_hooks.h"
#include "main/core/taskwindow.h"
#include "main/input/input_editors.h"
#include "main/input/monthly_catalogue.h"
#include "main/input/register_editors.h"
#include "main/panel/mdichildmerid.h"

namespace kv {

void RegisterKorvexParts() {
    RegisterTaskPanel();
    RegisterCatalogues();
    RegisterInputEditors();
}

QStringList MissingKorvexHooks() {
    QStringList missing;
    const auto need = [&missing](bool set, const char* name) {
        if (!set) missing << QString::fromLatin1(name);
    };
    need(TaskWindowFactorySet(), "task panel");
    need(CatalogueHooksSet(), "materials catalogue");
    need(DetailCatalogueHooksSet(), "detail catalogue");
    need(BoundaryCatalogueHooksSet(), "boundary-conditions catalogue");
    const MonthlyCatalogueHooks& monthly = MonthlyCatalogue();
    need(monthly.pick && monthly.insertStandard && monthly.showStandard && monthly.changeStandard &&
             monthly.catalogueVisible,
         "monthly catalogue");
    for (const auto& [editor, name] : {std::pair{InputEditor::Regions, "regions editor"},
                                       std::pair{InputEditor::Conditions, "conditions editor"},
                                       std::pair{InputEditor::AxisSpacing, "axis-spacing editor"}})
        need(HasInputEditorOpener(editor), name);
    return missing;
}

}  // namespace kv
