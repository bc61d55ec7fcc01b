/*
 * Turns pointer positions on a dial into a duration and a focus or break choice, and then into the
 * fractions a face shows. Each dragChanged call needs the DialState that the previous one
 * returned, because a turn is detected by comparing the old quadrant with the new bearing.
 * dragEnded rounds the last state for good, and idleFace maps turns and fraction to hand and pie.
 * Nothing is kept here between calls.
 */
#include "app/main/TimerDial.h"

#include <cmath>
#include <numbers>

namespace kairu::dial {

double pointerBearing(const QPointF& pointer, const QPointF& centre)
{
    const QPointF from = pointer - (centre + POINTER_PIVOT_OFFSET);
    // Screen y grows downward: 12 o'clock is −y, 3 o'clock is +x.
    double degrees = std::atan2(from.x(), -from.y()) * 180 / std::numbers::pi;
    if (degrees < 0)
        degrees += 360;
    // atan2 of a tiny negative x can round up to exactly 360.
    return degrees >= 360 ? 0 : degrees;
}

QString quadrantOf(double bearing)
{
    if (bearing > 270)
        return QStringLiteral("Q4");
    if (bearing < 90)
        return QStringLiteral("Q1");
    if (bearing <= 180)
        return QStringLiteral("Q2");
    return QStringLiteral("Q3");
}

qint64 snapStep(int snapMinutes)
{
    return snapMinutes >= 1 ? qint64(snapMinutes) * 60 : 1;
}

double snapped(double value, qint64 step)
{
    return double(step) * std::round(value / double(step));
}

BaseType kindOf(double revolution)
{
    // −0, a break of no length, is not below 0.
    return revolution >= 0 ? BaseType::session : BaseType::rest;
}

namespace {

qint64 withTurns(double secondsInTurn, double revolution)
{
    return qint64(secondsInTurn + std::trunc(revolution) * SECONDS_PER_TURN);
}

} // namespace

DragChange dragChanged(const DialState& before, double bearing, int snapMinutes)
{
    DialState state = before;
    // From revolution 0 in Q1, a bearing of 330 gives revolution −1, so 3300 − 3600 = −300 is
    // reported as a 300-second break. A jump from Q4 to Q2 leaves the turn count alone.
    if (state.rotateTo == u"Q4" && bearing < 90) {
        state.revolution += 1;
        state.rotateTo = QStringLiteral("Q1");
    }
    if (state.rotateTo == u"Q1" && bearing > 270) {
        state.revolution -= 1;
        state.rotateTo = QStringLiteral("Q4");
    }
    state.rotateTo = quadrantOf(bearing);
    state.progress = bearing / 360;

    const double inTurn = snapped(bearing * SECONDS_PER_DEGREE, snapStep(snapMinutes));
    return {state, std::abs(withTurns(inTurn, state.revolution)), kindOf(state.revolution)};
}

DragEnd dragEnded(const DialState& state, int snapMinutes)
{
    // With a 5-minute step, a bearing of 358 is 3580 seconds and rounds to 3600: progress becomes
    // 1 while the turn count stays as it was.
    const double inTurn = snapped(state.progress * SECONDS_PER_TURN, snapStep(snapMinutes));
    return {inTurn / SECONDS_PER_TURN, withTurns(inTurn, state.revolution), kindOf(state.revolution)};
}

DialFace idleFace(double revolution, double progress)
{
    const bool isBreak = revolution < 0;
    // A 300-second break is revolution −1 with progress 0.9167: turns becomes 0 and the pie
    // 0.0833, which is 300 / 3600.
    const double turns = isBreak ? std::abs(revolution) - 1 : revolution;
    const double pie = isBreak ? 1 - progress : progress;
    return {std::abs(progress + turns), std::abs(pie + turns), kindOf(revolution)};
}

DialFace runningFace(double secondRemaining)
{
    return {secondRemaining / SECONDS_PER_TURN, std::nullopt, BaseType::session};
}

} // namespace kairu::dial
