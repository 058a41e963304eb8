#include "main/input/input_help.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRegularExpression>

#include "common/files.h"
#include "common/numbers.h"
#include "common/texts.h"
#include "main/core/shared_state.h"
#include "main/input/frmhelp.h"
#include "main/input/help_schema.h"
#include "platform/qt/datasource.h"
#include "platform/qt/forms.h"
#include "platform/qt/twips.h"
#include "platform/qt/ui.h"

namespace kv {

namespace {

// The help file is missing: the two-line message; true when it is there.
bool HelpFilePresent(const InputHelpMessages& m) {
    if (FileExists(HelpDatabasePath())) return true;
    plat::Beep();
    plat::MsgBox(T(m.missingStart) + QStringLiteral("HELP32.MDB") + T(m.missingEnd) + kCrLf + T(m.cannotShow),
                 plat::vbExclamation | plat::vbOKOnly, T(28));
    return false;
}

QString TagOf(const QWidget* w) { return w ? w->property("Tag").toString() : QString(); }

bool HelpOnlyValue(const QVariant& v) { return !v.isNull() && v.toLongLong() != 0; }

// Each tagged field that takes the focus gets the next number of this count.
const char* const kFocusOrder = "kvHelpFocusOrder";
qulonglong focusCount = 0;

bool HasTopic(const QWidget* control, TopicWidth width, int32_t topic) {
    int32_t tag = 0;
    return HelpTopicOfTag(TagOf(control), width, tag) && tag == topic;
}

// The field of `topic` that the user is in or was in last; null when none
// of them has been (or, in a paged editor, when it is not shown).
QWidget* LastFocusedField(const InputHelpForm& form, const std::vector<QWidget*>& controls, const QWidget* focused,
                          int32_t topic) {
    std::vector<QWidget*> ofTopic;
    for (QWidget* c : controls)
        if (HasTopic(c, form.width, topic)) ofTopic.push_back(c);
    if (form.lastUsedOf) return form.lastUsedOf(ofTopic);
    QWidget* last = nullptr;
    qulonglong lastOrder = 0;
    for (QWidget* c : ofTopic) {
        if (c == focused) return c;
        const qulonglong order = c->property(kFocusOrder).toULongLong();
        if (order > lastOrder) {
            last = c;
            lastOrder = order;
        }
    }
    return last;
}

// The help window on `tag`'s topic; the value chosen goes into `target`
// (nothing is written when it is null or gone meanwhile).
bool ShowTopicHelp(const InputHelpForm& form, const QString& tag, QPointer<QWidget> target) {
    frmHELP* dlg = nullptr;
    bool found = false;
    {
        plat::HourglassGuard hourglass;
        dlg = &plat::Load<frmHELP>();
        plat::CenterForm(*dlg);
        int32_t topic = 0;
        found = HelpTopicOfTag(tag, form.width, topic) &&
                dlg->Data1->FindFirst(QStringLiteral("HelpIndex"), QString::number(topic));
    }
    if (!found) {
        plat::Beep();
        plat::MsgBox(T(form.messages.damaged), plat::vbExclamation | plat::vbOKOnly, T(28));
        plat::Unload<frmHELP>();
        return false;
    }
    if (HelpOnlyValue(dlg->Data1->Value(QStringLiteral("HelpOnly")))) {
        dlg->lstHelp->setEnabled(false);
        dlg->Label3->setEnabled(false);
    } else {
        FillHelpValues(*dlg);
        if (dlg->lstHelp->count() >= 2) {
            dlg->lstHelp->setCurrentIndex(0);
        } else {  // a single value is not offered
            dlg->lstHelp->setEnabled(false);
            dlg->Label3->setEnabled(false);
        }
    }
    HelpResult.clear();
    plat::ShowModal(*dlg);
    if (!HelpResult.isEmpty() && target) {
        QString value = HelpResult;
        ToSystemDecimal(value);
        // Only a text field takes a value; a check box has none to take.
        if (auto* box = qobject_cast<QLineEdit*>(target.data())) box->setText(value);
        else if (auto* combo = qobject_cast<QComboBox*>(target.data()); combo && combo->isEditable())
            combo->setEditText(value);
    }
    return true;
}

}  // namespace

void RememberFocusedFields(QWidget& form) {
    if (!qApp) return;
    QObject::connect(qApp, &QApplication::focusChanged, &form, [&form](QWidget*, QWidget* now) {
        if (now && form.isAncestorOf(now) && !TagOf(now).trimmed().isEmpty())
            now->setProperty(kFocusOrder, ++focusCount);
    });
}

bool HelpTopicOfTag(const QString& tag, TopicWidth width, int32_t& topic) {
    const QString t = tag.trimmed();
    if (t.isEmpty()) return false;
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    if (!ok) return false;
    const qlonglong lo = width == TopicWidth::Integer ? -32768 : -2147483648LL;
    const qlonglong hi = width == TopicWidth::Integer ? 32767 : 2147483647LL;
    if (n < lo || n > hi) return false;
    topic = int32_t(n);
    return true;
}

int ControlArrayIndexOf(const QWidget* control) {
    static const QRegularExpression element(QStringLiteral("^.+_(\\d+)$"));
    const QRegularExpressionMatch m = element.match(control ? control->objectName() : QString());
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

void FillHelpValues(frmHELP& dialog) {
    for (int k = 1; k <= kHelpValueFields; ++k) {
        const QString t = dialog.Data1->Text(HelpValueField(k));
        if (t == QLatin1String("*") || t.isEmpty()) break;  // an empty field ends the list too
        const qsizetype blank = t.indexOf(QLatin1Char(' '));
        // The database keeps its values with a decimal point; the list shows
        // them as the forms show numbers, the digits as stored, and hands back
        // what it shows.
        QString value = blank < 0 ? t : t.left(blank);
        ToSystemDecimal(value);
        const QString description = blank < 0 ? QString() : t.mid(blank + 1).trimmed();
        dialog.lstHelp->addItem(description);
        dialog.lstValue->addItem(value);
    }
}

bool ShowFieldHelp(const InputHelpForm& form) {
    if (form.save) form.save();
    if (!HelpFilePresent(form.messages)) return false;
    QPointer<QWidget> active = form.form ? form.form->focusWidget() : nullptr;
    const QString tag = TagOf(active);
    if (tag.trimmed().isEmpty()) return false;
    return ShowTopicHelp(form, tag, active);
}

bool ChooseHelpTopic(const InputHelpForm& form) {
    if (form.save) form.save();
    if (!HelpFilePresent(form.messages)) return false;
    const std::vector<QWidget*> controls = form.controls ? form.controls() : std::vector<QWidget*>{};
    const QPointer<QWidget> focused = form.form ? form.form->focusWidget() : nullptr;

    frmVyberHelp* chooser = nullptr;
    plat::RecordSetClone topics;
    {
        plat::HourglassGuard hourglass;
        chooser = &plat::Load<frmVyberHelp>();
        plat::CenterForm(*chooser);
        topics = chooser->Data1->Clone();
        for (topics.MoveFirst(); !topics.Eof(); topics.MoveNext()) {
            int32_t n = 0;
            if (!HelpTopicOfTag(topics.Text(QStringLiteral("HelpIndex")), TopicWidth::Long, n)) continue;
            for (const QWidget* c : controls) {
                int32_t tag = 0;
                if (HelpTopicOfTag(TagOf(c), TopicWidth::Long, tag) && tag == n) {
                    chooser->lstHelp->addItem(topics.Text(QStringLiteral("HelpTitle")));
                    break;
                }
            }
        }
    }
    if (chooser->lstHelp->count() == 0) {
        // No topic of this form's fields: the file is not the one the forms need.
        plat::Unload<frmVyberHelp>();
        plat::Beep();
        plat::MsgBox(T(form.messages.damaged), plat::vbExclamation | plat::vbOKOnly, T(28));
        return false;
    }
    chooser->lstHelp->setCurrentRow(0);
    HelpResult.clear();
    plat::ShowModal(*chooser);
    plat::Unload<frmVyberHelp>();
    if (HelpResult.isEmpty()) return true;

    // The chosen title, compared as a value (a title may hold an apostrophe).
    const QString title = HelpResult;
    int32_t n = 0;
    bool helpOnly = false, found = false;
    for (topics.MoveFirst(); !topics.Eof(); topics.MoveNext()) {
        if (topics.Text(QStringLiteral("HelpTitle")).compare(title, Qt::CaseInsensitive) != 0) continue;
        found = HelpTopicOfTag(topics.Text(QStringLiteral("HelpIndex")), TopicWidth::Long, n);
        helpOnly = HelpOnlyValue(topics.Value(QStringLiteral("HelpOnly")));
        break;
    }
    if (!found) return true;
    if (!helpOnly) {
        // A value goes back only into the field the user was in: never into
        // another row's field of the same column, whatever stands there.
        QWidget* field = LastFocusedField(form, controls, focused, n);
        if (field && field->isEnabled() && field->isVisible() && field->focusPolicy() != Qt::NoFocus) {
            field->setFocus(Qt::OtherFocusReason);
            ShowTopicHelp(form, TagOf(field), field);
        } else {
            ShowTopicHelp(form, QString::number(n), nullptr);
        }
        return true;
    }
    for (QWidget* c : controls) {
        if (!HasTopic(c, form.width, n)) continue;
        // A topic that only explains goes to the first element of an array.
        if (ControlArrayIndexOf(c) != 0) continue;
        // A field that cannot take the focus (its row switched off) ends the choice.
        if (!c->isEnabled() || c->focusPolicy() == Qt::NoFocus) return true;
        c->setFocus(Qt::OtherFocusReason);
        ShowTopicHelp(form, TagOf(c), c);
        return true;
    }
    return true;
}

}  // namespace kv
