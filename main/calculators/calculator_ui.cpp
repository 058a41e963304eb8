/*
 * Helpers both layer dialogs call around their formulas: conversions between boxes and Singles,
 * focus and key rules attached to a shared plat::FocusKeyFilter, message and results boxes built
 * from resource strings, and the catalogue pick. Each WireNameField call wraps the filter's
 * current gotFocus, keyPress and lostFocus handlers. Events from other widgets are passed on to
 * those wrapped handlers, so boxes wired earlier keep their rules.
 */
#include "main/calculators/calculator_ui.h"

#include "common/design/dialog_helpers.h"
#include "common/numbers.h"
#include "main/core/catalogue_hooks.h"
#include "main/core/frminfo3.h"
#include "platform/qt/forms.h"
#include "platform/qt/strings.h"
#include "platform/qt/twips.h"
#include "platform/qt/ui.h"
#include "common/textbox.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace kv::calc {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}

QString Format(float value, const char* pattern) { return design::SystemFormat(value, pattern); }

float Value(const QLineEdit* box) { return StrToSingle(box->text()); }

void WireNumberField(plat::FocusKeyFilter& keys, QLineEdit* box, const char* pattern, std::function<void()> left) {
    design::WireNumericBox(keys, box, pattern, std::move(left));
}

void WireNameField(plat::FocusKeyFilter& keys, QLineEdit* box) {
    keys.attach(box);
    auto gotFocus = keys.gotFocus;
    // The captured handler can be empty when nothing was wired before, hence the check before each
    // call.
    keys.gotFocus = [box, gotFocus](QWidget* w) {
        if (w == box) SelectAllText(box);
        else if (gotFocus) gotFocus(w);
    };
    auto keyPress = keys.keyPress;
    keys.keyPress = [box, keyPress](QWidget* w, int& key) {
        if (w != box) {
            if (keyPress) keyPress(w, key);
            // Keys of the name box are not passed on, so handlers wired earlier never see them.
            return;
        }
        // Setting key to 0 swallows it: Enter (13) goes silently, while the four refused
        // characters also beep.
        if (key == 13) {
            key = 0;
        } else if (key == '{' || key == ',' || key == '}' || key == '\\') {
            key = 0;
            plat::Beep();
        }
    };
    auto lostFocus = keys.lostFocus;
    keys.lostFocus = [box, lostFocus](QWidget* w) {
        if (w == box) box->setText(box->text().trimmed());
        else if (lostFocus) lostFocus(w);
    };
}

void ShowRefusal(const QString& text) {
    plat::Beep();
    plat::MsgBox(text, plat::vbCritical, plat::LoadResString(28));
}

void ShowResultsBox(const QString& text) {
    auto& box = plat::DefaultInstance<frmInfo3>();
    plat::CenterForm(box);
    // The box shows one line per CR LF pair.
    box.Text1->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    plat::ShowModal(box);
    // ShowModal returns only after the user closes the box, so unloading here frees it for the
    // next call.
    plat::Unload<frmInfo3>();
}

QString ResultLine(int labelId, float value, const char* pattern, const char* unit) {
    // Each line starts with its own CR LF, so a results text is a heading followed by ResultLine
    // calls appended in order.
    return kCrLf + QStringLiteral("   ") + plat::LoadResString(labelId) + Format(value, pattern) +
           QString::fromUtf8(unit);
}

QString JoinTexts(std::initializer_list<int> ids) {
    QStringList parts;
    // An id of 0 adds an empty part, so the join puts two CR LF pairs in a row and leaves a blank
    // line.
    for (int id : ids) parts << (id == 0 ? QString() : plat::LoadResString(id));
    return parts.join(kCrLf);
}

void ShowHelpBox(std::initializer_list<int> ids, int icon, int titleId) {
    // vbOKOnly is added to whatever icon the caller passes.
    plat::MsgBox(JoinTexts(ids), icon | plat::vbOKOnly, plat::LoadResString(titleId));
}

std::optional<CatalogueMaterial> PickMaterial() {
    const std::optional<kv::CatalogueMaterial> m = PickCatalogueMaterial(QApplication::activeModalWidget());
    if (!m) return std::nullopt;
    // The catalogue's heat field becomes heatCapacity; the other fields keep their names.
    return CatalogueMaterial{m->name, m->lambda, m->heat, m->density, m->mu, m->thickness};
}

}  // namespace kv::calc
