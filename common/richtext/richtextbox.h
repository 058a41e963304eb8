// The rich-text box of the evaluation programs and the protocol viewer: a
// QTextEdit whose content and selection are read and replaced as RTF.
//
// The clipboard, the shortcuts, the context menu and drag and drop carry
// RTF only: what the box gives holds only the MIME type "text/rtf"; what it
// takes is "text/rtf" or "application/rtf". Pasting when the clipboard has
// no RTF leaves the selection as it is. Insert toggles overwrite.
#pragma once

#include <QColor>
#include <QString>
#include <QTextEdit>

#include <optional>
#include <string>
#include <string_view>

namespace kv {

// Alignment of the selected lines, numbered as the programs have always
// numbered it.
enum class RichAlignment { Left = 0, Right = 1, Center = 2 };

class RichTextBox : public QTextEdit {
    Q_OBJECT
public:
    explicit RichTextBox(QWidget* parent = nullptr);

    // The whole content.
    std::string TextRtf() const;
    // Not undoable; the box counts as unmodified; caret at the start. Lines
    // break as rtf::LineWrapFor says: at blanks, or anywhere in a text
    // holding a run of more than 1000 characters without a blank.
    void SetTextRtf(std::string_view rtf);
    QString Text() const;                   // plain text, paragraphs separated by CR LF

    // The selection.
    int SelLength() const;
    std::string SelRtf() const;
    void SetSelRtf(std::string_view rtf);  // replaces the selection, or inserts at the caret

    // Attributes of the selection (of the caret when nothing is selected);
    // empty when the selection mixes values.
    std::optional<QString> SelFontName() const;
    std::optional<double> SelFontSize() const;  // points
    std::optional<bool> SelBold() const;
    std::optional<bool> SelItalic() const;
    std::optional<bool> SelUnderline() const;
    std::optional<bool> SelStrikethru() const;
    std::optional<QColor> SelColor() const;     // invalid colour: automatic
    std::optional<RichAlignment> SelAlignment() const;

    // Setting them applies to the selection, or to what is typed next at the
    // caret when nothing is selected.
    void SetSelFontName(const QString& family);
    bool SetSelFontSize(double points);         // false (nothing done) for <= 0 or above 1638
    bool SetSelFontSize(const QString& text);   // the same for a typed size; false when no number
    void SetSelBold(bool on);
    void SetSelItalic(bool on);
    void SetSelUnderline(bool on);
    void SetSelStrikethru(bool on);
    void SetSelColor(const QColor& colour);
    void SetSelAlignment(RichAlignment alignment);

signals:
    void Change();     // every change of the text, also by SetTextRtf
    void SelChange();  // every move of the caret or change of the selection

protected:
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Merge(const QTextCharFormat& f);
};

// What the formatting toolbars show for the box's selection: the font name
// and size only when single, the pressed alignment (none when mixed), and
// bold, italic, underline pressed only when the whole selection has them.
struct SelectionToolbarState {
    std::optional<QString> fontName;
    std::optional<double> fontSize;
    std::optional<RichAlignment> alignment;
    bool bold = false, italic = false, underline = false;
};
SelectionToolbarState SelectionState(const RichTextBox& box);

}  // namespace kv
