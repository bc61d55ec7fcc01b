/*
 * Counts quick taps and flips a visibility flag on the fifth, taking the time from the given
 * clock.
 */
#include "app/growth/FeatureFlagRevealCounter.h"

#include "platform/time/Clock.h"

namespace kairu {

namespace {
constexpr qint64 kLongestGapMs = 2000;
constexpr int kTapsToFlip = 5;
} // namespace

FeatureFlagRevealCounter::FeatureFlagRevealCounter(const Clock& clock)
    : m_clock(clock), m_lastTapTime(clock.now())
{
}

bool FeatureFlagRevealCounter::tap()
{
    const QDateTime now = m_clock.now();
    // A gap of exactly 2000 ms still counts; after 2001 ms the count restarts, and this tap
    // becomes the first of a new run.
    if (m_lastTapTime.msecsTo(now) > kLongestGapMs)
        m_tapCount = 0;
    ++m_tapCount;
    m_lastTapTime = now;
    if (m_tapCount < kTapsToFlip)
        return false;
    m_isFeatureFlagManagerShown = !m_isFeatureFlagManagerShown;
    m_tapCount = 0;
    return true;
}

QString FeatureFlagRevealCounter::toastMessage() const
{
    return m_isFeatureFlagManagerShown ? QStringLiteral("Feature Flag Manager Shown")
                                       : QStringLiteral("Feature Flag Manager Hidden");
}

} // namespace kairu
