#pragma once

#include <QList>
#include <QWidget>

namespace kairu {

namespace ui {
class Animator;
}

class AnalyticsMenu;
class MenuItem;

// The period kinds as one row of entries in a menu group.
class DayWeekMonthPickeriOS : public QWidget
{
    Q_OBJECT

public:
    DayWeekMonthPickeriOS(ui::Animator& animator, AnalyticsMenu& menu, QWidget* parent = nullptr);

    const QList<MenuItem*>& items() const { return m_items; }

private:
    QList<MenuItem*> m_items;
};

} // namespace kairu
