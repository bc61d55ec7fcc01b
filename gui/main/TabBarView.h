#pragma once

#include "gui/main/MenuEnvironment.h"

class QWidget;

namespace kairu {

class TabBarMenuContainer;

// The tab bar as the root view places it at the bottom of the main column: the standard destinations, no
// item callback, 48 points high and as wide as the column.
TabBarMenuContainer* tabBarView(const MenuEnvironment& environment, QWidget* parent = nullptr);

} // namespace kairu
