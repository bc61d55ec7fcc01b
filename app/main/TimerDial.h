#pragma once

#include "app/main/types/BaseType.h"

#include <QPointF>
#include <QString>
#include <QtGlobal>
#include <optional>

// The rules of the 60-minute dial, apart from any drawing: one turn is 3600 seconds, one degree 10 seconds,
// angles run clockwise from 12 o'clock, and a break is chosen by turning counter-clockwise past 12, which the
// idle model keeps as a negative turn count.
namespace kairu::dial {

inline constexpr double SECONDS_PER_TURN = 3600;
inline constexpr double SECONDS_PER_DEGREE = SECONDS_PER_TURN / 360;

// The point the drag angle is measured from: 10 points left of and 15 points below the face's centre (the
// hand's grip pivots there, not at the centre).
inline constexpr QPointF POINTER_PIVOT_OFFSET{-10, 15};

// The dial's part of the idle model: whole turns, the fraction of the current turn and the quadrant of the
// last pointer position ("Q1" 12 to 3 o'clock … "Q4" 9 to 12 o'clock).
struct DialState
{
    double revolution = 0;
    double progress = 0;
    QString rotateTo;

    friend bool operator==(const DialState&, const DialState&) = default;
};

// Bearing of `pointer` in degrees, clockwise from 12 o'clock, 0 ≤ θ < 360, seen from the pivot beside the
// face's `centre`.
double pointerBearing(const QPointF& pointer, const QPointF& centre);

// "Q4" above 270, "Q1" below 90, "Q2" from 90 to 180, "Q3" above 180 up to 270.
QString quadrantOf(double bearing);

// The snap step in seconds: the user's minutes × 60, or one second when the setting is 0 or less.
qint64 snapStep(int snapMinutes);

// `value` to the nearest multiple of `step`, halves away from zero.
double snapped(double value, qint64 step);

// Focus while the turn count is 0 or more, else a break.
BaseType kindOf(double revolution);

struct DragChange
{
    DialState state;
    // The snapped duration reported to the screen, never negative.
    qint64 seconds = 0;
    BaseType type = BaseType::session;
};

// One pointer move of a drag: counts a turn when the pointer passes directly between "Q4" and "Q1", moves
// the quadrant and the fraction, and snaps the duration.
DragChange dragChanged(const DialState& before, double bearing, int snapMinutes);

struct DragEnd
{
    // The fraction snapped to the step; may be exactly 1.
    double progress = 0;
    // The snapped fraction plus the whole turns; negative while choosing a break (the screen ignores it).
    qint64 seconds = 0;
    BaseType type = BaseType::session;
};

DragEnd dragEnded(const DialState& state, int snapMinutes);

// What a dial face shows: the hand's angle and the pie's size, both in turns (1 = 60 minutes, may exceed 1),
// and the kind that picks the pie's colours and direction.
struct DialFace
{
    double progress = 0;
    std::optional<double> baseProgress;
    BaseType type = BaseType::session;

    double pieProgress() const { return baseProgress.value_or(progress); }
    friend bool operator==(const DialFace&, const DialFace&) = default;
};

// The idle screen's face from the model's turns and fraction: a break's pie runs from the other side.
DialFace idleFace(double revolution, double progress);

// The running screen's face from the seconds left: the hand turns back toward 12 as the countdown runs.
DialFace runningFace(double secondRemaining);

} // namespace kairu::dial
