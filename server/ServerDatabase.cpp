/*
 * Opens the SQLite file, brings its tables up to the current schema and runs SQL for the rest of
 * the server. Opening goes in a fixed order: folder and file modes, connection, WAL, migration,
 * and last the checkpointer, which gets the connection's raw handle. Statements then pass through
 * one method that caches them by their text and hands out a view onto the cached query. Because
 * the cache and that view share the query object, a result must be finished before the same text
 * runs again.
 */
#include "server/ServerDatabase.h"

#include "server/ServerLog.h"
#include "server/WalCheckpointer.h"

#include <QDir>
#include <QFile>
#include <QSqlDriver>
#include <QSqlError>
#include <atomic>

namespace kairu::server {
namespace {

// Goes up together with new entries in `schema`: a file already at this number skips the steps
// altogether.
constexpr int schemaVersion = 2;

// One statement of the migration. A file at version 1 runs just the entries marked 2; a new file,
// whose user_version is 0, runs them all.
struct SchemaStep
{
    int version; // the schema version that added the statement
    const char* sql;
};

// Steps run from top to bottom, so a table has to come before its index. Editing an old entry does
// not reach files that are already past its version; a change for them needs a new entry with a
// higher number.
const SchemaStep schema[] = {
    {1, "CREATE TABLE state(key TEXT PRIMARY KEY, value BLOB NOT NULL)"},
    // A deleted account keeps its id (its devices then hear 410) and loses everything else.
    {1,
     "CREATE TABLE accounts(id TEXT PRIMARY KEY, email TEXT, email_key TEXT UNIQUE, created_at INTEGER NOT "
     "NULL,"
     " deleted_at INTEGER, status_origin_id TEXT, status TEXT)"},
    {1, "CREATE TABLE login_codes(selector TEXT PRIMARY KEY, account_id TEXT NOT NULL, salt BLOB NOT NULL,"
        " hash BLOB NOT NULL, expires_at INTEGER NOT NULL)"},
    // One row per sign-in: the device the sync position and "other devices" are about.
    {1,
     "CREATE TABLE devices(id INTEGER PRIMARY KEY AUTOINCREMENT, account_id TEXT NOT NULL,"
     " access_hash BLOB NOT NULL UNIQUE, access_expires_at INTEGER NOT NULL,"
     " refresh_hash BLOB NOT NULL UNIQUE, refresh_expires_at INTEGER NOT NULL, created_at INTEGER NOT NULL)"},
    {1, "CREATE TABLE events(seq INTEGER PRIMARY KEY AUTOINCREMENT, account_id TEXT NOT NULL,"
        " device_id INTEGER NOT NULL, origin_event_id TEXT NOT NULL, record TEXT NOT NULL,"
        " UNIQUE(account_id, origin_event_id))"},
    {1, "CREATE INDEX events_by_account ON events(account_id, seq)"},
    {1, "CREATE TABLE legacy_events(id INTEGER PRIMARY KEY AUTOINCREMENT, account_id TEXT NOT NULL,"
        " origin_event_id TEXT, record TEXT NOT NULL, UNIQUE(account_id, origin_event_id))"},
    {1, "CREATE TABLE push_tokens(account_id TEXT NOT NULL, token TEXT NOT NULL, device_name TEXT NOT NULL,"
        " enabled INTEGER NOT NULL, PRIMARY KEY(account_id, token))"},
    {1, "CREATE TABLE live_activity_tokens(account_id TEXT NOT NULL, kind TEXT NOT NULL, token TEXT NOT NULL,"
        " PRIMARY KEY(account_id, kind, token))"},
    {1,
     "CREATE TABLE newsletters(account_id TEXT NOT NULL, variant TEXT NOT NULL, token TEXT NOT NULL UNIQUE,"
     " subscribed INTEGER NOT NULL, PRIMARY KEY(account_id, variant))"},
    // Slack teams connected to an account, in the order they were added; `number` names the stand-in team.
    {2, "CREATE TABLE slack_teams(account_id TEXT NOT NULL, team_id TEXT NOT NULL UNIQUE, number INTEGER NOT "
        "NULL,"
        " team_name TEXT NOT NULL, is_enabled INTEGER NOT NULL, PRIMARY KEY(account_id, number))"},
    // Codes handed to the browser by the registration page; kept hashed, used once.
    {2, "CREATE TABLE slack_codes(code_hash BLOB PRIMARY KEY, expires_at INTEGER NOT NULL)"},
};

constexpr QFile::Permissions ownerOnlyFile = QFile::ReadOwner | QFile::WriteOwner;
// The execute bit is what lets the owner enter the folder and reach the files in it.
constexpr QFile::Permissions ownerOnlyFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// Qt registers connections by name for the whole process, and adding a name twice replaces the
// earlier connection. The counter keeps several databases in one process apart: "kairu-server-1",
// "kairu-server-2" and so on.
QString nextConnectionName()
{
    static std::atomic<quint64> counter{0};
    return QStringLiteral("kairu-server-%1").arg(++counter);
}

} // namespace

ServerDatabase::ServerDatabase(QString connectionName, QString path)
    : m_connectionName(std::move(connectionName)), m_path(std::move(path))
{
}

ServerDatabase::~ServerDatabase()
{
    // The order matters: the checkpointer was given this connection's handle, and the cached
    // queries belong to the connection, so both go before it closes.
    m_checkpointer.reset();
    m_statements.clear();
    {
        // The inner block ends this copy's life before removeDatabase(), which needs the
        // connection to be out of use. Passing false keeps the lookup from opening a closed
        // connection.
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

tl::expected<std::unique_ptr<ServerDatabase>, QString> ServerDatabase::open(const QString& folder)
{
    QDir dir(folder);
    if (!dir.mkpath(QStringLiteral(".")))
        return tl::unexpected(QStringLiteral("cannot create the data folder %1").arg(folder));
    // Codes, hashed tokens and the sync-token key live here.
    QFile::setPermissions(dir.absolutePath(), ownerOnlyFolder);
    const QString path = dir.absoluteFilePath(QStringLiteral("server.sqlite"));
    // SQLite accepts an empty file as a new database, so the file can be created with its narrow
    // mode before any data is in it.
    if (!QFile::exists(path)) {
        // SQLite gives the -wal and -shm files the mode of the database file.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly, ownerOnlyFile))
            return tl::unexpected(QStringLiteral("cannot create %1: %2").arg(path, file.errorString()));
    }
    QFile::setPermissions(path, ownerOnlyFile);

    std::unique_ptr<ServerDatabase> database(new ServerDatabase(nextConnectionName(), path));
    // `db` is declared after `database` and so is destroyed first; on an early return the
    // destructor can then remove the connection with no copy left.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), database->m_connectionName);
    db.setDatabaseName(path);
    // Waits up to 5000 ms for another connection's lock before a statement fails as busy.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open())
        return tl::unexpected(QStringLiteral("cannot open %1: %2").arg(path, db.lastError().text()));

    const auto fail = [&](const QString& what) {
        return tl::unexpected(QStringLiteral("cannot prepare %1: %2").arg(path, what));
    };
    // SQLite answers with the mode now in force and may keep the old one without an error, so the
    // returned row has to be checked too.
    auto mode = database->run(QStringLiteral("PRAGMA journal_mode=WAL"));
    if (!mode || !mode->next() || mode->value(0).toString().compare(u"wal", Qt::CaseInsensitive) != 0)
        return fail(QStringLiteral("no WAL journal"));
    // `mode` lives until the end of open(); without this its statement would stay active during
    // the migration.
    mode->finish();
    // Survives a killed process; only a crash of the whole machine can take the last commits.
    if (!database->run(QStringLiteral("PRAGMA synchronous=NORMAL")))
        return fail(QStringLiteral("cannot set synchronous"));

    // SQLite's table changes are transactional, so the new tables and the new version number are
    // committed together or not at all. A failed upgrade leaves the file at its old version, and
    // the next start tries again.
    auto migrated = database->transaction([&]() -> tl::expected<void, ApiError> {
        auto version = database->run(QStringLiteral("PRAGMA user_version"));
        if (!version)
            return tl::unexpected(version.error());
        const int stored = version->next() ? version->value(0).toInt() : 0;
        version->finish();
        // Only the error's message is used here: open() puts it into its own text.
        if (stored > schemaVersion)
            return tl::unexpected(ApiError::badRequest(QStringLiteral("written by a newer server")));
        if (stored == schemaVersion)
            return {};
        for (const SchemaStep& step : schema)
            if (step.version > stored)
                if (auto done = database->run(QString::fromLatin1(step.sql)); !done)
                    return tl::unexpected(done.error());
        // PRAGMA takes no bound value; the number is ours.
        if (auto set = database->run(QStringLiteral("PRAGMA user_version = %1").arg(schemaVersion)); !set)
            return tl::unexpected(set.error());
        return {};
    });
    if (!migrated)
        return fail(migrated.error().message);
    // The handle comes as a QVariant holding a sqlite3*, so its type name is checked before the
    // cast. If it is another type or null, no checkpointer is made.
    if (const QVariant handle = db.driver()->handle(); qstrcmp(handle.typeName(), "sqlite3*") == 0)
        if (auto* writer = *static_cast<sqlite3* const*>(handle.constData()))
            database->m_checkpointer = std::make_unique<WalCheckpointer>(writer, path);
    return database;
}

// Looks the SQL text up in the cache and prepares it on first use. Changing values belong in
// `values`: spliced into the text, each would add another entry that stays until the database
// closes.
tl::expected<Rows, ApiError> ServerDatabase::run(const QString& sql, const QVariantList& values) const
{
    auto statement = m_statements.find(sql);
    if (statement == m_statements.end()) {
        auto query = std::make_unique<QSqlQuery>(QSqlDatabase::database(m_connectionName, false));
        query->setForwardOnly(true);
        // A query that fails to prepare is not cached, so the next call prepares it afresh.
        if (!query->prepare(sql)) {
            qCWarning(lcServer).noquote() << "storage error:" << query->lastError().text();
            return tl::unexpected(ApiError::internal());
        }
        statement = m_statements.emplace(sql, std::move(query)).first;
    }
    // The map holds pointers, so this reference stays valid when later statements make the map
    // grow.
    QSqlQuery& query = *statement->second;
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    if (!query.exec()) {
        qCWarning(lcServer).noquote() << "storage error:" << query.lastError().text();
        // No Rows is made on this path to reset the statement, so it is done here.
        query.finish();
        return tl::unexpected(ApiError::internal());
    }
    return Rows(query);
}

// A missing key gives an empty array and not an error; an error means that the query itself
// failed.
tl::expected<QByteArray, ApiError> ServerDatabase::state(const QString& key) const
{
    auto query = run(QStringLiteral("SELECT value FROM state WHERE key = ?"), {key});
    if (!query)
        return tl::unexpected(query.error());
    return query->next() ? query->value(0).toByteArray() : QByteArray();
}

tl::expected<void, ApiError> ServerDatabase::setState(const QString& key, const QByteArray& value) const
{
    // Inserts or overwrites in one statement, so no separate lookup is needed. Mapping the result
    // to void also drops the Rows, which resets the statement.
    return run(QStringLiteral(
                   "INSERT INTO state(key, value) VALUES(?, ?) ON CONFLICT(key) DO UPDATE SET value ="
                   " excluded.value"),
               {key, value})
        .map([](const Rows&) {});
}

} // namespace kairu::server
