#pragma once

#include "server/ApiError.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <memory>
#include <tl/expected.hpp>

namespace kairu::server {

// The server's one SQLite file ("server.sqlite", WAL) in a folder only the owner can read. Every change is
// committed before the request that made it is answered, so a killed process loses nothing it answered.
class ServerDatabase
{
public:
    static tl::expected<std::unique_ptr<ServerDatabase>, QString> open(const QString& folder);
    ~ServerDatabase();
    ServerDatabase(const ServerDatabase&) = delete;
    ServerDatabase& operator=(const ServerDatabase&) = delete;

    QString path() const { return m_path; }

    // One statement with bound values. A failure is logged (never with the values) and becomes a 500.
    tl::expected<QSqlQuery, ApiError> run(const QString& sql, const QVariantList& values = {}) const;

    // Runs `work` between BEGIN IMMEDIATE and COMMIT; a failure of `work` or of the commit rolls back.
    template <typename Work> auto transaction(Work&& work) -> decltype(work())
    {
        if (auto begun = run(QStringLiteral("BEGIN IMMEDIATE")); !begun)
            return tl::unexpected(begun.error());
        auto result = work();
        if (!result) {
            run(QStringLiteral("ROLLBACK"));
            return result;
        }
        if (auto committed = run(QStringLiteral("COMMIT")); !committed) {
            run(QStringLiteral("ROLLBACK"));
            return tl::unexpected(committed.error());
        }
        return result;
    }

    // Small values of the server itself (ports, keys).
    tl::expected<QByteArray, ApiError> state(const QString& key) const;
    tl::expected<void, ApiError> setState(const QString& key, const QByteArray& value) const;

private:
    ServerDatabase(QString connectionName, QString path);

    QString m_connectionName;
    QString m_path;
};

} // namespace kairu::server
