#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <chrono>
#include <optional>

namespace kairu {
class Clock;
}

namespace kairu::server {

// Counts wrong one-time codes per client address. A login carries only the code, so the address is what a
// guesser has in common; after `maxWrong` wrong codes within `lockout` the address is refused for `lockout`.
class LoginThrottle
{
public:
    LoginThrottle(const Clock& clock, int maxWrong, std::chrono::seconds lockout);

    // When the address may try again, while it is locked out.
    std::optional<QDateTime> lockedUntil(const QString& peer);
    void recordWrong(const QString& peer);
    void recordSuccess(const QString& peer);

private:
    struct Record
    {
        int wrong = 0;
        QDateTime firstWrong;
        QDateTime lockedUntil;
    };
    void forgetExpired();

    const Clock& m_clock;
    int m_maxWrong;
    std::chrono::seconds m_lockout;
    QHash<QString, Record> m_records;
};

} // namespace kairu::server
