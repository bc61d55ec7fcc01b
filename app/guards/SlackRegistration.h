#pragma once

#include <QtGlobal>
#include <chrono>
#include <optional>

namespace kairu {

class Clock;

// The one Slack registration the user may have under way: opened when the Slack page sends the user to the
// registration address, taken once by the URL scheme's callback within 15 minutes. A callback link replayed
// later, or sent to this computer by someone else, finds nothing open and registers no team.
class SlackRegistration
{
public:
    static constexpr std::chrono::minutes window{15};

    explicit SlackRegistration(const Clock& clock) : m_clock(clock) {}

    // Opens a new window; one opened before is replaced.
    void open();
    // True once for an open window that has not run out; the window is closed either way.
    bool take();
    bool isOpen() const;

private:
    const Clock& m_clock;
    std::optional<qint64> m_closesAtMSecs;
};

} // namespace kairu
