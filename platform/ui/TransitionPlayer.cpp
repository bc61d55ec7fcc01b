/*
 * Plays a list of tracks by keeping one current value per track and composing them all onto the
 * layer whenever one moves. start() gives each track an animation or puts it at its end, and
 * arrived() counts the tracks down until the last one calls `done`.
 */
#include "platform/ui/TransitionPlayer.h"

#include "platform/ui/Animator.h"
#include "platform/ui/Interpolate.h"

namespace kairu::ui {

TransitionPlayer::TransitionPlayer(Animator& animator, Layer* layer, LayerState base,
                                   QList<TransitionTrack> tracks, Direction direction,
                                   std::optional<Anim> fallback)
    : m_animator(animator), m_layer(layer), m_base(std::move(base)), m_tracks(std::move(tracks)),
      m_direction(direction), m_fallback(std::move(fallback))
{
    for (const TransitionTrack& track : m_tracks)
        m_values.append(m_direction == Direction::Insertion ? track.active : track.identity);
}

bool TransitionPlayer::start(std::function<void()> done)
{
    m_done = std::move(done);
    m_starting = true;
    // Counts every track up front; jumping tracks take themselves off again below.
    m_pending = int(m_tracks.size());
    for (qsizetype i = 0; i < m_tracks.size(); ++i) {
        const TransitionTrack& track = m_tracks[i];
        const bool inserting = m_direction == Direction::Insertion;
        const double from = inserting ? track.active : track.identity;
        const double to = inserting ? track.identity : track.active;
        const std::optional<Anim> animation = track.animation ? track.animation : m_fallback;
        if (!animation) {
            m_values[i] = to;
            --m_pending;
            continue;
        }
        m_running.push_back(m_animator.start(
            *animation,
            [this, i, from, to](double progress) {
                // The end value is assigned as it is, so the last frame does not depend on
                // rounding in the interpolation.
                m_values[i] = progress == 1 ? to : interpolate(from, to, progress);
                show();
            },
            [this] { arrived(); }));
    }
    m_starting = false;
    show();
    // When this is false `done` has not run and will not, so the caller must clean up itself.
    return m_pending > 0;
}

void TransitionPlayer::show()
{
    // Held back while starting, so the layer gets one state with every track in place. The layer
    // may also be gone before the player.
    if (m_layer && !m_starting)
        m_layer->setState(composeLayer(m_base, m_tracks, m_values));
}

void TransitionPlayer::arrived()
{
    if (--m_pending > 0 || m_starting)
        return;
    // Moved into a local first, because the call may destroy this player and m_done with it.
    if (auto done = std::exchange(m_done, {}))
        done();
}

} // namespace kairu::ui
