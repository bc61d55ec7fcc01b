/*
 * A pane picker with a fixed list of entries, built directly or described as content for a
 * transition slot.
 */
#pragma once

#include "gui/analytics/PanePicker.h"

namespace kairu {

// Overview and Calendar.
class CalendarOrTimelinePicker : public PanePicker
{
    Q_OBJECT

public:
    static const QList<CalendarViewType>& entries();

    CalendarOrTimelinePicker(ui::Animator& animator, AnalyticsMenu& menu, QWidget* parent = nullptr);
    static ui::TransitionSlot::Content content(ui::Animator& animator, AnalyticsMenu& menu);
};

} // namespace kairu
