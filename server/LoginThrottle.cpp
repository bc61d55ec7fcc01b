#include "server/LoginThrottle.h"

#include "platform/time/Clock.h"

namespace kairu::server {

LoginThrottle::LoginThrottle(const Clock& clock, int maxWrong, std::chrono::seconds lockout)
    : m_clock(clock), m_maxWrong(maxWrong), m_lockout(lockout)
{
}

void LoginThrottle::forgetExpired()
{
    const QDateTime now = m_clock.now();
    for (auto it = m_records.begin(); it != m_records.end();) {
        const bool locked = it->lockedUntil.isValid() && it->lockedUntil > now;
        const bool counting = it->firstWrong.isValid() && it->firstWrong.addSecs(m_lockout.count()) > now;
        it = locked || counting ? std::next(it) : m_records.erase(it);
    }
}

std::optional<QDateTime> LoginThrottle::lockedUntil(const QString& peer)
{
    forgetExpired();
    const auto it = m_records.constFind(peer);
    if (it == m_records.cend() || !it->lockedUntil.isValid() || it->lockedUntil <= m_clock.now())
        return std::nullopt;
    return it->lockedUntil;
}

void LoginThrottle::recordWrong(const QString& peer)
{
    forgetExpired();
    Record& record = m_records[peer];
    const QDateTime now = m_clock.now();
    if (record.wrong == 0)
        record.firstWrong = now;
    if (++record.wrong >= m_maxWrong) {
        record.lockedUntil = now.addSecs(m_lockout.count());
        record.wrong = 0;
        record.firstWrong = {};
    }
}

void LoginThrottle::recordSuccess(const QString& peer)
{
    m_records.remove(peer);
}

} // namespace kairu::server
