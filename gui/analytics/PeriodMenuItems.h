#pragma once

#include <QList>

namespace kairu {

namespace ui {
class Animator;
}

class AnalyticsMenu;
class MenuItem;

// One entry per period kind of `AnalyticsDateRange::allCases()`, in order, each a symbol over its text: a
// click selects the kind (moving its pager back to the current period), and the entry whose raw value is the
// selected kind's is active, so a custom run of another length lights none.
QList<MenuItem*> makePeriodMenuItems(ui::Animator& animator, AnalyticsMenu& menu);

} // namespace kairu
