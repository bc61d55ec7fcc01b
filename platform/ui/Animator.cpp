/*
 * Keeps the running animations in a table and steps them together from one repeating timer.
 * `start` adds a track and starts the timer if it is idle; `frame` applies each track's progress
 * and takes out those that finished. Removing the last track, by finishing or by its handle,
 * cancels the timer.
 */
#include "platform/ui/Animator.h"

#include "platform/time/Clock.h"
#include "platform/ui/AnimationSettings.h"

#include <map>
#include <vector>

namespace kairu::ui {

struct Animator::Track
{
    Anim animation;
    qint64 startMs = 0; // on the clock's epoch: a local time would look the zone up at every frame
    std::function<void(double)> apply;
    std::function<void()> finished;
};

struct Animator::State
{
    // Ids only grow, so the map's order is the order of starting, and each frame steps the oldest
    // animation first.
    std::map<quint64, std::shared_ptr<Track>> tracks;
    quint64 nextId = 1;
    Cancellable frameTimer;

    void remove(quint64 id)
    {
        tracks.erase(id);
        if (tracks.empty())
            frameTimer.cancel();
    }
};

Animator::Animator(const Clock& clock, Scheduler& scheduler, const AnimationSettings& settings)
    : m_clock(clock), m_scheduler(scheduler), m_settings(settings), m_state(std::make_shared<State>())
{
}

Animator::~Animator() = default;

bool Animator::animates(const Anim& animation) const
{
    return !(animation.followsSetting() && m_settings.disableAnimation());
}

Cancellable Animator::start(const Anim& animation, std::function<void(double)> apply,
                            std::function<void()> finished)
{
    // A jump to the end creates no track and returns an inactive handle, so the timer is never
    // touched.
    if (!animates(animation) || animation.isFinished(0)) {
        apply(1);
        if (finished)
            finished();
        return {};
    }
    const quint64 id = m_state->nextId++;
    auto track = std::make_shared<Track>(
        Track{animation, m_clock.nowMSecsSinceEpoch(), std::move(apply), std::move(finished)});
    m_state->tracks.emplace(id, track);
    if (!m_state->frameTimer.isActive())
        m_state->frameTimer = m_scheduler.every(
            frameInterval, [this] { frame(); }, TimerPrecision::Precise);
    track->apply(animation.progress(0));
    // The handle holds the state weakly: it may outlive the animator, and cancelling it then does
    // nothing.
    std::weak_ptr<State> weak = m_state;
    return Cancellable([weak, id] {
        if (auto state = weak.lock())
            state->remove(id);
    });
}

void Animator::frame()
{
    const qint64 now = m_clock.nowMSecsSinceEpoch();
    // A callback may start, retarget or stop animations: walk a copy and skip what went away meanwhile.
    std::vector<std::pair<quint64, std::shared_ptr<Track>>> due(m_state->tracks.begin(),
                                                                m_state->tracks.end());
    for (const auto& [id, track] : due) {
        if (!m_state->tracks.contains(id))
            continue;
        // Progress follows the clock, not a count of frames, so a late frame takes a larger step
        // and the animation still ends on time.
        const double elapsed = double(now - track->startMs) / 1000;
        track->apply(track->animation.progress(elapsed));
        // Checked again because `apply` may have dropped this animation's handle, and a stopped
        // animation must not report that it finished.
        if (track->animation.isFinished(elapsed) && m_state->tracks.contains(id)) {
            // Removed before the callback, so `finished` sees the animation as over and can start
            // another, which brings the timer back if it was cancelled.
            m_state->remove(id);
            if (track->finished)
                track->finished();
        }
    }
}

bool Animator::isAnimating() const
{
    return !m_state->tracks.empty();
}

int Animator::runningCount() const
{
    return int(m_state->tracks.size());
}

} // namespace kairu::ui
