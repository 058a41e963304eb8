#include "common/texts.h"
#include "main/catalogues/frmdeffav.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/numbers.h"
#include "common/textbox.h"
#include "main/catalogues/catalogue_form.h"
#include "main/catalogues/material_rules.h"
#include "main/core/catalogue_hooks.h"
#include "platform/qt/forms.h"
#include "platform/qt/strings.h"
#include "platform/qt/twips.h"
#include "platform/qt/ui.h"

namespace kv {

namespace {
}  // namespace

const char* frmDefFav::Pattern(int i) {
    static const char* patterns[6] = {"0.0000#", "###0.000#", "####0.0##", "####0.0#", "########0.0##",
                                      "########0.0##"};
    return patterns[i < 0 || i > 5 ? 5 : i];
}

frmDefFav::frmDefFav() {
    setObjectName(QStringLiteral("frmDefFav"));
    setWindowTitle(T(8883));
    plat::ResizeTwips(*this, 7200, 5200);
    setFixedSize(size());
    auto label = [this](const QString& name, const QString& text, int l, int t, int w, int h = 255) {
        auto* lb = plat::MakeControl<QLabel>(this, name, text);
        lb->setWordWrap(h > 300);
        plat::SetGeometryTwips(*lb, l, t, w, h);
        return lb;
    };
    label(QStringLiteral("lblInfo1"), T(8884), 120, 120, 6900, 480);
    label(QStringLiteral("lblInfo2"), T(8885), 120, 600, 6900, 480);
    label(QStringLiteral("lblJmeno"), T(8888), 120, 1200, 2400);
    txtName = plat::MakeControl<QLineEdit>(this, QStringLiteral("txtName"));
    plat::SetGeometryTwips(*txtName, 2640, 1170, 4400, 285);
    const int captions[6] = {8891, 105, 106, 107, 8889, 8890};
    const char* units[6] = {"m", "W/m.K", "J/kg.K", "kg/m3", "", ""};
    for (int i = 0; i < 6; ++i) {
        const int top = 1620 + i * 390;
        label(plat::ControlArrayName(QStringLiteral("lblNumber"), i), T(captions[i]), 120, top + 30, 4300);
        txtNumber[size_t(i)] = plat::MakeArrayControl<QLineEdit>(this, QStringLiteral("txtNumber"), i);
        plat::SetGeometryTwips(*txtNumber[size_t(i)], 4500, top, 1400, 285);
        label(plat::ControlArrayName(QStringLiteral("lblUnit"), i), QString::fromLatin1(units[i]), 6000, top + 30, 1000);
    }
    QLabel** hidden[7] = {&lblName, &lblD, &lblLa, &lblC, &lblRo, &lblMiZ, &lblMiL};
    const char* hiddenNames[7] = {"lblName", "lblD", "lblLa", "lblC", "lblRo", "lblMiZ", "lblMiL"};
    for (int i = 0; i < 7; ++i) {
        *hidden[i] = plat::MakeControl<QLabel>(this, QString::fromLatin1(hiddenNames[i]));
        (*hidden[i])->hide();
    }
    cmdKatal = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdKatal"), T(8886));
    cmdAdd = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdAdd"), T(8887));
    cmdOK = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdOK"), T(387));
    cmdZrusit = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdZrusit"), T(25));
    plat::SetGeometryTwips(*cmdKatal, 120, 4080, 3400, 375);
    plat::SetGeometryTwips(*cmdAdd, 3640, 4080, 3400, 375);
    plat::SetGeometryTwips(*cmdOK, 2160, 4620, 2000, 375);
    plat::SetGeometryTwips(*cmdZrusit, 4320, 4620, 1455, 375);
    for (QPushButton* b : {cmdKatal, cmdAdd, cmdZrusit}) b->setAutoDefault(false);
    cmdOK->setDefault(true);

    connect(cmdOK, &QPushButton::clicked, this, [this] { hide(); });
    connect(cmdZrusit, &QPushButton::clicked, this, [this] {
        txtNumber[0]->setText(QStringLiteral("-100"));
        hide();
    });
    connect(cmdAdd, &QPushButton::clicked, this, [this] {
        txtName->setText(lblName->text().trimmed());
        QLabel* source[6] = {lblD, lblLa, lblC, lblRo, lblMiZ, lblMiL};
        for (int i = 0; i < 6; ++i)
            txtNumber[size_t(i)]->setText(FormatPattern(StrToSingle(source[i]->text()), Pattern(i)));
    });
    connect(cmdKatal, &QPushButton::clicked, this, [this] {
        if (const auto m = PickCatalogueMaterial(this)) {
            // A value the catalogue does not hold stays empty for the declared one.
            const MissingCatalogueValues missing = TellMissingCatalogueValues(*m, true, true);
            txtName->setText(m->name);
            txtNumber[0]->setText(m->thickness);
            txtNumber[1]->setText(missing.lambda ? QString() : m->lambda);
            txtNumber[2]->setText(m->heat);
            txtNumber[3]->setText(m->density);
            txtNumber[4]->setText(missing.mu ? QString() : m->mu);
            txtNumber[5]->setText(missing.mu ? QString() : m->mu);
        }
        txtName->setFocus();
    });

    keys_ = new plat::FocusKeyFilter(this);
    keys_->attach(txtName);
    for (QLineEdit* box : txtNumber) keys_->attach(box);
    keys_->gotFocus = [](QWidget* w) {
        if (auto* box = qobject_cast<QLineEdit*>(w)) SelectAllText(box);
    };
    keys_->keyDown = [this](QWidget* w, int& key, int shift) {
        if (w != txtName && (shift & 1) && key == 45) {
            key = 0;
            plat::Beep();
        }
    };
    keys_->keyPress = [this](QWidget* w, int& key) {
        if (w == txtName) {
            MaterialNameKeyPress(key);
            return;
        }
        MaterialNumberKeyPress(static_cast<QLineEdit*>(w), key);
    };
    keys_->keyUp = [this](QWidget* w, int, int) {
        if (w != txtName) FixDecimalSeparator(static_cast<QLineEdit*>(w));
    };
    keys_->lostFocus = [this](QWidget* w) {
        if (w == txtName) {
            nameLostFocus();
            return;
        }
        for (int i = 0; i < 6; ++i)
            if (w == txtNumber[size_t(i)])
                txtNumber[size_t(i)]->setText(FormatPattern(StrToSingle(txtNumber[size_t(i)]->text()), Pattern(i)));
    };
}

void frmDefFav::nameLostFocus() {
    QString t = txtName->text();
    if (t.trimmed().isEmpty()) t = T(165);
    t = CatalogueNameBeforeComma(t);
    if (t != txtName->text()) txtName->setText(t);
}

void frmDefFav::reject() { cmdZrusit->click(); }

}  // namespace kv
