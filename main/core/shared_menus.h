// The menus the main window and every task panel carry alike, built,
// wired and captioned in one way:
//  - Katalogy (mnuKatalog): items 0 details, 1 materials, 3 boundary
//    conditions, 5 settings through CatalogueItemClick; 2 and 4 separators;
//  - the help menu: items 0, 1 and 5 through HelpItemClick; 2 and 4
//    separators; 3 the sub-menu mnuPozadavky with mnuPozCSN and mnuPozSTN,
//    which start the requirement programs and are enabled as the menu opens
//    (HelpMenuOpening).
// Item i of a menu is the action named `base`_i.
#pragma once

#include <QString>
#include <array>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace kv {

QMenu* AddCatalogueMenu(QMenuBar* bar, QWidget* owner, std::array<QAction*, 6>& items);
void SetCatalogueMenuCaptions(QMenu* menu, const std::array<QAction*, 6>& items);

struct HelpMenu {
    QMenu* menu = nullptr;
    QMenu* requirements = nullptr;  // mnuPozadavky, item 3
    QAction* csn = nullptr;         // mnuPozCSN
    QAction* stn = nullptr;         // mnuPozSTN
};
// `name` and `itemBase` are the menu's and its items' names ("mnuNapoveda",
// "mnuNapovedaItem" in the main window; "mnuHelp", "mnuHelpItem" in a panel).
HelpMenu AddHelpMenu(QMenuBar* bar, QWidget* owner, const QString& name, const QString& itemBase,
                     std::array<QAction*, 6>& items);
void SetHelpMenuCaptions(const HelpMenu& menu, const std::array<QAction*, 6>& items);

}  // namespace kv
