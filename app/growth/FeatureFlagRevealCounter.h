#pragma once

#include <QDateTime>

namespace kairu {

class Clock;

// The developer page's hidden gesture: five taps, each within 2 seconds of the one before, flip whether the
// flag editor is shown.
class FeatureFlagRevealCounter
{
public:
    // The page's creation counts as the last tap.
    explicit FeatureFlagRevealCounter(const Clock& clock);

    // Whether this tap flipped the editor (see isFeatureFlagManagerShown for which way).
    bool tap();
    bool isFeatureFlagManagerShown() const { return m_isFeatureFlagManagerShown; }
    // The toast that tells which way the last flip went.
    QString toastMessage() const;
    int tapCount() const { return m_tapCount; }

private:
    const Clock& m_clock;
    int m_tapCount = 0;
    QDateTime m_lastTapTime;
    bool m_isFeatureFlagManagerShown = false;
};

} // namespace kairu
