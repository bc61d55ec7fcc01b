#pragma once

#include <QWidget>

namespace kairu {

class AppTheme;
class CountdownTimer;
class RemainingTimeView;
class TimerView;

// The focus screen's dial once the countdown has run out: white on the category colour, one turn per hour
// of the time since the end, and that time under it. Dragging it changes nothing.
class SessionEndTimerView : public QWidget
{
    Q_OBJECT

public:
    // Both outlive the view.
    SessionEndTimerView(const AppTheme& theme, const CountdownTimer& countdownTimer,
                        QWidget* parent = nullptr);

    TimerView* timerView() const { return m_timerView; }
    RemainingTimeView* remainingTimeView() const { return m_remaining; }

private:
    void refresh();

    const CountdownTimer& m_countdownTimer;
    TimerView* m_timerView;
    RemainingTimeView* m_remaining;
};

} // namespace kairu
