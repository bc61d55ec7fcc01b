/*
 * Computes how far an animation has come from the elapsed seconds and its own fields alone. The
 * factories clamp their input, and a spring's duration is derived from its physics, so curves and
 * springs share one path: `progress` takes off the delay and folds repeats into a single run, then
 * `runProgress` evaluates the curve for that run. The modifiers return changed copies and touch
 * separate fields, so they chain in any order.
 */
#include "platform/ui/Anim.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kairu::ui {

namespace {

// Below this a spring would ring for ever; the least damping we accept.
constexpr double minimumDamping = 0.01;

// Distance still to go (1 at rest at the start, 0 at the target) of a spring released from rest.
double springRemaining(double omega, double zeta, double t)
{
    if (zeta < 1) {
        const double omegaD = omega * std::sqrt(1 - zeta * zeta);
        return std::exp(-zeta * omega * t) *
               (std::cos(omegaD * t) + zeta * omega / omegaD * std::sin(omegaD * t));
    }
    // Exact critical damping needs its own form: `omegaD` would be 0 in the branch above and `r1`
    // would equal `r2` below, and both divide by that.
    if (zeta == 1)
        return std::exp(-omega * t) * (1 + omega * t);
    const double root = std::sqrt(zeta * zeta - 1);
    const double r1 = -omega * (zeta - root);
    const double r2 = -omega * (zeta + root);
    return (r2 * std::exp(r1 * t) - r1 * std::exp(r2 * t)) / (r2 - r1);
}

// The time after which the spring stays within the tolerance: for an underdamped spring the moment its
// envelope does, otherwise (the distance then only shrinks) the moment the distance does.
double springSettleTime(double omega, double zeta)
{
    if (zeta < 1) {
        // Amplitude of the cosine and sine terms combined. With zeta 0.6 it is 1.25, so the spring
        // settles after ln(1250) / 0.6, about 11.9 / omega seconds.
        const double envelope = 1 / std::sqrt(1 - zeta * zeta);
        return std::log(envelope / Anim::springTolerance) / (zeta * omega);
    }
    double low = 0;
    double high = 1 / omega;
    // Doubles until `high` is past the settling time, which gives the bisection its bracket. At
    // zeta 1 it stops at 16 / omega, since 8 / omega still leaves 0.003 of the way.
    while (springRemaining(omega, zeta, high) > Anim::springTolerance)
        high *= 2;
    for (int i = 0; i < 60; ++i) {
        const double mid = (low + high) / 2;
        (springRemaining(omega, zeta, mid) > Anim::springTolerance ? low : high) = mid;
    }
    // `high` is the end of the bracket known to be within the tolerance; `low` may still lie just
    // outside it.
    return high;
}

} // namespace

double cubicBezierTiming(double x1, double y1, double x2, double y2, double t)
{
    if (t <= 0)
        return 0;
    if (t >= 1)
        return 1;
    const auto bezier = [](double a, double b, double u) {
        const double v = 1 - u;
        return 3 * v * v * u * a + 3 * v * u * u * b + u * u * u;
    };
    // x(u) rises monotonically for control points inside the unit square: bisection always converges.
    double low = 0;
    double high = 1;
    double u = t;
    for (int i = 0; i < 60; ++i) {
        const double x = bezier(x1, x2, u);
        if (std::abs(x - t) < 1e-12)
            break;
        (x < t ? low : high) = u;
        u = (low + high) / 2;
    }
    return bezier(y1, y2, u);
}

Anim Anim::linear(double duration)
{
    return Anim(Curve::Linear, std::max(0.0, duration));
}

Anim Anim::easeIn(double duration)
{
    return Anim(Curve::EaseIn, std::max(0.0, duration));
}

Anim Anim::easeOut(double duration)
{
    return Anim(Curve::EaseOut, std::max(0.0, duration));
}

Anim Anim::easeInOut(double duration)
{
    return Anim(Curve::EaseInOut, std::max(0.0, duration));
}

Anim Anim::spring(double response, double damping)
{
    Anim anim(Curve::Spring, 0);
    // Both floors keep the settling time finite: omega divides by the response, and the
    // underdamped formula divides by the damping.
    anim.m_response = std::max(response, 1e-3);
    anim.m_damping = std::max(damping, minimumDamping);
    anim.m_duration = springSettleTime(2 * std::numbers::pi / anim.m_response, anim.m_damping);
    return anim;
}

Anim Anim::delay(double seconds) const
{
    Anim anim = *this;
    anim.m_delay = std::max(0.0, seconds);
    return anim;
}

Anim Anim::repeatForever(bool autoreverses) const
{
    Anim anim = *this;
    anim.m_repeats = true;
    anim.m_autoreverses = autoreverses;
    return anim;
}

Anim Anim::ignoringSetting() const
{
    Anim anim = *this;
    anim.m_followsSetting = false;
    return anim;
}

double Anim::progress(double elapsed) const
{
    const double runElapsed = elapsed - m_delay;
    if (runElapsed <= 0)
        return 0;
    // A spring is still up to the tolerance away when its duration ends, so the end is returned as
    // exactly 1.
    if (!m_repeats)
        return runElapsed >= m_duration ? 1 : runProgress(runElapsed);
    // A repeat of no length has no cycles to count, and the division below would fail.
    if (m_duration <= 0)
        return 1;
    // For a linear run of 2 s, 3.5 s elapsed is 1.75 cycles: one whole run and 0.75 of the next.
    // That second run is odd, so with autoreverse the result is 0.25.
    const double cycles = runElapsed / m_duration;
    const double whole = std::floor(cycles);
    const double within = runProgress((cycles - whole) * m_duration);
    const bool backwards = m_autoreverses && std::fmod(whole, 2) == 1;
    return backwards ? 1 - within : within;
}

bool Anim::isFinished(double elapsed) const
{
    // With neither delay nor duration this holds at 0 already, which lets `Animator::start` finish
    // such an animation on the spot.
    return !m_repeats && elapsed - m_delay >= m_duration;
}

double Anim::runProgress(double runElapsed) const
{
    if (m_duration <= 0)
        return 1;
    const double t = std::clamp(runElapsed / m_duration, 0.0, 1.0);
    switch (m_curve) {
    case Curve::Linear:
        return t;
    case Curve::EaseIn:
        return cubicBezierTiming(0.42, 0, 1, 1, t);
    case Curve::EaseOut:
        return cubicBezierTiming(0, 0, 0.58, 1, t);
    case Curve::EaseInOut:
        return cubicBezierTiming(0.42, 0, 0.58, 1, t);
    case Curve::Spring:
        // The spring takes seconds, not the fraction `t`, because its own formula already sets the
        // pace.
        return springProgress(runElapsed);
    }
    return t;
}

double Anim::springProgress(double t) const
{
    return 1 - springRemaining(2 * std::numbers::pi / m_response, m_damping, t);
}

} // namespace kairu::ui
