#pragma once

#include "server/ApiError.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <memory>
#include <tl/expected.hpp>
#include <unordered_map>
#include <utility>

namespace kairu::server {

class WalCheckpointer;

// The result of one statement. The statement is reset when this goes, so no read stays open (an open read
// would hold back the WAL checkpoint).
class Rows
{
public:
    explicit Rows(QSqlQuery& query) : m_query(&query) {}
    Rows(Rows&& other) noexcept : m_query(std::exchange(other.m_query, nullptr)) {}
    Rows(const Rows&) = delete;
    Rows& operator=(const Rows&) = delete;
    Rows& operator=(Rows&&) = delete;
    ~Rows() { finish(); }

    bool next() { return m_query->next(); }
    QVariant value(int index) const { return m_query->value(index); }
    int numRowsAffected() const { return m_query->numRowsAffected(); }
    void finish()
    {
        if (m_query)
            m_query->finish();
    }

private:
    QSqlQuery* m_query;
};

// The server's one SQLite file ("server.sqlite", WAL) in a folder only the owner can read. Every change is
// committed before the request that made it is answered, so a killed process loses nothing it answered. The
// log is copied into the file on a thread of the database's own, never in a request.
class ServerDatabase
{
public:
    static tl::expected<std::unique_ptr<ServerDatabase>, QString> open(const QString& folder);
    ~ServerDatabase();
    ServerDatabase(const ServerDatabase&) = delete;
    ServerDatabase& operator=(const ServerDatabase&) = delete;

    QString path() const { return m_path; }

    // One statement with bound values. A failure is logged (never with the values) and becomes a 500.
    // Statements are prepared once and kept; a result must be done with before the same text runs again.
    tl::expected<Rows, ApiError> run(const QString& sql, const QVariantList& values = {}) const;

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
    mutable std::unordered_map<QString, std::unique_ptr<QSqlQuery>> m_statements;
    std::unique_ptr<WalCheckpointer> m_checkpointer;
};

} // namespace kairu::server
