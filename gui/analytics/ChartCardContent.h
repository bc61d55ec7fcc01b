#pragma once

#include "app/model/LocalizedKey.h"

class QWidget;

namespace kairu {

class ChartTable;

// The inside of a chart card: its title tag at the trailing edge above the table, padded 16 at the sides,
// 12 above and 40 below, 20 between the two.
QWidget* chartCardContent(const LocalizedKey& title, ChartTable* table);

} // namespace kairu
