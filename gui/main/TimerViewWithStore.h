#pragma once

#include <QWidget>

namespace kairu {

class AppTheme;
class CountdownTimer;
class DebugFlagManager;
class RemainingTimeView;
class TimerView;

// The running screen's dial over the countdown, with the remaining time under it; redrawn on every change
// the countdown publishes. It draws nothing while the debug flag `showTimer` is off.
class TimerViewWithStore : public QWidget
{
    Q_OBJECT

public:
    // Everything passed outlives the view.
    TimerViewWithStore(const AppTheme& theme, const CountdownTimer& countdownTimer, DebugFlagManager& flags,
                       QWidget* parent = nullptr);

    TimerView* timerView() const { return m_timerView; }
    RemainingTimeView* remainingTimeView() const { return m_remaining; }

private:
    void refresh();
    void followFlag();

    const CountdownTimer& m_countdownTimer;
    DebugFlagManager& m_flags;
    QWidget* m_content;
    TimerView* m_timerView;
    RemainingTimeView* m_remaining;
};

} // namespace kairu
