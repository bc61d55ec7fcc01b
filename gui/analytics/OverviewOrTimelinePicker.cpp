/*
 * Specialises the pane picker to two fixed entries. The same `entries()` list feeds the
 * constructor and the slot content, so the buttons offered and the panes accepted on insertion
 * cannot drift apart.
 */
#include "gui/analytics/OverviewOrTimelinePicker.h"

#include <memory>

namespace kairu {

const QList<CalendarViewType>& OverviewOrTimelinePicker::entries()
{
    static const QList<CalendarViewType> list{CalendarViewType::Overview, CalendarViewType::Timeline};
    return list;
}

OverviewOrTimelinePicker::OverviewOrTimelinePicker(ui::Animator& animator, AnalyticsMenu& menu, bool compact,
                                                   QWidget* parent)
    : PanePicker(animator, menu, entries(), compact, parent)
{
}

ui::TransitionSlot::Content OverviewOrTimelinePicker::content(ui::Animator& animator, AnalyticsMenu& menu,
                                                              bool compact)
{
    // The slot gets a builder rather than a finished widget, so a fresh picker can be made on
    // request with the captured `compact`.
    return PanePicker::content(QStringLiteral("OverviewOrTimelinePicker"), menu, entries(),
                               [&animator, &menu, compact] {
                                   return std::make_unique<OverviewOrTimelinePicker>(animator, menu, compact);
                               });
}

} // namespace kairu
