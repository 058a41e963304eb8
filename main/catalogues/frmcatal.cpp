#include "main/catalogues/frmcatal.h"

#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "common/files.h"
#include "common/texts.h"
#include "main/catalogues/detail_index.h"
#include "main/catalogues/detail_preview.h"
#include "main/catalogues/detail_task.h"
#include "main/catalogues/frmadddetail.h"
#include "main/core/frmjmenoulohy.h"
#include "main/core/opentasks.h"
#include "main/core/shared_state.h"
#include "main/core/taskopen.h"
#include "main/core/taskwindow.h"
#include "main/task/taskfile.h"
#include "platform/core/files.h"
#include "platform/qt/forms.h"
#include "platform/qt/picturebox.h"
#include "platform/qt/settings.h"
#include "platform/qt/strings.h"
#include "platform/qt/twips.h"
#include "platform/qt/ui.h"

namespace kv {

namespace {

QString CatalogueText(const std::string& utf8) { return QString::fromStdString(utf8); }

// The catalogue folder as the core routines take it.
std::string CatalogueDir() { return U8(DetailCatDir.trimmed()); }

trn::SchemeModel LoadDetailScheme(const QString& name) {
    const auto path = DetailFilePath(CatalogueDir(), U8(name), ".trn");
    if (!path) return {};
    return trn::LoadSchemeModel(*path);
}

}  // namespace

void RedrawDetailPreview(plat::PictureBox& picture, QWidget& line1, QWidget& line2,
                         const trn::SchemeModel& model) {
    plat::HourglassGuard hourglass;
    picture.Cls();
    if (!model.loaded()) {
        line1.show();
        line2.show();
        return;
    }
    line1.hide();
    line2.hide();
    picture.SetDrawList(DetailPreviewPolygons(model, picture.ScaleWidthTwips(), picture.ScaleHeightTwips()));
}

void ShowCatalogueMessage(const std::vector<int>& ids) {
    if (ids.empty()) return;
    QStringList lines;
    for (int id : ids) lines << (id == 0 ? QString() : T(id));
    plat::Beep();
    plat::MsgBox(lines.join(kCrLf), plat::vbExclamation, T(28));
}

frmCatal::frmCatal() {
    setObjectName(QStringLiteral("frmCatal"));
    setModal(true);
    plat::ResizeTwips(*this, 9090, 5910);
    setFixedSize(size());

    SSTab1 = plat::MakeControl<QTabWidget>(this, QStringLiteral("SSTab1"));
    plat::SetGeometryTwips(*SSTab1, 84, 84, 1860, 4968);
    auto* listTab = new QWidget;
    auto* aboutTab = new QWidget;
    SSTab1->addTab(listTab, QString());
    SSTab1->addTab(aboutTab, QString());
    lstKateg = plat::MakeControl<QListWidget>(listTab, QStringLiteral("lstKateg"));
    (new QVBoxLayout(listTab))->addWidget(lstKateg);
    auto* aboutLayout = new QVBoxLayout(aboutTab);
    for (int i = 0; i < 3; ++i) {
        Label3[size_t(i)] = plat::MakeArrayControl<QLabel>(aboutTab, QStringLiteral("Label3"), i);
        Label3[size_t(i)]->setWordWrap(true);
        aboutLayout->addWidget(Label3[size_t(i)]);
    }
    aboutLayout->addStretch(1);

    keys_ = new plat::FocusKeyFilter(this);
    SSPanel1 = plat::MakeControl<QFrame>(this, QStringLiteral("SSPanel1"));
    SSPanel1->setFrameShape(QFrame::StyledPanel);
    plat::SetGeometryTwips(*SSPanel1, 2016, 96, 7008, 4128);
    for (int t = 0; t < kTiles; ++t) {
        const size_t i = size_t(t);
        SSPanel2[i] = plat::MakeArrayControl<QFrame>(SSPanel1, QStringLiteral("SSPanel2"), t);
        SSPanel2[i]->setFrameShape(QFrame::Panel);
        SSPanel2[i]->setFrameShadow(QFrame::Raised);
        SSPanel2[i]->setAutoFillBackground(true);
        plat::SetGeometryTwips(*SSPanel2[i], 96 + 1680 * (t % 4), 96 + 2004 * (t / 4), 1608, 1944);
        Picture1[i] = plat::MakeArrayControl<plat::PictureBox>(SSPanel2[i], QStringLiteral("Picture1"), t);
        plat::SetGeometryTwips(*Picture1[i], 84, 84, 1440, 1440);
        Picture1[i]->setFocusPolicy(Qt::StrongFocus);
        const plat::CrossLines cross = plat::MakeCrossLines(*Picture1[i]);
        Line1[i] = cross.Line1;
        Line2[i] = cross.Line2;
        Line1[i]->setObjectName(plat::ControlArrayName(QStringLiteral("Line1"), t));
        Line2[i]->setObjectName(plat::ControlArrayName(QStringLiteral("Line2"), t));
        Label1[i] = plat::MakeArrayControl<QLabel>(SSPanel2[i], QStringLiteral("Label1"), t);
        Label1[i]->setAlignment(Qt::AlignCenter);
        Label1[i]->setAutoFillBackground(false);
        plat::SetGeometryTwips(*Label1[i], 84, 1596, 1440, 264);
        keys_->attach(Picture1[i]);
        SSPanel2[i]->installEventFilter(this);
        Label1[i]->installEventFilter(this);
        connect(Picture1[i], &plat::PictureBox::clicked, this, [this, t] { Tile_Click(t); });
        connect(Picture1[i], &plat::PictureBox::focusGained, this, [this, t] { Tile_Click(t); });
        connect(Picture1[i], &plat::PictureBox::doubleClicked, this, [this, t] {
            Tile_Click(t);
            cmdOtevrit_Click();
        });
        SSPanel2[i]->hide();
    }
    keys_->keyDown = [this](QWidget* w, int& key, int) {
        for (int t = 0; t < kTiles; ++t)
            if (w == Picture1[size_t(t)]) Picture1_KeyDown(t, key);
    };
    VScroll1 = plat::MakeControl<QScrollBar>(SSPanel1, QStringLiteral("VScroll1"));
    VScroll1->setOrientation(Qt::Vertical);
    plat::SetGeometryTwips(*VScroll1, 6804, 15, 180, 4090);
    VScroll1->setMinimum(0);
    VScroll1->setPageStep(4);
    VScroll1->setSingleStep(1);
    VScroll1->setEnabled(false);
    connect(VScroll1, &QScrollBar::valueChanged, this, [this] {
        if (!settingScroll_) VScroll1_Change();
    });

    SSPanel3 = plat::MakeControl<QFrame>(this, QStringLiteral("SSPanel3"));
    SSPanel3->setFrameShape(QFrame::StyledPanel);
    plat::SetGeometryTwips(*SSPanel3, 2016, 4284, 7008, 768);
    Label2 = plat::MakeControl<QLabel>(SSPanel3, QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    Label2->setTextFormat(Qt::PlainText);
    plat::SetGeometryTwips(*Label2, 84, 84, 6816, 600);

    cmdPridat = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdPridat"));
    cmdVymazat = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdVymazat"));
    cmdOtevrit = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdOtevrit"));
    cmdNavrat = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdNavrat"));
    const int buttonX[] = {84, 2040, 5160, 7110};
    QPushButton* buttons[] = {cmdPridat, cmdVymazat, cmdOtevrit, cmdNavrat};
    for (int b = 0; b < 4; ++b) {
        plat::SetGeometryTwips(*buttons[b], buttonX[b], 5310, 1860, 516);
        buttons[b]->setAutoDefault(false);
    }
    connect(cmdPridat, &QPushButton::clicked, this, &frmCatal::cmdPridat_Click);
    connect(cmdVymazat, &QPushButton::clicked, this, &frmCatal::cmdVymazat_Click);
    connect(cmdOtevrit, &QPushButton::clicked, this, &frmCatal::cmdOtevrit_Click);
    connect(cmdNavrat, &QPushButton::clicked, this, &frmCatal::cmdNavrat_Click);
    connect(lstKateg, &QListWidget::currentRowChanged, this, [this] {
        if (!fillingList_) lstKateg_Click();
    });

    // Loading.
    SetCaptions();
    LoadFailed = false;
    FirstActivation = true;
    IndexPath = JoinPath(DetailCatDir, QStringLiteral("Korvex")) + QStringLiteral(".MKF");
    ClearDetailView();
    LoadDetailIndex(0);
    ApplyCatalogueRights();
}

void frmCatal::SetCaptions() {
    setWindowTitle(T(1889));
    SSTab1->setTabText(0, T(1890));
    SSTab1->setTabText(1, T(1891));
    for (int i = 0; i < 3; ++i) Label3[size_t(i)]->setText(T(1892 + i));
    cmdOtevrit->setText(T(1895));
    cmdNavrat->setText(T(1896));
    cmdPridat->setText(T(1897));
    cmdVymazat->setText(T(1898));
}

void frmCatal::ApplyCatalogueRights() {
    CatalogueReadOnly = false;
    const QString enabled = plat::GetSetting(AppKey(), QString::fromLatin1(kDetailCatDirSection),
                                             QStringLiteral("Enabled"), QStringLiteral("TRUE"));
    if (enabled.trimmed().toUpper() != QLatin1String("TRUE")) {
        cmdPridat->setEnabled(false);
        cmdVymazat->setEnabled(false);
        CatalogueReadOnly = true;
    }
}

// ---- the index ----

void frmCatal::LoadDetailIndex(int select) {
    LoadFailed = false;
    plat::HourglassGuard hourglass;
    const CategoryListRead read = ReadCategoryList(U8(IndexPath));
    // An index that could not be opened, or is empty, leaves the list as it was.
    const bool reached = read.message.empty() || (read.message[0] != 1899 && read.message[0] != 1900);
    if (reached) {
        fillingList_ = true;
        lstKateg->clear();
        for (const std::string& c : read.categories) lstKateg->addItem(CatalogueText(c));
        lstKateg->setCurrentRow(-1);
        fillingList_ = false;
    }
    if (!read.ok()) {
        ShowCatalogueMessage(read.message);
        CategoryCount = 0;
        LoadFailed = true;
        return;
    }
    CategoryCount = int32_t(read.categories.size());
    fillingList_ = true;
    lstKateg->setCurrentRow(std::clamp(select, 0, CategoryCount - 1));
    fillingList_ = false;
    lstKateg_Click();
}

void frmCatal::LoadCategoryDetails(int k) {
    LoadFailed = false;
    plat::HourglassGuard hourglass;
    const CategoryRead read = ReadCategory(U8(IndexPath), k);
    DetailNames.clear();
    DetailComments.clear();
    for (size_t i = 0; i < read.names.size(); ++i) {
        DetailNames.push_back(CatalogueText(read.names[i]));
        DetailComments.push_back(CatalogueText(read.comments[i]));
    }
    DetailUpper = int32_t(DetailNames.size()) - 1;
    if (!read.message.empty()) ShowCatalogueMessage(read.message);
    if (read.failed()) LoadFailed = true;
}

void frmCatal::InsertDetail(const QString& source, const QString& category, const QString& name,
                            const QString& comment) {
    IndexWrite result;
    {
        plat::HourglassGuard hourglass;
        result = kv::InsertDetail(CatalogueDir(), U8(source), U8(category), U8(name), U8(comment));
    }
    ShowCatalogueMessage(result.message);
    if (result.written) LoadDetailIndex(result.select);
}

void frmCatal::DeleteDetail() {
    if (CurrentDetail < 0 || CurrentDetail > DetailUpper) return;
    IndexWrite result;
    {
        plat::HourglassGuard hourglass;
        result = kv::DeleteDetail(CatalogueDir(), U8(DetailNames[size_t(CurrentDetail)]));
    }
    ShowCatalogueMessage(result.message);
}

void frmCatal::PurgeEmptyCategories() {
    IndexWrite result;
    {
        plat::HourglassGuard hourglass;
        result = kv::PurgeEmptyCategories(CatalogueDir());
    }
    ShowCatalogueMessage(result.message);
    if (!result.written) return;
    LoadDetailIndex(result.dropped ? 0 : std::max(lstKateg->currentRow(), 0));
}

// ---- showing a category ----

void frmCatal::lstKateg_Click() {
    const int i = lstKateg->currentRow();
    if (i < 0) return;
    setWindowTitle(T(1907) + lstKateg->item(i)->text());
    LoadCategoryDetails(i);
    if (LoadFailed) {
        ClearDetailView();
        return;
    }
    if (HasDuplicateNames()) {
        ShowCatalogueMessage({1908, 1909});
        ClearDetailView();
        return;
    }
    settingScroll_ = true;
    VScroll1->setValue(0);
    if (DetailUpper > 7) {
        VScroll1->setMaximum(DetailUpper);
        VScroll1->setEnabled(true);
    } else {
        VScroll1->setMaximum(0);
        VScroll1->setEnabled(false);
    }
    settingScroll_ = false;
    ShowDetailPage(0, std::min(DetailUpper, 7));
    CurrentDetail = 0;
    CurrentTile = 0;
    SelectDetailTile(0);
}

void frmCatal::ClearDetailView() {
    for (QFrame* tile : SSPanel2) tile->hide();
    VScroll1->setEnabled(false);
    Label2->setText(QString());
    cmdOtevrit->setEnabled(false);
    cmdVymazat->setEnabled(false);
    DetailUpper = -1;
    CurrentDetail = -1;
    CurrentTile = -1;
}

bool frmCatal::HasDuplicateNames() const {
    for (int i = 0; i <= DetailUpper; ++i)
        for (int j = i + 1; j <= DetailUpper; ++j)
            if (DetailNames[size_t(i)].trimmed().toUpper() == DetailNames[size_t(j)].trimmed().toUpper())
                return true;
    return false;
}

void frmCatal::ShowDetailPage(int first, int last) {
    first = std::max(first, 0);
    last = std::min({last, DetailUpper, first + kTiles - 1});
    for (int k = first; k <= last; ++k) {
        const int t = k - first;
        SSPanel2[size_t(t)]->show();
        Label1[size_t(t)]->setText(DetailNames[size_t(k)].trimmed().toUpper());
        ShowDetailPreview(t, k);
    }
    for (int t = std::max(last - first + 1, 0); t < kTiles; ++t) SSPanel2[size_t(t)]->hide();
}

void frmCatal::ShowDetailPreview(int tile, int detail) {
    scheme = LoadDetailScheme(DetailNames[size_t(detail)]);
    RedrawDetailPreview(*Picture1[size_t(tile)], *Line1[size_t(tile)], *Line2[size_t(tile)], scheme);
}

int frmCatal::DetailIndexOfTile(int tile) const {
    const QString caption = Label1[size_t(tile)]->text().trimmed();
    for (int k = 0; k <= DetailUpper; ++k)
        if (DetailNames[size_t(k)].trimmed().toUpper() == caption) return k;
    return 0;
}

bool frmCatal::TileShown(int tile) const {
    return tile >= 0 && tile < kTiles && !SSPanel2[size_t(tile)]->isHidden();
}

void frmCatal::paintTile(int tile, bool selected) {
    QPalette p = SSPanel2[size_t(tile)]->palette();
    const QPalette& system = palette();
    p.setColor(QPalette::Window, selected ? system.color(QPalette::Highlight) : system.color(QPalette::Button));
    SSPanel2[size_t(tile)]->setPalette(p);
    QPalette lp = Label1[size_t(tile)]->palette();
    lp.setColor(QPalette::WindowText,
                selected ? system.color(QPalette::HighlightedText) : system.color(QPalette::WindowText));
    Label1[size_t(tile)]->setPalette(lp);
}

void frmCatal::SelectDetailTile(int tile) {
    for (int t = 0; t < kTiles; ++t)
        if (t != tile && TileShown(t)) paintTile(t, false);
    if (TileShown(tile)) paintTile(tile, true);
    if (!CatalogueReadOnly) cmdVymazat->setEnabled(true);
    cmdOtevrit->setEnabled(true);
    if (CurrentDetail >= 0 && CurrentDetail < int(DetailComments.size()))
        Label2->setText(DetailComments[size_t(CurrentDetail)]);
    if (VScroll1->isEnabled() && CurrentDetail >= 0) VScroll1->setValue(CurrentDetail);
}

void frmCatal::Tile_Click(int tile) {
    if (!TileShown(tile)) return;
    CurrentDetail = DetailIndexOfTile(tile);
    CurrentTile = tile;
    SelectDetailTile(tile);
}

void frmCatal::FocusTile(int tile) {
    if (!TileShown(tile)) return;
    Picture1[size_t(tile)]->setFocus();
    Tile_Click(tile);
}

bool frmCatal::eventFilter(QObject* watched, QEvent* event) {
    const bool press = event->type() == QEvent::MouseButtonPress;
    const bool dbl = event->type() == QEvent::MouseButtonDblClick;
    if (press || dbl) {
        for (int t = 0; t < kTiles; ++t) {
            if (watched != SSPanel2[size_t(t)] && watched != Label1[size_t(t)]) continue;
            Tile_Click(t);
            if (dbl) cmdOtevrit_Click();
            return false;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmCatal::Picture1_KeyDown(int tile, int& keyCode) {
    const int U = DetailUpper, C = CurrentDetail;
    switch (keyCode) {
    case 39:
    case 40:
        if (CurrentTile < 7) {
            FocusTile(CurrentTile + 1);
        } else if (C + 1 <= U) {
            ShowDetailPage(C - 6, C + 1);
            FocusTile(tile);
        }
        break;
    case 37:
    case 38:
        if (CurrentTile > 0) {
            FocusTile(CurrentTile - 1);
        } else if (C - 1 >= 0) {
            ShowDetailPage(C - 1, C + 6);
            FocusTile(tile);
        }
        break;
    case 36:
        ShowDetailPage(0, std::min(U, 7));
        FocusTile(0);
        break;
    case 35:
        if (U <= 7) {
            ShowDetailPage(0, U);
            FocusTile(U);
        } else {
            ShowDetailPage(U - 7, U);
            FocusTile(7);
        }
        break;
    case 34:
        if (VScroll1->isEnabled())
            VScroll1->setValue(std::min(VScroll1->value() + VScroll1->pageStep(), VScroll1->maximum()));
        break;
    case 33:
        if (VScroll1->isEnabled())
            VScroll1->setValue(std::max(VScroll1->value() - VScroll1->pageStep(), VScroll1->minimum()));
        break;
    default:
        return;
    }
    keyCode = 0;
}

void frmCatal::VScroll1_Change() {
    const int v = VScroll1->value(), U = DetailUpper;
    for (int t = 0; t < kTiles; ++t) {
        if (TileShown(t) && DetailIndexOfTile(t) == v) {
            FocusTile(t);
            return;
        }
    }
    if (v > CurrentDetail) {
        if (v >= 7) ShowDetailPage(v - 7, v);
        else ShowDetailPage(0, std::min(U, 7));
    } else if (v < CurrentDetail) {
        if (v + 7 <= U) ShowDetailPage(v, v + 7);
        else if (U >= 7) ShowDetailPage(U - 7, U);
        else ShowDetailPage(0, U);
    } else {
        return;
    }
    for (int t = 0; t < kTiles; ++t) {
        if (TileShown(t) && DetailIndexOfTile(t) == v) {
            FocusTile(t);
            return;
        }
    }
}

// ---- the buttons ----

void frmCatal::cmdOtevrit_Click() {
    if (CurrentDetail >= 0 && CurrentDetail <= DetailUpper) OpenDetailAsTask(QStringLiteral("kvx"));
    else plat::Beep();
}

void frmCatal::OpenDetailAsTask(const QString& extension) {
    TaskName.clear();
    TaskDir.clear();
    const QString name = DetailNames[size_t(CurrentDetail)];
    scheme = LoadDetailScheme(name);
    if (!scheme.loaded()) {
        ShowCatalogueMessage({1919, 1920});
        return;
    }
    frmOpenDetail& dlg = plat::Load<frmOpenDetail>();
    RedrawDetailPreview(*dlg.Picture1, *dlg.Line1, *dlg.Line2, scheme);
    dlg.lblDirDat->setText(DataDir.trimmed());
    dlg.Label5->setText(name.trimmed().toUpper());
    plat::CenterForm(dlg);
    plat::ShowModal(dlg);
    plat::Unload<frmOpenDetail>();
    if (TaskName.isEmpty()) return;

    TaskName = TaskName.left(250).trimmed();
    const QString named = JoinPath(TaskDir, TaskName) + QLatin1Char('.') + extension;
    const QString cannotCreate = T(66) + kCrLf + kCrLf + T(67) + kCrLf;
    if (RefuseCaseTwins(named, T(66))) return;
    // The task's folder is the one its name leads to now, held before the
    // question whether to replace a task there: the detail is written into
    // it and what the detail does not replace removed there, and only while
    // the name still leads there, whatever is put under the name while the
    // question stands.
    auto folder = HoldTaskFolder(named);
    QString taskFile = ThroughHeldFolder(named, folder.get());
    for (;;) {
        bool exists = false;
        const plat::FileErrorKind err = plat::ProbeFileNoCase(U8(taskFile), exists);
        if (err != plat::FileErrorKind::None) {
            const int16_t answer = FileErrorMessage(err);
            if (answer == kFileRetry) continue;
            if (answer == kFileNoMessage) {
                plat::Beep();
                plat::MsgBox(cannotCreate, plat::vbExclamation, T(28));
            }
            return;
        }
        if (!exists) break;
        // A task open in a panel keeps its files: the panel would go on
        // showing and saving the old task over the new one.
        if (OpenTaskWindowOf(named)) {
            plat::Beep();
            plat::MsgBox(T(1921) + TaskName.toUpper() + T(kTextTaskOpen), plat::vbExclamation, T(28));
            return;
        }
        const QString text = T(1921) + TaskName.toUpper() + T(1922) + kCrLf + T(65);
        if (plat::MsgBox(text, plat::vbOKCancel | plat::vbQuestion, T(28)) != plat::vbOK) return;
        taskFile = QString::fromStdString(ActualTaskFilePath(U8(taskFile)));
        break;
    }

    // The detail's files are read whole before anything of the task is touched.
    DetailFiles files;
    for (;;) {
        const plat::FileErrorKind err = ReadDetailFiles(CatalogueDir(), U8(name), files);
        if (err == plat::FileErrorKind::None) break;
        const int16_t answer = FileErrorMessage(err);
        if (answer == kFileRetry) continue;
        if (answer == kFileNoMessage) ShowCatalogueMessage({1919, 1920});
        return;
    }
    if (ReportHeldFolderLeft(folder.get(), taskFile, T(66))) return;
    plat::FileErrorKind writeError = plat::FileErrorKind::None;
    switch (WriteTaskFromDetail(U8(taskFile), files, &writeError)) {
    case DetailTaskResult::TaskFileFailed:
        if (ReportHeldFolderLeft(folder.get(), taskFile, T(66))) return;
        plat::Beep();
        plat::MsgBox(cannotCreate, plat::vbExclamation, T(28));
        return;
    case DetailTaskResult::FilesFailed:
        if (ReportHeldFolderLeft(folder.get(), taskFile, T(66))) return;
        if (FileErrorMessage(writeError) == kFileNoMessage) {
            plat::Beep();
            plat::MsgBox(cannotCreate, plat::vbExclamation, T(28));
        }
        return;
    case DetailTaskResult::Written:
        break;
    }
    OpenTaskWindow(NamedLikeOnDisk(named, taskFile), TaskName, TaskDir, std::move(folder));
}

void frmCatal::cmdVymazat_Click() {
    if (CurrentDetail < 0 || CurrentDetail > DetailUpper) {
        plat::Beep();
        return;
    }
    if (CategoryCount == 1 && DetailUpper == 0 && CurrentDetail == 0) {
        ShowCatalogueMessage({1904, 1905});
        return;
    }
    if (plat::MsgBox(T(1906), plat::vbYesNo | plat::vbQuestion, T(28)) != plat::vbYes) return;
    DeleteDetail();
    PurgeEmptyCategories();
}

void frmCatal::cmdPridat_Click() {
    frmAddDetail& dlg = plat::Load<frmAddDetail>();
    dlg.cmbKateg->clear();
    for (int i = 0; i < lstKateg->count(); ++i) dlg.cmbKateg->addItem(lstKateg->item(i)->text());
    if (dlg.cmbKateg->count() > 0) dlg.cmbKateg->setCurrentIndex(0);
    plat::CenterForm(dlg);
    plat::ShowModal(dlg);
    const bool ok = plat::IsLoaded<frmAddDetail>() && dlg.Pouzit->text() == QLatin1String("ANO");
    QString path, category, name, comment;
    if (ok) {
        path = dlg.SourceTrn();
        category = dlg.cmbKateg->currentText().trimmed();
        name = dlg.txtNazev->text().trimmed();
        comment = dlg.txtPozn->toPlainText().trimmed();
    }
    plat::Unload<frmAddDetail>();
    if (ok) InsertDetail(path, category, name, comment);
}

void frmCatal::cmdNavrat_Click() { plat::Unload<frmCatal>(); }

}  // namespace kv
