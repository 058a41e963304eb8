/*
 * Implements a QTextEdit whose content and selection are read and replaced as RTF through the rtf
 * reader and writer, and which reports and sets the attributes of the selection. The attribute
 * getters share one walk over the selected fragments (ForEachCharFormat) and one fold (Single)
 * that gives an empty optional as soon as two fragments disagree. The setters merge a partial
 * QTextCharFormat, so only the named attribute changes. Clipboard and drag and drop go through the
 * MIME overrides, which offer and accept only the RTF types, and SelectionState gathers the
 * getters for the toolbars.
 */
#include "common/richtext/richtextbox.h"

#include "common/richtext/rtf_document.h"
#include "common/richtext/rtf_reader.h"
#include "common/richtext/rtf_writer.h"

#include <QKeyEvent>
#include <QLocale>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>
#include <functional>

namespace kv {
namespace {

// The one type the box offers; on input it also takes kRtfMimeAlt, but prefers this one when both
// are present.
const QString kRtfMime = QStringLiteral("text/rtf");
const QString kRtfMimeAlt = QStringLiteral("application/rtf");

// Calls `visit` with the character format of every character of the
// selection, or once with the caret's format when nothing is selected.
void ForEachCharFormat(const QTextEdit& box, const std::function<void(const QTextCharFormat&)>& visit) {
    const QTextCursor c = box.textCursor();
    if (!c.hasSelection()) {
        visit(c.charFormat());
        return;
    }
    const int from = c.selectionStart(), to = c.selectionEnd();
    const QTextDocument* doc = box.document();
    // Blocks are walked from the one holding the selection start until one starts at or past its
    // end; a partly selected fragment counts with its whole format.
    for (QTextBlock b = doc->findBlock(from); b.isValid() && b.position() < to; b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // A fragment that ends exactly at `from` or starts exactly at `to` only touches the
            // selection's edge and is left out.
            if (f.position() + f.length() <= from || f.position() >= to) continue;
            visit(f.charFormat());
        }
    }
}

// Folds `get` over the selection's formats: the first value is kept, and any later unequal value
// marks the result mixed, giving an empty optional. For example, fragments bold, bold, normal give
// nullopt, while a bare caret gives its one value. T needs only operator==.
template <typename T>
std::optional<T> Single(const QTextEdit& box, const std::function<T(const QTextCharFormat&)>& get) {
    std::optional<T> value;
    bool mixed = false;
    ForEachCharFormat(box, [&](const QTextCharFormat& f) {
        const T v = get(f);
        if (!value) value = v;
        else if (!(*value == v)) mixed = true;
    });
    if (mixed) return std::nullopt;
    return value;
}

// Only the horizontal bits count, so a vertical flag in `a` changes nothing. Justified has no
// RichAlignment and gives an empty optional, which SelAlignment then reports like a mix. No
// horizontal flag at all reads as Left.
std::optional<RichAlignment> AlignmentOf(Qt::Alignment a) {
    a &= Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignHCenter) return RichAlignment::Center;
    if (a & Qt::AlignRight) return RichAlignment::Right;
    if (a & Qt::AlignJustify) return std::nullopt;
    return RichAlignment::Left;
}

}  // namespace

// Both selectionChanged and cursorPositionChanged feed SelChange, so a caret move without a
// selection also notifies; one move can emit it more than once.
RichTextBox::RichTextBox(QWidget* parent) : QTextEdit(parent) {
    setAcceptRichText(true);
    connect(this, &QTextEdit::textChanged, this, &RichTextBox::Change);
    connect(this, &QTextEdit::selectionChanged, this, &RichTextBox::SelChange);
    connect(this, &QTextEdit::cursorPositionChanged, this, &RichTextBox::SelChange);
}

std::string RichTextBox::TextRtf() const { return rtf::WriteRtf(*document()); }

void RichTextBox::SetTextRtf(std::string_view rtf) {
    // LoadRtf replaces the content with undo switched off and clears the modified flag; bytes not
    // starting with "{\rtf" are loaded as Windows-1250 plain text.
    rtf::LoadRtf(*document(), rtf);
    // Chosen before anything is laid out.
    setWordWrapMode(rtf::LineWrapFor(*document()));
    // The caret at the start: left at the end, showing it would lay out the
    // whole of a long document at once.
    moveCursor(QTextCursor::Start);
}

// toPlainText separates paragraphs with LF, and each LF becomes CR LF; for example, paragraphs "a"
// and "b" give "a\r\nb", with no trailing CR LF.
QString RichTextBox::Text() const {
    QString s = toPlainText();
    s.replace(QChar('\n'), QLatin1String("\r\n"));
    return s;
}

// The count of characters between anchor and caret, whichever comes first; 0 when nothing is
// selected.
int RichTextBox::SelLength() const {
    const QTextCursor c = textCursor();
    return c.selectionEnd() - c.selectionStart();
}

std::string RichTextBox::SelRtf() const {
    const QTextCursor c = textCursor();
    return rtf::WriteRtf(*document(), c.selectionStart(), c.selectionEnd());
}

// InsertRtf removes the selected text and inserts in one edit block, so a single undo reverts the
// whole paste; the cursor it moved is set back, so the caret stays where the insertion ended.
void RichTextBox::SetSelRtf(std::string_view rtf) {
    QTextCursor c = textCursor();
    rtf::InsertRtf(c, rtf);
    setTextCursor(c);
}

std::optional<QString> RichTextBox::SelFontName() const {
    // Characters without an explicit family count as the document's default family, so unformatted
    // text and text set to that family report one name.
    const QString fallback = document()->defaultFont().family();
    return Single<QString>(*this, [&](const QTextCharFormat& f) {
        const QStringList families = f.fontFamilies().toStringList();
        return families.isEmpty() ? fallback : families.first();
    });
}

std::optional<double> RichTextBox::SelFontSize() const {
    // Characters without an explicit point size count as the default font's size, so they do not
    // look mixed against text set to that size.
    const double fallback = document()->defaultFont().pointSizeF();
    return Single<double>(*this, [&](const QTextCharFormat& f) {
        return f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : fallback;
    });
}

std::optional<bool> RichTextBox::SelBold() const {
    // Any weight from DemiBold up reads as bold, although SetSelBold writes only Bold or Normal.
    return Single<bool>(*this, [](const QTextCharFormat& f) { return f.fontWeight() >= QFont::DemiBold; });
}
std::optional<bool> RichTextBox::SelItalic() const {
    return Single<bool>(*this, [](const QTextCharFormat& f) { return f.fontItalic(); });
}
std::optional<bool> RichTextBox::SelUnderline() const {
    return Single<bool>(*this, [](const QTextCharFormat& f) { return f.fontUnderline(); });
}
std::optional<bool> RichTextBox::SelStrikethru() const {
    return Single<bool>(*this, [](const QTextCharFormat& f) { return f.fontStrikeOut(); });
}

std::optional<QColor> RichTextBox::SelColor() const {
    return Single<QColor>(*this, [](const QTextCharFormat& f) {
        // No foreground, or a NoBrush brush, gives an invalid QColor (automatic), so automatic
        // runs compare equal to each other.
        if (!f.hasProperty(QTextFormat::ForegroundBrush) || f.foreground().style() == Qt::NoBrush) return QColor();
        return f.foreground().color();
    });
}

// Compares the alignment of each block from the one holding the selection start through the one
// that reaches past its end, and returns nullopt at the first difference. For example, a caret in
// a centred paragraph gives Center, and a selection over a left and a right paragraph gives
// nullopt.
std::optional<RichAlignment> RichTextBox::SelAlignment() const {
    const QTextCursor c = textCursor();
    std::optional<RichAlignment> value;
    bool first = true;
    for (QTextBlock b = document()->findBlock(c.selectionStart()); b.isValid(); b = b.next()) {
        const std::optional<RichAlignment> a = AlignmentOf(b.blockFormat().alignment());
        if (first) value = a;
        else if (a != value) return std::nullopt;
        first = false;
        // length() counts the block's separator, so a selection that ends at the very start of the
        // next paragraph also takes that paragraph's alignment into the comparison.
        if (b.position() + b.length() > c.selectionEnd()) break;
    }
    return value;
}

// mergeCurrentCharFormat changes only the properties set in `f`, leaving every other attribute of
// the selection or caret as it is.
void RichTextBox::Merge(const QTextCharFormat& f) { mergeCurrentCharFormat(f); }

void RichTextBox::SetSelFontName(const QString& family) {
    // A blank or whitespace-only name does nothing; any other name is stored trimmed.
    if (family.trimmed().isEmpty()) return;
    QTextCharFormat f;
    f.setFontFamilies(QStringList{family.trimmed()});
    Merge(f);
}

bool RichTextBox::SetSelFontSize(double points) {
    // The !(points > 0) test also rejects NaN. Sizes are rounded to the nearest half point, with
    // 0.5 as the minimum: 10.3 gives 10.5, 10.2 gives 10, and 0.1 gives 0.5.
    if (!(points > 0) || points > rtf::kMaxFontPoints) return false;
    QTextCharFormat f;
    f.setFontPointSize(std::max(0.5, std::round(points * 2) / 2));  // RTF keeps half points
    Merge(f);
    return true;
}

bool RichTextBox::SetSelFontSize(const QString& text) {
    bool ok = false;
    // The user's locale is tried first and the C locale second, so both "10,5" in a comma locale
    // and "10.5" give 10.5.
    double v = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok) v = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok && SetSelFontSize(v);
}

void RichTextBox::SetSelBold(bool on) {
    QTextCharFormat f;
    f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    Merge(f);
}
void RichTextBox::SetSelItalic(bool on) {
    QTextCharFormat f;
    f.setFontItalic(on);
    Merge(f);
}
void RichTextBox::SetSelUnderline(bool on) {
    QTextCharFormat f;
    f.setFontUnderline(on);
    Merge(f);
}
void RichTextBox::SetSelStrikethru(bool on) {
    QTextCharFormat f;
    f.setFontStrikeOut(on);
    Merge(f);
}
void RichTextBox::SetSelColor(const QColor& colour) {
    QTextCharFormat f;
    // An invalid colour sets an empty (NoBrush) brush, which SelColor reads back as automatic.
    f.setForeground(colour.isValid() ? QBrush(colour) : QBrush());
    Merge(f);
}

void RichTextBox::SetSelAlignment(RichAlignment alignment) {
    // setAlignment applies to every block the selection touches, or to the caret's block.
    // Justified has no RichAlignment and cannot be set here.
    switch (alignment) {
    case RichAlignment::Left: setAlignment(Qt::AlignLeft); break;
    case RichAlignment::Right: setAlignment(Qt::AlignRight); break;
    case RichAlignment::Center: setAlignment(Qt::AlignHCenter); break;
    }
}

QMimeData* RichTextBox::createMimeDataFromSelection() const {
    // Only the RTF form is offered; no plain-text or HTML form goes with it.
    auto* data = new QMimeData;
    data->setData(kRtfMime, QByteArray::fromStdString(SelRtf()));
    return data;
}

bool RichTextBox::canInsertFromMimeData(const QMimeData* source) const {
    // A null source, or one carrying neither RTF type, is refused, so QTextEdit also refuses
    // plain-text and HTML pastes and drops.
    return source && (source->hasFormat(kRtfMime) || source->hasFormat(kRtfMimeAlt));
}

void RichTextBox::insertFromMimeData(const QMimeData* source) {
    // Without RTF nothing is taken, and the selection stays.
    if (!canInsertFromMimeData(source) || isReadOnly()) return;
    // When both types are present, text/rtf is used.
    const QByteArray rtf = source->data(source->hasFormat(kRtfMime) ? kRtfMime : kRtfMimeAlt);
    SetSelRtf(std::string_view(rtf.constData(), size_t(rtf.size())));
    ensureCursorVisible();
}

void RichTextBox::keyPressEvent(QKeyEvent* event) {
    // Only a bare Insert toggles overwrite; with a modifier the key goes on to QTextEdit, so
    // shortcuts built on Insert keep their usual meaning.
    if (event->key() == Qt::Key_Insert && event->modifiers() == Qt::NoModifier) {
        setOverwriteMode(!overwriteMode());
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

// Bold, italic and underline read as unpressed both when off and when mixed; font name, size and
// alignment stay empty when mixed.
SelectionToolbarState SelectionState(const RichTextBox& box) {
    SelectionToolbarState s;
    s.fontName = box.SelFontName();
    s.fontSize = box.SelFontSize();
    s.alignment = box.SelAlignment();
    s.bold = box.SelBold().value_or(false);
    s.italic = box.SelItalic().value_or(false);
    s.underline = box.SelUnderline().value_or(false);
    return s;
}

}  // namespace kv
