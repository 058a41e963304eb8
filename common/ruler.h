// Drawing in twips on a picture: between SetTwipMapping and ResetMapping one
// logical unit of the painter is one twip (1/1440 inch) at the device's
// logical resolution, with the window extent 14400 / dpi rounded over a
// viewport of 10 pixels (96 dpi -> 150, 120 -> 120, 144 -> 100). The origin
// is not moved. The platform's twip mapping does the work, so pictures and
// forms round the extent alike.
#pragma once

class QPainter;

namespace kv {

// Logical units that 10 device pixels span at `dpi` pixels per inch
// (halves to even; 1 when there is no resolution).
int TwipWindowExtent(double dpi);

void SetTwipMapping(QPainter& painter);
void ResetMapping(QPainter& painter);

}  // namespace kv
