#pragma once

#include <QList>
#include <QWidget>

namespace kairu {

namespace ui {
class Animator;
}

class AnalyticsMenu;
class MenuItem;

// The period kinds as a column of entries at the top of a highlighted rail, 80 points in from the top, with
// a separator line along its trailing edge.
class DayWeekMonthPickerMac : public QWidget
{
    Q_OBJECT

public:
    static constexpr int verticalPadding = 80;

    DayWeekMonthPickerMac(ui::Animator& animator, AnalyticsMenu& menu, QWidget* parent = nullptr);

    const QList<MenuItem*>& items() const { return m_items; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<MenuItem*> m_items;
};

} // namespace kairu
