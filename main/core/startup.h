// The start of the main program, before any window exists.
#pragma once

namespace kv {

class MDIMerid;

// Splash, main window (whose loading checks for updates and reads the
// directories and options), the materials catalogue, the country code and
// the start dialog. Returns the main window, shown.
MDIMerid* Main();

}  // namespace kv
