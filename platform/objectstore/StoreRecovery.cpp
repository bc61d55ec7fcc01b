#include "platform/objectstore/StoreRecovery.h"

#include "platform/files/PrivateFile.h"
#include "platform/objectstore/ObjectStore.h"
#include "platform/objectstore/StoreSql.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <limits>

namespace kairu {

namespace {

using storesql::quotedIdentifier;
using storesql::run;

QStringList columnsOf(QSqlDatabase& db, const QString& table)
{
    QStringList columns;
    if (auto info = run(db, QStringLiteral("PRAGMA table_info(%1)").arg(quotedIdentifier(table)))) {
        while (info->next())
            columns << info->value(1).toString();
    }
    return columns;
}

// The smallest rowid from `from` on whose key can be read, when reading rows from `from` failed: a stretch
// of rows on a damaged page is stepped over by probing further and further ahead, then narrowing down.
std::optional<qint64> nextReadableRowid(QSqlDatabase& source, const QString& table, qint64 from)
{
    const QString probe =
        QStringLiteral("SELECT rowid FROM %1 WHERE rowid >= ? ORDER BY rowid LIMIT 1").arg(table);
    // Nothing: a read from there fails. An empty inner value: nothing is stored from there on.
    auto readableFrom = [&](qint64 start) -> std::optional<std::optional<qint64>> {
        auto query = run(source, probe, {start});
        if (!query)
            return std::nullopt;
        if (!query->next())
            return query->lastError().isValid()
                       ? std::nullopt
                       : std::optional<std::optional<qint64>>(std::optional<qint64>());
        return std::optional<qint64>(query->value(0).toLongLong());
    };
    if (auto found = readableFrom(from))
        return *found;
    constexpr qint64 largest = std::numeric_limits<qint64>::max();
    qint64 bad = from; // a read from here fails
    qint64 step = 1;
    for (;;) {
        if (bad > largest - step)
            return std::nullopt;
        const qint64 ahead = bad + step;
        if (auto found = readableFrom(ahead)) {
            if (!*found)
                return std::nullopt; // nothing readable beyond the damage
            qint64 good = ahead;
            while (quint64(good) - quint64(bad) > 1) { // narrow down, so that no readable row is skipped
                const qint64 middle = bad + qint64((quint64(good) - quint64(bad)) / 2);
                (readableFrom(middle) ? good : bad) = middle;
            }
            return readableFrom(good).value_or(std::optional<qint64>());
        }
        if (step == largest)
            return std::nullopt; // nothing reads, however far ahead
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
            columns << quotedIdentifier(column);
    }
    const QString name = quotedIdentifier(table);
    // ">=" and not ">": SQLite answers "rowid > x" by finding x first, which can lead it back onto the
    // damaged page that the probe stepped over.
    const QString select =
        QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid >= ? ORDER BY rowid LIMIT 256")
            .arg(columns.join(u", "), name);
    const QString selectOne =
        QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid = ?").arg(columns.join(u", "), name);
    QStringList marks(columns.size() + 1, QStringLiteral("?"));
    const QString insert = QStringLiteral("INSERT OR IGNORE INTO %1 (rowid, %2) VALUES (%3)")
                               .arg(name, columns.join(u", "), marks.join(u", "));
    constexpr qint64 largest = std::numeric_limits<qint64>::max();
    int copied = 0;
    qint64 from = std::numeric_limits<qint64>::min(); // the next rowid to read from
    for (;;) {
        auto rows = run(source, select, {from});
        bool failed = !rows;
        int read = 0;
        while (!failed && rows->next()) {
            QVariantList values;
            for (int i = 0; i <= columns.size(); ++i)
                values << rows->value(i);
            const qint64 rowid = values.first().toLongLong();
            auto inserted = run(target, insert, values);
            if (!inserted)
                return tl::unexpected(inserted.error());
            copied += inserted->numRowsAffected() > 0 ? 1 : 0; // a row met again is not counted twice
            ++read;
            if (rowid == largest)
                return copied;
            from = rowid + 1;
        }
        failed = failed || rows->lastError().isValid();
        if (!failed && read == 0)
            return copied;
        if (failed) {
            const std::optional<qint64> next = nextReadableRowid(source, name, from);
            if (!next)
                return copied;
            // A row whose key reads but whose content does not is stepped over on its own.
            auto whole = run(source, selectOne, {*next});
            const bool readable = whole && whole->next() && !whole->lastError().isValid();
            const qint64 resume = readable && *next > from ? *next : *next + 1;
            if (resume <= from || *next == largest)
                return copied;
            from = resume;
        }
    }
}

// The page size the file's header names, or 0 when it names none.
int pageSizeOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray header = file.read(18);
    if (header.size() < 18)
        return 0;
    const int size = (quint8(header.at(16)) << 8) | quint8(header.at(17));
    return size == 1 ? 65536 : size;
}

// A copy of a file cut off inside a page, without that last partial page (and with its WAL): read as it is,
// the missing end of the page reads as zeros and its rows would come back half blank.
std::optional<QString> wholePagesCopy(const QString& source, const QString& beside)
{
    const int pageSize = pageSizeOf(source);
    const qint64 size = QFileInfo(source).size();
    if (pageSize <= 0 || size % pageSize == 0)
        return std::nullopt;
    const QString copy = beside + QStringLiteral("-whole-pages");
    QFile from(source);
    QFile to(copy);
    if (!privatefile::createEmpty(copy) || !from.open(QIODevice::ReadOnly) || !to.open(QIODevice::WriteOnly))
        return std::nullopt;
    to.write(from.read(size - size % pageSize));
    if (QFileInfo::exists(source + QStringLiteral("-wal")))
        QFile::copy(source + QStringLiteral("-wal"), copy + QStringLiteral("-wal"));
    return copy;
}

} // namespace

tl::expected<int, StoreError> recoverStore(const QString& damaged, const QString& target,
                                           const Schema& schema)
{
    const std::optional<QString> wholePages = wholePagesCopy(damaged, target);
    const QString source = wholePages.value_or(damaged);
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
        // A file shorter than its header says is otherwise refused whole; this connection only reads.
        if (result)
            run(*from, QStringLiteral("PRAGMA writable_schema = ON"));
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
    if (wholePages)
        ObjectStore::removeStoreFiles(*wholePages);
    if (!result)
        ObjectStore::removeStoreFiles(target);
    return result;
}

} // namespace kairu
