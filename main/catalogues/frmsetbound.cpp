#include "main/catalogues/frmsetbound.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "common/design/frmdeltatai.h"
#include "common/numbers.h"
#include "common/textbox.h"
#include "common/texts.h"
#include "main/catalogues/frmkatpodm.h"
#include "main/catalogues/material_rules.h"
#include "main/catalogues/monthly_picks.h"
#include "main/core/shared_state.h"
#include "platform/qt/forms.h"
#include "platform/qt/settings.h"
#include "platform/qt/twips.h"
#include "platform/qt/ui.h"

namespace kv {

namespace {

QString SetBoundNumber(float v) { return FormatPattern(v, "###0.0#"); }

QString SetBoundPlain(float v) {
    QString t = PlainNumber(v);
    ToSystemDecimal(t);
    return t;
}

}  // namespace

frmSetBound::frmSetBound() {
    setObjectName(QStringLiteral("frmSetBound"));
    setWindowTitle(T(6276));
    plat::ResizeTwips(*this, 6600, 4800);
    setFixedSize(size());
    auto label = [this](const QString& name, int id, int l, int t, int w, int h = 255) {
        auto* lb = plat::MakeControl<QLabel>(this, name, T(id));
        lb->setWordWrap(h > 300);
        plat::SetGeometryTwips(*lb, l, t, w, h);
        return lb;
    };
    label(QStringLiteral("Label5"), 6277, 120, 120, 6300);
    label(QStringLiteral("Label8"), 6278, 120, 480, 6300);
    label(QStringLiteral("Label7"), 6279, 240, 800, 2000);
    txtLokalita = plat::MakeControl<QLineEdit>(this, QStringLiteral("txtLokalita"));
    txtLokalita->setReadOnly(true);
    plat::SetGeometryTwips(*txtLokalita, 2300, 780, 3500, 288);
    Label11 = plat::MakeControl<QLabel>(this, QStringLiteral("Label11"));
    Label11->setToolTip(T(6285));
    plat::SetGeometryTwips(*Label11, 2300, 780, 3500, 288);
    label(QStringLiteral("Label9"), 6280, 120, 1200, 6300);
    label(QStringLiteral("Label1"), 6382, 240, 1520, 2000);
    txtMistnost = plat::MakeControl<QLineEdit>(this, QStringLiteral("txtMistnost"));
    txtMistnost->setReadOnly(true);
    plat::SetGeometryTwips(*txtMistnost, 2300, 1500, 3500, 288);
    for (int i = 0; i < 2; ++i) {
        auto* b = plat::MakeArrayControl<QPushButton>(this, QStringLiteral("cmdKat"), i, QStringLiteral("..."));
        b->setToolTip(T(6284));
        b->setAutoDefault(false);
        plat::SetGeometryTwips(*b, 5880, i == 0 ? 780 : 1500, 375, 288);
        connect(b, &QPushButton::clicked, this, [this, i] { cmdKat_Click(i); });
        cmdKat[size_t(i)] = b;
    }
    const int labelIds[4] = {6281, 6282, 6415, 6416};
    const int labelIndex[4] = {0, 1, 5, 7};
    const char* units[4] = {"C", "%", "C", "C"};
    for (int i = 0; i < 4; ++i) {
        const int top = 1920 + 360 * i;
        label(plat::ControlArrayName(QStringLiteral("Label10"), labelIndex[i]), labelIds[i], 240, top, 4000);
        auto* box = plat::MakeArrayControl<QLineEdit>(this, QStringLiteral("txtNumber"), i);
        plat::SetGeometryTwips(*box, 4300, top, 900, 288);
        auto* unit = plat::MakeControl<QLabel>(this, QStringLiteral("lblUnit%1").arg(i), QString::fromLatin1(units[i]));
        plat::SetGeometryTwips(*unit, 5260, top, 300, 255);
        txtNumber[size_t(i)] = box;
    }
    cmdDeltaTai = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdDeltaTai"), QStringLiteral("?"));
    cmdDeltaTai->setToolTip(T(6417));
    cmdDeltaTai->setAutoDefault(false);
    plat::SetGeometryTwips(*cmdDeltaTai, 5600, 1920 + 360 * 3, 375, 288);
    label(QStringLiteral("Label6"), 6283, 120, 3420, 6300, 480);
    cmdOK = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdOK"), T(24));
    cmdZrus = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdZrus"), T(25));
    plat::SetGeometryTwips(*cmdOK, 3480, 4080, 1455, 375);
    plat::SetGeometryTwips(*cmdZrus, 5040, 4080, 1455, 375);
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdZrus, &QPushButton::clicked, this, [this] { cmdZrus_Click(); });
    connect(cmdDeltaTai, &QPushButton::clicked, this, [this] { cmdDeltaTai_Click(); });
    // Tai follows ΔTai (also while the dialog fills its boxes).
    connect(txtNumber[3], &QLineEdit::textChanged, this, [this] {
        txtNumber[0]->setText(SetBoundNumber(StrToSingle(txtNumber[3]->text()) + StrToSingle(txtNumber[2]->text())));
    });

    keys_ = new plat::FocusKeyFilter(this);
    for (QLineEdit* box : txtNumber) keys_->attach(box);
    keys_->gotFocus = [](QWidget* w) {
        if (auto* box = qobject_cast<QLineEdit*>(w)) SelectAllText(box);
    };
    keys_->keyDown = [](QWidget*, int& key, int shift) {
        if ((shift & 1) && key == 45) {
            key = 0;
            plat::Beep();
        }
    };
    keys_->keyPress = [](QWidget* w, int& key) {
        if (key == 22) {
            key = 0;
            plat::Beep();
            return;
        }
        NumericKeyPress(qobject_cast<QLineEdit*>(w), key);
    };
    keys_->keyUp = [](QWidget* w, int, int) { FixDecimalSeparator(qobject_cast<QLineEdit*>(w)); };
    keys_->lostFocus = [](QWidget* w) {
        auto* box = qobject_cast<QLineEdit*>(w);
        box->setText(SetBoundNumber(StrToSingle(box->text())));
    };

    txtNumber[0]->setText(SetBoundNumber(GlobTap));
    txtNumber[1]->setText(SetBoundNumber(GlobFii));
    txtNumber[2]->setText(SetBoundNumber(GlobTi));
    txtNumber[3]->setText(SetBoundNumber(GlobDelta));
    txtLokalita->setText(GlobLoc.trimmed());
    txtMistnost->setText(GlobRoom.trimmed());
}

void frmSetBound::cmdDeltaTai_Click() {
    frmDeltaTai& dialog = plat::Load<frmDeltaTai>();
    plat::CenterForm(dialog);
    plat::ShowModal(dialog);
    QString value = plat::IsLoaded<frmDeltaTai>() ? dialog.txtTAP->text() : QStringLiteral("-100");
    if (value != QLatin1String("-100")) {
        ToSystemDecimal(value);
        txtNumber[3]->setText(value);
    }
    plat::Unload<frmDeltaTai>();
    txtNumber[3]->setFocus();
}

void frmSetBound::cmdKat_Click(int index) {
    if (!BoundaryCatalogueReady()) return;
    frmKatPodm& cat = plat::DefaultInstance<frmKatPodm>();
    {
        setCursor(Qt::WaitCursor);
        plat::CenterForm(cat);
        cat.cmdPouzit->setEnabled(true);
        cat.optPouzit->setChecked(true);
        (index == 0 ? cat.optExterier : cat.optInterier)->setChecked(true);
        cat.SSTab2->setCurrentIndex(index == 0 ? 0 : 1);
        plat::ShowModal(cat);
        unsetCursor();
    }
    auto text = [](QLineEdit* box) { return plat::IsLoaded<frmKatPodm>() ? box->text() : QString(); };
    const bool chosen = plat::IsLoaded<frmKatPodm>() && cat.txtLambda->text() != QLatin1String("-100");
    const bool exterior = chosen && text(cat.txtExterier) == QLatin1String("1");
    if (chosen && index == 0) {
        if (!exterior) {
            plat::Beep();
            plat::MsgBox(T(6286), plat::vbExclamation, T(28));
        } else {
            bool complete = true;
            for (size_t m = 0; m < 12; ++m)
                if (StrToSingle(cat.txtDelka[m]->text()) <= 0 || StrToSingle(cat.txtFi[m]->text()) <= 0)
                    complete = false;
            bool take = true;
            if (!complete) {
                plat::Beep();
                take = plat::MsgBox(T(6287), plat::vbYesNo + plat::vbQuestion, T(6267)) == plat::vbYes;
            }
            if (take) txtLokalita->setText(cat.txtNazev->text());
        }
    } else if (chosen) {
        float ti = 0, delta = 0, tai = 0, rhi = 0;
        bool take = true;
        if (!exterior) {
            ti = StrToSingle(cat.txtTi->text());
            delta = StrToSingle(cat.txtE1->text());
            rhi = StrToSingle(cat.txtFii->text());
            tai = ti + delta;
        } else {
            plat::Beep();
            take = plat::MsgBox(T(6288), plat::vbYesNo + plat::vbQuestion, T(6267)) == plat::vbYes;
            ti = StrToSingle(cat.txtTe->text());
            tai = ti;
            rhi = StrToSingle(cat.txtFie->text());
        }
        if (take) {
            txtNumber[2]->setText(SetBoundPlain(ti));
            txtNumber[3]->setText(SetBoundPlain(delta));
            txtNumber[0]->setText(SetBoundPlain(tai));
            txtNumber[1]->setText(SetBoundPlain(rhi));
            txtMistnost->setText(cat.txtNazev->text());
        }
    }
    plat::Unload<frmKatPodm>();
}

void frmSetBound::cmdOK_Click() {
    GlobTi = StrToSingle(txtNumber[2]->text());
    GlobDelta = StrToSingle(txtNumber[3]->text());
    GlobTap = StrToSingle(txtNumber[0]->text());
    GlobFii = StrToSingle(txtNumber[1]->text());
    GlobLoc = txtLokalita->text().trimmed();
    GlobRoom = txtMistnost->text().trimmed();
    const QString app = QString::fromLatin1(plat::kAppKey), section = QStringLiteral("Settings");
    plat::SaveSetting(app, section, QStringLiteral("GlobTi"), PlainNumber(GlobTi));
    plat::SaveSetting(app, section, QStringLiteral("GlobDelta"), PlainNumber(GlobDelta));
    plat::SaveSetting(app, section, QStringLiteral("GlobTap"), PlainNumber(GlobTap));
    plat::SaveSetting(app, section, QStringLiteral("GlobFii"), PlainNumber(GlobFii));
    plat::SaveSetting(app, section, QStringLiteral("GlobLoc"), GlobLoc);
    plat::SaveSetting(app, section, QStringLiteral("GlobRoom"), GlobRoom);
    hide();
    plat::Unload<frmSetBound>();
}

void frmSetBound::cmdZrus_Click() {
    hide();
    plat::Unload<frmSetBound>();
}

void frmSetBound::reject() { cmdZrus_Click(); }

void frmSetBound::closeEvent(QCloseEvent* event) {
    // The close box stores nothing, as Storno; the opener unloads the dialog.
    event->accept();
}

}  // namespace kv
