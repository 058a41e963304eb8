/*
 * Measures every visible text of a Qt form against the room its control and its parents leave it,
 * and collects one fault line for each text that does not fit. Checker walks the form's children
 * once as the form stands, then again with each page of each tab strip shown. Each label, button,
 * group box title, tab, drop-down list and text box goes to its own measuring method. Labels,
 * buttons, titles and tabs then pass through Place, which reports room and parent faults and
 * stores where the text is drawn; Overlaps then compares those stored places with each other and
 * with input controls.
 */
#include "tests/support/text_fit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QtMath>

#include <gtest/gtest.h>
#include <vector>

namespace kvtest {

namespace {

// One text as the form draws it.
struct DrawnText {
    // Used only to tell controls apart and to find their visible part; the checker does not own
    // it.
    const QWidget* control;
    QString name;  // the control's name, with the tab's index for a tab
    QString text;
    QRect drawn;   // where the glyphs go, in the form's coordinates, before any clipping
};

// Builds the name a fault shows. It is the object name, or the class name when that is empty,
// prefixed by the nearest ancestor below the form that has a name not starting with "qt_". For
// example, a label "lblA" inside a frame "fraB" gives "fraB/lblA". Only one ancestor is added.
QString NameOf(const QWidget* w, const QWidget* form) {
    QString name = w->objectName();
    if (name.isEmpty()) name = QString::fromLatin1(w->metaObject()->className());
    // Returns at the first named ancestor; if there is none up to the form, the bare name is used.
    for (const QWidget* p = w->parentWidget(); p && p != form; p = p->parentWidget())
        if (!p->objectName().isEmpty() && !p->objectName().startsWith(QLatin1String("qt_")))
            return p->objectName() + QLatin1Char('/') + name;
    return name;
}

// The control is drawn with the form as the form stands now (a control of
// another window, a popup or a dialog, is not).
bool Shown(const QWidget* w, const QWidget* form) {
    // Starts at the control itself, so a control that is its own window counts as not shown too.
    for (const QWidget* p = w; p && p != form; p = p->parentWidget())
        if (p->isWindow()) return false;
    // Any hidden ancestor up to the form, such as a tab page that is not current, makes this
    // false.
    return w->isVisibleTo(form);
}

// Moves a rectangle from the control's coordinates into the form's by adding the control's origin
// as seen from the form.
QRect InForm(const QWidget* w, const QRect& r, const QWidget* form) {
    return r.translated(w->mapTo(form, QPoint(0, 0)));
}

// What of the control the parents leave visible, in the form's coordinates.
QRect VisibleRect(const QWidget* w, const QWidget* form) {
    // Each parent's rectangle is intersected in turn. For example, a control at form x 100 and 50
    // wide, inside a parent ending at x 120, keeps 20 px of width.
    QRect r = InForm(w, w->rect(), form);
    for (const QWidget* p = w->parentWidget(); p && p != form; p = p->parentWidget()) r &= InForm(p, p->rect(), form);
    return r & form->rect();
}

// Formats the size part of a fault, for example "needs 120x16 px, has 100x16".
QString Describe(const QSize& need, const QSize& has) {
    return QStringLiteral("needs %1x%2 px, has %3x%4")
        .arg(need.width())
        .arg(need.height())
        .arg(has.width())
        .arg(has.height());
}

// Used once per call: the form and the clipped list are held by reference, so they must outlive
// it. texts_ holds one pass's texts, while faults_ gathers faults across all passes.
class Checker {
public:
    Checker(QWidget& form, const QStringList& clipped) : form_(form), clipped_(clipped) {}

    // The form as it stands, then each page of each tab strip in turn (a tab
    // strip lays out its pages only while they are shown); the pages shown
    // at the start are shown again at the end.
    QStringList Run() {
        CheckNow();
        // The strips are listed once; pages shown later do not add strips to this list.
        const QList<QTabWidget*> strips = form_.findChildren<QTabWidget*>();
        std::vector<std::pair<QTabWidget*, int>> shownAtStart;
        // Current indexes are all recorded before any strip is changed, so the restore at the end
        // sees the user's state.
        for (QTabWidget* strip : strips) shownAtStart.emplace_back(strip, strip->currentIndex());
        for (QTabWidget* strip : strips)
            for (int i = 0; i < strip->count(); ++i) {
                // An earlier strip's pass may have left an enclosing strip on another page, so the
                // pages holding this strip are shown again before each of its pages.
                ShowPagesAround(strip);
                strip->setCurrentIndex(i);
                // A strip still hidden after that, for example one in a hidden parent, lays
                // nothing out, so there is nothing to measure.
                if (!Shown(strip, &form_)) continue;
                // Lets the newly shown page lay out before it is measured.
                QCoreApplication::processEvents();
                CheckNow();
            }
        // Restoring in the reverse of the recorded order means the strips recorded first are set
        // last.
        for (auto it = shownAtStart.rbegin(); it != shownAtStart.rend(); ++it) it->first->setCurrentIndex(it->second);
        QCoreApplication::processEvents();
        // Controls outside the tab strips are measured in every pass, so the same fault can appear
        // once per page.
        faults_.removeDuplicates();
        return faults_;
    }

private:
    void CheckNow() {
        // Overlaps compares only the texts drawn together in this pass.
        texts_.clear();
        const QList<QWidget*> all = form_.findChildren<QWidget*>();
        for (QWidget* w : all) {
            // A name in clipped skips the whole control; single tabs are matched by their own
            // names in Tabs.
            if (!Shown(w, &form_) || clipped_.contains(w->objectName())) continue;
            // Check boxes and option buttons are QAbstractButton too, and Button tells them apart.
            // A line edit that belongs to a drop-down list is skipped inside Box.
            if (auto* l = qobject_cast<QLabel*>(w)) Label(l);
            else if (auto* b = qobject_cast<QAbstractButton*>(w)) Button(b);
            else if (auto* g = qobject_cast<QGroupBox*>(w)) Group(g);
            else if (auto* t = qobject_cast<QTabBar*>(w)) Tabs(t);
            else if (auto* c = qobject_cast<QComboBox*>(w)) Combo(c);
            else if (auto* e = qobject_cast<QLineEdit*>(w)) Box(e);
        }
        // Gets every child, hidden ones included; Overlaps filters them with Shown itself.
        Overlaps(all);
    }

    // Shows the tab pages that hold `w`.
    void ShowPagesAround(QWidget* w) {
        // Walks up from w. Any widget whose parent is a stacked widget inside a QTabWidget is a
        // tab page, and it is made current.
        for (QWidget* p = w; p && p != &form_; p = p->parentWidget()) {
            auto* stack = qobject_cast<QStackedWidget*>(p->parentWidget());
            auto* strip = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
            if (strip) strip->setCurrentWidget(p);
        }
    }

    // The text at `drawn` (control coordinates) must lie in `room`, and the
    // parents must not cut it.
    void Place(const QWidget* w, const QString& name, const QString& text, const QRect& drawn, const QRect& room) {
        // Both rectangles are in the control's coordinates. A text larger than its room gives the
        // size fault here.
        if (!room.contains(drawn))
            faults_ << QStringLiteral("%1: \"%2\" %3").arg(name, text, Describe(drawn.size(), room.size()));
        // Only the part of the text inside its room is tested against the parents, so this check
        // is about parents cutting the control, not about the room.
        const QRect inForm = InForm(w, drawn & room, &form_);
        const QRect visible = VisibleRect(w, &form_);
        // An empty part, for example a text lying wholly outside its room, gets no frame fault.
        if (!inForm.isEmpty() && !visible.contains(inForm))
            faults_ << QStringLiteral("%1: \"%2\" is cut by its frame (text at %3,%4 %5x%6, visible %7,%8 %9x%10)")
                           .arg(name, text)
                           .arg(inForm.x())
                           .arg(inForm.y())
                           .arg(inForm.width())
                           .arg(inForm.height())
                           .arg(visible.x())
                           .arg(visible.y())
                           .arg(visible.width())
                           .arg(visible.height());
        // The whole drawn rectangle, not the part clipped to the room, is kept for the overlap
        // checks.
        texts_.push_back({w, name, text, InForm(w, drawn, &form_)});
    }

    void Label(QLabel* l) {
        const QString text = l->text();
        if (text.trimmed().isEmpty()) return;
        const QString name = NameOf(l, &form_);
        // Follows QLabel's own layout: the contents rectangle, less the margin on every side, then
        // less the indent on the aligned sides.
        QRect cr = l->contentsRect();
        const int margin = l->margin();
        cr.adjust(margin, margin, -margin, -margin);
        const Qt::Alignment align = QStyle::visualAlignment(l->layoutDirection(), l->alignment());
        int indent = l->indent();
        // A negative indent on a framed label becomes half the width of 'x' less the margin. For
        // example, 'x' of 7 px and margin 0 give 3 (integer division). An unframed label gets no
        // indent.
        if (indent < 0 && l->frameWidth()) indent = l->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - margin;
        if (indent > 0) {
            if (align & Qt::AlignLeft) cr.setLeft(cr.left() + indent);
            if (align & Qt::AlignRight) cr.setRight(cr.right() - indent);
            if (align & Qt::AlignTop) cr.setTop(cr.top() + indent);
            if (align & Qt::AlignBottom) cr.setBottom(cr.bottom() - indent);
        }
        // For AutoText the choice rests on Qt's mightBeRichText guess, as it does for the label
        // itself.
        const bool rich =
            l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
        QRect drawn;
        if (rich) {
            QTextDocument doc;
            doc.setDefaultFont(l->font());
            // With no document margin, the size is the text alone.
            doc.setDocumentMargin(0);
            doc.setHtml(text);
            // When wrapping, the width is fixed to the room and the height grows with the lines;
            // otherwise idealWidth gives the unwrapped width.
            if (l->wordWrap()) doc.setTextWidth(cr.width());
            // Fractional sizes are rounded up, so 80.2 px counts as 81.
            const QSize size(qCeil(l->wordWrap() ? doc.size().width() : doc.idealWidth()), qCeil(doc.size().height()));
            drawn = QStyle::alignedRect(l->layoutDirection(), align, size, cr);
        } else {
            int flags = int(align);
            if (l->wordWrap()) flags |= Qt::TextWordWrap;
            // Only with a buddy is a single '&' hidden and given no width.
            if (l->buddy()) flags |= Qt::TextShowMnemonic;
            // Places the text by the alignment inside cr; the result may reach past cr, and Place
            // reports that.
            drawn = l->fontMetrics().boundingRect(cr, flags, text);
            // Without a partner control the access key is not taken: the
            // '&' would be shown as it stands.
            if (!l->buddy() && QString(text).replace(QLatin1String("&&"), QString()).contains(QLatin1Char('&')))
                faults_ << QStringLiteral("%1: \"%2\" shows its '&'").arg(name, text);
        }
        Place(l, name, text, drawn, cr);
    }

    void Button(QAbstractButton* b) {
        const QString text = b->text();
        if (text.trimmed().isEmpty()) return;
        // Tool buttons that show only their icon draw no text.
        if (auto* tool = qobject_cast<QToolButton*>(b); tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
            return;
        const QString name = NameOf(b, &form_);
        // The option is filled as the button paints, so the style answers the same contents
        // rectangle it draws into.
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = text;
        opt.icon = b->icon();
        opt.iconSize = b->iconSize();
        QRect room;
        Qt::Alignment align = Qt::AlignCenter;
        if (qobject_cast<QCheckBox*>(b)) {
            room = b->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, b);
            align = Qt::AlignLeft | Qt::AlignVCenter;
        } else if (qobject_cast<QRadioButton*>(b)) {
            room = b->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, b);
            align = Qt::AlignLeft | Qt::AlignVCenter;
        } else if (auto* push = qobject_cast<QPushButton*>(b)) {
            // These features can change the contents rectangle in some styles, so they are set
            // before asking for it.
            if (push->isDefault()) opt.features |= QStyleOptionButton::DefaultButton;
            if (push->autoDefault()) opt.features |= QStyleOptionButton::AutoDefaultButton;
            if (push->isFlat()) opt.features |= QStyleOptionButton::Flat;
            room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
        } else {
            // Other buttons get their rectangle less 2 px on each side: 80x24 leaves 76x20.
            room = b->rect().adjusted(2, 2, -2, -2);
        }
        // The mnemonic flag keeps a single '&' from being counted.
        QSize need = b->fontMetrics().size(Qt::TextShowMnemonic, text);
        // An icon adds its width plus a 4 px gap: a 16 px icon beside 50 px of text needs 70.
        if (!b->icon().isNull()) need.rwidth() += b->iconSize().width() + 4;
        // Check boxes and option buttons start their text at the left; the rest centre it.
        Place(b, name, text, QStyle::alignedRect(b->layoutDirection(), align, need, room), room);
    }

    void Group(QGroupBox* g) {
        const QString title = g->title();
        if (title.trimmed().isEmpty()) return;
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = title;
        opt.lineWidth = 1;
        opt.midLineWidth = 0;
        opt.textAlignment = g->alignment();
        // The check box subcontrol is asked for only on checkable boxes, since it moves the label.
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (g->isCheckable()) opt.subControls |= QStyle::SC_GroupBoxCheckBox;
        opt.features = g->isFlat() ? QStyleOptionFrame::Flat : QStyleOptionFrame::None;
        const QRect label = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
        const QSize need = g->fontMetrics().size(Qt::TextShowMnemonic, title);
        // The title's full size is placed at the style's label position and held against the whole
        // box, so a title running past the box's edge is reported.
        Place(g, NameOf(g, &form_), title, QRect(label.topLeft(), need), g->rect());
    }

    void Tabs(QTabBar* bar) {
        // Tabs take the name of the bar's parent, normally the tab widget, so they carry the
        // strip's name.
        const QString barName = NameOf(bar->parentWidget() ? bar->parentWidget() : bar, &form_);
        for (int i = 0; i < bar->count(); ++i) {
            // Hidden tabs have no place on the bar.
            if (!bar->isTabVisible(i)) continue;
            const QString text = bar->tabText(i);
            const QString name = QStringLiteral("%1[tab %2]").arg(barName).arg(i);
            // Single tabs can be skipped by names such as "tabs[tab 2]".
            if (clipped_.contains(name)) continue;
            const QRect tab = bar->tabRect(i);
            // A few pixels either side, as the tab draws its text.
            const QSize need = bar->fontMetrics().size(Qt::TextShowMnemonic, text) + QSize(8, 0);
            Place(bar, name, text, QStyle::alignedRect(bar->layoutDirection(), Qt::AlignCenter, need, tab), tab);
        }
    }

    // What a text box shows: its text must fit between the box's margins,
    // or its last characters are hidden behind the right edge.
    void Box(QLineEdit* e) {
        // displayText is used, so a masked entry is measured by its mask characters.
        const QString text = e->displayText();
        // The edit of a list box or a spin box is measured with its owner.
        const QWidget* owner = e->parentWidget();
        if (text.isEmpty() || qobject_cast<const QComboBox*>(owner) || qobject_cast<const QAbstractSpinBox*>(owner))
            return;
        QStyleOptionFrame opt;
        opt.initFrom(e);
        opt.rect = e->rect();
        // An unframed box gets a frame width of 0.
        opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
        opt.midLineWidth = 0;
        opt.state |= QStyle::State_Sunken;
        // The box's own text margins are taken off the style's contents rectangle.
        QRect room = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e).marginsRemoved(e->textMargins());
        room.adjust(2, 0, -2, 0);  // the box keeps two pixels either side of its text
        // Only the width is compared. A box's fault is not passed to Place, so its text takes no
        // part in the overlap checks.
        const int need = e->fontMetrics().horizontalAdvance(text);
        if (need > room.width())
            faults_ << QStringLiteral("%1: \"%2\" is cut in its box (needs %3 px, has %4)")
                           .arg(NameOf(e, &form_), text)
                           .arg(need)
                           .arg(room.width());
    }

    // The entry a drop-down list shows must fit its box (the list that
    // opens below is as wide as its entries and cuts nothing).
    void Combo(QComboBox* c) {
        // An editable list's own line edit is skipped in Box, so its text is measured only here.
        const QString text = c->currentText();
        if (text.isEmpty()) return;
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.editable = c->isEditable();
        opt.frame = c->hasFrame();
        opt.subControls = QStyle::SC_All;
        const QRect field = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
        // For example, a 100 px field leaves 98 px.
        const int room = field.width() - 2;  // the label keeps a pixel either side
        int need = c->fontMetrics().horizontalAdvance(text);
        const QIcon icon = c->itemIcon(c->currentIndex());
        // The entry's icon adds its width plus 4 px, as in Button.
        if (!icon.isNull()) need += c->iconSize().width() + 4;
        if (need > room)
            faults_ << QStringLiteral("%1: \"%2\" is cut in its list box (needs %3 px, has %4)")
                           .arg(NameOf(c, &form_), text)
                           .arg(need)
                           .arg(room);
    }

    // Texts must not run into each other, nor lie under an input control or
    // a tab strip.
    void Overlaps(const QList<QWidget*>& all) {
        // Used only against input controls: a text inside an input control, or an input control
        // inside a text's control, is never reported as lying under it.
        auto related = [](const QWidget* a, const QWidget* b) {
            return a == b || a->isAncestorOf(b) || b->isAncestorOf(a);
        };
        // Each unordered pair is compared once.
        for (size_t i = 0; i < texts_.size(); ++i)
            for (size_t j = i + 1; j < texts_.size(); ++j) {
                const DrawnText& a = texts_[i];
                const DrawnText& b = texts_[j];
                if (a.control == b.control || !a.drawn.intersects(b.drawn)) continue;
                // Texts whose drawn rectangles meet are not reported when parents keep their
                // controls' visible parts apart.
                if (!VisibleRect(a.control, &form_).intersects(VisibleRect(b.control, &form_))) continue;
                faults_ << QStringLiteral("%1: \"%2\" runs into %3: \"%4\"").arg(a.name, a.text, b.name, b.text);
            }
        for (const QWidget* w : all) {
            // A tab widget counts as an input control, so a foreign text drawn over a tab strip is
            // reported.
            const bool input = qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
                               qobject_cast<const QAbstractSpinBox*>(w) ||
                               qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QTextEdit*>(w) ||
                               qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTabWidget*>(w);
            if (!input || !Shown(w, &form_)) continue;
            const QRect box = VisibleRect(w, &form_);
            for (const DrawnText& t : texts_) {
                // Only the text's visible part is tested, so a text already hidden by its own
                // parents cannot lie under another control.
                if (related(t.control, w) || !(t.drawn & VisibleRect(t.control, &form_)).intersects(box)) continue;
                faults_ << QStringLiteral("%1: \"%2\" lies under %3").arg(t.name, t.text, NameOf(w, &form_));
            }
        }
    }

    QWidget& form_;
    const QStringList& clipped_;
    std::vector<DrawnText> texts_;
    QStringList faults_;
};

}  // namespace

// The checker is a temporary, so the references it holds end with this call.
QStringList TextFitFaults(QWidget& form, const QStringList& clipped) { return Checker(form, clipped).Run(); }

void ExpectTextsFit(QWidget& form, const QStringList& clipped) {
    form.setProperty("kvScripted", true);  // shown by the test, not left waiting for a user
    form.show();
    // Lets the shown form lay out before it is measured.
    QCoreApplication::processEvents();
    const QStringList faults = TextFitFaults(form, clipped);
    // EXPECT lets the test go on. The message puts the form's name first, then each fault on its
    // own indented line.
    EXPECT_TRUE(faults.isEmpty()) << form.objectName().toStdString() << ":\n  "
                                  << faults.join(QStringLiteral("\n  ")).toStdString();
}

}  // namespace kvtest
