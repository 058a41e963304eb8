// Draws the windows a user meets first, over one small task, without a
// screen, in the programs' fonts:
//   KorvexScreenshot <folder>
// writes <folder>/korvex.png (the main window with the task open) and, in
// <folder>/screens, regions.png, conditions.png and monthly.png (the three
// input editors), rs-help.png (the input help of Rs with its values),
// conditions-preview.png (the conditions editor's previews of a plane wall)
// and evalora-protocol.png (Evalora's protocol page).
// Run by scripts/screenshot.sh with a settings folder of its own.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QDir>
#include <QLocale>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

#include "common/numbers.h"
#include "evaluation/evaluation_start.h"
#include "evaluation/frmcsn.h"
#include "main/core/mdimerid.h"
#include "main/core/startup.h"
#include "main/core/taskopen.h"
#include "main/core/taskwindow.h"
#include "main/input/frmfilebox3.h"
#include "main/input/frmfilebox4.h"
#include "main/input/frmfileboxmmv.h"
#include "main/input/frmhelp.h"
#include "main/input/input_help.h"
#include "platform/qt/datasource.h"
#include "platform/qt/picturebox.h"
#include "main/panel/mdichildmerid.h"
#include "main/task/records.h"
#include "platform/core/files.h"
#include "platform/core/numtext.h"
#include "platform/qt/desktop.h"
#include "platform/qt/forms.h"
#include "platform/qt/settings.h"
#include "platform/qt/twips.h"
#include "tools/detailgen/detail_seed.h"

namespace {

// Task files go in whole, through the same replacement as the programs'.
void Touch(const QString& path, const QByteArray& bytes) {
    plat::ReplaceFileAtomically(path.toStdString(), std::string_view(bytes.constData(), size_t(bytes.size())));
}

// A corner of an outer wall: masonry, insulation and plaster; the exterior
// and the interior on their faces; a year of Prague's climate; the solver
// input.
// One used condition row: its box (X1, X2, Y1, Y2, Z1, Z2), T, Rs, R.H., h,p.
struct ConditionRow {
    float box[6];
    float t, rs, rh, hp;
};

// stem.DT4 of one page with the two rows.
void WriteTwoConditions(const std::string& s, const ConditionRow (&rows)[2]) {
    kv::RecDT4 conditions;
    for (int r = 0; r < 2; ++r) {
        conditions.SetUsed(r, 1);
        conditions.SetT(r, rows[r].t);
        conditions.SetAlfa(r, rows[r].rs);
        conditions.SetFi(r, rows[r].rh);
        conditions.SetAlfaP(r, rows[r].hp);
        for (int e = 0; e < 6; ++e) conditions.SetBox(r, e, rows[r].box[e]);
    }
    kv::WriteRecords(s + "DT4", std::vector<kv::RecDT4>{conditions});
}

void WriteCornerTask(const QString& stem) {
    const std::string s = stem.toStdString();
    kv::RecDT1 header;
    header.SetTaskName("Roh obvodové stěny");
    header.SetAuthor("Novák");
    header.SetDate("14.12.2026");
    header.SetMinAxesX(20);
    header.SetMinAxesY(20);
    header.SetMinAxesZ(3);
    header.SetMaxUnknowns(3 * 20 * 20 * 3);
    kv::WriteRecords(s + "DT1", std::vector<kv::RecDT1>{header});

    struct Region { const char* name; float lambda, mu; float box[6]; };
    const Region regions[] = {
        {"Zdivo CP", 0.8f, 8.5f, {0, 0.45f, 0, 0.45f, 0, 1}},
        {"Polystyren EPS", 0.04f, 60, {0.45f, 0.55f, 0, 0.55f, 0, 1}},
        {"Omítka", 0.88f, 16, {0, 0.45f, 0.45f, 0.55f, 0, 1}},
    };
    kv::RecDT3 page;
    for (int r = 0; r < 3; ++r) {
        page.SetUsed(r, 1);
        page.SetName(r, regions[r].name);
        for (int d = 0; d < 3; ++d) {
            page.SetLambda(r, d, regions[r].lambda);
            page.SetMu(r, d, regions[r].mu);
        }
        for (int e = 0; e < 6; ++e) page.SetBox(r, e, regions[r].box[e]);
    }
    kv::WriteRecords(s + "DT3", std::vector<kv::RecDT3>{page});

    WriteTwoConditions(s, {{{0.55f, 0.55f, 0, 0.55f, 0, 1}, -15, 0.04f, 84, 20},
                           {{0, 0, 0, 0.45f, 0, 1}, 21, 0.25f, 50, 10}});
    // The solver input, as closing the task description form writes it, so
    // the panel shows the entered data and the model's picture.
    std::string error;
    if (!kv::GenerateSolverInput(s, header, error)) std::fprintf(stderr, "no solver input: %s\n", error.c_str());

    const float days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const float te[12] = {-2.4f, -0.9f, 3.0f, 7.7f, 12.7f, 15.9f, 17.5f, 17.0f, 13.3f, 8.3f, 2.9f, -0.6f};
    const float rhe[12] = {84, 81, 75, 70, 70, 71, 71, 73, 77, 81, 85, 86};
    kv::RecMMV months;
    for (int m = 0; m < 12; ++m) {
        months.SetDays(m, days[m]);
        months.SetInteriorTemp(m, 21);
        months.SetInteriorRH(m, 50);
        months.SetExteriorTemp(m, te[m]);
        months.SetExteriorRH(m, rhe[m]);
    }
    months.SetYears(1);
    kv::WriteRecords(s + "MMV", std::vector<kv::RecMMV>{months});
}

// A plane wall 0.3 m thick: the interior (row 1) on its face x = 0, the
// exterior (row 2) on x = 0.3.
void WritePlaneWallTask(const QString& stem) {
    const std::string s = stem.toStdString();
    kv::RecDT1 header;
    header.SetTaskName("Stěna");
    header.SetMinAxesX(10);
    header.SetMinAxesY(3);
    header.SetMinAxesZ(3);
    header.SetMaxUnknowns(3 * 10 * 3 * 3);
    kv::WriteRecords(s + "DT1", std::vector<kv::RecDT1>{header});
    kv::RecDT3 page;
    page.SetUsed(0, 1);
    page.SetName(0, "Zdivo CP");
    for (int d = 0; d < 3; ++d) {
        page.SetLambda(0, d, 0.8f);
        page.SetMu(0, d, 8.5f);
    }
    const float wall[6] = {0, 0.3f, 0, 1, 0, 1};
    for (int e = 0; e < 6; ++e) page.SetBox(0, e, wall[e]);
    kv::WriteRecords(s + "DT3", std::vector<kv::RecDT3>{page});
    WriteTwoConditions(s, {{{0, 0, 0, 1, 0, 1}, 21, 0.25f, 50, 10},
                           {{0.3f, 0.3f, 0, 1, 0, 1}, -15, 0.04f, 84, 20}});
    std::string error;
    if (!kv::GenerateSolverInput(s, header, error)) std::fprintf(stderr, "no solver input: %s\n", error.c_str());
}

// The conditions editor's three previews, cut out of the editor.
bool SavePreviews(kv::frmFileBox4& f, const QString& path) {
    f.show();
    f.move(0, 0);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    // With the captions above the pictures.
    const QRect pictures = f.Picture3D->geometry().united(f.Picture3D2[1]->geometry()).adjusted(-8, -28, 8, 8);
    if (f.grab(pictures).save(path)) return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

// The input help of Rs, the entry for the lowest surface temperature of
// opaque constructions chosen, and below it its value list as it opens.
bool SaveSurfaceResistanceHelp(const QString& path) {
    kv::frmHELP& h = plat::Load<kv::frmHELP>();
    if (!h.Data1->FindFirst(QStringLiteral("HelpIndex"), QStringLiteral("22"))) {
        std::fprintf(stderr, "no help topic 22\n");
        return false;
    }
    kv::FillHelpValues(h);
    QString chosen = QStringLiteral("0.25");
    kv::ToSystemDecimal(chosen);  // as the list shows it
    h.lstHelp->setCurrentIndex(h.lstValue->findText(chosen));
    h.show();
    h.move(0, 0);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    const QPixmap dialog = h.grab();
    h.lstHelp->showPopup();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    QWidget* popup = h.lstHelp->view()->window();
    const QPoint at(h.lstHelp->x(), dialog.height() + 8);
    const QPixmap list = popup->grab();
    QImage out(dialog.size().expandedTo(QSize(at.x() + list.width(), at.y() + list.height())), QImage::Format_RGB32);
    out.fill(Qt::white);
    {
        QPainter painter(&out);
        painter.drawPixmap(0, 0, dialog);
        painter.drawPixmap(at, list);
    }
    h.lstHelp->hidePopup();
    plat::Unload<kv::frmHELP>();
    if (out.save(path)) return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

// Results for the evaluation's protocol page: one environment and the
// year's balance. Written after the main window's picture, which shows the
// task as entered, not yet computed.
void WriteEvaluationResults(const QString& stem) {
    std::string csn = "Interi\xe9r\r\n";
    for (double v : {21.0, 50.0, 14.8, 0.83}) csn += plat::PasE(v, 23) + "\r\n";
    csn += "@v2014cont@\r\n" + plat::PasE(1.5, 23) + "\r\n";
    csn += "@#$@@\r\n" + plat::PasE(0.0125, 23) + "\r\nano\r\n";
    Touch(stem + QStringLiteral("csn"), QByteArray::fromStdString(csn));
}

bool Save(QWidget& w, const QString& path) {
    w.show();
    w.move(0, 0);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    if (w.grab().save(path)) return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: KorvexScreenshot <folder>\n");
        return 2;
    }
    QApplication app(argc, argv);
    plat::SetUpDesktop();
    // The users' own locale: Czech dates in the status bar and the date label.
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::Czechia));
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out + QStringLiteral("/screens"));
    QTemporaryDir work;
    const QString data = work.path() + QStringLiteral("/DAT");
    QDir().mkpath(data);
    // A catalogue folder with a catalogue, so the start asks nothing.
    Touch(work.path() + QStringLiteral("/KATAL32.MDB"), "");
    const QString app2017 = QString::fromLatin1(plat::kAppKey);
    plat::SaveSetting(app2017, QStringLiteral("Catalogue Directory"), QStringLiteral("CatDirectory"), work.path());
    plat::SaveSetting(app2017, QStringLiteral("Data Directory"), QStringLiteral("Directory"), data);
    plat::SaveSetting(app2017, QStringLiteral("Window Position"), QStringLiteral("Left"), QStringLiteral("0"));
    plat::SaveSetting(app2017, QStringLiteral("Window Position"), QStringLiteral("Top"), QStringLiteral("0"));
    plat::SaveSetting(app2017, QStringLiteral("Window Size"), QStringLiteral("Width"), QStringLiteral("18000"));
    plat::SaveSetting(app2017, QStringLiteral("Window Size"), QStringLiteral("Height"), QStringLiteral("10500"));
    plat::SaveSetting(app2017, QStringLiteral("Settings"), QStringLiteral("Background"), QStringLiteral("0"));
    // No start dialog: it would wait for a user.
    plat::SaveSetting(app2017, QStringLiteral("Settings"), QStringLiteral("FirstDialog"), QStringLiteral("1"));

    const QString task = data + QStringLiteral("/roh_steny.kvx");
    Touch(task, "@#$%^&*\r\nVn\xec" "j\x9a\xed roh obvodov\xe9 st\xec" "ny\r\n");
    WriteCornerTask(data + QStringLiteral("/roh_steny."));

    kv::RegisterTaskPanel();
    kv::MDIMerid* main = kv::Main();
    // Larger than the small screen of the offscreen platform allows at start.
    main->resize(1240, 800);
    kv::TaskWindow* w = kv::OpenExistingTaskFile(task, kv::ExistingTaskOpening::Recent);
    if (!w) {
        std::fprintf(stderr, "the task did not open\n");
        return 1;
    }
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->form()->parentWidget())) sub->move(8, 8);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    if (!main->grab().save(out + QStringLiteral("/korvex.png"))) {
        std::fprintf(stderr, "cannot write %s/korvex.png\n", argv[1]);
        return 1;
    }

    // The editors find their task in the main window's active panel; each
    // is only hidden afterwards, as closing it would ask its questions.
    bool ok = Save(plat::Load<kv::frmFileBox3>(), out + QStringLiteral("/screens/regions.png"));
    plat::DefaultInstance<kv::frmFileBox3>().hide();
    ok = Save(plat::Load<kv::frmFileBox4>(), out + QStringLiteral("/screens/conditions.png")) && ok;
    plat::DefaultInstance<kv::frmFileBox4>().hide();
    ok = Save(plat::Load<kv::frmFileboxMMV>(), out + QStringLiteral("/screens/monthly.png")) && ok;
    plat::DefaultInstance<kv::frmFileboxMMV>().hide();
    ok = SaveSurfaceResistanceHelp(out + QStringLiteral("/screens/rs-help.png")) && ok;

    // The plane wall in a panel of its own; the corner's conditions editor,
    // whose rows are in use, closes without a question.
    plat::Unload<kv::frmFileBox4>();
    const QString wall = data + QStringLiteral("/stena.kvx");
    Touch(wall, "@#$%^&*\r\nRovinn\xe1 st\xecna\r\n");
    WritePlaneWallTask(data + QStringLiteral("/stena."));
    if (!kv::OpenExistingTaskFile(wall, kv::ExistingTaskOpening::Recent)) {
        std::fprintf(stderr, "the plane wall did not open\n");
        return 1;
    }
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    ok = SavePreviews(plat::Load<kv::frmFileBox4>(), out + QStringLiteral("/screens/conditions-preview.png")) && ok;
    plat::DefaultInstance<kv::frmFileBox4>().hide();

    // Evalora on the same task, through its two pages to the protocol.
    WriteEvaluationResults(data + QStringLiteral("/roh_steny."));
    kv::eval::frmCSN* evaluation =
        kv::eval::StartEvaluationProgram(kv::eval::kEvaloraWizard, {data + QStringLiteral("/roh_steny.")});
    if (!evaluation) {
        std::fprintf(stderr, "the evaluation did not start\n");
        return 1;
    }
    evaluation->resize(plat::TwipsToPixelsX(11000), plat::TwipsToPixelsY(9000));
    evaluation->show();
    evaluation->cmdDalsi->click();
    evaluation->cmdDalsi->click();
    ok = Save(*evaluation, out + QStringLiteral("/screens/evalora-protocol.png")) && ok;
    return ok ? 0 : 1;
}
