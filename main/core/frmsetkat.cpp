/*
 * Implements the catalogue settings dialog and the reader of the catalogues' truth values. The
 * constructor builds the controls, fills them from stored settings and then sets the captions. OK
 * gathers the editing flag, the sorting choice and the folder into one OptionWriter across three
 * sections; Storno, Esc and the close box only hide and unload. The folder field is disabled, so
 * its text changes only through the browse button.
 */
#include "main/core/frmsetkat.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/files.h"
#include "common/texts.h"
#include "main/core/frmdirdat.h"
#include "main/core/optionsupport.h"
#include "main/core/shared_state.h"
#include "platform/qt/forms.h"
#include "platform/qt/settings.h"
#include "platform/qt/twips.h"
#include "platform/qt/ui.h"

namespace kv {

namespace {

// Section and key for the third copy of the folder; only cmdOK_Click uses them, and nothing in
// this file reads them back.
const char* const kSetKatWinCatSection = "Windows Catalogue Directory";
const char* const kSetKatWinCatKey = "WinCatDirectory";

// Writes booleans as exactly the words CatalogueOptionOn matches first, so a value saved here
// reads back without the numeric fallback.
QString SetKatTruth(bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); }

}  // namespace

bool CatalogueOptionOn(const QString& key, const char* section) {
    // A missing value gives "True"; trimming lets padded text such as " false " still match.
    const QString text =
        plat::GetSetting(AppKey(), QString::fromLatin1(section), key, QStringLiteral("True")).trimmed();
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
    // Anything else is tried as a number: "0" gives false, "-1" or "2" give true, and text that is
    // not a number gives true.
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? value != 0 : true;
}

frmSetKat::frmSetKat() {
    setObjectName(QStringLiteral("frmSetKat"));
    // A fixed title bar with only a close box, so there are no minimize or maximize buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    Frame1 = plat::MakeControl<QGroupBox>(this, QStringLiteral("Frame1"));
    for (int i = 0; i < 2; ++i)
        optSort[size_t(i)] = plat::MakeArrayControl<QRadioButton>(Frame1, QStringLiteral("optSort"), i);
    optSort[0]->setChecked(true);
    Frame3 = plat::MakeControl<QGroupBox>(this, QStringLiteral("Frame3"));
    chkOpen = plat::MakeControl<QCheckBox>(Frame3, QStringLiteral("chkOpen"));
    chkOpen->setChecked(true);
    Frame2 = plat::MakeControl<QGroupBox>(this, QStringLiteral("Frame2"));
    lblJmeno = plat::MakeControl<QLabel>(Frame2, QStringLiteral("lblJmeno"));
    cmdProhledat = plat::MakeControl<QPushButton>(Frame2, QStringLiteral("cmdProhledat"));
    // autoDefault off, so Enter goes to cmdOK, the dialog's one default button, even while this
    // button has focus.
    cmdProhledat->setAutoDefault(false);
    txtJmeno = plat::MakeControl<QLineEdit>(Frame2, QStringLiteral("txtJmeno"));
    // The user cannot type here; the field is filled by the load below and by cmdProhledat_Click.
    txtJmeno->setEnabled(false);
    for (int i = 0; i < 2; ++i) {
        Label2[size_t(i)] = plat::MakeArrayControl<QLabel>(this, QStringLiteral("Label2"), i);
        Label2[size_t(i)]->setWordWrap(true);
    }
    cmdOK = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdZrusit = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdZrusit"));
    cmdZrusit->setAutoDefault(false);

    auto* sorting = new QVBoxLayout(Frame1);
    sorting->addWidget(optSort[0]);
    sorting->addWidget(optSort[1]);
    (new QVBoxLayout(Frame3))->addWidget(chkOpen);
    auto* folder = new QGridLayout(Frame2);
    folder->addWidget(lblJmeno, 0, 0);
    folder->addWidget(cmdProhledat, 0, 1);
    folder->addWidget(txtJmeno, 1, 0, 1, 2);
    folder->setColumnStretch(0, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdZrusit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addWidget(Frame3);
    layout->addWidget(Frame2);
    layout->addWidget(Label2[0]);
    layout->addWidget(Label2[1]);
    layout->addStretch(1);
    layout->addLayout(buttons);

    connect(cmdProhledat, &QPushButton::clicked, this, [this] { cmdProhledat_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdZrusit, &QPushButton::clicked, this, [this] { cmdZrusit_Click(); });

    // Load.
    chkOpen->setChecked(CatalogueOptionOn(QStringLiteral("Enabled")));
    // A stored true selects optSort[0], the sorted order, and false selects optSort[1]; the
    // sibling radio buttons are exclusive, so the other one unchecks.
    optSort[CatalogueOptionOn(QStringLiteral("Sorting")) ? 0 : 1]->setChecked(true);
    // The stored folder, or DefaultCatDir() when none is stored.
    txtJmeno->setText(plat::GetSetting(AppKey(), QString::fromLatin1(kCatDirSection),
                                       QString::fromLatin1(kCatDirKey), DefaultCatDir()));
    LoadCaptions();
    plat::ResizeTwips(*this, 5295, 4485);
}

// Sets texts only and touches no value, so it can run again at any time without changing the
// user's choices.
void frmSetKat::LoadCaptions() {
    setWindowTitle(T(6480));
    Frame1->setTitle(T(6481));
    optSort[0]->setText(T(6482));
    optSort[1]->setText(T(6483));
    Frame3->setTitle(T(6484));
    chkOpen->setText(T(6485));
    Frame2->setTitle(T(6489));
    lblJmeno->setText(T(6490));
    cmdProhledat->setText(T(6491));
    Label2[0]->setText(T(3287));
    Label2[1]->setText(T(6486));
    cmdOK->setText(T(24));
    cmdZrusit->setText(T(25));
}

void frmSetKat::cmdProhledat_Click() {
    // The folder dialog is a loaded shared form, so every path out of this method unloads it,
    // including the early return.
    frmDirDat3& dlg = plat::Load<frmDirDat3>();
    // A folder the lists cannot show was reported there (Retry tried it
    // again); the choice then ends without the dialog.
    if (!dlg.GoTo(QDir::currentPath()) || !dlg.GoTo(txtJmeno->text())) {
        plat::Unload<frmDirDat3>();
        return;
    }
    plat::CenterForm(dlg);
    plat::ShowModal(dlg);
    const QString chosen = dlg.txtAdresar->text();
    // An empty result leaves the field as it was.
    if (!chosen.isEmpty()) txtJmeno->setText(chosen);
    plat::Unload<frmDirDat3>();
}

void frmSetKat::cmdOK_Click() {
    // sections[i] pairs with keys[i] for the folder write; the Enabled and Sorting values go to
    // all three sections alike.
    const QString sections[] = {QString::fromLatin1(kCatDirSection), QString::fromLatin1(kSetKatWinCatSection),
                                QString::fromLatin1(kBoundaryCatDirSection)};
    const QString keys[] = {QString::fromLatin1(kCatDirKey), QString::fromLatin1(kSetKatWinCatKey),
                            QString::fromLatin1(kBoundaryCatDirKey)};
    OptionWriter out;
    // Compares the check state rather than calling isChecked, so a partially checked box would
    // count as off.
    const bool editing = chkOpen->checkState() == Qt::Checked;
    for (const QString& section : sections) out.Put(section, QStringLiteral("Enabled"), SetKatTruth(editing));
    const bool sorted = optSort[0]->isChecked();
    for (const QString& section : sections) out.Put(section, QStringLiteral("Sorting"), SetKatTruth(sorted));
    // Surrounding spaces are dropped before both the folder test and the write.
    const QString dir = txtJmeno->text().trimmed();
    // A folder removed meanwhile keeps the stored folders, without a word.
    if (NamesAFolder(dir))
        for (int i = 0; i < 3; ++i) out.Put(sections[i], keys[i], dir);
    // Passes false, as frmVolby4 does, whereas frmVolby and frmVolby2 pass true.
    out.ReportFailure(false);
    hide();
    plat::Unload<frmSetKat>();
}

void frmSetKat::cmdZrusit_Click() {
    hide();
    plat::Unload<frmSetKat>();
}

// Does not call the base QDialog::reject; it takes the same hide-and-unload path as Storno.
void frmSetKat::reject() { cmdZrusit_Click(); }

}  // namespace kv
