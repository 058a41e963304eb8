// The deadline of the tests' waits for a hang (Qt-free, for the platform's
// core tests too).
#pragma once

#include <chrono>

namespace kvtest {

// The deadline of every wait in the tests that is there for a hang (work,
// a window, a menu or a program that may never end or come), not a part of
// what is tested: minutes, which a machine loaded with other builds beside
// the tests still keeps, where a call that takes a second takes far longer.
// How fast something is belongs in the bench (`make bench`), not here. It
// stays well below CTest's timeout of a test executable (cmake/Kv.cmake), so
// a hang still fails naming itself.
inline constexpr std::chrono::seconds kHangGuard = std::chrono::minutes(5);
// The same for Qt's waits, in milliseconds.
inline constexpr int kHangGuardMs = int(std::chrono::milliseconds(kHangGuard).count());

}  // namespace kvtest
