// Time for the protocol viewer to load and show a large protocol: the full
// node print (temperatures, saturation and vapour pressures) of a generated
// block of n × n × n nodes, written by the calculation program's protocol
// writer. Argument: n (default 40, 64 000 nodes). Runs offscreen unless
// QT_QPA_PLATFORM says otherwise; the settings go to a temporary folder.
#include "calc/numerics.h"
#include "calc/report/protocol.h"
#include "platform/qt/forms.h"
#include "platform/qt/strings.h"
#include "viewer/frmvystup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace {

std::string CalcText(int id) {
    return plat::LoadResString(plat::StringTable::Calc, id).toStdString();
}

// A wall-like field: linear across X, a little variation along Y and Z.
float BenchTemperature(int i, int j, int k, int n) {
    return -15.0f + 35.0f * float(i - 1) / float(n - 1) + 0.01f * float(j) - 0.02f * float(k);
}

QString WriteBenchProtocol(const QString& folder, int n) {
    const std::string path = (folder + QStringLiteral("/BENCH.out")).toStdString();
    calcreport::RunOptions options;
    options.vapourKind = true;
    options.fullPrint = true;
    calcreport::ProtocolWriter w(path, options, CalcText, kv::calc::SaturationPressureKPa,
                                 [](int, const std::string& p) { throw std::runtime_error("cannot write " + p); });
    w.WriteHeader();
    calcreport::TitleBlock title;
    title.name = "Blok";
    title.author = "bench";
    title.exteriorTemperature = -15;
    title.interiorTemperature = 20;
    w.PrintTitleBlock(title);
    w.PrintTaskSize({n, n, n, (n - 1) * (n - 1) * (n - 1), n * n * n});
    std::vector<float> axis;
    for (int i = 0; i < n; ++i) axis.push_back(0.01f * float(i));
    for (char letter : {'X', 'Y', 'Z'}) w.PrintAxisCoordinates(axis, letter);
    calcreport::MaterialRow brick;
    brick.name = "Cihla";
    brick.lambda = {0.8f, 0.8f, 0.8f};
    brick.mu = {8.5f, 8.5f, 8.5f};
    w.PrintMaterials({brick});
    w.PrintBoundaryConditionsHeader();
    w.PrintBoundaryCondition({1, 1, n * n, -15, 25, 84, 20});
    w.PrintBoundaryCondition({2, n * n * (n - 1) + 1, n * n * n, 20, 8, 50, 20});
    w.PrintBoundaryConditionsNote();

    calcreport::NodeField temperatures{n, n, n, [n](int i, int j, int k) {
                                           return std::optional<float>(BenchTemperature(i, j, k, n));
                                       }};
    calcreport::TemperatureResults results;
    calcreport::EnvironmentResult outside, inside;
    outside.temperature = -15;
    outside.transfer = 25;
    outside.humidity = 84;
    inside.temperature = 20;
    inside.transfer = 8;
    inside.humidity = 50;
    inside.minSurfaceTemperature = 17.2f;
    inside.temperatureFactor = 0.92f;
    results.environments = {outside, inside};
    results.interiorTemperature = 20;
    results.exteriorTemperature = -15;
    w.PrintTemperatureResults(temperatures, results, true);
    calcreport::NodeField pressures{n, n, n, [n](int i, int j, int k) {
                                        return std::optional<float>(
                                            0.6f * kv::calc::SaturationPressureKPa(BenchTemperature(i, j, k, n)));
                                    }};
    w.PrintVapourResults(pressures, {1e-9f, 1e-9f, false});
    w.PrintNoCondensation();
    w.WriteFooter();
    return QString::fromStdString(path);
}

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    QApplication app(argc, argv);
    const int n = argc > 1 ? std::max(2, std::atoi(argv[1])) : 40;
    kv::UseViewerTables();

    QTemporaryDir dir;
    const QString path = WriteBenchProtocol(dir.path(), n);
    const double megabytes = double(QFileInfo(path).size()) / 1e6;
    std::printf("Protocol viewer: full node print of %d x %d x %d = %d nodes, %.1f MB of RTF\n", n, n, n,
                n * n * n, megabytes);

    // The viewer's start-up: open, read, fill the box, show, first paint.
    QElapsedTimer timer;
    timer.start();
    kv::frmVystup* f = kv::StartProtocolViewer({path, QStringLiteral("/y")});
    if (!f) {
        std::printf("  the viewer did not start\n");
        return 1;
    }
    QApplication::processEvents();
    f->repaint();
    const double shown = timer.nsecsElapsed() / 1e9;
    std::printf("  loaded and shown:         %6.2f s (%s)\n", shown, f->PanelText(QStringLiteral("SIZE")).toStdString().c_str());
    std::printf("  %s the 3 s aim\n", shown <= 3.0 ? "within" : "BEYOND");

    // Typing: every change recounts the text for the status bar.
    timer.restart();
    const int keys = 20;
    for (int i = 0; i < keys; ++i) f->Text1->insertPlainText(QStringLiteral("x"));
    std::printf("  typing:                   %6.1f ms per character\n", timer.nsecsElapsed() / 1e6 / keys);
    timer.restart();
    qsizetype total = 0;
    for (int i = 0; i < keys; ++i) total += f->Text1->Text().size();
    std::printf("  of which counting:        %6.1f ms (%lld)\n", timer.nsecsElapsed() / 1e6 / keys, (long long)total);
    plat::UnloadAllDefaultInstances();
    return 0;
}
