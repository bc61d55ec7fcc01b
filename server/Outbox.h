#pragma once

#include <QDateTime>
#include <QString>
#include <tl/expected.hpp>

namespace kairu::server {

// Stands in for mail: every one-time code goes to one file in the data folder that only its owner can read,
// one JSON object per line: {"to", "code", "sent_at", "expires_at"}. Codes go nowhere else.
class Outbox
{
public:
    explicit Outbox(QString path) : m_path(std::move(path)) {}

    QString path() const { return m_path; }
    tl::expected<void, QString> deliver(const QString& to, const QString& code, const QDateTime& sentAt,
                                        const QDateTime& expiresAt) const;

private:
    QString m_path;
};

} // namespace kairu::server
