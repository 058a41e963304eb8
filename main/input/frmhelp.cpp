#include "main/input/frmhelp.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "common/design/frmcsntap.h"
#include "common/design/frmcsnte.h"
#include "common/files.h"
#include "common/numbers.h"
#include "common/texts.h"
#include "main/core/shared_state.h"
#include "main/input/help_schema.h"
#include "platform/core/numtext.h"
#include "platform/qt/datasource.h"
#include "platform/qt/forms.h"
#include "platform/qt/launcher.h"
#include "platform/qt/twips.h"
#include "platform/qt/ui.h"

namespace kv {

namespace {

void HelpGeo(QWidget* w, double left, double top, double width, double height) {
    plat::SetGeometryTwips(*w, left, top, width, height);
}

plat::DataSource* OpenHelpTable(QObject* owner) {
    auto* data = new plat::DataSource(owner);
    data->setObjectName(QStringLiteral("Data1"));
    data->SetDatabaseName(HelpDatabasePath());
    data->SetRecordSource(HelpSchema().table);
    data->SetReadOnly(true);
    data->Refresh();
    return data;
}

}  // namespace

QString HelpDatabasePath() { return JoinPath(plat::ProgramFolder(), QStringLiteral("HELP32.MDB")); }

// ---- frmHELP ----

frmHELP::frmHELP() {
    setObjectName(QStringLiteral("frmHELP"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // As wide as the longest description a value list offers.
    plat::ResizeTwips(*this, 8700, 5700);
    setWindowTitle(T(353));
    Data1 = OpenHelpTable(this);
    Label2 = plat::MakeControl<QLabel>(this, QStringLiteral("Label2"));
    QFont bold = Label2->font();
    bold.setBold(true);
    Label2->setFont(bold);
    HelpGeo(Label2, 120, 120, 8460, 285);
    txtHelp = plat::MakeControl<QPlainTextEdit>(this, QStringLiteral("txtHelp"));
    txtHelp->setReadOnly(true);
    HelpGeo(txtHelp, 120, 450, 8460, 2340);
    Label1 = plat::MakeControl<QLabel>(this, QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    HelpGeo(Label1, 120, 2850, 8460, 720);
    Label3 = plat::MakeControl<QLabel>(this, QStringLiteral("Label3"));
    HelpGeo(Label3, 120, 3660, 4500, 255);
    lstHelp = plat::MakeControl<QComboBox>(this, QStringLiteral("lstHelp"));
    HelpGeo(lstHelp, 120, 3960, 7140, 315);
    lstValue = plat::MakeControl<QComboBox>(this, QStringLiteral("lstValue"));
    HelpGeo(lstValue, 7380, 3960, 1200, 315);
    lstValue->setEnabled(false);  // follows lstHelp
    for (int i = 0; i < 3; ++i) {
        cmdWizard[size_t(i)] = plat::MakeArrayControl<QPushButton>(this, QStringLiteral("cmdWizard"), i,
                                                                   QStringLiteral("…"));
        HelpGeo(cmdWizard[size_t(i)], 120 + 480 * i, 4440, 420, 420);
        cmdWizard[size_t(i)]->hide();
        connect(cmdWizard[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdWizard_Click(i); });
    }
    cmdOK = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdOK"), T(24));
    HelpGeo(cmdOK, 5820, 4920, 1320, 405);
    cmdNavrat = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdNavrat"), T(25));
    HelpGeo(cmdNavrat, 7260, 4920, 1320, 405);
    Label1->setText(T(354));
    Label3->setText(T(355));
    cmdWizard[0]->setToolTip(T(2034));
    cmdWizard[1]->setToolTip(T(2036));
    cmdWizard[2]->setToolTip(T(2035));

    // No button is the default: Enter in the help text opens no wizard.
    plat::EnterOnlyOnFocusedButton(*this);

    Data1->afterMove = [this] { showCurrent(); };
    showCurrent();
    connect(lstHelp, &QComboBox::currentIndexChanged, this, [this](int i) { lstValue->setCurrentIndex(i); });
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        if (lstHelp->isEnabled()) HelpResult = lstValue->currentText().trimmed();
        plat::Unload<frmHELP>();
    });
    connect(cmdNavrat, &QPushButton::clicked, this, [] {
        HelpResult.clear();
        plat::Unload<frmHELP>();
    });
}

void frmHELP::showCurrent() {
    Label2->setText(Data1->Text(QStringLiteral("HelpTitle")));
    txtHelp->setPlainText(Data1->Text(QStringLiteral("HelpX")));
}

void frmHELP::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Activate();
}

void frmHELP::Activate() {
    const int topic = Data1->Value(QStringLiteral("HelpIndex")).toInt();
    if (topic == 21) {
        cmdWizard[0]->show();
        cmdWizard[2]->show();
    } else if (topic == 23) {
        cmdWizard[1]->show();
    }
    txtHelp->setFocus(Qt::OtherFocusReason);
}

void frmHELP::reject() { cmdNavrat->click(); }

void frmHELP::closeEvent(QCloseEvent* event) {
    event->accept();
    deleteLater();
}

void frmHELP::cmdWizard_Click(int index) {
    QString result;
    if (index == 0 || index == 1) {
        frmCSNTap* dlg = nullptr;
        {
            plat::HourglassGuard hourglass;
            dlg = &plat::Load<frmCSNTap>();
            plat::CenterForm(*dlg);
        }
        plat::ShowModal(*dlg);
        if (plat::IsLoaded<frmCSNTap>())
            result = (index == 0 ? dlg->txtTAP : dlg->txtFii)->text();
        plat::Unload<frmCSNTap>();
    } else {
        frmCSNTe* dlg = nullptr;
        {
            plat::HourglassGuard hourglass;
            dlg = &plat::Load<frmCSNTe>();
            plat::CenterForm(*dlg);
        }
        plat::ShowModal(*dlg);
        if (plat::IsLoaded<frmCSNTe>()) result = dlg->txtTe->text();
        plat::Unload<frmCSNTe>();
    }
    result = result.trimmed();
    if (result.isEmpty() || result == QLatin1String("-100")) return;
    ToSystemDecimal(result);
    if (!lstHelp->isEnabled()) return;
    lstHelp->addItem(T(2037));
    lstValue->addItem(QString::fromStdString(
        plat::FormatSingle(StrToSingle(result), "###0.0", DecimalSeparatorChar().toLatin1())));
    lstHelp->setCurrentIndex(lstHelp->count() - 1);
    lstValue->setCurrentIndex(lstHelp->count() - 1);
}

bool HelpWindowVisible() { return plat::IsLoaded<frmHELP>() && plat::DefaultInstance<frmHELP>().isVisible(); }

// ---- frmVyberHelp ----

frmVyberHelp::frmVyberHelp() {
    setObjectName(QStringLiteral("frmVyberHelp"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    plat::ResizeTwips(*this, 5400, 4800);
    setWindowTitle(T(2200));
    Data1 = OpenHelpTable(this);
    Label1 = plat::MakeControl<QLabel>(this, QStringLiteral("Label1"), T(2201));
    HelpGeo(Label1, 120, 120, 5100, 255);
    lstHelp = plat::MakeControl<QListWidget>(this, QStringLiteral("lstHelp"));
    HelpGeo(lstHelp, 120, 420, 5100, 2880);
    Label1->setBuddy(lstHelp);
    Label2 = plat::MakeControl<QLabel>(this, QStringLiteral("Label2"), T(2202));
    Label2->setWordWrap(true);
    HelpGeo(Label2, 120, 3390, 5100, 480);
    cmdOK = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdOK"), T(24));
    HelpGeo(cmdOK, 2460, 4020, 1320, 405);
    cmdZrusit = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdZrusit"), T(25));
    HelpGeo(cmdZrusit, 3900, 4020, 1320, 405);
    connect(cmdOK, &QPushButton::clicked, this, &frmVyberHelp::choose);
    connect(lstHelp, &QListWidget::itemDoubleClicked, this, &frmVyberHelp::choose);
    connect(cmdZrusit, &QPushButton::clicked, this, [] {
        HelpResult.clear();
        plat::Unload<frmVyberHelp>();
    });
}

void frmVyberHelp::choose() {
    const QListWidgetItem* item = lstHelp->currentItem();
    HelpResult = item ? item->text() : QString();
    plat::Unload<frmVyberHelp>();
}

void frmVyberHelp::reject() { cmdZrusit->click(); }

void frmVyberHelp::closeEvent(QCloseEvent* event) {
    event->accept();
    deleteLater();
}

// ---- frmHELP2 ----

frmHELP2::frmHELP2() {
    setObjectName(QStringLiteral("frmHELP2"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    plat::ResizeTwips(*this, 6600, 4800);
    setWindowTitle(T(353));
    lblHelpTitle = plat::MakeControl<QLabel>(this, QStringLiteral("lblHelpTitle"));
    HelpGeo(lblHelpTitle, 120, 120, 6300, 285);
    txtHelp = plat::MakeControl<QPlainTextEdit>(this, QStringLiteral("txtHelp"));
    txtHelp->setReadOnly(true);  // every typed character is discarded
    HelpGeo(txtHelp, 120, 480, 6300, 3480);
    cmdOK = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdOK"), T(24));
    HelpGeo(cmdOK, 5100, 4080, 1320, 405);
    connect(cmdOK, &QPushButton::clicked, this, [] { plat::Unload<frmHELP2>(); });
}

void frmHELP2::closeEvent(QCloseEvent* event) {
    event->accept();
    deleteLater();
}

}  // namespace kv
