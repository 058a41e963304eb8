// The pictures of the task panel's overview tree, by their numbers in the
// panel's picture list (1, 3 to 11 and 13 to 25 are used): groups are
// squares with a letter, leaves small discs, the heat-flow leaves arrows
// (up for heat leaving the environment, down otherwise).
#pragma once

#include <QIcon>

namespace kv {

QIcon OverviewPicture(int number);

}  // namespace kv
