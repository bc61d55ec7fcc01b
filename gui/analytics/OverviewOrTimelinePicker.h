/*
 * Declares a pane picker with a fixed pair of entries, usable directly or through a transition
 * slot.
 */
#pragma once

#include "gui/analytics/PanePicker.h"

namespace kairu {

// Overview and Timeline.
class OverviewOrTimelinePicker : public PanePicker
{
    Q_OBJECT

public:
    static const QList<CalendarViewType>& entries();

    // `compact` shrinks the entries' icons.
    OverviewOrTimelinePicker(ui::Animator& animator, AnalyticsMenu& menu, bool compact = false,
                             QWidget* parent = nullptr);
    // The result holds `animator` and `menu` by reference, so both must outlive it.
    static ui::TransitionSlot::Content content(ui::Animator& animator, AnalyticsMenu& menu,
                                               bool compact = false);
};

} // namespace kairu
