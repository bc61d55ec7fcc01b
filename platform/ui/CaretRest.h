#pragma once

#include "platform/time/Scheduler.h"

#include <QObject>

class QCoreApplication;

namespace kairu::ui {

// The text caret blinks while the user works and, after a spell without keys or clicks, rests shown
// steadily until the next one, as the desktop's own text fields do: a caret blinking in a field nobody types
// into would wake the program twice a second for as long as the window shows. Any key, click or focus change
// sets it blinking again and starts the spell; without any, while no window of the program is active, or
// once the focused window is put away, nothing is timed. The desktop's blink rate is
// kept and given back.
class CaretRest final : public QObject
{
public:
    static constexpr Scheduler::Duration restAfter{10'000};

    CaretRest(QCoreApplication& application, Scheduler& scheduler);
    ~CaretRest() override;

    bool isResting() const { return m_resting; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rest();
    void wake();

    Scheduler& m_scheduler;
    const int m_flashTime; // the desktop's, in milliseconds
    bool m_resting = false;
    Cancellable m_rest;
};

} // namespace kairu::ui
