#pragma once

#include "platform/time/Scheduler.h"

#include <chrono>

namespace kairu {

class CalendarStateManager;
class Instrumentable;

// The day calendar's zoom by pinching: the trackpad's pinch where the desktop reports one, and Ctrl with the
// wheel, each notch a pinch step of 0.1, the pinch ending 300 ms after the last notch. A pinch drives the
// calendar's magnification while it lasts; its end keeps the zoom and records whether it zoomed in or out.
// None starts while a block is edited. GUI thread.
class CalendarPinch
{
public:
    static constexpr double wheelStep = 0.1;
    static constexpr std::chrono::milliseconds wheelEndDelay{300};

    // Everything given outlives the pinch.
    CalendarPinch(CalendarStateManager& calendarStateManager, Instrumentable& instr, Scheduler& scheduler);

    // Whether a pinch may start or go on now: not while a block is edited.
    bool isAvailable() const;
    bool isPinching() const { return m_pinching; }
    // The pinch's scale so far, 1 at its start.
    double value() const { return m_value; }

    // A trackpad pinch: its scale, 1 at its start; then its end. False when the calendar takes none now.
    bool changed(double value);
    void ended();
    // Ctrl with the wheel: `notches` (fractions for smooth wheels; negative zooms out). False when the
    // calendar takes none now.
    bool wheel(double notches);

private:
    CalendarStateManager& m_calendarStateManager;
    Instrumentable& m_instr;
    Scheduler& m_scheduler;
    bool m_pinching = false;
    double m_value = 1;
    Cancellable m_wheelEnd;
};

} // namespace kairu
