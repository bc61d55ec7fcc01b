#pragma once

#include <functional>

class QWidget;

namespace kairu {

// The pop-up over the running timer: any view, made on demand by whoever raises it.
struct RunningTimerPopupType
{
    // Builds the pop-up's content under the given parent.
    std::function<QWidget*(QWidget* parent)> anyView;

    // Views cannot be compared; a pop-up is only ever shown or cleared, so any two count as equal.
    friend bool operator==(const RunningTimerPopupType&, const RunningTimerPopupType&) { return true; }
};

} // namespace kairu
