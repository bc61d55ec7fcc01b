/*
 * Opens stores over a two-table schema and gives tests short ways to add and read Item rows
 * through a Context. A store that fails to open, or a failed id query, ends the test program
 * through qFatal, while insertItem and itemCount leave a failure for the caller to see.
 */
#pragma once

#include "platform/objectstore/Context.h"
#include "platform/objectstore/ObjectStore.h"
#include "platform/objectstore/Schema.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace kairu::test {

// A small two-entity schema, enough to exercise the layer without any app tables.
inline Schema itemSchema()
{
    // The unique index alone refuses a second Item with the same id; Tag has no constraint.
    return Schema{{
        {QStringLiteral("CREATE TABLE Item (id TEXT, name TEXT, at INTEGER)"),
         QStringLiteral("CREATE UNIQUE INDEX Item_id ON Item (id)")},
        {QStringLiteral("CREATE TABLE Tag (label TEXT)")},
    }};
}

inline std::shared_ptr<ObjectStore> openStore(const QString& path)
{
    auto store = ObjectStore::open(path, itemSchema());
    if (!store)
        qFatal("cannot open the test store: %s", qPrintable(store.error().localizedDescription()));
    return *store;
}

inline tl::expected<int, StoreError> insertItem(Context& context, const QString& id, const QString& name = {})
{
    return context.change(QStringLiteral("Item"), QStringLiteral("INSERT INTO Item (id, name) VALUES (?, ?)"),
                          {id, name});
}

inline QStringList itemIds(Context& context)
{
    QStringList ids;
    auto done = context.select(QStringLiteral("SELECT id FROM Item ORDER BY id"), {},
                               [&](const QSqlQuery& row) { ids << row.value(0).toString(); });
    if (!done)
        qFatal("select failed: %s", qPrintable(done.error().localizedDescription()));
    return ids;
}

inline int itemCount(Context& context)
{
    // Stays -1 when the query fails, so a failed count cannot pass for an empty table.
    int count = -1;
    auto done = context.select(QStringLiteral("SELECT count(*) FROM Item"), {},
                               [&](const QSqlQuery& row) { count = row.value(0).toInt(); });
    return done ? count : -1;
}

} // namespace kairu::test
