#pragma once

#include "app/main/types/BaseType.h"
#include "platform/ui/Animated.h"

#include <QWidget>
#include <functional>

namespace kairu {

class AppState;
class AppTheme;
class IdleViewModel;
class TimerView;

namespace dial {
struct DialState;
}

// The idle screen's draggable dial. A drag on the hand writes the turns, fraction and quadrant of the idle
// model (only the ones that change) and reports the snapped duration and its kind on every move; at its end
// the fraction snaps to the user's step and the pie springs onto it while the hand jumps.
class DumbTimerView : public QWidget
{
    Q_OBJECT

public:
    struct Callbacks
    {
        std::function<void(qint64 seconds, BaseType type)> onDragChange{};
        std::function<void(qint64 seconds, BaseType type)> onDragEnd{};
    };

    // Everything passed outlives the view.
    DumbTimerView(const AppTheme& theme, const AppState& appState, IdleViewModel& model,
                  ui::Animator& animator, Callbacks callbacks, QWidget* parent = nullptr);

    TimerView* timerView() const { return m_timerView; }

private:
    dial::DialState dialState() const;
    void dragChanged(const QPointF& location);
    void dragEnded();
    void refresh(bool settle);

    const AppState& m_appState;
    IdleViewModel& m_model;
    Callbacks m_callbacks;
    TimerView* m_timerView;
    ui::Animated<double> m_pie;
    bool m_settling = false;
};

} // namespace kairu
