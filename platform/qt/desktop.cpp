#include "platform/qt/desktop.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QProxyStyle>
#include <QStringList>
#include <QTranslator>

namespace plat {

namespace {

const QString kSans = QStringLiteral("Liberation Sans");
const QString kSerif = QStringLiteral("Liberation Serif");
const QString kMono = QStringLiteral("Liberation Mono");

struct FontStandIn {
    const char* name;
    const QString* face;
};

// The names the protocols, pictures and forms ask for, and the face with
// the same advance widths.
const FontStandIn kStandIns[] = {
    {"Arial", &kSans},
    {"Arial CE", &kSans},
    {"MS Sans Serif", &kSans},
    {"Microsoft Sans Serif", &kSans},
    {"Helvetica", &kSans},
    {"Times New Roman", &kSerif},
    {"Times New Roman CE", &kSerif},
    {"Times", &kSerif},
    {"Courier New", &kMono},
    {"Courier New CE", &kMono},
    {"Courier", &kMono},
};

QPointer<QTranslator> qtTranslator;

// The platform's own look, with tabs as narrow as the forms' tab strips
// were drawn for: six pixels either side of the caption, where the widget
// styles leave twelve.
class FormStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        if (metric == PM_TabBarTabHSpace) return kTabPadding;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
    static constexpr int kTabPadding = 12;  // both sides together
};

}  // namespace

QFont FormFont() {
    QFont f;
    f.setFamilies({kSans, QStringLiteral("Arial")});
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(8.25);
    return f;
}

void MapDocumentFonts() {
    for (const FontStandIn& s : kStandIns) {
        const QString name = QString::fromLatin1(s.name);
        if (!QFont::substitutes(name).contains(*s.face)) QFont::insertSubstitution(name, *s.face);
    }
}

bool LoadQtTranslations(const QString& folder) {
    const QString dir = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_cs"), dir)) {
        delete translator;
        return false;
    }
    if (qtTranslator) {
        QCoreApplication::removeTranslator(qtTranslator);
        delete qtTranslator;
    }
    qtTranslator = translator;
    QCoreApplication::installTranslator(translator);
    return true;
}

void SetUpDesktop() {
    MapDocumentFonts();
    if (!dynamic_cast<FormStyle*>(QApplication::style())) QApplication::setStyle(new FormStyle);
    QApplication::setFont(FormFont());
    LoadQtTranslations();
}

}  // namespace plat
