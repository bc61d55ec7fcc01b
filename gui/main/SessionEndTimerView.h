#pragma once

#include <QWidget>

namespace kairu {

class AppTheme;
class CountdownTimer;
class RemainingTimeView;
class TimerView;

namespace ui {
class Text;
}

// The focus screen's dial once the countdown has run out: white on the category colour, one turn per hour
// of the time since the end, and under it that time with the words saying what it is ("$has_elapsed").
// Dragging it changes nothing.
class SessionEndTimerView : public QWidget
{
    Q_OBJECT

public:
    // Both outlive the view.
    SessionEndTimerView(const AppTheme& theme, const CountdownTimer& countdownTimer,
                        QWidget* parent = nullptr);

    TimerView* timerView() const { return m_timerView; }
    RemainingTimeView* remainingTimeView() const { return m_remaining; }
    ui::Text* caption() const { return m_caption; }

private:
    void refresh();

    const CountdownTimer& m_countdownTimer;
    TimerView* m_timerView;
    RemainingTimeView* m_remaining;
    ui::Text* m_caption;
};

} // namespace kairu
