// What the picture output of the graphics program decides without a window:
// the print region's default on a printer sheet and the rectangle of the
// main window that a capture takes.
//
// The print region is in twips of the printer sheet (Singles, as stored);
// its default keeps the proportions 5 : 4, takes 0.8 of the sheet's width
// (on a landscape sheet at most 0.8 of its height) and starts a tenth of
// the sheet in from the top left corner.
#pragma once

#include <cstdint>

namespace kv::graphics {

struct PictarPrintRegion {
    float left = 0, top = 0, width = 0, height = 0;  // twips of the sheet
};

// The default print region of a sheet of W × H twips.
PictarPrintRegion DefaultPrintRegion(float sheetWidth, float sheetHeight);

// The part of the main window's inside that a capture takes: from the top of
// the picture to the bottom, over the full width (the toolbar strip above
// the picture is left out). Pixels; an empty rectangle when nothing is left.
struct OutputRect {
    int left = 0, top = 0, width = 0, height = 0;
};
OutputRect OutputRectangle(int clientWidth, int clientHeight, int pictureTop);

}  // namespace kv::graphics
