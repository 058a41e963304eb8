/*
 * Builds the folder-picking dialogs on one base class, plus the small dialog that makes a new
 * folder. DirDialog lays out the name box, folder tree and drive box. It keeps txtAdresar in step
 * with the tree's changed signal and sends OK and Storno to the subclasses' handlers. GoTo moves
 * the drive box and the tree together and reports file errors. frmDirDat and frmDirDat2 write
 * their answer into the shared DataDir (also saved as a setting) and TaskDir; frmDirDat3 leaves it
 * in txtAdresar. frmNovyAdresar takes its base folder from the hidden lblDD, which its caller
 * fills before showing it.
 */
#include "common/texts.h"
#include "main/core/frmdirdat.h"

#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/files.h"
#include "main/core/dirlists.h"
#include "main/core/shared_state.h"
#include "platform/core/files.h"
#include "platform/qt/forms.h"
#include "platform/qt/settings.h"
#include "platform/qt/strings.h"
#include "platform/qt/twips.h"
#include "platform/qt/ui.h"

namespace kv {

namespace {
}  // namespace

// frmNovyAdresar uses this same box for every name it refuses.
void InvalidDirectoryMessage() { plat::MsgBox(T(91), plat::vbOKOnly | plat::vbCritical, T(28)); }

// ------------------------------------------------------------ DirDialog

DirDialog::DirDialog(const QString& name, bool offerNewFolder) {
    setObjectName(name);
    setModal(true);
    lblAdresar = plat::MakeControl<QLabel>(this, QStringLiteral("lblAdresar"));
    txtAdresar = plat::MakeControl<QLineEdit>(this, QStringLiteral("txtAdresar"));
    lblAdresar->setBuddy(txtAdresar);
    DirAdresar = plat::MakeControl<DirListBox>(this, QStringLiteral("DirAdresar"));
    lblDisky = plat::MakeControl<QLabel>(this, QStringLiteral("lblDisky"));
    DrvAdresar = plat::MakeControl<DriveListBox>(this, QStringLiteral("DrvAdresar"));
    cmdOK = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdOK"));
    // OK is the default button, so Enter accepts. Storno and the new-folder button have
    // auto-default off, so focus never makes them the default.
    cmdOK->setDefault(true);
    cmdZrusit = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdZrusit"));
    cmdZrusit->setAutoDefault(false);

    auto* grid = new QGridLayout(this);
    grid->addWidget(lblAdresar, 0, 0, 1, 2);
    grid->addWidget(txtAdresar, 1, 0, 1, 2);
    int row = 2;
    // The extra label takes its own row, which pushes the tree, the buttons and the drive row down
    // by one.
    if (offerNewFolder) {
        lblVyberAdresar = plat::MakeControl<QLabel>(this, QStringLiteral("lblVyberAdresar"));
        grid->addWidget(lblVyberAdresar, row++, 0);
    }
    // The tree spans three rows beside the button column. The last of those rows (row + 2) is the
    // stretching one, so extra height goes to the tree.
    grid->addWidget(DirAdresar, row, 0, 3, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdZrusit);
    if (offerNewFolder) {
        cmdNovyAdr = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdNovyAdr"));
        cmdNovyAdr->setAutoDefault(false);
        buttons->addSpacing(12);
        buttons->addWidget(cmdNovyAdr);
        connect(cmdNovyAdr, &QPushButton::clicked, this, &DirDialog::cmdNovyAdr_Click);
    }
    buttons->addStretch(1);
    grid->addLayout(buttons, row, 1, 3, 1);
    grid->addWidget(lblDisky, row + 3, 0, 1, 2);
    grid->addWidget(DrvAdresar, row + 4, 0);
    grid->setRowStretch(row + 2, 1);
    grid->setColumnStretch(0, 1);
    resize(440, 380);

    // The text box follows the tree only on a real change of folder. GoTo and cmdNovyAdr_Click
    // also write it directly.
    connect(DirAdresar, &DirListBox::changed, this, [this] { txtAdresar->setText(DirAdresar->path()); });
    connect(DrvAdresar, &DriveListBox::driveChanged, this, &DirDialog::driveChanged);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdZrusit, &QPushButton::clicked, this, [this] { cmdZrusit_Click(); });
}

void DirDialog::setTexts(int captionId, int adresarId) {
    setWindowTitle(T(captionId));
    lblAdresar->setText(T(adresarId));
    if (lblVyberAdresar) lblVyberAdresar->setText(T(88));
    lblDisky->setText(T(89));
    if (cmdNovyAdr) cmdNovyAdr->setText(T(90));
    cmdOK->setText(T(24));
    cmdZrusit->setText(T(25));
}

bool DirDialog::GoTo(const QString& dir) {
    for (;;) {
        // The drive follows the folder, not the reverse.
        SetDriveQuietly(*DrvAdresar, dir);
        // On success the text is written here because setPath emits no changed signal when the
        // folder is the same one.
        const plat::FileErrorKind err = DirAdresar->setPath(dir);
        if (err == plat::FileErrorKind::None) {
            txtAdresar->setText(DirAdresar->path());
            return true;
        }
        const int16_t answer = FileErrorMessage(err);
        if (answer == kFileRetry) continue;
        // When FileErrorMessage answers kFileNoMessage, the dialogs' own invalid-folder box is
        // shown.
        if (answer == kFileNoMessage) InvalidDirectoryMessage();
        // The drive box goes back to the folder the tree still shows.
        if (!DirAdresar->path().isEmpty()) SetDriveQuietly(*DrvAdresar, DirAdresar->path());
        // On failure txtAdresar keeps its text.
        return false;
    }
}

// The current directory goes first, so the tree and drive box already show a folder if startDir is
// refused. The failed GoTo then leaves them there.
void DirDialog::startAt(const QString& startDir) {
    GoTo(QDir::currentPath());
    GoTo(startDir);
}

void DirDialog::driveChanged() { FollowDrive(*DrvAdresar, *DirAdresar); }

// Only the typed text counts, not the tree's selection: a path typed by hand is accepted if
// NamesAFolder agrees.
bool DirDialog::acceptedFolder() {
    const QString text = txtAdresar->text();
    if (!text.isEmpty() && NamesAFolder(text)) return true;
    InvalidDirectoryMessage();
    return false;
}

void DirDialog::cmdNovyAdr_Click() {
    frmNovyAdresar& f = plat::Load<frmNovyAdresar>();
    f.lblDD->setText(txtAdresar->text().trimmed());
    plat::CenterForm(f);
    plat::ShowModal(f);
    plat::Unload<frmNovyAdresar>();
    // The new folder shows in the tree; the chosen folder stays the parent.
    const QString shown = txtAdresar->text();
    DrvAdresar->refresh();
    DirAdresar->refresh();
    txtAdresar->setText(shown);
}

void DirDialog::closeEvent(QCloseEvent* event) {
    // The close box acts as Storno; the caller unloads the dialog.
    closing();
    event->accept();
}

// ------------------------------------------------------------ the three dialogs

frmDirDat::frmDirDat() : DirDialog(QStringLiteral("frmDirDat"), true) {
    setTexts(86, 87);
    // The tree opens at the data directory, or stays at the current directory if that is refused.
    startAt(DataDir);
}

void frmDirDat::cmdOK_Click() {
    if (!acceptedFolder()) return;
    const QString text = txtAdresar->text();
    // The setting is written on every OK, even when DataDir did not change.
    if (text != DataDir && !text.isEmpty()) DataDir = text;
    plat::SaveSetting(QString::fromLatin1(plat::kAppKey), QString::fromLatin1(kDataDirSection),
                      QString::fromLatin1(kDataDirKey), DataDir);
    hide();
    plat::Unload<frmDirDat>();
}

void frmDirDat::cmdZrusit_Click() {
    hide();
    plat::Unload<frmDirDat>();
}

frmDirDat2::frmDirDat2() : DirDialog(QStringLiteral("frmDirDat2"), true) {
    setTexts(92, 93);
    startAt(TaskDir);
}

void frmDirDat2::cmdOK_Click() {
    if (!acceptedFolder()) return;
    // TaskDir carries the answer back to the caller. Storno leaves it as the caller set it.
    TaskDir = txtAdresar->text();
    hide();
    plat::Unload<frmDirDat2>();
}

void frmDirDat2::cmdZrusit_Click() {
    hide();
    plat::Unload<frmDirDat2>();
}

frmDirDat3::frmDirDat3() : DirDialog(QStringLiteral("frmDirDat3"), false) { setTexts(6493, 6489); }

// An invalid text keeps the dialog open. A valid one stays in txtAdresar for the caller to read.
void frmDirDat3::cmdOK_Click() {
    if (!acceptedFolder()) return;
    hide();
}

void frmDirDat3::cmdZrusit_Click() {
    // The empty text is Storno's answer.
    txtAdresar->clear();
    hide();
}

// isVisible separates a close while the dialog is shown from the close when the caller unloads it
// after OK or Storno has hidden it. The OK answer therefore survives the unloading.
void frmDirDat3::closing() {
    // Closed (by the close box or by the caller's unloading): a reading
    // afterwards finds no answer.
    if (isVisible()) txtAdresar->clear();
}

// ------------------------------------------------------------ frmNovyAdresar

frmNovyAdresar::frmNovyAdresar() {
    setObjectName(QStringLiteral("frmNovyAdresar"));
    setModal(true);
    setWindowTitle(T(94));
    lblAktAdr = plat::MakeControl<QLabel>(this, QStringLiteral("lblAktAdr"), T(95));
    lblAktAdresar = plat::MakeControl<QLabel>(this, QStringLiteral("lblAktAdresar"));
    // Plain text, so a folder name that contains markup characters is shown exactly as it is.
    lblAktAdresar->setTextFormat(Qt::PlainText);
    lblNazev = plat::MakeControl<QLabel>(this, QStringLiteral("lblNazev"), T(96));
    txtNazev = plat::MakeControl<QLineEdit>(this, QStringLiteral("txtNazev"));
    lblNazev->setBuddy(txtNazev);
    lblDD = plat::MakeControl<QLabel>(this, QStringLiteral("lblDD"));
    // lblDD only carries the base folder: it is hidden and never added to the layout.
    lblDD->hide();
    cmdOK = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdOK"), T(24));
    cmdOK->setDefault(true);
    cmdZrusit = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdZrusit"), T(25));
    cmdZrusit->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblAktAdr);
    layout->addWidget(lblAktAdresar);
    layout->addWidget(lblNazev);
    layout->addWidget(txtNazev);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdZrusit);
    layout->addLayout(buttons);
    resize(400, 160);
    connect(cmdOK, &QPushButton::clicked, this, &frmNovyAdresar::cmdOK_Click);
    connect(cmdZrusit, &QPushButton::clicked, this, [this] {
        hide();
        plat::Unload<frmNovyAdresar>();
    });
}

// Examples: base "/data/" or "/data" with name "x" gives "/data/x"; name "/tmp/y" gives "/tmp/y"
// whatever the base.
QString frmNovyAdresar::NewFolderPath(const QString& base, const QString& name) {
    if (QDir::isAbsolutePath(name)) return name;
    return base.endsWith(QLatin1Char('/')) ? base + name : base + QLatin1Char('/') + name;
}

void frmNovyAdresar::showEvent(QShowEvent* event) {
    // The base is read when the dialog is shown, after the caller has set lblDD. It is kept in
    // base_ for OK.
    base_ = lblDD->text();
    lblAktAdresar->setText(base_);
    QDialog::showEvent(event);
}

void frmNovyAdresar::cmdOK_Click() {
    // The folder is made where its path leads on disk: a base typed in
    // another letter case than the disk spells it is that folder.
    const QString path =
        QString::fromStdString(plat::ResolveForCreate(NewFolderPath(base_, txtNazev->text()).toStdString()));
    // One level only: a missing parent, or a name that exists, is refused;
    // so is one that exists in another case, as a second spelling beside it
    // would leave no name that tells the two apart.
    const std::string made = path.toStdString();
    // The checks run in order: an empty name, an existing entry in any letter case
    // (ResolveNoCase), the platform's ambiguity check, and last mkdir, which makes one level and
    // fails when the parent is missing. Each failure shows the same box and keeps the dialog open.
    if (txtNazev->text().isEmpty() || plat::ResolveNoCase(made) || plat::FindAmbiguousName(made) ||
        !QDir().mkdir(path)) {
        InvalidDirectoryMessage();
        return;
    }
    hide();
    plat::Unload<frmNovyAdresar>();
}

}  // namespace kv
