// Small pieces the catalogue windows (materials, boundary conditions, their
// category choosers and the favourites dialog) build their controls, check
// their texts and keep their trees with, so the windows look and answer
// alike.
#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTreeWidgetItem>
#include <QVariant>
#include <vector>

#include "common/numbers.h"
#include "common/texts.h"
#include "main/catalogues/material_rules.h"
#include "platform/core/numtext.h"
#include "platform/qt/datasource.h"
#include "platform/qt/forms.h"
#include "platform/qt/strings.h"
#include "platform/qt/twips.h"
#include "platform/qt/ui.h"

namespace kv {

// A caption at twips; one taller than a line wraps.
inline QLabel* CatalogueLabel(QWidget* parent, const QString& name, const QString& text, int l, int t, int w,
                              int h = 255) {
    auto* label = plat::MakeControl<QLabel>(parent, name, text);
    plat::SetGeometryTwips(*label, l, t, w, h);
    label->setWordWrap(h > 300);
    return label;
}

// A one-line text box at twips, of the window's box height.
inline QLineEdit* CatalogueBox(QWidget* parent, const QString& name, int l, int t, int w, int height) {
    auto* box = plat::MakeControl<QLineEdit>(parent, name);
    plat::SetGeometryTwips(*box, l, t, w, height);
    return box;
}

// The top of a category chooser: the caption Label1 (string captionId) and
// below it the editable Combo1, which adds nothing typed to its list.
inline QComboBox* CatalogueCategoryCombo(QWidget* parent, QLabel*& label1, int captionId) {
    label1 = plat::MakeControl<QLabel>(parent, QStringLiteral("Label1"), plat::LoadResString(captionId));
    plat::SetGeometryTwips(*label1, 120, 150, 5150, 255);
    auto* combo = plat::MakeControl<QComboBox>(parent, QStringLiteral("Combo1"));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    plat::SetGeometryTwips(*combo, 120, 480, 5150, 315);
    label1->setBuddy(combo);
    return combo;
}

// The range warning of a box: a "!" panel over the box's right end, hidden
// until a value leaves the range; shown, the box is narrowed to make room.
inline QPushButton* CatalogueRangePanel(QWidget* parent, const QString& name, int l, int t, int normalW,
                                        int narrowW, int boxHeight) {
    auto* b = plat::MakeControl<QPushButton>(parent, name, QStringLiteral("!"));
    plat::SetGeometryTwips(*b, l + narrowW, t, normalW - narrowW, boxHeight);
    b->setAutoDefault(false);
    b->hide();
    return b;
}

inline void ShowRangeWarning(QLineEdit* box, QPushButton* panel, int narrowW, int boxHeight) {
    panel->show();
    plat::ResizeTwips(*box, narrowW, boxHeight);
}

inline void HideRangeWarning(QLineEdit* box, QPushButton* panel, int normalW, int boxHeight) {
    panel->hide();
    plat::ResizeTwips(*box, normalW, boxHeight);
}

// Opens the window's database for a probe of its table; a failure beeps and
// says that `shownName` (" KATAL32.MDB ") cannot be used.
inline bool ProbeCatalogueDatabase(const QString& path, const QString& table, const char* shownName) {
    plat::DataSource probe;
    probe.SetDatabaseName(path);
    probe.SetRecordSource(table);
    if (probe.OpenDatabase()) return true;
    plat::Beep();
    plat::MsgBox(T(6487) + QString::fromLatin1(shownName) + T(6488), plat::vbCritical, T(28));
    return false;
}

// The pending edits of a window that unloads: stored after "Uložit změny?"
// answered Yes, else dropped; nothing is asked without changes.
inline plat::PendingAction AskStoreOnClose(bool changed) {
    if (!changed) return plat::PendingAction::Drop;
    return plat::MsgBox(T(161), plat::vbYesNo + plat::vbQuestion, T(157)) == plat::vbYes ? plat::PendingAction::Write
                                                                                         : plat::PendingAction::Drop;
}

// The category a chooser of a new record (frmVyberKat, frmVyberOkr) hands
// back from its list, centred and shown modally; empty when it was closed.
template <class Chooser>
QString AskNewRecordCategory() {
    Chooser& dialog = plat::Load<Chooser>();
    plat::CenterForm(dialog);
    plat::ShowModal(dialog);
    const QString category = plat::IsLoaded<Chooser>() ? dialog.Combo1->currentText() : QString();
    plat::Unload<Chooser>();
    return category;
}

// A catalogue tree's nodes in node order (categories and records): the
// categories closed; the texts of those that hold a record; whether a record
// among `records` bears `name` (trimmed, any case), passing over the first
// node whose text is exactly `*except` (the record being edited) when given.
inline void CollapseCategoryNodes(const std::vector<QTreeWidgetItem*>& nodes) {
    for (QTreeWidgetItem* node : nodes)
        if (node->childCount() > 0) node->setExpanded(false);
}

inline QStringList CategoriesWithRecords(const std::vector<QTreeWidgetItem*>& nodes) {
    QStringList out;
    for (QTreeWidgetItem* node : nodes)
        if (node->childCount() > 0) out << node->text(0);
    return out;
}

inline bool NameAmongRecords(const QList<QTreeWidgetItem*>& records, const QString& name,
                             const QString* except = nullptr) {
    plat::HourglassGuard busy;
    const QString wanted = name.trimmed().toUpper();
    bool skipped = false;
    for (QTreeWidgetItem* node : records) {
        if (except && !skipped && node->text(0) == *except) {
            skipped = true;
            continue;
        }
        if (node->text(0).trimmed().toUpper() == wanted) return true;
    }
    return false;
}

// Gives the form's control of that object name the text of string id: a
// label's text, a frame's title or a button's caption; any other name is
// passed over.
inline void SetCatalogueCaption(QWidget& form, const char* name, int id) {
    QWidget* w = form.findChild<QWidget*>(QString::fromLatin1(name));
    if (auto* l = qobject_cast<QLabel*>(w)) l->setText(T(id));
    else if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(T(id));
    else if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(T(id));
}

// A stored Single as the boxes show it, and a box's text as the value stored:
// parsed as the user's Single, kept at Single precision; empty stores Null.
inline QString CatalogueStoredText(double v) { return PlainNumber(float(v)); }

inline QVariant CatalogueStoredValue(const QString& text) {
    if (text.trimmed().isEmpty()) return QVariant();
    return plat::SingleAsDouble(StrToSingle(text));
}

// A record's name may hold no comma: warn and keep the part before the first
// one.
inline QString CatalogueNameBeforeComma(QString name) {
    const qsizetype comma = name.indexOf(QLatin1Char(','));
    if (comma >= 0) {
        plat::Beep();
        plat::MsgBox(T(166), plat::vbInformation, T(167));
        name = name.left(comma);
    }
    return name;
}

}  // namespace kv
