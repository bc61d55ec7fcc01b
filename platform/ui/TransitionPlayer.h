#pragma once

#include "platform/time/Scheduler.h"
#include "platform/ui/Transition.h"

#include <QPointer>
#include <functional>
#include <optional>
#include <vector>

namespace kairu::ui {

class Animator;

// Runs one side of a transition on a layer: each track on its own animation (or `fallback`, the animation
// of the change, when it has none; with neither it jumps), all composed over the layer's `base` state.
class TransitionPlayer
{
public:
    enum class Direction { Insertion, Removal };

    TransitionPlayer(Animator& animator, Layer* layer, LayerState base, QList<TransitionTrack> tracks,
                     Direction direction, std::optional<Anim> fallback);
    TransitionPlayer(const TransitionPlayer&) = delete;
    TransitionPlayer& operator=(const TransitionPlayer&) = delete;

    // Starts every track. Returns false when nothing moves (all arrived at once); otherwise `done` runs once
    // when the last track arrives, as the player's last act, so it may destroy the player.
    bool start(std::function<void()> done);
    bool isRunning() const { return m_pending > 0; }

private:
    void show();
    void arrived();

    Animator& m_animator;
    QPointer<Layer> m_layer;
    LayerState m_base;
    QList<TransitionTrack> m_tracks;
    Direction m_direction;
    std::optional<Anim> m_fallback;
    QList<double> m_values;
    std::vector<Cancellable> m_running;
    std::function<void()> m_done;
    int m_pending = 0;
    bool m_starting = false;
};

} // namespace kairu::ui
