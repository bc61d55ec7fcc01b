/*
 * Fixes the shared PanePicker to two entries, Overview then Calendar, for pickers built directly
 * and for those made through content().
 */
#include "gui/analytics/CalendarOrTimelinePicker.h"

#include <memory>

namespace kairu {

const QList<CalendarViewType>& CalendarOrTimelinePicker::entries()
{
    static const QList<CalendarViewType> list{CalendarViewType::Overview, CalendarViewType::Calendar};
    return list;
}

CalendarOrTimelinePicker::CalendarOrTimelinePicker(ui::Animator& animator, AnalyticsMenu& menu,
                                                   QWidget* parent)
    : PanePicker(animator, menu, entries(), false, parent)
{
}

ui::TransitionSlot::Content CalendarOrTimelinePicker::content(ui::Animator& animator, AnalyticsMenu& menu)
{
    // The factory captures references, so the animator and menu must live as long as it may be
    // called.
    return PanePicker::content(
        QStringLiteral("CalendarOrTimelinePicker"), menu, entries(),
        [&animator, &menu] { return std::make_unique<CalendarOrTimelinePicker>(animator, menu); });
}

} // namespace kairu
