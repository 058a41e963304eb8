#include "common/design/surcharge_group.h"

#include "common/design/design_tables.h"
#include "common/design/dialog_helpers.h"
#include "common/program_state.h"
#include "common/texts.h"
#include "platform/qt/forms.h"
#include "platform/qt/strings.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kv {

namespace {

template <size_t N>
QStringList Texts(const std::array<int, N>& ids) {
    QStringList out;
    for (int id : ids) out << T(id);
    return out;
}

// Selecting an option in code runs its click as the user's choice would,
// also when it is selected already.
void Select(QRadioButton* option, const std::function<void()>& click) {
    if (option->isChecked()) click();
    else option->setChecked(true);
}

}  // namespace

SurchargeGroup::~SurchargeGroup() { delete surchargeKeys_; }

void SurchargeGroup::BuildSurchargeGroup(QWidget* form, bool noteInFrame) {
    Frame3D1 = plat::MakeControl<QGroupBox>(form, QStringLiteral("Frame3D1"));
    for (int i = 0; i < 6; ++i) {
        Label9[size_t(i)] = plat::MakeArrayControl<QLabel>(Frame3D1, QStringLiteral("Label9"), i);
    }
    Label9[0]->setText(QStringLiteral("C"));
    Label9[1]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label9[2]->setWordWrap(true);
    Label9[5]->setWordWrap(true);
    txtTFii = plat::MakeControl<QLineEdit>(Frame3D1, QStringLiteral("txtTFii"));
    txtTFii->setText(QStringLiteral("1"));
    txtTFii->setEnabled(false);
    Frame2 = plat::MakeControl<QGroupBox>(Frame3D1, QStringLiteral("Frame2"));
    for (int i = 0; i < 3; ++i) {
        optDelta[size_t(i)] = plat::MakeArrayControl<QRadioButton>(Frame2, QStringLiteral("optDelta"), i);
    }
    for (int i = 0; i < 2; ++i) {
        Combo1[size_t(i)] = plat::MakeArrayControl<QComboBox>(Frame2, QStringLiteral("Combo1"), i);
        Combo2[size_t(i)] = plat::MakeArrayControl<QComboBox>(Frame2, QStringLiteral("Combo2"), i);
    }
    Combo1[1]->setVisible(false);
    Combo2[1]->setVisible(false);

    auto* boxRow = new QHBoxLayout;
    boxRow->addWidget(Label9[1], 1);
    boxRow->addWidget(txtTFii);
    boxRow->addWidget(Label9[0], 1);
    auto* sources = new QGridLayout(Frame2);
    sources->addWidget(optDelta[1], 0, 0, 1, 2);
    sources->addWidget(optDelta[0], 1, 0);
    sources->addWidget(optDelta[2], 1, 1);
    sources->addWidget(Label9[3], 2, 0, 1, 2);
    sources->addWidget(Combo1[0], 3, 0, 1, 2);
    sources->addWidget(Combo1[1], 3, 0, 1, 2);  // same place: one of the two is shown
    sources->addWidget(Label9[4], 4, 0, 1, 2);
    sources->addWidget(Combo2[0], 5, 0, 1, 2);
    sources->addWidget(Combo2[1], 5, 0, 1, 2);
    auto* frame = new QVBoxLayout(Frame3D1);
    frame->addLayout(boxRow);
    frame->addWidget(Label9[2]);
    frame->addWidget(Frame2);
    if (noteInFrame) frame->addWidget(Label9[5]);

    for (int i = 0; i < 3; ++i) {
        QObject::connect(optDelta[size_t(i)], &QRadioButton::toggled, form, [this](bool on) {
            if (on) optDelta_Click();
        });
    }
    for (int i = 0; i < 2; ++i) {
        const QString source = i == 0 ? QStringLiteral("CSN") : QStringLiteral("STN");
        for (QComboBox* list : {Combo1[size_t(i)], Combo2[size_t(i)]}) {
            QObject::connect(list, &QComboBox::currentIndexChanged, form, [this, source] { FillDeltaTai(source); });
        }
    }
    QObject::connect(txtTFii, &QLineEdit::textChanged, form, [this] {
        if (surchargeChanged) surchargeChanged();
    });
    surchargeKeys_ = new plat::FocusKeyFilter(form);
    design::WireNumericBox(*surchargeKeys_, txtTFii, [this] {
        if (surchargeChanged) surchargeChanged();
    });
}

void SurchargeGroup::LoadSurchargeCaptions() {
    Frame3D1->setTitle(T(6361));
    Label9[1]->setText(T(6362));
    Label9[2]->setText(T(6363));
    Frame2->setTitle(T(6364));
    optDelta[0]->setText(T(6365));
    optDelta[1]->setText(T(6371));
    Label9[3]->setText(T(6366));
    Label9[4]->setText(T(6367));
    design::SetListItems(Combo1[0], Texts(kCsnBuildingTextIds));
    Combo1[0]->setCurrentIndex(2);
    design::SetListItems(Combo2[0], Texts(kCsnHeatingTextIds));
    Combo2[0]->setCurrentIndex(0);
    Label9[5]->setText(T(6389));
    design::SetListItems(Combo1[1], Texts(kStnBuildingTextIds));
    Combo1[1]->setCurrentIndex(1);
    optDelta[2]->setText(T(7051));
    design::SetListItems(Combo2[1], Texts(kStnHeatingTextIds));
    Combo2[1]->setCurrentIndex(1);
}

void SurchargeGroup::SelectSurchargeSourceByCountry() {
    const bool czech = CountryCode == QStringLiteral("CZ");
    Select(optDelta[czech ? 0 : 2], [this] { optDelta_Click(); });
    FillDeltaTai(czech ? QStringLiteral("CSN") : QStringLiteral("STN"));
}

void SurchargeGroup::FillDeltaTai(const QString& source) {
    float value = 0.0f;
    const bool czech = source == QStringLiteral("CSN");
    const int building = Combo1[czech ? 0 : 1]->currentIndex();
    if (building < 0) return;
    const int heating = Combo2[czech ? 0 : 1]->currentIndex();
    // While the lists are being filled the heating list may still be empty:
    // nothing to look up yet.
    if (czech ? !CsnSurcharge(building, heating, value) : !StnSurcharge(building, heating, value)) return;
    txtTFii->setText(design::SystemFormat(value, "0.0"));
}

void SurchargeGroup::optDelta_Click() {
    int chosen = -1;
    for (int i = 0; i < 3 && chosen < 0; ++i) {
        if (optDelta[size_t(i)]->isChecked()) chosen = i;
    }
    if (chosen < 0) return;
    if (chosen == 1) {
        // General rooms: the lists grey out where they stand; the box keeps
        // the last table value until the user types.
        txtTFii->setEnabled(true);
        for (QWidget* w : {static_cast<QWidget*>(Label9[3]), static_cast<QWidget*>(Combo1[0]),
                           static_cast<QWidget*>(Combo1[1]), static_cast<QWidget*>(Label9[4]),
                           static_cast<QWidget*>(Combo2[0]), static_cast<QWidget*>(Combo2[1])}) {
            w->setEnabled(false);
        }
        return;
    }
    const size_t shown = chosen == 0 ? 0 : 1;
    const size_t hidden = 1 - shown;
    txtTFii->setEnabled(false);
    Label9[3]->setEnabled(true);
    Label9[4]->setEnabled(true);
    Combo1[hidden]->setVisible(false);
    Combo2[hidden]->setVisible(false);
    Combo1[shown]->setVisible(true);
    Combo1[shown]->setEnabled(true);
    Combo2[shown]->setVisible(true);
    Combo2[shown]->setEnabled(true);
    FillDeltaTai(chosen == 0 ? QStringLiteral("CSN") : QStringLiteral("STN"));
}

}  // namespace kv
