/*
 * Parses RTF from the tokenizer into a QTextDocument through a QTextCursor, either loading a whole
 * document or inserting at a cursor. Reader keeps a stack of Group states (character and paragraph
 * attributes and the current destination); each "{" pushes a copy and each "}" pops it, and every
 * token is routed by destination: body text, font table, colour table, picture, object or skipped.
 * Text is buffered while the character state stays the same and is then inserted in one call.
 * Paragraph breaks are deferred through pendingBlock_, tables are built row by row from \trowd,
 * \cellx, \cell and \row, and lengths are kept in twips beside their device values.
 */
#include "common/richtext/rtf_reader.h"

#include "common/richtext/rtf_document.h"
#include "common/richtext/rtf_tokenizer.h"
#include "platform/core/cp1250.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cctype>
#include <utility>
#include <array>
#include <vector>

namespace kv::rtf {
namespace {

using CodeTable = std::array<char16_t, 256>;

// Each byte is decoded on its own by the platform codec; a byte it gives nothing for maps to '?'.
CodeTable MakeCp1250() {
    CodeTable t{};
    for (int b = 0; b < 256; ++b) {
        const QString s = QString::fromStdString(plat::FromCp1250(std::string(1, char(b))));
        t[size_t(b)] = s.isEmpty() ? u'?' : s[0].unicode();
    }
    return t;
}

// Built without a codec: every byte equals its code point, except 0x80 to 0x9F, which come from
// k80.
CodeTable MakeCp1252() {
    static constexpr char16_t k80[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    CodeTable t{};
    for (int b = 0; b < 256; ++b) t[size_t(b)] = char16_t(b);
    for (int b = 0; b < 32; ++b) t[size_t(0x80 + b)] = k80[b];
    return t;
}

// The table of one Windows code page; Windows-1250 when the system knows
// no such code page.
const CodeTable& TableFor(int codePage) {
    // Each table is built once per code page and kept for the rest of the run.
    static QHash<int, CodeTable> cache;
    const auto it = cache.constFind(codePage);
    if (it != cache.constEnd()) return *it;
    CodeTable t;
    if (codePage == 1250) {
        t = MakeCp1250();
    } else if (codePage == 1252) {
        t = MakeCp1252();
    } else {
        const QByteArray name = "windows-" + QByteArray::number(codePage);
        QStringDecoder dec(name.constData());
        // An unknown code page, or one not above zero, falls back to 1250 without being cached
        // under its own number, so every lookup of it tries the decoder again.
        if (!dec.isValid() || codePage <= 0) return TableFor(1250);
        for (int b = 0; b < 256; ++b) {
            // A fresh decoder for each byte, so no byte leaves decoder state for the next; a byte
            // that does not give exactly one UTF-16 unit maps to U+FFFD.
            QStringDecoder one(name.constData());
            const char c = char(b);
            const QString s = one.decode(QByteArrayView(&c, 1));
            t[size_t(b)] = s.size() == 1 ? s[0].unicode() : char16_t(0xFFFD);
        }
    }
    return *cache.insert(codePage, t);
}

// A font-table entry: the family, the style hint from \froman and the like, and the \fcharset
// value, which is -1 when none was given.
struct Font {
    QString family;
    QFont::StyleHint hint = QFont::AnyStyle;
    int charset = -1;
};

struct CharState {
    int font = -1;
    int halfPoints = 24;
    bool bold = false, italic = false, underline = false, strike = false;
    int vertical = 0;  // 1 superscript, 2 subscript
    int fg = 0, bg = 0;
    int uc = 1;
    bool operator==(const CharState&) const = default;
};

// Paragraph attributes; tabs and the five lengths are in twips.
struct ParaState {
    QList<int> tabs;
    int align = 0;  // 0 left, 1 centre, 2 right, 3 justified
    int li = 0, ri = 0, fi = 0, sb = 0, sa = 0;
    bool inTable = false;
};

enum class Dest { Text, Skip, FontTable, ColorTable, Picture, Opaque };

// One entry per open "{". A new group starts as a copy of its parent, so attributes are inherited
// and the parent's are back after "}".
struct Group {
    CharState ch;
    ParaState para;
    Dest dest = Dest::Text;
    std::size_t begin = 0;  // offset of its "{"
    // Only a group's first control word (after an optional \*) can name its destination.
    bool first = true;      // nothing read in it yet
    bool star = false;      // "\*" opened it
};

// hex collects the hexadecimal digits and binary the bytes of \bin. picw and pich are in pixels,
// the goal sizes in twips, and the scales in percent.
struct Picture {
    QByteArray kind;  // "png", "jpeg" or empty for other kinds
    QByteArray hex, binary;
    int picw = 0, pich = 0, goalw = 0, goalh = 0, scalex = 100, scaley = 100;
};

struct Opaque {
    int w = 0, h = 0, scalex = 100, scaley = 100;
};

int Clamp(int v, int lo, int hi) { return std::max(lo, std::min(hi, v)); }
// Indents may be negative, down to minus one sheet.
int ClampLength(int v) { return Clamp(v, -kSheetTwips, kSheetTwips); }

// A light grey box with a darker border that stands for a picture or object not shown; it is at
// least 1 by 1 pixel.
QImage PlaceholderImage(int w, int h) {
    QImage img(std::max(1, w), std::max(1, h), QImage::Format_RGB32);
    img.fill(QColor(230, 230, 230));
    QPainter p(&img);
    p.setPen(QColor(128, 128, 128));
    p.drawRect(0, 0, img.width() - 1, img.height() - 1);
    return img;
}

// The counter is never reset, so images from several loads never share a resource URL.
QString NewResourceName() {
    static quint64 counter = 0;
    return QStringLiteral("kvrtf:%1").arg(++counter);
}

class Reader {
public:
    // upt_ is read once from the document's layout device; FitToDevice recomputes the lengths for
    // any other device.
    Reader(QTextCursor& cursor, std::string_view bytes, bool wholeDocument)
        : cur_(cursor), doc_(*cursor.document()), bytes_(bytes), whole_(wholeDocument),
          upt_(DeviceUnitsPerTwip(doc_)) {}

    void Run();

private:
    // Structure
    void StartGroup(const Token& t);
    void EndGroup(const Token& t);
    void Word(const Token& t);
    void Symbol(char c);
    void FontTableToken(const Token& t);
    void ColorTableToken(const Token& t);
    void PictureWord(const Token& t);
    void Finish();

    // Text
    void AddByte(unsigned char b);
    void AddChar(QChar c);
    void AddUnicode(int n);
    void FlushText();
    void EnsureBlock();
    void EndParagraph();
    void ApplyParagraph();
    QTextCharFormat CharFormat(const CharState& s) const;
    int CodePage() const;

    // Tables
    void EnsureCell();
    void EndCell();
    void EndRow();
    void CloseTable();

    // Objects
    void InsertPicture();
    void InsertOpaque(std::size_t begin, std::size_t end, int wTwips, int hTwips);
    void InsertImage(const QImage& img, int wTwips, int hTwips, QTextImageFormat f);

    Group& Top() { return groups_.back(); }

    QTextCursor& cur_;
    QTextDocument& doc_;
    std::string_view bytes_;
    bool whole_;
    double upt_;

    std::vector<Group> groups_;
    int overflow_ = 0;  // groups beyond the depth limit, read flat
    int skipFallback_ = 0;
    // Set by \ansicpg; 1250 until then.
    int ansiCodePage_ = 1250;
    // Set by \deff; \plain sets the font back to it.
    int defaultFont_ = -1;
    QHash<int, Font> fonts_;
    QList<QColor> colors_;  // index 0 the automatic colour

    // Font and colour table entries being read.
    int fontId_ = -1;
    Font font_;
    QByteArray fontName_;
    int red_ = 0, green_ = 0, blue_ = 0;
    bool colorAny_ = false;

    Picture pic_;
    Opaque obj_;

    // Text not yet inserted, with the character state and format it was started under.
    QString text_;
    QTextCharFormat textFormat_;
    CharState textState_;
    std::size_t pendingEnd_ = 0;  // end of the group being closed
    // Set after a \par. The new block opens only when more content arrives, so a whole document
    // does not end in an empty paragraph.
    bool pendingBlock_ = false;
    bool blockTouched_ = false;  // text was inserted into the current block by us

    // The table being built, null outside one; row_ and col_ name the cell the cursor is in.
    QTextTable* table_ = nullptr;
    int row_ = -1, col_ = 0;
    bool rowOpen_ = false;
    bool needColumn_ = false;  // the row has more cells than its definition
    // The \cellx right edges of the current row definition; \trowd empties the list.
    QList<int> rowEdges_;
};

// Charset 238 gives 1250 and charset 0 gives 1252; any other charset, and a font missing from the
// table, follows \ansicpg.
int Reader::CodePage() const {
    const auto it = fonts_.constFind(groups_.empty() ? -1 : groups_.back().ch.font);
    const int charset = it == fonts_.constEnd() ? -1 : it->charset;
    if (charset == 238) return 1250;
    if (charset == 0) return 1252;
    return ansiCodePage_;
}

// Builds a full format from the state, so every inserted run carries an explicit size, weight and
// style. A colour index of 0, or one out of range, leaves the colour unset (automatic). For
// example, \fs21 gives 10.5 pt.
QTextCharFormat Reader::CharFormat(const CharState& s) const {
    QTextCharFormat f;
    const auto it = fonts_.constFind(s.font);
    if (it != fonts_.constEnd() && !it->family.isEmpty()) {
        f.setFontFamilies(QStringList{it->family});
        f.setFontStyleHint(it->hint);
    }
    f.setFontPointSize(s.halfPoints / 2.0);
    f.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(s.italic);
    f.setFontUnderline(s.underline);
    f.setFontStrikeOut(s.strike);
    if (s.vertical == 1) f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    if (s.vertical == 2) f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (s.fg > 0 && s.fg < colors_.size() && colors_[s.fg].isValid()) f.setForeground(colors_[s.fg]);
    if (s.bg > 0 && s.bg < colors_.size() && colors_[s.bg].isValid()) f.setBackground(colors_[s.bg]);
    return f;
}

void Reader::FlushText() {
    if (text_.isEmpty()) return;
    // The buffer is emptied before inserting, because EnsureCell may call CloseTable, which calls
    // FlushText again; with the buffer already empty, that inner call does nothing.
    const QString text = std::exchange(text_, QString());
    EnsureCell();
    EnsureBlock();
    cur_.insertText(text, textFormat_);
    blockTouched_ = true;
}

void Reader::AddChar(QChar c) {
    // A change of character state since the buffer began flushes it, so each run is inserted with
    // the format it was read under; "a\b b" gives two runs.
    if (!text_.isEmpty() && !(Top().ch == textState_)) FlushText();
    if (text_.isEmpty()) {
        textState_ = Top().ch;
        textFormat_ = CharFormat(textState_);
    }
    text_.append(c);
}

void Reader::AddByte(unsigned char b) {
    if (skipFallback_ > 0) {
        --skipFallback_;
        return;
    }
    AddChar(QChar(TableFor(CodePage())[b]));
}

void Reader::AddUnicode(int n) {
    // Negative values are the signed 16-bit form, so -3 becomes 65533. Zero and values outside 16
    // bits add nothing, but the uc fallback units that follow are skipped regardless.
    if (n < 0) n += 65536;
    if (n >= 0 && n <= 0xFFFF && n != 0) AddChar(QChar(char16_t(n)));
    skipFallback_ = std::max(0, Top().ch.uc);
}

// Opens the block a \par deferred; blockTouched_ resets, as no text has gone into the new block
// yet.
void Reader::EnsureBlock() {
    if (!pendingBlock_) return;
    pendingBlock_ = false;
    cur_.insertBlock();
    blockTouched_ = false;
}

// Writes the group's paragraph state to the cursor's block, both as Qt lengths and as twip
// properties; a zero length removes its property instead of storing 0.
void Reader::ApplyParagraph() {
    const ParaState& p = Top().para;
    QTextBlockFormat f = cur_.blockFormat();
    f.setTabPositions(TabStops(p.tabs, upt_));
    f.setProperty(kTabsTwips, QVariant::fromValue(p.tabs));
    // Indexed by ParaState::align, which \ql, \qc, \qr and \qj keep between 0 and 3.
    static const Qt::Alignment kAlign[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
    f.setAlignment(kAlign[p.align]);
    const std::pair<int, int> lengths[] = {{kLeftIndentTwips, p.li}, {kRightIndentTwips, p.ri},
                                           {kFirstIndentTwips, p.fi}, {kSpaceBeforeTwips, p.sb},
                                           {kSpaceAfterTwips, p.sa}};
    for (const auto& [prop, v] : lengths) {
        if (v != 0) f.setProperty(prop, v);
        else f.clearProperty(prop);
    }
    f.setLeftMargin(p.li * upt_);
    f.setRightMargin(p.ri * upt_);
    f.setTextIndent(p.fi * upt_);
    f.setTopMargin(p.sb * upt_);
    f.setBottomMargin(p.sa * upt_);
    cur_.setBlockFormat(f);
    // A block of length 1 holds only its separator; it takes the character format too, so an empty
    // paragraph keeps the current font.
    if (cur_.block().length() <= 1) cur_.setBlockCharFormat(CharFormat(Top().ch));
}

// The order matters: pending text goes into the current block, the table is entered or left, the
// block deferred by the previous \par opens, the group's paragraph format is applied to it, and
// the next block is deferred. So "a\par b\par" gives blocks "a" and "b", and a whole-document load
// never opens a third.
void Reader::EndParagraph() {
    FlushText();
    if (Top().para.inTable) EnsureCell();
    else CloseTable();
    EnsureBlock();
    ApplyParagraph();
    pendingBlock_ = true;
}

// Moves the cursor to the block after the table and forgets the row, so the following text lands
// below the table.
void Reader::CloseTable() {
    if (!table_) return;
    FlushText();
    pendingBlock_ = false;
    cur_ = table_->lastCursorPosition();
    cur_.movePosition(QTextCursor::NextBlock);
    table_ = nullptr;
    rowOpen_ = false;
    row_ = -1;
}

// Puts the cursor into a cell while the paragraph state says \intbl. It starts the table on the
// first cell, or a new row after \row, and outside \intbl it closes any open table. The column
// count is the row's \cellx count, at least 1.
void Reader::EnsureCell() {
    if (!Top().para.inTable) {
        CloseTable();
        return;
    }
    if (table_ && rowOpen_) {
        if (needColumn_) {  // text after the row's last defined cell
            needColumn_ = false;
            table_->appendColumns(1);
            cur_ = table_->cellAt(row_, col_).firstCursorPosition();
        }
        return;
    }
    const int cols = std::max<int>(1, int(rowEdges_.size()));
    if (!table_) {
        // The table itself breaks the line; a paragraph ended before it
        // needs no block of its own.
        pendingBlock_ = false;
        QTextTableFormat tf;
        tf.setBorder(1);
        tf.setCellPadding(2);
        tf.setCellSpacing(0);
        QList<int> edges = rowEdges_;
        // A table with no \cellx gets one column 1440 twips wide.
        if (edges.isEmpty()) edges.append(1440);
        tf.setProperty(kCellEdgesTwips, QVariant::fromValue(edges));
        tf.setColumnWidthConstraints(ColumnWidths(edges, upt_));
        table_ = cur_.insertTable(1, cols, tf);
        row_ = 0;
    } else {
        table_->appendRows(1);
        ++row_;
        // A row with more cells than the table widens it; columns are never removed.
        if (table_->columns() < cols) table_->appendColumns(cols - table_->columns());
    }
    rowOpen_ = true;
    col_ = 0;
    pendingBlock_ = false;
    cur_ = table_->cellAt(row_, 0).firstCursorPosition();
}

// Applies the cell paragraph's format and moves to the next cell. Past the last column,
// needColumn_ defers the new column until text actually arrives, so a trailing \cell followed by
// \row adds no column.
void Reader::EndCell() {
    FlushText();
    EnsureCell();
    if (!table_) return;
    pendingBlock_ = false;
    ApplyParagraph();
    ++col_;
    if (col_ < table_->columns()) cur_ = table_->cellAt(row_, col_).firstCursorPosition();
    else needColumn_ = true;
}

// Closing a row only marks it closed; the next cell text opens a new row through EnsureCell. No
// block is pending, because the row itself ends the line.
void Reader::EndRow() {
    FlushText();
    if (!table_ || !rowOpen_) return;
    rowOpen_ = false;
    needColumn_ = false;
    pendingBlock_ = false;
}

// The image is stored as a document resource under a fresh name and referenced by that name. Its
// displayed size comes from the twips, which are kept as properties for FitToDevice.
void Reader::InsertImage(const QImage& img, int wTwips, int hTwips, QTextImageFormat f) {
    FlushText();
    EnsureCell();
    EnsureBlock();
    const QString name = NewResourceName();
    doc_.addResource(QTextDocument::ImageResource, QUrl(name), img);
    f.setName(name);
    f.setWidth(wTwips * upt_);
    f.setHeight(hTwips * upt_);
    f.setProperty(kWidthTwips, wTwips);
    f.setProperty(kHeightTwips, hTwips);
    cur_.insertImage(f);
    blockTouched_ = true;
}

void Reader::InsertOpaque(std::size_t begin, std::size_t end, int w, int h) {
    // Missing sizes default to 1440 by 720 twips, then both are held between 15 twips and one
    // sheet; the raw bytes from "{" to "}" are kept on the image character.
    if (w <= 0) w = 1440;
    if (h <= 0) h = 720;
    w = Clamp(w, 15, kSheetTwips);
    h = Clamp(h, 15, kSheetTwips);
    QTextImageFormat f;
    f.setProperty(kOpaqueGroup, QByteArray(bytes_.data() + begin, qsizetype(end - begin)));
    InsertImage(PlaceholderImage(int(w * upt_), int(h * upt_)), w, h, f);
}

void Reader::InsertPicture() {
    // Data from \bin takes precedence over hex digits.
    QByteArray data = pic_.binary;
    if (data.isEmpty()) data = QByteArray::fromHex(pic_.hex);
    QImage img;
    // Only PNG and JPEG are decoded; any other kind, or data that fails to load, becomes an opaque
    // placeholder below.
    if (!pic_.kind.isEmpty()) img.loadFromData(data, pic_.kind == "png" ? "PNG" : "JPEG");
    const int sx = Clamp(pic_.scalex, 1, 10000), sy = Clamp(pic_.scaley, 1, 10000);
    auto size = [](int goal, int pixels, int scale) {
        // Uses the goal size when given, else pixels times 15 (a pixel at 96 dpi is 15 twips),
        // then scales by the percentage and caps the result at one sheet. For example, 200 pixels
        // at \picscalex50 give 200 × 15 × 50 / 100 = 1500 twips. The long long keeps 100000 × 15 ×
        // 10000 from overflowing.
        const long long base = goal > 0 ? goal : (long long)std::max(0, pixels) * 15;  // pixels at 96 dpi
        return int(std::min<long long>(kSheetTwips, base * scale / 100));
    };
    int w = size(pic_.goalw, img.isNull() ? pic_.picw : img.width(), sx);
    int h = size(pic_.goalh, img.isNull() ? pic_.pich : img.height(), sy);
    // This is the "{" of the \pict group; pendingEnd_ is its "}", set by EndGroup just before this
    // call.
    const std::size_t begin = Top().begin;
    if (img.isNull()) return InsertOpaque(begin, pendingEnd_, w, h);
    w = Clamp(w, 15, kSheetTwips);
    h = Clamp(h, 15, kSheetTwips);
    QTextImageFormat f;
    f.setProperty(kPictureData, data);
    f.setProperty(kPictureKind, QString::fromLatin1(pic_.kind));
    InsertImage(img, w, h, f);
}

void Reader::StartGroup(const Token& t) {
    // Groups beyond kMaxGroupDepth are only counted, and their tokens go to the deepest group
    // kept.
    if (int(groups_.size()) >= kMaxGroupDepth) {
        ++overflow_;
        return;
    }
    skipFallback_ = 0;
    if (groups_.empty()) {
        groups_.push_back(Group{});
        groups_.back().begin = t.begin;
        return;
    }
    FlushText();
    Group g = groups_.back();
    g.begin = t.begin;
    g.first = true;
    g.star = false;
    switch (g.dest) {
    case Dest::Picture:
    case Dest::Opaque:
    // Children of picture, object and colour-table groups are skipped; children of the font table
    // stay in it, so entries in their own braces are read.
    case Dest::ColorTable: g.dest = Dest::Skip; break;
    default: break;
    }
    groups_.push_back(g);
}

void Reader::EndGroup(const Token& t) {
    // Overflowed groups close first, matching the count kept by StartGroup.
    if (overflow_ > 0) {
        --overflow_;
        return;
    }
    if (groups_.empty()) return;
    FlushText();
    skipFallback_ = 0;
    const Group g = groups_.back();
    if (g.dest == Dest::FontTable && fontId_ >= 0 && !fontName_.isEmpty()) {
        // An entry closed without its ";".
        Token semi;
        semi.kind = TokenKind::Text;
        semi.text = ";";
        FontTableToken(semi);
    }
    pendingEnd_ = t.end;
    // A picture or object group directly inside one of the same kind inserts nothing itself.
    const bool parentPicture = groups_.size() >= 2 && groups_[groups_.size() - 2].dest == Dest::Picture;
    const bool parentOpaque = groups_.size() >= 2 && groups_[groups_.size() - 2].dest == Dest::Opaque;
    if (g.dest == Dest::Picture && !parentPicture) InsertPicture();
    if (g.dest == Dest::Opaque && !parentOpaque) {
        InsertOpaque(g.begin, t.end, int((long long)obj_.w * Clamp(obj_.scalex, 1, 10000) / 100),
                     int((long long)obj_.h * Clamp(obj_.scaley, 1, 10000) / 100));
    }
    groups_.pop_back();
}

// \f starts an entry, style and charset words fill it in, and text bytes collect the name until a
// ";" closes it. The name is decoded by the entry's charset and trimmed, and with charset 238 a
// trailing " CE" is removed. For example, {\f1\fcharset238 Arial CE;} gives font 1, family
// "Arial", code page 1250.
void Reader::FontTableToken(const Token& t) {
    if (t.kind == TokenKind::ControlWord) {
        const std::string_view w = t.text;
        if (w == "f") {
            fontId_ = t.param;
            font_ = Font{};
            fontName_.clear();
        } else if (w == "froman") font_.hint = QFont::Serif;
        else if (w == "fswiss") font_.hint = QFont::SansSerif;
        else if (w == "fmodern") font_.hint = QFont::TypeWriter;
        else if (w == "fscript") font_.hint = QFont::Cursive;
        else if (w == "fdecor") font_.hint = QFont::Decorative;
        else if (w == "fcharset") font_.charset = t.param;
        return;
    }
    auto add = [this](unsigned char b) {
        if (b != ';') {
            fontName_.append(char(b));
            return;
        }
        // A ";" that follows no \f adds no entry.
        if (fontId_ < 0) return;
        const int cp = font_.charset == 238 ? 1250 : font_.charset == 0 ? 1252 : ansiCodePage_;
        QString name;
        for (char c : fontName_) name.append(QChar(TableFor(cp)[static_cast<unsigned char>(c)]));
        name = name.trimmed();
        if (font_.charset == 238 && name.endsWith(QLatin1String(" CE"))) name.chop(3);
        font_.family = name;
        fonts_.insert(fontId_, font_);
        fontId_ = -1;
        fontName_.clear();
    };
    if (t.kind == TokenKind::Text)
        for (char c : t.text) add(static_cast<unsigned char>(c));
    else if (t.kind == TokenKind::HexByte) add(static_cast<unsigned char>(t.param));
}

// Each ";" ends one entry. An entry without colour words is an invalid QColor (automatic), so the
// usual leading ";" makes index 0 automatic. Components are held to 0–255.
void Reader::ColorTableToken(const Token& t) {
    if (t.kind == TokenKind::ControlWord) {
        const int v = Clamp(t.param, 0, 255);
        if (t.text == "red") red_ = v, colorAny_ = true;
        else if (t.text == "green") green_ = v, colorAny_ = true;
        else if (t.text == "blue") blue_ = v, colorAny_ = true;
        return;
    }
    if (t.kind != TokenKind::Text) return;
    for (char c : t.text) {
        if (c != ';') continue;
        colors_.append(colorAny_ ? QColor(red_, green_, blue_) : QColor());
        red_ = green_ = blue_ = 0;
        colorAny_ = false;
    }
}

// A word for a kind that is not decoded clears the kind, so the picture stays opaque. Pixel sizes
// are held to 100000 and goal sizes to one sheet, and a scale word without a number resets to 100.
void Reader::PictureWord(const Token& t) {
    const std::string_view w = t.text;
    if (w == "pngblip") pic_.kind = "png";
    else if (w == "jpegblip") pic_.kind = "jpeg";
    else if (w == "emfblip" || w == "wmetafile" || w == "macpict" || w == "dibitmap" || w == "wbitmap" ||
             w == "pmmetafile")
        pic_.kind.clear();
    else if (w == "picw") pic_.picw = Clamp(t.param, 0, 100000);
    else if (w == "pich") pic_.pich = Clamp(t.param, 0, 100000);
    else if (w == "picwgoal") pic_.goalw = Clamp(t.param, 0, kSheetTwips);
    else if (w == "pichgoal") pic_.goalh = Clamp(t.param, 0, kSheetTwips);
    else if (w == "picscalex") pic_.scalex = t.hasParam ? t.param : 100;
    else if (w == "picscaley") pic_.scaley = t.hasParam ? t.param : 100;
}

// Named characters of RTF.
QChar NamedChar(std::string_view w) {
    static const std::pair<std::string_view, char16_t> kNames[] = {
        {"emdash", 0x2014},   {"endash", 0x2013},  {"lquote", 0x2018},    {"rquote", 0x2019},
        {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"bullet", 0x2022}, {"emspace", 0x2003},
        {"enspace", 0x2002},  {"qmspace", 0x2005}, {"zwj", 0x200D},       {"zwnj", 0x200C},
    };
    // An unknown name gives a null QChar, which Word ignores.
    for (const auto& [name, c] : kNames)
        if (name == w) return QChar(c);
    return QChar();
}

bool IsSkippedDestination(std::string_view w) {
    static const std::string_view kSkipped[] = {
        "stylesheet", "info",     "header",     "headerl",    "headerr",   "headerf",   "footer",
        "footerl",    "footerr",  "footerf",    "fldinst",    "nonshppict", "listtable", "listoverridetable",
        "rsidtbl",    "revtbl",   "filetbl",    "xmlnstbl",   "pgdsctbl",  "generator", "themedata",
        "colorschememapping",     "latentstyles", "datastore", "footnote", "annotation", "private",
    };
    return std::find(std::begin(kSkipped), std::end(kSkipped), w) != std::end(kSkipped);
}

void Reader::Word(const Token& t) {
    Group& g = Top();
    const std::string_view w = t.text;
    const bool first = g.first;
    // Every control word uses up the group's first position, whatever its destination.
    g.first = false;
    if (g.dest == Dest::Skip) return;

    // Destinations are named by the first word of their group.
    if (first) {
        if (w == "fonttbl") return void(g.dest = Dest::FontTable);
        if (w == "colortbl") {
            colors_.clear();
            red_ = green_ = blue_ = 0;
            colorAny_ = false;
            return void(g.dest = Dest::ColorTable);
        }
        if (w == "pict") {
            pic_ = Picture{};
            return void(g.dest = Dest::Picture);
        }
        if (w == "object") {
            obj_ = Opaque{};
            return void(g.dest = Dest::Opaque);
        }
        if (w == "shppict") return;  // the picture itself, read as usual
        // A \* group with any other first word is skipped whole, with all its children, as is a
        // listed destination.
        if (g.star || IsSkippedDestination(w)) return void(g.dest = Dest::Skip);
    }

    switch (g.dest) {
    case Dest::Skip: return;
    case Dest::FontTable: return FontTableToken(t);
    case Dest::ColorTable: return ColorTableToken(t);
    case Dest::Picture: return PictureWord(t);
    case Dest::Opaque:
        if (w == "objw") obj_.w = Clamp(t.param, 0, kSheetTwips);
        else if (w == "objh") obj_.h = Clamp(t.param, 0, kSheetTwips);
        else if (w == "objscalex") obj_.scalex = t.param;
        else if (w == "objscaley") obj_.scaley = t.param;
        return;
    case Dest::Text: break;
    }

    if (skipFallback_ > 0) {
        --skipFallback_;
        return;
    }
    CharState& c = g.ch;
    ParaState& p = g.para;
    // A word with no number, or a nonzero one, switches on: \b and \b1 set bold, \b0 clears it.
    const bool on = !t.hasParam || t.param != 0;
    const int v = t.param;
    if (w == "par") return EndParagraph();
    if (w == "tab") return AddChar(QChar('\t'));
    if (w == "line") return AddChar(QChar(QChar::LineSeparator));
    if (w == "u") return AddUnicode(v);
    if (w == "uc") return void(c.uc = Clamp(v, 0, 10));
    if (w == "ansicpg") return void(ansiCodePage_ = v > 0 ? v : 1250);
    if (w == "deff") return void(defaultFont_ = v);
    if (w == "plain") {
        const int uc = c.uc;
        c = CharState{};
        c.font = defaultFont_;
        c.uc = uc;
        return;
    }
    if (w == "f") return void(c.font = v);
    // \fs counts half points (\fs24 is 12 pt); it is held between 1 and 3276 half points.
    if (w == "fs") return void(c.halfPoints = Clamp(t.hasParam ? v : 24, 1, int(kMaxFontPoints * 2)));
    if (w == "b") return void(c.bold = on);
    if (w == "i") return void(c.italic = on);
    if (w == "ul") return void(c.underline = on);
    if (w == "ulnone") return void(c.underline = false);
    if (w == "strike") return void(c.strike = on);
    if (w == "super") return void(c.vertical = 1);
    if (w == "sub") return void(c.vertical = 2);
    if (w == "nosupersub") return void(c.vertical = 0);
    if (w == "cf") return void(c.fg = std::max(0, v));
    if (w == "highlight") return void(c.bg = std::max(0, v));
    if (w == "pard") {
        // Flushes before resetting, so text read so far still lands in the table cell, or outside
        // it, as the old state said.
        FlushText();
        p = ParaState{};
        return;
    }
    if (w == "tx") {
        // At most 256 tab stops are kept per paragraph.
        if (p.tabs.size() < 256) p.tabs.append(Clamp(v, 0, kSheetTwips));
        return;
    }
    if (w == "ql") return void(p.align = 0);
    if (w == "qc") return void(p.align = 1);
    if (w == "qr") return void(p.align = 2);
    if (w == "qj") return void(p.align = 3);
    if (w == "li") return void(p.li = ClampLength(v));
    if (w == "ri") return void(p.ri = ClampLength(v));
    if (w == "fi") return void(p.fi = ClampLength(v));
    if (w == "sb") return void(p.sb = Clamp(v, 0, kSheetTwips));
    if (w == "sa") return void(p.sa = Clamp(v, 0, kSheetTwips));
    if (w == "intbl") {
        // Flushes first, so text read before \intbl stays outside the table.
        FlushText();
        return void(p.inTable = true);
    }
    if (w == "trowd") {
        // Flushes first, so pending text opens its row with the old edges.
        FlushText();
        rowEdges_.clear();
        return;
    }
    if (w == "cellx") {
        const int left = rowEdges_.isEmpty() ? 0 : rowEdges_.back();
        // Each edge is held at least one twip right of the previous one and at most one sheet
        // beyond it, with at most 64 cells. For example, \cellx0 after \cellx1000 becomes 1001.
        if (rowEdges_.size() < 64) rowEdges_.append(Clamp(v, left + 1, kSheetTwips + left + 1));
        return;
    }
    if (w == "cell") {
        // A \cell without \intbl still starts a table.
        p.inTable = true;
        return EndCell();
    }
    if (w == "row") return EndRow();
    const QChar named = NamedChar(w);
    if (!named.isNull()) AddChar(named);
}

void Reader::Symbol(char s) {
    Group& g = Top();
    const bool first = g.first;
    g.first = false;
    if (s == '*') {
        // A \* at the start of a group marks it and keeps it "first", so the word after it can
        // still name the destination.
        if (first) g.star = true, g.first = true;
        return;
    }
    if (g.dest == Dest::FontTable || g.dest == Dest::ColorTable) return;
    if (g.dest != Dest::Text) return;
    if (skipFallback_ > 0) {
        --skipFallback_;
        return;
    }
    switch (s) {
    case '\\':
    case '{':
    case '}': return AddChar(QChar(s));
    case ' ': return AddChar(QChar(' '));
    // Non-breaking space for \~ and non-breaking hyphen for \_; a backslash before a line break
    // ends the paragraph like \par.
    case '~': return AddChar(QChar(0x00A0));
    case '_': return AddChar(QChar(0x2011));
    case '\r':
    case '\n': return EndParagraph();
    default: return;
    }
}

void Reader::Run() {
    Tokenizer tz(bytes_);
    for (;;) {
        const Token t = tz.Next();
        if (t.kind == TokenKind::End) break;
        if (t.kind == TokenKind::GroupStart) {
            StartGroup(t);
            continue;
        }
        if (t.kind == TokenKind::GroupEnd) {
            EndGroup(t);
            if (groups_.empty()) break;  // the document is closed; what follows is ignored
            continue;
        }
        if (groups_.empty()) continue;  // before the first "{"
        Group& g = Top();
        switch (t.kind) {
        case TokenKind::ControlWord: Word(t); break;
        case TokenKind::ControlSymbol: Symbol(t.text.empty() ? '\0' : t.text[0]); break;
        case TokenKind::HexByte:
            g.first = false;
            if (g.dest == Dest::Text) AddByte(static_cast<unsigned char>(t.param));
            else if (g.dest == Dest::FontTable) FontTableToken(t);
            break;
        case TokenKind::BrokenHex:
            g.first = false;
            // A malformed hex escape still uses up one fallback unit.
            if (g.dest == Dest::Text && skipFallback_ > 0) --skipFallback_;
            break;
        case TokenKind::Text:
            g.first = false;
            if (g.dest == Dest::Text) {
                for (char c : t.text) AddByte(static_cast<unsigned char>(c));
            } else if (g.dest == Dest::FontTable) {
                FontTableToken(t);
            } else if (g.dest == Dest::ColorTable) {
                ColorTableToken(t);
            } else if (g.dest == Dest::Picture) {
                for (char c : t.text)
                    if (std::isxdigit(static_cast<unsigned char>(c)) && pic_.hex.size() < (1 << 28)) pic_.hex.append(c);
            }
            break;
        case TokenKind::Binary:
            // A later \bin in the same picture replaces the earlier data.
            if (g.dest == Dest::Picture) pic_.binary = QByteArray(t.text.data(), qsizetype(t.text.size()));
            break;
        default: break;
        }
    }
    Finish();
}

void Reader::Finish() {
    // A truncated file: what was read stays; an open picture or object is
    // not taken, as its bytes are incomplete.
    FlushText();
    // Input that never opened a group gets one, so Top and ApplyParagraph below have a group to
    // read.
    if (groups_.empty()) groups_.push_back(Group{});
    Group& top = groups_.front();
    // Groups left open by a truncated file are dropped, and the outer group is set back to text.
    groups_.resize(1);
    top.dest = Dest::Text;
    if (table_ && rowOpen_) EndRow();
    CloseTable();
    // When loading a whole document, a block deferred by a final \par stays unopened. When
    // inserting, it opens, so the text after the insertion point starts its own paragraph. Without
    // a final \par, the last paragraph still gets its format if text was written into it.
    if (pendingBlock_) {
        if (!whole_) EnsureBlock();
    } else if (whole_ && blockTouched_) {
        ApplyParagraph();
    }
}

// Bytes are decoded as Windows-1250, CR LF and lone CR become LF, NULs are dropped, and one
// trailing line break is removed so that no empty last paragraph appears.
void LoadPlainText(QTextDocument& doc, std::string_view bytes) {
    QString text = QString::fromStdString(plat::FromCp1250(bytes));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QChar('\r'), QChar('\n'));
    text.remove(QChar('\0'));
    if (text.endsWith(QChar('\n'))) text.chop(1);
    doc.setPlainText(text);
}

}  // namespace

void LoadRtf(QTextDocument& doc, std::string_view bytes) {
    // Undo is off while loading, so the load adds no undo steps; the earlier setting is restored
    // and the document is marked unmodified.
    const bool undo = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false);
    doc.clear();
    if (bytes.substr(0, 5) != "{\\rtf") {
        LoadPlainText(doc, bytes);
    } else {
        QTextCursor cursor(&doc);
        Reader(cursor, bytes, true).Run();
    }
    doc.setUndoRedoEnabled(undo);
    doc.setModified(false);
}

void InsertRtf(QTextCursor& cursor, std::string_view bytes) {
    // One edit block, so the removal of the selection and the insertion undo together.
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    if (bytes.substr(0, 5) != "{\\rtf") {
        // Unlike LoadPlainText, this path keeps NULs and a trailing line break.
        QString text = QString::fromStdString(plat::FromCp1250(bytes));
        text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QChar('\r'), QChar('\n'));
        cursor.insertText(text);
    } else {
        Reader(cursor, bytes, false).Run();
    }
    cursor.endEditBlock();
}

}  // namespace kv::rtf
