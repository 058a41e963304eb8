// Menus driven as the user drives them: a press of the mouse on a title of
// the menu bar, delivered through the window (so it lands on whatever is
// drawn there), a click on an item of the open menu; and what a user would
// find wrong with a menu bar as it is drawn.
#pragma once

#include "tests/support/hang_guard.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace kvtest {

// The faults of `bar` as drawn in `window`: hidden, without height, lower
// than its captions, outside the window, or a top-level caption that is
// empty, has no place on the bar or is covered by another control. Empty
// when the user sees every caption and can reach it with the mouse.
inline QStringList MenuBarFaults(QWidget& window, QMenuBar* bar) {
    if (!bar) return {QStringLiteral("no menu bar")};
    QStringList faults;
    if (!bar->isVisible()) faults << QStringLiteral("the bar is hidden");
    if (bar->height() <= 0) faults << QStringLiteral("the bar has no height");
    if (bar->height() < bar->sizeHint().height())
        faults << QStringLiteral("the bar is %1 px high, its captions need %2")
                      .arg(bar->height())
                      .arg(bar->sizeHint().height());
    const QRect onWindow(bar->mapTo(&window, QPoint(0, 0)), bar->size());
    if (!window.rect().contains(onWindow)) faults << QStringLiteral("the bar lies outside the window");
    for (QAction* a : bar->actions()) {
        if (!a->isVisible() || a->isSeparator()) continue;
        const QString caption = a->text();
        if (caption.isEmpty()) {
            faults << QStringLiteral("a title without a caption");
            continue;
        }
        const QRect place = bar->actionGeometry(a);
        if (place.isEmpty() || !bar->rect().contains(place)) {
            faults << caption + QStringLiteral(": no place on the bar");
            continue;
        }
        QWidget* hit = window.childAt(bar->mapTo(&window, place.center()));
        if (hit != bar)
            faults << caption + QStringLiteral(": covered by ") +
                          (hit ? hit->objectName() + QLatin1Char(' ') + hit->metaObject()->className()
                               : QStringLiteral("nothing"));
    }
    return faults;
}

// Presses the mouse on the title of `menu` on `bar`, through the window as a
// real press comes; true when the menu is open then.
inline bool OpenFromMenuBar(QWidget& window, QMenuBar* bar, QMenu* menu) {
    const QRect title = bar->actionGeometry(menu->menuAction());
    if (title.isEmpty() || !window.windowHandle()) return false;
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      bar->mapTo(&window, title.center()));
    return QTest::qWaitFor([menu] { return menu->isVisible(); }, kHangGuardMs);
}

// Clicks `item` in the open `menu`; false, with the menu closed, when the
// item is greyed (a click on it would do nothing).
inline bool ChooseFromMenu(QMenu* menu, QAction* item) {
    if (!item->isEnabled() || !menu->windowHandle()) {
        menu->close();
        return false;
    }
    const QPoint at = menu->actionGeometry(item).center();
    QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    return QTest::qWaitFor([menu] { return !menu->isVisible(); }, kHangGuardMs);
}

}  // namespace kvtest
