#pragma once

#include "platform/ui/Anim.h"
#include "platform/ui/Layer.h"

#include <QList>
#include <optional>

namespace kairu::ui {

// One number a transition moves on a view's layer, with its own timing.
struct TransitionTrack
{
    enum class Property { Opacity, Scale, BlurRadius, OffsetX, OffsetY };

    Property property = Property::Opacity;
    double active = 0;             // the value while not shown: where an insertion starts and a removal ends
    double identity = 1;           // the value while shown
    std::optional<Anim> animation; // none: the animation of the change that inserts or removes the view

    friend bool operator==(const TransitionTrack&, const TransitionTrack&) = default;
};

// How a view enters and leaves: tracks for its insertion and for its removal. Tracks of one property
// combine: opacities and scales multiply, offsets add, and blur radii add as successive blurs do.
class Transition
{
public:
    // Shown and removed at once.
    static Transition identity() { return {}; }
    static Transition opacity();
    static Transition scale(double active);
    static Transition blur(double activeRadius);
    static Transition offset(const QPointF& active);
    static Transition asymmetric(const Transition& insertion, const Transition& removal);

    Transition combined(const Transition& other) const;
    // Gives `animation` to every track that has none of its own.
    Transition animation(const Anim& animation) const;
    // Makes every animation of its own run even when the user switched animation off.
    Transition ignoringSetting() const;

    const QList<TransitionTrack>& insertion() const { return m_insertion; }
    const QList<TransitionTrack>& removal() const { return m_removal; }

    friend bool operator==(const Transition&, const Transition&) = default;

private:
    static Transition symmetric(QList<TransitionTrack> tracks);
    template <typename Change> Transition changingTracks(Change change) const
    {
        Transition transition = *this;
        for (auto* tracks : {&transition.m_insertion, &transition.m_removal})
            for (TransitionTrack& track : *tracks)
                change(track);
        return transition;
    }

    QList<TransitionTrack> m_insertion;
    QList<TransitionTrack> m_removal;
};

// `base` with every track's `values[i]` applied on top (see Transition for how they combine).
LayerState composeLayer(LayerState base, const QList<TransitionTrack>& tracks, const QList<double>& values);

} // namespace kairu::ui
