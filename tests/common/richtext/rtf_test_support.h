// What the RTF tests compare of a document: paragraph texts, per run the
// family, size, styles, colour and highlight, per paragraph the alignment
// and the tab stops in twips.
#pragma once

#include "common/richtext/rtf_document.h"
#include "tests/support/test_support.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <ostream>
#include <string>
#include <vector>

namespace rtftest {

struct Run {
    QString text, family;
    double points = 0;
    bool bold = false, italic = false, underline = false, strike = false;
    QString colour, highlight;
    bool operator==(const Run&) const = default;
};

struct Paragraph {
    QString text;
    int alignment = 0;
    QList<int> tabs;
    std::vector<Run> runs;
    bool operator==(const Paragraph&) const = default;
};

inline void PrintTo(const Paragraph& p, std::ostream* os) {
    *os << '"' << p.text.toStdString() << "\" align " << p.alignment << " tabs " << p.tabs.size() << " runs "
        << p.runs.size();
    for (const Run& r : p.runs)
        *os << " [" << r.text.toStdString() << '|' << r.family.toStdString() << ' ' << r.points << (r.bold ? " b" : "")
            << (r.underline ? " u" : "") << ' ' << r.colour.toStdString() << ' ' << r.highlight.toStdString() << ']';
}

inline std::vector<Paragraph> Describe(const QTextDocument& doc) {
    std::vector<Paragraph> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        Paragraph p;
        p.text = b.text();
        p.alignment = int(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask);
        p.tabs = b.blockFormat().property(kv::rtf::kTabsTwips).value<QList<int>>();
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            Run r;
            r.text = it.fragment().text();
            const QStringList fam = f.fontFamilies().toStringList();
            r.family = fam.isEmpty() ? doc.defaultFont().family() : fam.first();
            r.points = f.fontPointSize();
            r.bold = f.fontWeight() >= QFont::DemiBold;
            r.italic = f.fontItalic();
            r.underline = f.fontUnderline();
            r.strike = f.fontStrikeOut();
            if (f.hasProperty(QTextFormat::ForegroundBrush)) r.colour = f.foreground().color().name();
            if (f.hasProperty(QTextFormat::BackgroundBrush)) r.highlight = f.background().color().name();
            Run probe = r;
            probe.text.clear();
            if (!p.runs.empty()) {
                Run last = p.runs.back();
                last.text.clear();
                if (last == probe) {
                    p.runs.back().text += r.text;
                    continue;
                }
            }
            p.runs.push_back(r);
        }
        out.push_back(p);
    }
    return out;
}

inline std::string Golden(const char* name) {
    return kvtest::ReadBytes(kvtest::SourceDir() + "/tests/calc/golden/" + name + "/task.out");
}

inline const char* const kGoldenProtocols[] = {"temperatures", "temperatures_full_grey", "vapour",
                                               "vapour_full",  "balance_dry",            "balance_condensing"};

}  // namespace rtftest
