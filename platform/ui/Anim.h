#pragma once

namespace kairu::ui {

// How a change moves from its old value to its new one: a timing curve with a duration, or a spring.
// A value type; `progress` is a pure function of the time since the animation started, so every view
// animates alike and tests can look at exact instants.
class Anim
{
public:
    enum class Curve { Linear, EaseIn, EaseOut, EaseInOut, Spring };

    // The toolkit's curves without a duration of their own (and its "default" animation) last this long.
    static constexpr double defaultDuration = 0.35;
    // A spring is done once it stays within this fraction of the distance to its target.
    static constexpr double springTolerance = 0.001;

    static Anim linear(double duration = defaultDuration);
    static Anim easeIn(double duration = defaultDuration);
    static Anim easeOut(double duration = defaultDuration);
    static Anim easeInOut(double duration = defaultDuration);
    static Anim default_() { return easeInOut(); }
    // A damped oscillator released from rest: angular frequency 2π / `response`, damping ratio `damping`
    // (1 is critical, below 1 overshoots).
    static Anim spring(double response, double damping);

    Anim delay(double seconds) const;
    Anim repeatForever(bool autoreverses = true) const;
    // Runs even when the user switched animation off.
    Anim ignoringSetting() const;

    Curve curve() const { return m_curve; }
    // Seconds of one run, without the delay; a spring's is the time it takes to settle.
    double duration() const { return m_duration; }
    double delaySeconds() const { return m_delay; }
    bool repeats() const { return m_repeats; }
    bool autoreverses() const { return m_autoreverses; }
    bool followsSetting() const { return m_followsSetting; }
    double response() const { return m_response; }
    double damping() const { return m_damping; }

    // Fraction of the way from the old value to the new one after `elapsed` seconds: 0 until the delay has
    // passed, exactly 1 once finished. Springs may pass 1 on the way.
    double progress(double elapsed) const;
    bool isFinished(double elapsed) const;

    friend bool operator==(const Anim&, const Anim&) = default;

private:
    Anim(Curve curve, double duration) : m_curve(curve), m_duration(duration) {}
    double runProgress(double runElapsed) const;
    double springProgress(double t) const;

    Curve m_curve = Curve::EaseInOut;
    double m_duration = defaultDuration;
    double m_delay = 0;
    double m_response = 0;
    double m_damping = 0;
    bool m_repeats = false;
    bool m_autoreverses = false;
    bool m_followsSetting = true;
};

// The position along a cubic Bézier timing curve from (0, 0) to (1, 1) with control points (x1, y1) and
// (x2, y2) at the fraction `t` of its duration.
double cubicBezierTiming(double x1, double y1, double x2, double y2, double t);

} // namespace kairu::ui
