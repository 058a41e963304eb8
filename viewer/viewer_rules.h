// The protocol viewer's rules that need no window: its command line, the
// task stem of a protocol path and the window geometry restored from the
// stored texts.
#pragma once

#include <QString>
#include <QStringList>

namespace kv {

// What the command line asks for. The main program passes the protocol
// path and a print switch "/y" or "/n" as two arguments; older callers pass
// one string "<path> /y".
struct ViewerCommandLine {
    QString file;          // empty: nothing to open
    bool hasSwitch = false;
    bool printing = true;  // false only for the switch "/n" (exactly, lower case)
    bool empty = true;     // no argument, or only empty ones
};

// A last argument "/y" or "/n" (in either case) is the switch and the
// arguments before it, joined by a blank, are the file; else a single
// argument ending in " /y" or " /n" is the file less those three
// characters; else all arguments, joined by a blank, are the file. Only the
// switch is looked at for "/n", never the path, so a folder /home/novak
// does not turn printing off.
ViewerCommandLine ParseViewerCommandLine(const QStringList& args);

// The task stem of a protocol path: up to and including the last dot of the
// file name (the part after the last '/'); a file name without a dot gets
// one appended. Dots in folder names do not count.
QString EvaluationStem(const QString& path);

// The stored window geometry ("ListerWindow Size" State, Width, Height;
// "ListerWindow Position" Left, Top) as texts; a null or empty text is a
// missing key, and so is a text that is no number.
struct ViewerGeometryTexts {
    QString state, width, height, left, top;
};

// The window as it opens, in twips of the screen.
struct ViewerGeometry {
    bool maximized = false;
    int left = 0, top = 0, width = 9000, height = 6500;
};

// State 2 opens maximized (nothing else is read); 1 counts as normal.
// Width (default 9000): negative gives half the screen width, more than the
// screen nine tenths of it. Height (default 6500): negative half, the
// screen's height or more nine tenths. Left and Top default to centring the
// window of that size; negative gives 0, beyond the screen half of it.
// Halves and tenths are rounded to whole twips, halves to even.
ViewerGeometry RestoredViewerGeometry(const ViewerGeometryTexts& stored, int screenWidthTwips,
                                      int screenHeightTwips);

// The smallest normal window (twips); Text1 lies below the tool row and
// above the status bar.
inline constexpr int kViewerMinWidth = 10500;
inline constexpr int kViewerMinHeight = 2000;
inline constexpr int kViewerTextTop = 450;
inline constexpr int kViewerTextHeightLess = 750;

}  // namespace kv
