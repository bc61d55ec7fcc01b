#include "platform/objectstore/StoreRecovery.h"

#include "platform/files/PrivateFile.h"
#include "platform/objectstore/ObjectStore.h"
#include "platform/objectstore/StoreSql.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <limits>

namespace kairu {

namespace {

using storesql::run;

QString quoted(const QString& name)
{
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QStringList columnsOf(QSqlDatabase& db, const QString& table)
{
    QStringList columns;
    if (auto info = run(db, QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table)))) {
        while (info->next())
            columns << info->value(1).toString();
    }
    return columns;
}

// The smallest rowid above `after` that can be read, when a read of the rows above `after` failed: a stretch
// of rows on a damaged page is stepped over by probing further and further ahead, then narrowing down.
std::optional<qint64> nextReadableRowid(QSqlDatabase& source, const QString& table, qint64 after)
{
    const QString probe =
        QStringLiteral("SELECT rowid FROM %1 WHERE rowid >= ? ORDER BY rowid LIMIT 1").arg(table);
    auto readableFrom = [&](qint64 from) -> std::optional<std::optional<qint64>> {
        auto query = run(source, probe, {from});
        if (!query)
            return std::nullopt; // unreadable from here
        if (!query->next())
            return query->lastError().isValid()
                       ? std::nullopt
                       : std::optional<std::optional<qint64>>(std::optional<qint64>());
        return std::optional<qint64>(query->value(0).toLongLong());
    };
    constexpr qint64 largest = std::numeric_limits<qint64>::max();
    qint64 bad = after; // every read from here on failed
    qint64 step = 1;
    for (;;) {
        if (bad > largest - step)
            return std::nullopt;
        const qint64 from = bad + step;
        if (auto found = readableFrom(from)) {
            if (!*found)
                return std::nullopt; // nothing readable beyond the damage
            qint64 good = from;
            while (good - bad > 1) { // narrow the step down so that no readable row is skipped
                const qint64 middle = bad + (good - bad) / 2;
                (readableFrom(middle) ? good : bad) = middle;
            }
            return readableFrom(good).value_or(std::optional<qint64>());
        }
        step = step > largest / 2 ? largest : step * 2;
    }
}

tl::expected<int, StoreError> copyTable(QSqlDatabase& source, QSqlDatabase& target, const QString& table)
{
    const QStringList targetColumns = columnsOf(target, table);
    const QStringList sourceColumns = columnsOf(source, table);
    QStringList columns;
    for (const QString& column : targetColumns) {
        if (sourceColumns.isEmpty() || sourceColumns.contains(column))
            columns << quoted(column);
    }
    const QString name = quoted(table);
    const QString select = QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid > ? ORDER BY rowid LIMIT 256")
                               .arg(columns.join(u", "), name);
    const QString selectOne =
        QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid = ?").arg(columns.join(u", "), name);
    QStringList marks(columns.size() + 1, QStringLiteral("?"));
    const QString insert = QStringLiteral("INSERT OR IGNORE INTO %1 (rowid, %2) VALUES (%3)")
                               .arg(name, columns.join(u", "), marks.join(u", "));
    int copied = 0;
    qint64 after = std::numeric_limits<qint64>::min();
    for (;;) {
        auto rows = run(source, select, {after});
        bool failed = !rows;
        int read = 0;
        while (!failed && rows->next()) {
            QVariantList values;
            for (int i = 0; i <= columns.size(); ++i)
                values << rows->value(i);
            after = values.first().toLongLong();
            if (auto inserted = run(target, insert, values); !inserted)
                return tl::unexpected(inserted.error());
            ++copied;
            ++read;
        }
        failed = failed || rows->lastError().isValid();
        if (!failed && read == 0)
            return copied;
        if (failed) {
            const std::optional<qint64> next = nextReadableRowid(source, name, after);
            if (!next)
                return copied;
            // A row whose key reads but whose content does not is stepped over on its own.
            auto whole = run(source, selectOne, {*next});
            const bool readable = whole && whole->next() && !whole->lastError().isValid();
            after = readable ? *next - 1 : *next;
        }
    }
}

} // namespace

tl::expected<int, StoreError> recoverStore(const QString& source, const QString& target, const Schema& schema)
{
    if (!privatefile::createEmpty(target))
        return tl::unexpected(
            StoreError{StoreError::Kind::failed, QStringLiteral("cannot create %1").arg(target), 0});
    const QString sourceName = uniqueConnectionName(QStringLiteral("kairu-recover-from"));
    const QString targetName = uniqueConnectionName(QStringLiteral("kairu-recover-to"));
    tl::expected<int, StoreError> result = 0;
    {
        auto from = storesql::openPlain(sourceName, source, true);
        auto to = storesql::openPlain(targetName, target, false);
        if (!from)
            result = tl::unexpected(from.error());
        else if (!to)
            result = tl::unexpected(to.error());
        auto step = [&](tl::expected<void, StoreError> done) {
            if (result && !done)
                result = tl::unexpected(done.error());
        };
        if (result) {
            auto wal = run(*to, QStringLiteral("PRAGMA journal_mode=WAL"));
            if (wal)
                wal->finish();
            step(wal ? tl::expected<void, StoreError>() : tl::unexpected(wal.error()));
        }
        if (result)
            step(storesql::migrate(*to, schema));
        if (result) {
            auto begun = run(*to, QStringLiteral("BEGIN"));
            step(begun ? tl::expected<void, StoreError>() : tl::unexpected(begun.error()));
        }
        QStringList tables;
        if (result) {
            if (auto listed =
                    run(*to, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                            "name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"))) {
                while (listed->next())
                    tables << listed->value(0).toString();
            }
        }
        for (const QString& table : std::as_const(tables)) {
            if (!result)
                break;
            auto copied = copyTable(*from, *to, table);
            if (copied)
                *result += *copied;
            else
                result = tl::unexpected(copied.error());
        }
        if (result) {
            auto committed = run(*to, QStringLiteral("COMMIT"));
            step(committed ? tl::expected<void, StoreError>() : tl::unexpected(committed.error()));
        }
        if (from)
            from->close();
        if (to)
            to->close();
    }
    QSqlDatabase::removeDatabase(sourceName);
    QSqlDatabase::removeDatabase(targetName);
    if (!result)
        ObjectStore::removeStoreFiles(target);
    return result;
}

} // namespace kairu
