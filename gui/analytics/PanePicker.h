#pragma once

#include "app/analytics/types/CalendarViewType.h"
#include "platform/ui/TransitionSlot.h"

#include <QList>
#include <QWidget>

namespace kairu {

namespace ui {
class Animator;
}

class AnalyticsMenu;
class MenuItem;

// A row of history pane entries in a menu group over the analytics menu: a click selects the entry's pane,
// the selected pane's entry is active. Each time the picker is inserted a pane it does not offer gives way to
// the overview.
class PanePicker : public QWidget
{
    Q_OBJECT

public:
    PanePicker(ui::Animator& animator, AnalyticsMenu& menu, QList<CalendarViewType> entries, bool compact,
               QWidget* parent = nullptr);

    const QList<MenuItem*>& items() const { return m_items; }
    // The insertion rule: any pane but these entries' becomes "Overview"; an offered one stays.
    static void onAppear(AnalyticsMenu& menu, const QList<CalendarViewType>& entries);

protected:
    // What a transition slot shows for a picker, its insertion rule in the slot's insertion hook.
    static ui::TransitionSlot::Content content(const QString& key, AnalyticsMenu& menu,
                                               QList<CalendarViewType> entries,
                                               std::function<std::unique_ptr<QWidget>()> build);

private:
    QList<MenuItem*> m_items;
};

} // namespace kairu
