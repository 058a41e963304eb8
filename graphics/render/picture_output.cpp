#include "graphics/render/picture_output.h"

#include <algorithm>

namespace kv::graphics {

PictarPrintRegion DefaultPrintRegion(float sheetWidth, float sheetHeight) {
    PictarPrintRegion r;
    r.width = float(0.8 * double(sheetWidth));
    r.height = r.width * 4 / 5;
    const float limit = float(0.8 * double(sheetHeight));
    if (sheetWidth >= sheetHeight && limit < r.height) {
        r.height = limit;
        r.width = r.height * 5 / 4;
    }
    r.top = sheetHeight / 10;
    r.left = sheetWidth / 10;
    return r;
}

OutputRect OutputRectangle(int clientWidth, int clientHeight, int pictureTop) {
    OutputRect r;
    r.top = std::max(0, pictureTop);
    r.width = std::max(0, clientWidth);
    r.height = std::max(0, clientHeight - r.top);
    return r;
}

}  // namespace kv::graphics
