// Readings both catalogue windows' tests take of a tree and of the stored
// records.
#pragma once

#include <QStringList>
#include <QTreeWidget>

namespace kvtest {

// "category: child, child" per top-level node of a tree.
inline QStringList CatalogueTreeText(QTreeWidget* tv) {
    QStringList out;
    for (int i = 0; i < tv->topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = tv->topLevelItem(i);
        QStringList children;
        for (int k = 0; k < top->childCount(); ++k) children << top->child(k)->text(0);
        out << top->text(0) + QStringLiteral(": ") + children.join(QStringLiteral(", "));
    }
    return out;
}

// The stored row "name|…" whose first field is name; empty when none is.
inline QString StoredRowNamed(const QStringList& rows, const QString& name) {
    for (const QString& s : rows)
        if (s.section(QLatin1Char('|'), 0, 0) == name) return s;
    return QString();
}

}  // namespace kvtest
