/*
 * Serializes a QTextDocument, either whole or a character range, as RTF bytes. Writer walks
 * frames, tables, blocks and fragments into body_, collecting fonts and colours into lists as it
 * first meets them. Run then emits the header with the font and colour tables, followed by the
 * body. The indexes handed out during the walk are positions in those lists, so the order of first
 * use fixes the numbering. Twips properties and kept picture bytes, when a format carries them,
 * are written as they are instead of being converted from Qt's device units.
 */
#include "common/richtext/rtf_writer.h"

#include "common/richtext/rtf_document.h"
#include "common/richtext/rtf_escape.h"

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace kv::rtf {
namespace {

class Writer {
public:
    // Registering the default font first gives it index 0, which matches the "\deff0" that Run
    // writes.
    Writer(const QTextDocument& doc, int from, int to, bool whole)
        : doc_(doc), from_(from), to_(to), whole_(whole), upt_(DeviceUnitsPerTwip(doc)) {
        FontIndex(doc.defaultFont().family(), doc.defaultFont().styleHint());
    }

    std::string Run();

private:
    void Frame(const QTextFrame* frame);
    void Table(const QTextTable* table);
    void Block(const QTextBlock& block, bool inTable, bool endsWithPar, const char* end);
    void Runs(const QTextBlock& block);
    std::string RunPrefix(const QTextCharFormat& f);
    void Picture(const QTextImageFormat& f);
    int FontIndex(const QString& family, QFont::StyleHint hint);
    int ColorIndex(const QColor& c);
    // Divides by the device units per twip and rounds to the nearest integer.
    int Twips(double deviceUnits) const { return int(std::lround(deviceUnits / upt_)); }

    const QTextDocument& doc_;
    // from_ and to_ bound the written range in document positions; whole_ marks output of the
    // entire document.
    int from_, to_;
    bool whole_;
    double upt_;
    std::string body_;
    QStringList fonts_;
    QList<QFont::StyleHint> hints_;
    // Opaque RGB values; the RTF index of an entry is its position plus one, because Run writes an
    // empty entry 0 first.
    QList<QRgb> colors_;
};

// Fonts are matched by family only, so a later use of the same family with another style hint
// keeps the first hint.
int Writer::FontIndex(const QString& family, QFont::StyleHint hint) {
    const int i = int(fonts_.indexOf(family));
    if (i >= 0) return i;
    fonts_.append(family);
    hints_.append(hint);
    return int(fonts_.size()) - 1;
}

int Writer::ColorIndex(const QColor& c) {
    // Alpha is forced to opaque so that colours differing only in alpha share one entry. The first
    // colour gets 1, a second distinct colour 2, and a repeat of the first returns 1 again.
    const QRgb rgb = c.rgb() | 0xFF000000u;
    const int i = int(colors_.indexOf(rgb));
    if (i >= 0) return i + 1;
    colors_.append(rgb);
    return int(colors_.size());
}

std::string Writer::RunPrefix(const QTextCharFormat& f) {
    const QStringList families = f.fontFamilies().toStringList();
    const QString family = families.isEmpty() ? doc_.defaultFont().family() : families.first();
    const int font = FontIndex(family, f.hasProperty(QTextFormat::FontStyleHint) ? f.fontStyleHint()
                                                                                 : doc_.defaultFont().styleHint());
    double points = f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : doc_.defaultFont().pointSizeF();
    // A point size that is not positive (pointSizeF gives -1 for a pixel-sized font) falls back to
    // 12 pt.
    if (points <= 0) points = 12;
    // Sizes are written in half points: 10.5 pt gives 21, and the value is clamped to between 1
    // and kMaxFontPoints * 2.
    const int halfPoints = std::clamp(int(std::lround(points * 2)), 1, int(kMaxFontPoints * 2));
    // "\plain" resets character formatting, so each prefix stands on its own and only the
    // attributes that are set need writing.
    std::string s = "\\plain\\f" + std::to_string(font) + "\\fs" + std::to_string(halfPoints);
    if (f.fontWeight() >= QFont::DemiBold) s += "\\b";
    if (f.fontItalic()) s += "\\i";
    if (f.fontUnderline()) s += "\\ul";
    if (f.fontStrikeOut()) s += "\\strike";
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript) s += "\\super";
    if (f.verticalAlignment() == QTextCharFormat::AlignSubScript) s += "\\sub";
    // A colour is written only when the brush is set explicitly and is not NoBrush; otherwise the
    // reader's default applies.
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
        s += "\\cf" + std::to_string(ColorIndex(f.foreground().color()));
    if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
        s += "\\highlight" + std::to_string(ColorIndex(f.background().color()));
    return s;
}

void Writer::Picture(const QTextImageFormat& f) {
    // Kept group bytes are written back verbatim, with no hex encoding and no picture header.
    if (f.hasProperty(kOpaqueGroup)) {
        const QByteArray kept = f.property(kOpaqueGroup).toByteArray();
        body_.append(kept.constData(), size_t(kept.size()));
        return;
    }
    QByteArray data = f.property(kPictureData).toByteArray();
    QString kind = f.stringProperty(kPictureKind);
    // The image resource is looked up by the format's name; it supplies the pixel size and serves
    // as fallback data.
    QImage img = doc_.resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>();
    // Without stored bytes the image is re-encoded as PNG. With neither bytes nor an image,
    // nothing is written and the picture drops out.
    if (data.isEmpty()) {
        if (img.isNull()) return;  // nothing to write
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        img.save(&buffer, "PNG");
        kind = QStringLiteral("png");
    }
    // The goal size comes from the twips property if present, else from the format width, else
    // from the image's pixel width converted by Twips.
    const int w = f.hasProperty(kWidthTwips) ? f.intProperty(kWidthTwips)
                                             : Twips(f.width() > 0 ? f.width() : img.width());
    const int h = f.hasProperty(kHeightTwips) ? f.intProperty(kHeightTwips)
                                              : Twips(f.height() > 0 ? f.height() : img.height());
    // Any kind other than "jpeg" is labelled as PNG.
    body_ += kind == QLatin1String("jpeg") ? "{\\pict\\jpegblip" : "{\\pict\\pngblip";
    if (!img.isNull()) body_ += "\\picw" + std::to_string(img.width()) + "\\pich" + std::to_string(img.height());
    body_ += "\\picwgoal" + std::to_string(w) + "\\pichgoal" + std::to_string(h) + "\r\n";
    const QByteArray hex = data.toHex();
    // The hex is split into 128-character lines: 100 bytes give 200 hex characters, written as
    // lines of 128 and 72.
    for (qsizetype i = 0; i < hex.size(); i += 128) {
        body_.append(hex.constData() + i, size_t(std::min<qsizetype>(128, hex.size() - i)));
        body_ += "\r\n";
    }
    body_ += "}";
}

void Writer::Runs(const QTextBlock& block) {
    bool any = false;
    std::string last;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment frag = it.fragment();
        // The fragment is clipped to the range [from_, to_); an empty intersection skips it.
        const int a = std::max(frag.position(), from_);
        const int b = std::min(frag.position() + frag.length(), to_);
        if (a >= b) continue;
        const QTextCharFormat f = frag.charFormat();
        if (f.isImageFormat()) {
            // Each selected character of an image fragment stands for one image, so the picture is
            // written b - a times.
            for (int i = a; i < b; ++i) Picture(f.toImageFormat());
            any = true;
            continue;
        }
        QString text = frag.text().mid(a - frag.position(), b - a);
        // Object replacement characters are dropped from text runs so they do not appear as stray
        // characters.
        text.remove(QChar::ObjectReplacementCharacter);
        const std::string prefix = RunPrefix(f);
        // A prefix is written only when it differs from the previous run's prefix. The trailing
        // space delimits the last control word, so text starting with a letter or digit is not
        // absorbed into it.
        if (prefix != last) {
            body_ += prefix + " ";
            last = prefix;
        }
        body_ += EscapeText(text.toStdString());
        any = true;
    }
    // A block with no written run still gets its own character format, so an empty paragraph keeps
    // its font and size.
    if (!any) body_ += RunPrefix(block.charFormat());
}

void Writer::Block(const QTextBlock& block, bool inTable, bool endsWithPar, const char* end) {
    const QTextBlockFormat f = block.blockFormat();
    body_ += "\\pard";
    if (inTable) body_ += "\\intbl";
    QList<int> tabs;
    // Stored twips tab stops take precedence; otherwise Qt's tab positions are converted from
    // device units.
    if (f.hasProperty(kTabsTwips)) {
        tabs = f.property(kTabsTwips).value<QList<int>>();
    } else {
        for (const QTextOption::Tab& t : f.tabPositions()) tabs.append(Twips(t.position));
    }
    for (int t : tabs) body_ += "\\tx" + std::to_string(t);
    const Qt::Alignment align = f.alignment() & Qt::AlignHorizontal_Mask;
    // Centre is checked first, then right, then justify; left alignment writes nothing, since
    // "\pard" already resets to it.
    if (align & Qt::AlignHCenter) body_ += "\\qc";
    else if (align & (Qt::AlignRight)) body_ += "\\qr";
    else if (align & Qt::AlignJustify) body_ += "\\qj";
    const std::pair<int, double> lengths[] = {{kLeftIndentTwips, f.leftMargin()},   {kRightIndentTwips, f.rightMargin()},
                                              {kFirstIndentTwips, f.textIndent()},   {kSpaceBeforeTwips, f.topMargin()},
                                              {kSpaceAfterTwips, f.bottomMargin()}};
    const char* const names[] = {"\\li", "\\ri", "\\fi", "\\sb", "\\sa"};
    for (int i = 0; i < 5; ++i) {
        // A length of zero is omitted because "\pard" already resets it to zero.
        const int v = f.hasProperty(lengths[i].first) ? f.intProperty(lengths[i].first) : Twips(lengths[i].second);
        if (v != 0) body_ += names[i] + std::to_string(v);
    }
    Runs(block);
    if (endsWithPar) body_ += end;
}

void Writer::Table(const QTextTable* table) {
    const QTextTableFormat tf = table->format();
    QList<int> edges = tf.property(kCellEdgesTwips).value<QList<int>>();
    // Stored edges are used only when their count matches the columns. Otherwise fixed widths are
    // converted and every other column gets 9000 / columns twips: three unconstrained columns give
    // edges 3000, 6000 and 9000.
    if (edges.size() != table->columns()) {
        edges.clear();
        const QList<QTextLength> widths = tf.columnWidthConstraints();
        int x = 0;
        for (int c = 0; c < table->columns(); ++c) {
            const bool fixed = c < widths.size() && widths[c].type() == QTextLength::FixedLength;
            x += fixed ? std::max(1, Twips(widths[c].rawValue())) : 9000 / std::max(1, table->columns());
            edges.append(x);
        }
    }
    for (int r = 0; r < table->rows(); ++r) {
        body_ += "\\trowd";
        for (int e : edges) body_ += "\\cellx" + std::to_string(e);
        body_ += "\r\n";
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            // cellAt returns the spanning cell for a covered position, so its row or column
            // differs. An empty cell is written so the number of cells in the row still matches
            // the edges.
            if (cell.row() != r || cell.column() != c) {  // covered by a merged cell
                body_ += "\\pard\\intbl\\cell\r\n";
                continue;
            }
            for (QTextBlock b = cell.firstCursorPosition().block(); b.isValid(); b = b.next()) {
                // The block whose separator reaches the cell's last position ends with "\cell"
                // instead of "\par", and the break stops the walk from running into the next
                // cell's blocks.
                const bool lastInCell = b.position() + b.length() - 1 >= cell.lastPosition();
                Block(b, true, true, lastInCell ? "\\cell\r\n" : "\\par\r\n");
                if (lastInCell) break;
            }
        }
        body_ += "\\row\r\n";
    }
}

void Writer::Frame(const QTextFrame* frame) {
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (const QTextFrame* child = it.currentFrame()) {
            // Child frames entirely outside the range are skipped.
            if (child->firstPosition() > to_ || child->lastPosition() < from_) continue;
            const auto* table = qobject_cast<const QTextTable*>(child);
            if (table && whole_) {
                Table(table);
                continue;
            }
            // A range inside a single cell is walked like an ordinary frame, so only the selected
            // blocks are written, without table markup. A range touching several cells writes the
            // whole table.
            if (table) {
                const QTextTableCell a = table->cellAt(from_), b = table->cellAt(to_);
                if (!(a.isValid() && b.isValid() && a.row() == b.row() && a.column() == b.column())) {
                    Table(table);
                    continue;
                }
            }
            Frame(child);
            continue;
        }
        const QTextBlock block = it.currentBlock();
        const int start = block.position(), sep = block.position() + block.length() - 1;
        // In a range, a block that starts exactly at to_ has nothing selected and is skipped.
        if (sep < from_ || start > to_ || (start == to_ && !whole_)) continue;
        // A range closes a block with "\par" only when its separator lies before to_, so a partly
        // selected last paragraph is left open.
        Block(block, false, whole_ || sep < to_, "\\par\r\n");
    }
}

std::string Writer::Run() {
    // The body is built first so that fonts_ and colors_ are complete before the tables are
    // written.
    Frame(doc_.rootFrame());
    // Every font is declared as charset 238 under code page 1250, which the reader decodes as
    // Windows-1250.
    std::string out = "{\\rtf1\\ansi\\ansicpg1250\\deff0\\uc1\r\n{\\fonttbl";
    for (int i = 0; i < fonts_.size(); ++i) {
        static const std::pair<QFont::StyleHint, const char*> kHints[] = {
            {QFont::Serif, "\\froman"},      {QFont::SansSerif, "\\fswiss"}, {QFont::TypeWriter, "\\fmodern"},
            {QFont::Cursive, "\\fscript"},   {QFont::Decorative, "\\fdecor"}};
        std::string hint = "\\fnil";
        // Style hints without an RTF family word stay "\fnil".
        for (const auto& [h, word] : kHints)
            if (h == hints_[i]) hint = word;
        out += "{\\f" + std::to_string(i) + hint + "\\fcharset238 " + EscapeText(fonts_[i].toStdString()) + ";}";
    }
    // The leading ";" is the empty colour entry 0, which keeps the indexes from ColorIndex
    // starting at 1.
    out += "}\r\n{\\colortbl ;";
    for (QRgb c : colors_)
        out += "\\red" + std::to_string(qRed(c)) + "\\green" + std::to_string(qGreen(c)) + "\\blue" +
               std::to_string(qBlue(c)) + ";";
    out += "}\r\n";
    return out + body_ + "}";
}

}  // namespace

std::string WriteRtf(const QTextDocument& doc) { return Writer(doc, 0, doc.characterCount(), true).Run(); }

std::string WriteRtf(const QTextDocument& doc, int from, int to) {
    // Swapping makes a reversed range produce the same output as the forward one.
    if (from > to) std::swap(from, to);
    return Writer(doc, from, to, false).Run();
}

}  // namespace kv::rtf
