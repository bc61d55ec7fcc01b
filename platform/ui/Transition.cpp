/*
 * Builds transitions as two lists of tracks and folds a list of track values into one layer state.
 * The factories fill the lists, and the modifiers work on copies, so a transition a caller holds
 * never changes under it. composeLayer knows nothing of time: its caller supplies the values of
 * one moment.
 */
#include "platform/ui/Transition.h"

#include <cmath>

namespace kairu::ui {

using Property = TransitionTrack::Property;

Transition Transition::symmetric(QList<TransitionTrack> tracks)
{
    Transition transition;
    transition.m_insertion = tracks;
    transition.m_removal = std::move(tracks);
    return transition;
}

Transition Transition::opacity()
{
    return symmetric({{Property::Opacity, 0, 1, {}}});
}

Transition Transition::scale(double active)
{
    return symmetric({{Property::Scale, active, 1, {}}});
}

Transition Transition::blur(double activeRadius)
{
    return symmetric({{Property::BlurRadius, activeRadius, 0, {}}});
}

Transition Transition::offset(const QPointF& active)
{
    return symmetric({{Property::OffsetX, active.x(), 0, {}}, {Property::OffsetY, active.y(), 0, {}}});
}

Transition Transition::asymmetric(const Transition& insertion, const Transition& removal)
{
    Transition transition;
    transition.m_insertion = insertion.m_insertion;
    transition.m_removal = removal.m_removal;
    return transition;
}

Transition Transition::combined(const Transition& other) const
{
    Transition transition = *this;
    transition.m_insertion += other.m_insertion;
    transition.m_removal += other.m_removal;
    return transition;
}

// The first animation given wins, so calling this twice keeps the earlier one. Tracks combined in
// afterwards are not covered.
Transition Transition::animation(const Anim& animation) const
{
    return changingTracks([&](TransitionTrack& track) {
        if (!track.animation)
            track.animation = animation;
    });
}

// A track without its own animation stays without one, so it still takes the change's. Call this
// after animation(), or there is nothing to mark.
Transition Transition::ignoringSetting() const
{
    return changingTracks([](TransitionTrack& track) {
        if (track.animation)
            track.animation = track.animation->ignoringSetting();
    });
}

LayerState composeLayer(LayerState base, const QList<TransitionTrack>& tracks, const QList<double>& values)
{
    // Summed as squares and rooted once at the end: radii 3 and 4 give 5, not 7.
    double blurSquares = base.blurRadius * base.blurRadius;
    // Tracks and values pair up by index; whatever the longer list has beyond the shorter is
    // ignored.
    for (qsizetype i = 0; i < tracks.size() && i < values.size(); ++i) {
        const double value = values[i];
        switch (tracks[i].property) {
        case Property::Opacity:
            base.opacity *= value;
            break;
        case Property::Scale:
            base.scale *= value;
            break;
        case Property::BlurRadius:
            // Two Gaussian blurs in a row are one whose variance is the sum of theirs.
            blurSquares += value * value;
            break;
        case Property::OffsetX:
            base.offset.rx() += value;
            break;
        case Property::OffsetY:
            base.offset.ry() += value;
            break;
        }
    }
    base.blurRadius = std::sqrt(blurSquares);
    return base;
}

} // namespace kairu::ui
