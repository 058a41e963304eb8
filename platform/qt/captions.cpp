/*
 * Sets the caption of a check box or option button, breaking it into lines at blanks when the
 * whole text is wider than the room the style leaves beside the box. CaptionRoom asks the button's
 * style for its contents rectangle, and SetWrappedCaption measures with the button's font and
 * fills each line greedily up to that width.
 */
#include "platform/qt/captions.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>

namespace plat {

namespace {

// The width the style leaves for the caption beside the box.
int CaptionRoom(const QAbstractButton& button) {
    QStyleOptionButton opt;
    opt.initFrom(&button);
    const QStyle::SubElement element =
        qobject_cast<const QCheckBox*>(&button) ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents;
    return button.style()->subElementRect(element, &opt, &button).width();
}

}  // namespace

void SetWrappedCaption(QAbstractButton& button, const QString& caption) {
    const QFontMetrics fm(button.font());
    const int room = CaptionRoom(button);
    // TextShowMnemonic measures a shortcut ampersand as drawn (an underline), not as a character.
    auto width = [&fm](const QString& text) { return fm.size(Qt::TextShowMnemonic, text).width(); };
    if (width(caption) <= room) {
        button.setText(caption);
        return;
    }
    QStringList lines;
    QString line;
    for (const QString& word : caption.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        // Greedy fill: with room for "Show all" but not "Show all items", the caption becomes
        // "Show all" and "items".
        if (!line.isEmpty() && width(longer) > room) {
            lines << line;
            line = word;
        } else {
            line = longer;
        }
    }
    if (!line.isEmpty()) lines << line;
    button.setText(lines.join(QLatin1Char('\n')));
}

}  // namespace plat
