#include "main/catalogues/frmadddetail.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "common/files.h"
#include "common/texts.h"
#include "main/catalogues/detail_index.h"
#include "main/catalogues/frmcatal.h"
#include "main/core/opentasks.h"
#include "main/core/shared_state.h"
#include "main/core/taskopen.h"
#include "main/core/taskwindow.h"
#include "platform/core/files.h"
#include "platform/qt/forms.h"
#include "platform/qt/picturebox.h"
#include "platform/qt/strings.h"
#include "platform/qt/twips.h"
#include "platform/qt/ui.h"

namespace kv {

namespace {

void RefuseKey(int& key) {
    key = 0;
    plat::Beep();
}

// Characters a detail name may not take, refused as they are typed (the
// name becomes a file name and a line of the index).
bool RefusedInDetailName(int key) {
    if (key < 32) return false;
    const QString one = QString(QChar(char16_t(key)));
    return !IsSafeDetailName(U8(one)) && key != ' ';
}

}  // namespace

frmAddDetail::frmAddDetail() {
    setObjectName(QStringLiteral("frmAddDetail"));
    setModal(true);
    plat::ResizeTwips(*this, 7200, 5340);
    setFixedSize(size());

    SSPanel1 = plat::MakeControl<QFrame>(this, QStringLiteral("SSPanel1"));
    SSPanel1->setFrameShape(QFrame::StyledPanel);
    plat::SetGeometryTwips(*SSPanel1, 120, 120, 6960, 1800);
    Picture1 = plat::MakeControl<plat::PictureBox>(SSPanel1, QStringLiteral("Picture1"));
    plat::SetGeometryTwips(*Picture1, 180, 180, 1440, 1440);
    const plat::CrossLines cross = plat::MakeCrossLines(*Picture1);
    Line1 = cross.Line1;
    Line2 = cross.Line2;
    for (int i = 0; i < 8; ++i) {
        if (i != 0 && i != 1 && i != 3 && i != 5 && i != 7) continue;
        Label1[size_t(i)] = plat::MakeArrayControl<QLabel>(i <= 1 ? static_cast<QWidget*>(SSPanel1) : this,
                                                        QStringLiteral("Label1"), i);
        Label1[size_t(i)]->setWordWrap(true);
    }
    plat::SetGeometryTwips(*Label1[1], 1800, 120, 5040, 480);
    plat::SetGeometryTwips(*Label1[0], 1800, 660, 5040, 255);
    txtCesta = plat::MakeControl<QLineEdit>(SSPanel1, QStringLiteral("txtCesta"));
    plat::SetGeometryTwips(*txtCesta, 1800, 930, 3840, 315);
    cmdProchazet = plat::MakeControl<QPushButton>(SSPanel1, QStringLiteral("cmdProchazet"));
    plat::SetGeometryTwips(*cmdProchazet, 5700, 915, 1140, 345);
    cmdAktJmeno = plat::MakeControl<QPushButton>(SSPanel1, QStringLiteral("cmdAktJmeno"));
    plat::SetGeometryTwips(*cmdAktJmeno, 1800, 1320, 3000, 345);

    SSTab1 = plat::MakeControl<QTabWidget>(this, QStringLiteral("SSTab1"));
    plat::SetGeometryTwips(*SSTab1, 120, 2040, 6960, 2580);
    auto* values = new QWidget;
    auto* notes = new QWidget;
    SSTab1->addTab(values, QString());
    SSTab1->addTab(notes, QString());
    for (int i : {3, 5, 7}) Label1[size_t(i)]->setParent(values);
    plat::SetGeometryTwips(*Label1[3], 120, 120, 6600, 255);
    cmbKateg = plat::MakeControl<QComboBox>(values, QStringLiteral("cmbKateg"));
    cmbKateg->setEditable(true);
    cmbKateg->setInsertPolicy(QComboBox::NoInsert);
    plat::SetGeometryTwips(*cmbKateg, 120, 400, 6600, 315);
    plat::SetGeometryTwips(*Label1[5], 120, 800, 6600, 255);
    txtNazev = plat::MakeControl<QLineEdit>(values, QStringLiteral("txtNazev"));
    plat::SetGeometryTwips(*txtNazev, 120, 1080, 2400, 315);
    plat::SetGeometryTwips(*Label1[7], 120, 1480, 6600, 255);
    txtPozn = plat::MakeControl<QPlainTextEdit>(values, QStringLiteral("txtPozn"));
    txtPozn->setTabChangesFocus(true);
    plat::SetGeometryTwips(*txtPozn, 120, 1760, 6600, 480);
    for (int i = 0; i < 3; ++i) {
        Label2[size_t(i)] = plat::MakeArrayControl<QLabel>(notes, QStringLiteral("Label2"), i);
        Label2[size_t(i)]->setWordWrap(true);
        plat::SetGeometryTwips(*Label2[size_t(i)], 120, 120 + 720 * i, 6600, 680);
    }

    cmdOK = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdOK"));
    plat::SetGeometryTwips(*cmdOK, 4200, 4800, 1335, 375);
    cmdOK->setDefault(true);
    cmdZrusit = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdZrusit"));
    plat::SetGeometryTwips(*cmdZrusit, 5700, 4800, 1335, 375);
    cmdZrusit->setAutoDefault(false);
    Pouzit = plat::MakeControl<QLineEdit>(this, QStringLiteral("Pouzit"), QStringLiteral("Text1"));
    Pouzit->hide();

    setTabOrder(txtCesta, cmdProchazet);
    setTabOrder(cmdProchazet, cmdAktJmeno);
    setTabOrder(cmdAktJmeno, cmbKateg);
    setTabOrder(cmbKateg, txtNazev);
    setTabOrder(txtNazev, txtPozn);
    setTabOrder(txtPozn, SSTab1);
    setTabOrder(SSTab1, cmdOK);
    setTabOrder(cmdOK, cmdZrusit);

    connect(txtCesta, &QLineEdit::textChanged, this, &frmAddDetail::txtCesta_Change);
    connect(cmdProchazet, &QPushButton::clicked, this, &frmAddDetail::cmdProchazet_Click);
    connect(cmdAktJmeno, &QPushButton::clicked, this, &frmAddDetail::cmdAktJmeno_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmAddDetail::cmdOK_Click);
    connect(cmdZrusit, &QPushButton::clicked, this, &frmAddDetail::cmdZrusit_Click);

    QLineEdit* category = cmbKateg->lineEdit();
    keys_ = new plat::FocusKeyFilter(this);
    keys_->gotFocus = [this](QWidget* w) {
        if (w == txtPozn) txtPozn->selectAll();
        else if (auto* box = qobject_cast<QLineEdit*>(w)) box->selectAll();
    };
    keys_->lostFocus = [this, category](QWidget* w) {
        if (w == txtNazev) txtNazev_LostFocus();
        else if (w == txtCesta) CommaRule(*txtCesta);
        else if (w == category) CommaRule(*category);
    };
    keys_->keyPress = [this](QWidget* w, int& key) {
        if (w == txtPozn) {
            if (key == 13 || key == 10) RefuseKey(key);
            return;
        }
        if (key == ',') {
            RefuseKey(key);
            return;
        }
        if (w == txtNazev && key != 8) {
            if (txtNazev->text().size() >= kDetailNameMaxChars || RefusedInDetailName(key)) RefuseKey(key);
        }
    };
    for (QWidget* w : std::initializer_list<QWidget*>{txtCesta, category, txtNazev, txtPozn}) keys_->attach(w);

    SetCaptions();
    PathValid = false;
}

void frmAddDetail::SetCaptions() {
    setWindowTitle(T(1100));
    Label1[1]->setText(T(1101));
    Label1[0]->setText(T(1102));
    cmdProchazet->setText(T(1103));
    cmdAktJmeno->setText(T(1104));
    SSTab1->setTabText(0, T(1105));
    SSTab1->setTabText(1, T(1106));
    Label1[3]->setText(T(1107));
    Label1[5]->setText(T(1108));
    Label1[7]->setText(T(1109));
    for (int i = 0; i < 3; ++i) Label2[size_t(i)]->setText(T(1110 + i));
    cmdOK->setText(T(24));
    cmdZrusit->setText(T(25));
}

void frmAddDetail::txtCesta_Change() {
    Picture1->Cls();
    Line1->show();
    Line2->show();
    const QString path = SourceTrn();
    PathValid = false;
    if (path.isEmpty()) return;
    PathValid = FileExists(path);
    if (!PathValid) return;
    const std::string p = U8(path);
    scheme = trn::LoadSchemeModel(plat::ResolveNoCase(p).value_or(p));
    RedrawDetailPreview(*Picture1, *Line1, *Line2, scheme);
    if (!scheme.loaded()) PathValid = false;
}

void frmAddDetail::cmdProchazet_Click() {
    plat::FileDialogOptions options;
    options.title = T(1116);
    options.filter = T(1115);
    if (OfferDataDir) options.initialDir = DataDir;
    options.mustExist = true;
    const plat::FileDialogResult picked = plat::ShowOpenDialog(options);
    if (picked) txtCesta->setText(picked.fileName);
}

void frmAddDetail::cmdAktJmeno_Click() {
    txtCesta->setText(QString());
    TaskWindow* active = ActiveTaskWindow();
    if (!active) return;
    const QString caption = active->caption();
    if (caption.size() < 3) return;
    // Only the file name is put in capitals: the folders must keep their
    // spelling to be found.
    const QString trn = TaskStem(caption) + QStringLiteral("trn");
    const int slash = trn.lastIndexOf(QLatin1Char('/'));
    shownTrn_ = trn.left(slash + 1) + trn.mid(slash + 1).toUpper();
    heldTrn_ = WorkingTaskStem(*active) + QStringLiteral("trn");
    heldFolder_ = TaskFolderOf(*active);
    txtCesta->setText(shownTrn_);
}

QString frmAddDetail::SourceTrn() const {
    const QString typed = txtCesta->text().trimmed();
    return !shownTrn_.isEmpty() && typed == shownTrn_ ? heldTrn_ : typed;
}

bool frmAddDetail::DetailNameExists(const QString& name) {
    NameLookup lookup;
    {
        plat::HourglassGuard hourglass;
        lookup = FindDetailName(DetailIndexPath(U8(DetailCatDir.trimmed())), U8(name));
    }
    ShowCatalogueMessage(lookup.message);
    return lookup.found;
}

void frmAddDetail::CommaRule(QLineEdit& box) {
    const QString text = box.text();
    const int comma = text.indexOf(QLatin1Char(','));
    if (comma < 0) return;
    plat::Beep();
    plat::MsgBox(T(347), plat::vbInformation, T(167));
    box.setText(text.left(comma));
}

void frmAddDetail::txtNazev_LostFocus() {
    // The name is stored with 8 characters: it is checked as it will stand.
    const QString typed = txtNazev->text();
    const QString cut = QString::fromStdString(CutDetailName(U8(typed)));
    if (cut != typed.trimmed()) txtNazev->setText(cut);
    if (!cut.isEmpty() && DetailNameExists(cut)) {
        plat::Beep();
        plat::MsgBox(T(1118) + kCrLf + T(1119), plat::vbExclamation, T(28));
        txtNazev->setText(QString());
    }
    CommaRule(*txtNazev);
}

void frmAddDetail::cmdOK_Click() {
    if (!PathValid) {
        ShowCatalogueMessage({1114});
        return;
    }
    const QString category = cmbKateg->currentText().trimmed();
    const QString cut = QString::fromStdString(CutDetailName(U8(txtNazev->text())));
    if (cut != txtNazev->text()) txtNazev->setText(cut);
    if (category.isEmpty() || cut.isEmpty()) {
        ShowCatalogueMessage({1113});
        return;
    }
    const MessageIds refusal = CheckNewDetail(U8(category), U8(cut), U8(txtPozn->toPlainText().trimmed()));
    if (!refusal.empty()) {
        ShowCatalogueMessage(refusal);
        return;
    }
    if (DetailNameExists(cut)) {
        plat::Beep();
        plat::MsgBox(T(1118) + kCrLf + T(1119), plat::vbExclamation, T(28));
        txtNazev->setText(QString());
        return;
    }
    Pouzit->setText(QStringLiteral("ANO"));
    hide();
}

void frmAddDetail::cmdZrusit_Click() {
    Pouzit->setText(QStringLiteral("NE"));
    hide();
}

}  // namespace kv
