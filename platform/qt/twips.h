// Twips (1/1440 inch) for positions and sizes of windows and controls, and
// the mapping that lets drawing code give polygon corners in twips.
// Conversions use the logical dots per inch of the screen, separately along
// X and Y (at 96 dpi one pixel is 15 twips, at 120 dpi 12, at 144 dpi 10).
#pragma once

#include <QMargins>
#include <QRect>
#include <QTransform>

class QPaintDevice;
class QPainter;
class QWidget;

namespace plat {

double LogicalDpiX();
double LogicalDpiY();

// Pure conversions at a given dpi (rounded to the nearest whole unit).
int TwipsToPixels(double twips, double dpi);
int PixelsToTwips(double pixels, double dpi);

// Conversions at the screen's logical dpi.
int TwipsToPixelsX(double twips);
int TwipsToPixelsY(double twips);
int PixelsToTwipsX(double pixels);
int PixelsToTwipsY(double pixels);
// Twips per screen pixel, as whole numbers (15 at 96 dpi).
int TwipsPerPixelX();
int TwipsPerPixelY();

// Screen size in twips (the primary screen, or the widget's).
int ScreenWidthTwips(const QWidget* on = nullptr);
int ScreenHeightTwips(const QWidget* on = nullptr);

// Places and sizes a widget from twips (left, top relative to its parent,
// or to the screen for a window).
void SetGeometryTwips(QWidget& w, double left, double top, double width, double height);
void MoveTwips(QWidget& w, double left, double top);
void ResizeTwips(QWidget& w, double width, double height);
// A window's position and size in twips (its frame, as the user sees it).
int LeftTwips(const QWidget& w);
int TopTwips(const QWidget& w);
int WidthTwips(const QWidget& w);
int HeightTwips(const QWidget& w);

// The frame the desktop has drawn around a window, in pixels, as far as it is
// known now; none for a control. Qt learns a frame only once the window is
// shown: the offscreen platform as it shows it, an X11 window manager some
// moments later; until then, and without a window manager, a window reads as
// having none. This is the programs' one reading of a window's frame
// (LeftTwips … and PlaceWindowTwips read it here too), never
// frameGeometry() beside it.
QMargins FrameMargins(const QWidget& window);

// Gives a window in the normal state the place that LeftTwips … HeightTwips
// read back: its frame's top left corner at (left, top), the frame width ×
// height. Qt sizes a window by its inside, so the inside is the size less the
// frame as known now; while that is none, the window is placed again as soon
// as a frame becomes known in the normal state (as it shows, once the window
// manager has drawn it, or for a window shown maximised once it is made
// normal), and then no more: it stands as stored with or without a frame,
// and what moves or sizes it afterwards (the user, the form's own rules)
// stays.
void PlaceWindowTwips(QWidget& window, int left, int top, int width, int height);

// For a window whose resize handler sizes it again by rules of its own (a
// minimum, a fixed height, held proportions). While an X11 window manager
// drags a window's frame it drops the window's own size requests, yet Qt
// counts them done: the window would stand at the dragged size, laid out for
// the size it asked. Once the window's resizes have rested a moment, a window
// that stands otherwise than Qt reckons is resized to the size it has, so its
// handler lays it out for that and asks again; the drag being over, the
// window manager grants it. A desktop that never grants it is asked some
// twenty times in a row, then no more until the window is resized anew.
void KeepOwnSize(QWidget& window);

// Centres a window on its screen; its size stays as it is.
void CenterForm(QWidget& form);

// The window extent that makes one logical unit one twip against a viewport
// of 10 device pixels: 14400 / dpi rounded half to even (150 at 96 dpi, 120
// at 120, 100 at 144, 112 at 128); 1 when there is no resolution.
int TwipMappingExtent(double dpi);
// The transform from twips to device pixels of `device`, built from those
// extents (so the rounding of the extent is the same on every device).
QTransform TwipMapping(const QPaintDevice& device);
QTransform TwipMapping(double dpiX, double dpiY);

// Draws in twips between SetTwipMapping and ResetMapping: the painter's
// transform becomes the twip mapping (the origin is not moved) and back.
void SetTwipMapping(QPainter& painter);
void ResetMapping(QPainter& painter);

}  // namespace plat
