// What the RTF reader leaves in a QTextDocument for the writer, and the
// conversion of its lengths to the device the document is laid out on.
//
// Lengths are kept in the units RTF gives them (twips, sizes in half points
// as point sizes of .5 steps), so writing back is exact; the Qt lengths
// (tab positions, margins, image sizes, column widths) are derived from them
// for one device by FitToDevice.
#pragma once

#include <QList>
#include <QTextFormat>
#include <QTextOption>

class QPaintDevice;
class QTextDocument;

namespace kv::rtf {

enum Property {
    // Block: tab stops in twips (QList<int>), indents and spacing in twips (int).
    kTabsTwips = QTextFormat::UserProperty + 100,
    kLeftIndentTwips,
    kRightIndentTwips,
    kFirstIndentTwips,
    kSpaceBeforeTwips,
    kSpaceAfterTwips,
    // Image character: the picture's bytes (QByteArray), its kind ("png" or
    // "jpeg") and its shown size in twips (int).
    kPictureData,
    kPictureKind,
    kWidthTwips,
    kHeightTwips,
    // Image character standing for a group kept as it was read (a picture
    // of another kind, an object): its bytes from "{" to "}" (QByteArray);
    // size in kWidthTwips/kHeightTwips.
    kOpaqueGroup,
    // Table: the right edges of the cells in twips (QList<int>), as "\cellx".
    kCellEdgesTwips,
};

// Largest length kept anywhere in a document: the long side of an A3 sheet.
constexpr int kSheetTwips = 23811;
// Largest font size in points.
constexpr double kMaxFontPoints = 1638;

// Device units per twip for `doc`: the resolution of the paint device its
// layout uses, else of the screen (96 dpi without one).
double DeviceUnitsPerTwip(const QTextDocument& doc);

// Qt lengths of the lengths kept in twips, for `unitsPerTwip` device units.
QList<QTextOption::Tab> TabStops(const QList<int>& twips, double unitsPerTwip);
QList<QTextLength> ColumnWidths(const QList<int>& cellEdgesTwips, double unitsPerTwip);

// Lays `doc` out for `device` (nullptr: the screen) and recomputes every
// length kept in twips for its resolution.
void FitToDevice(QTextDocument& doc, QPaintDevice* device);

// How the lines of `doc` break, wherever it is laid out (the screen, a
// print): at blanks, or anywhere when a paragraph holds a run of more than
// kLongestRunWrappedAtBlanks characters without a blank. No line holds such
// a run, and the layout's search for a blank anew at every line would cost
// the square of its length (a damaged protocol of one word of a million
// letters would lay out for minutes); broken anywhere it lays out in one
// pass.
inline constexpr int kLongestRunWrappedAtBlanks = 1000;
QTextOption::WrapMode LineWrapFor(const QTextDocument& doc);

}  // namespace kv::rtf
