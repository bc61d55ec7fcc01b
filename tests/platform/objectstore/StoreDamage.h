#pragma once

// Damaging a closed store file on purpose, the way disks and tools do: a page overwritten, the file cut in
// the middle of a page.
#include "platform/objectstore/ObjectStore.h"
#include "platform/objectstore/StoreSql.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <sys/stat.h>

namespace kairu::test {

enum class Damage { indexPage, tablePage, truncatedMidPage };

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline int fileMode(const QString& path)
{
    struct stat info
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

// The page size and the leaf pages (in file order) of the table or index `name` in the store at `path`.
struct Pages
{
    int pageSize = 0;
    QList<int> leaves;
};

inline Pages pagesOf(const QString& path, const QString& name)
{
    Pages pages;
    const QString connection = uniqueConnectionName(QStringLiteral("damage"));
    {
        auto opened = storesql::openPlain(connection, path, true);
        if (!opened)
            qFatal("cannot read %s", qPrintable(path));
        QSqlDatabase& db = *opened;
        QSqlQuery query(db);
        query.exec(QStringLiteral("PRAGMA page_size"));
        if (query.next())
            pages.pageSize = query.value(0).toInt();
        query.prepare(
            QStringLiteral("SELECT pageno FROM dbstat WHERE name = ? AND pagetype = 'leaf' ORDER BY pageno"));
        query.addBindValue(name);
        query.exec();
        while (query.next())
            pages.leaves << query.value(0).toInt();
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return pages;
}

// Damages the closed store at `path` (`table` and `index` name what holds the rows) and gives its bytes.
inline QByteArray damageStore(const QString& path, Damage damage, const QString& table, const QString& index)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        qFatal("cannot open %s", qPrintable(path));
    if (damage == Damage::truncatedMidPage) {
        const Pages pages = pagesOf(path, table);
        file.resize(file.size() - pages.pageSize - pages.pageSize / 2);
    } else {
        const Pages pages = pagesOf(path, damage == Damage::indexPage ? index : table);
        if (pages.leaves.size() < 2)
            qFatal("the store is too small to damage one page of %s", qPrintable(table));
        file.seek(qint64(pages.leaves.at(1) - 1) * pages.pageSize);
        file.write(QByteArray(pages.pageSize, '\x5a'));
    }
    file.close();
    return readFile(path);
}

} // namespace kairu::test
