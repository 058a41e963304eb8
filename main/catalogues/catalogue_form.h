// Small pieces the catalogue windows (materials, boundary conditions, their
// category choosers and the favourites dialog) build their controls and check
// their texts with, so the windows look and answer alike.
#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QVariant>
#include <cstdlib>

#include "common/numbers.h"
#include "common/texts.h"
#include "main/catalogues/material_rules.h"
#include "platform/core/numtext.h"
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
    return std::strtod(plat::SingleText(StrToSingle(text), '.').c_str(), nullptr);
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
