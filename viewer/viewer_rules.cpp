#include "viewer/viewer_rules.h"

#include <cmath>
#include <optional>

namespace kv {

namespace {

bool IsViewerSwitch(const QString& arg) {
    return arg.compare(QLatin1String("/y"), Qt::CaseInsensitive) == 0 ||
           arg.compare(QLatin1String("/n"), Qt::CaseInsensitive) == 0;
}

// A stored whole number; empty when the text is missing or no number.
std::optional<double> ViewerStoredWhole(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return std::nearbyint(v);
}

int ViewerWholeTwips(double v) { return int(std::nearbyint(v)); }

}  // namespace

ViewerCommandLine ParseViewerCommandLine(const QStringList& args) {
    ViewerCommandLine cl;
    for (const QString& a : args)
        if (!a.isEmpty()) cl.empty = false;
    if (cl.empty) return cl;

    QString theSwitch;
    if (!args.isEmpty() && IsViewerSwitch(args.last())) {
        theSwitch = args.last();
        cl.file = args.mid(0, args.size() - 1).join(QLatin1Char(' '));
    } else if (args.size() == 1 && args[0].size() > 3 && args[0][args[0].size() - 3] == QLatin1Char(' ') &&
               IsViewerSwitch(args[0].right(2))) {
        theSwitch = args[0].right(2);
        cl.file = args[0].chopped(3);
    } else {
        cl.file = args.join(QLatin1Char(' '));
    }
    cl.hasSwitch = !theSwitch.isEmpty();
    cl.printing = theSwitch != QLatin1String("/n");
    return cl;
}

QString EvaluationStem(const QString& path) {
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot > slash) return path.left(dot + 1);
    return path + QLatin1Char('.');
}

ViewerGeometry RestoredViewerGeometry(const ViewerGeometryTexts& stored, int screenWidthTwips,
                                      int screenHeightTwips) {
    ViewerGeometry g;
    const double SW = screenWidthTwips, SH = screenHeightTwips;
    if (ViewerStoredWhole(stored.state).value_or(0) == 2) {
        g.maximized = true;
        return g;
    }
    double width = ViewerStoredWhole(stored.width).value_or(9000);
    if (width < 0) width = SW / 2;
    if (width > SW) width = SW * 9 / 10;
    g.width = ViewerWholeTwips(width);

    double height = ViewerStoredWhole(stored.height).value_or(6500);
    if (height < 0) height = SH / 2;
    if (height >= SH) height = SH * 9 / 10;
    g.height = ViewerWholeTwips(height);

    double left = ViewerStoredWhole(stored.left).value_or((SW - g.width) / 2);
    if (left < 0) left = 0;
    if (left > SW) left = SW / 2;
    g.left = ViewerWholeTwips(left);

    double top = ViewerStoredWhole(stored.top).value_or((SH - g.height) / 2);
    if (top < 0) top = 0;
    if (top > SH) top = SH / 2;
    g.top = ViewerWholeTwips(top);
    return g;
}

}  // namespace kv
