/*
 * Builds the Catalogue and Help menus in a menu bar with empty captions, naming each item from a
 * base name and its index, and sends each click to a handler with that index. The Set...Captions
 * functions then fill in the texts, so they need the arrays that the matching Add... call filled.
 * In both menus, items 2 and 4 are separators.
 */
#include "main/core/shared_menus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "common/texts.h"
#include "main/core/maincommands.h"
#include "platform/qt/forms.h"

namespace kv {

namespace {

QMenu* NamedMenu(QMenuBar* bar, const QString& name) {
    QMenu* menu = bar->addMenu(QString());
    menu->setObjectName(name);
    return menu;
}

QAction* MenuItem(QMenu* menu, const QString& base, int index, bool separator) {
    QAction* a = menu->addAction(QString());
    a->setObjectName(plat::ControlArrayName(base, index));
    a->setSeparator(separator);
    return a;
}

}  // namespace

QMenu* AddCatalogueMenu(QMenuBar* bar, QWidget* owner, std::array<QAction*, 6>& items) {
    QMenu* menu = NamedMenu(bar, QStringLiteral("mnuKatalog"));
    for (int i = 0; i < 6; ++i) {
        // Separators get no click handler and no caption later.
        const bool separator = i == 2 || i == 4;
        items[size_t(i)] = MenuItem(menu, QStringLiteral("mnuKatalItem"), i, separator);
        if (!separator) QObject::connect(items[size_t(i)], &QAction::triggered, owner, [i] { CatalogueItemClick(i); });
    }
    return menu;
}

void SetCatalogueMenuCaptions(QMenu* menu, const std::array<QAction*, 6>& items) {
    menu->setTitle(T(36));
    items[0]->setText(T(37));
    items[1]->setText(T(38));
    items[3]->setText(T(253));
    items[5]->setText(T(6479));
}

HelpMenu AddHelpMenu(QMenuBar* bar, QWidget* owner, const QString& name, const QString& itemBase,
                     std::array<QAction*, 6>& items) {
    HelpMenu help;
    help.menu = NamedMenu(bar, name);
    for (int i = 0; i < 6; ++i) {
        // Slot 3 of Help is a submenu, and its menu action fills items[3] under the indexed name,
        // so all six entries of the array are set. Its two entries start programs instead of
        // calling HelpItemClick.
        if (i == 3) {
            help.requirements = help.menu->addMenu(QString());
            help.requirements->setObjectName(QStringLiteral("mnuPozadavky"));
            items[3] = help.requirements->menuAction();
            items[3]->setObjectName(plat::ControlArrayName(itemBase, 3));
            help.csn = help.requirements->addAction(QStringLiteral("ČSN 730540 (CZ)"));
            help.csn->setObjectName(QStringLiteral("mnuPozCSN"));
            help.stn = help.requirements->addAction(QStringLiteral("STN 730540 (SK)"));
            help.stn->setObjectName(QStringLiteral("mnuPozSTN"));
            continue;
        }
        const bool separator = i == 2 || i == 4;
        items[size_t(i)] = MenuItem(help.menu, itemBase, i, separator);
        if (!separator)
            QObject::connect(items[size_t(i)], &QAction::triggered, owner, [owner, i] { HelpItemClick(i, owner); });
    }
    QAction* csn = help.csn;
    QAction* stn = help.stn;
    // Just before Help opens, HelpMenuOpening is handed the two standard entries of the submenu.
    QObject::connect(help.menu, &QMenu::aboutToShow, owner, [csn, stn] { HelpMenuOpening(csn, stn); });
    QObject::connect(csn, &QAction::triggered, owner, [] { StartRequirementProgram(QStringLiteral("Nordena.exe")); });
    QObject::connect(stn, &QAction::triggered, owner, [] { StartRequirementProgram(QStringLiteral("Nordesk.exe")); });
    return help;
}

void SetHelpMenuCaptions(const HelpMenu& help, const std::array<QAction*, 6>& items) {
    help.menu->setTitle(T(40));
    items[0]->setText(T(41));
    items[1]->setText(T(42));
    // Item 3's caption is the submenu's title, set through the submenu.
    help.requirements->setTitle(T(43));
    items[5]->setText(T(44));
}

}  // namespace kv
