/*
 * Creates one menu item per period kind and ties each to the menu in both directions: clicks set
 * the range, and the change signal sets the highlight. The caller has to place the returned items.
 */
#include "gui/analytics/PeriodMenuItems.h"

#include "app/analytics/AnalyticsMenu.h"
#include "gui/analytics/MenuItem.h"
#include "gui/design/Tappable.h"

namespace kairu {

QList<MenuItem*> makePeriodMenuItems(ui::Animator& animator, AnalyticsMenu& menu)
{
    QList<MenuItem*> items;
    for (const AnalyticsDateRange& range : AnalyticsDateRange::allCases()) {
        // The same test sets the initial state and later updates; it compares raw values only.
        const auto isSelected = [range](const AnalyticsDateRange& selected) {
            return selected.rawValue() == range.rawValue();
        };
        auto* item =
            new MenuItem(animator, false, range, isSelected(menu.selectedAnalyticsDateRange()), true, true);
        tappable(item, [&menu, range] { menu.setAnalyticsDateRange(range); });
        QObject::connect(&menu, &AnalyticsMenu::selectedAnalyticsDateRangeChanged, item,
                         [item, isSelected](const AnalyticsDateRange& selected) {
                             item->setActive(isSelected(selected));
                         });
        items.append(item);
    }
    return items;
}

} // namespace kairu
