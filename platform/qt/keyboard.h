// Keyboard indicators the desktop lets a program read.
#pragma once

#include <optional>

namespace plat {

// Whether Caps Lock is on; empty when the platform does not tell a program
// (it does on X11 through the keyboard indicators; not on Wayland, offscreen
// or in test mode).
std::optional<bool> CapsLockState();

}  // namespace plat
