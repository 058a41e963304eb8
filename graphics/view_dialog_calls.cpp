#include "graphics/view_dialog_calls.h"

#include <QLineEdit>

#include "common/numbers.h"
#include "common/texts.h"
#include "graphics/dialog_support.h"
#include "graphics/frmazimut.h"
#include "graphics/frmgrafika.h"
#include "graphics/frmizot.h"
#include "graphics/frmpomer.h"
#include "graphics/frmrange.h"
#include "graphics/frmrez2d.h"
#include "graphics/frmsection.h"
#include "graphics/pictar_hooks.h"
#include "platform/core/numtext.h"
#include "platform/qt/forms.h"
#include "platform/qt/settings.h"
#include "platform/qt/twips.h"
#include "platform/qt/ui.h"

namespace kv::graphics {

namespace {

// A stored range end as the boxes offer it: the stored number (in the
// system's notation, or with a point), else the detail's end.
float StoredRangeEnd(const QString& key, float detail) {
    const std::string text =
        plat::GetSetting(kv::AppKey(), QStringLiteral("Settings"), key, QString()).trimmed().toStdString();
    float v = 0;
    if (plat::ParseSingle(text, char(SystemDecimalSeparator().unicode()), v) || plat::ParseSingle(text, '.', v))
        return v;
    return detail;
}

}  // namespace

void InstallViewDialogs() {
    Hooks().showAzimut = ShowAzimutDialog;
    Hooks().showSection = ShowCutOutDialog;
    Hooks().showKrok = ShowKrokDialog;
    Hooks().showPomer = ShowPomerDialog;
}

void ShowAzimutDialog(frmGrafika& w) {
    frmAzimut& f = plat::DefaultInstance<frmAzimut>();
    f.Bind(w.state, [&w] { w.RedrawView(); });
    MoveToScreenTopLeft(f);
    plat::ShowModal(f);
    plat::Unload<frmAzimut>();  // it unloads itself; this covers a dialog closed otherwise
}

void ShowCutOutDialog(frmGrafika& w) {
    frmSection& f = plat::DefaultInstance<frmSection>();
    f.Bind(w.state, w.task, [&w] { w.RedrawView(); });
    MoveToScreenTopLeft(f);
    plat::ShowModal(f);
    plat::Unload<frmSection>();
}

void ShowKrokDialog(frmGrafika& w) {
    frmKrok& f = plat::DefaultInstance<frmKrok>();
    f.Bind(w.state);
    plat::CenterForm(f);
    plat::ShowModal(f);
    plat::Unload<frmKrok>();
}

std::optional<QString> ShowPomerDialog(frmGrafika&, const QString& ratioText) {
    frmPomer& f = plat::DefaultInstance<frmPomer>();
    plat::CenterForm(f);
    f.txtNumber->setText(ratioText);
    plat::ShowModal(f);
    std::optional<QString> typed;
    if (f.Pouzit->text() == QLatin1String("ANO")) typed = f.txtNumber->text();
    plat::Unload<frmPomer>();
    return typed;
}

void AskSectionPlane(ViewState& state, const GraphicsTask& task, int captionId) {
    frmRez2D& f = plat::DefaultInstance<frmRez2D>();
    f.setWindowTitle(DialogText(captionId));
    plat::CenterForm(f);
    f.ShowSection(state, task);
    plat::ShowModal(f);
    plat::Unload<frmRez2D>();
}

bool AskIsotherms2D(ViewState& state, const GraphicsTask& task) {
    frmIzot2D& f = plat::DefaultInstance<frmIzot2D>();
    plat::CenterForm(f);
    f.ShowSection(state, task);
    f.FillValues(state.isothermValues);
    plat::ShowModal(f);
    const bool taken = f.Pouzit->text() == QLatin1String("ANO");
    if (taken) f.TakeValues(state.isothermValues);
    plat::Unload<frmIzot2D>();
    return taken;
}

bool AskIsotherms3D(ViewState& state) {
    frmIzot& f = plat::DefaultInstance<frmIzot>();
    plat::CenterForm(f);
    f.ShowRange(state.rangeMin, state.rangeMax);
    f.FillValues(state.isothermValues);
    plat::ShowModal(f);
    const bool taken = f.Pouzit->text() == QLatin1String("ANO");
    if (taken) f.TakeValues(state.isothermValues);
    plat::Unload<frmIzot>();
    return taken;
}

bool AskColourRange(ViewState& state, bool temperature) {
    return AskColourRange(state, temperature, state.rangeMin, state.rangeMax);
}

bool AskColourRange(ViewState& state, bool temperature, float dataMin, float dataMax) {
    frmRange& f = plat::DefaultInstance<frmRange>();
    f.SetQuantity(temperature);
    plat::CenterForm(f);
    const float lower = StoredRangeEnd(temperature ? QStringLiteral("ThermMin") : QStringLiteral("HumMin"), state.rangeMin);
    const float upper = StoredRangeEnd(temperature ? QStringLiteral("ThermMax") : QStringLiteral("HumMax"), state.rangeMax);
    f.txtNumber[0]->setText(DialogNumberText(lower, BoxForm::Fixed));
    f.txtNumber[1]->setText(DialogNumberText(upper, BoxForm::Fixed));
    f.Text1->setText(DialogNumberText(dataMin, BoxForm::Fixed));
    f.Text2->setText(DialogNumberText(dataMax, BoxForm::Fixed));
    plat::ShowModal(f);
    const bool taken = f.Pouzit->text() == QLatin1String("ANO");
    if (taken) {
        state.rangeMin = StrToSingle(f.txtNumber[0]->text());
        state.rangeMax = StrToSingle(f.txtNumber[1]->text());
    } else {
        state.keepResults = kFalse;
        state.rangeMin = -100.0f;
        state.rangeMax = -100.0f;
    }
    plat::Unload<frmRange>();
    return taken;
}

}  // namespace kv::graphics
