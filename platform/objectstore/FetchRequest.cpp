/*
 * Turns a fetch into SELECT text and its bind values; sql() and arguments() belong together, since
 * the values must follow the order of the placeholders.
 */
#include "platform/objectstore/FetchRequest.h"

#include "platform/objectstore/StoreSql.h"

namespace kairu {

QString FetchRequest::sql(const QStringList& columns) const
{
    QStringList names;
    names.reserve(columns.size());
    for (const QString& column : columns)
        names << storesql::quotedIdentifier(column);
    QString text = QLatin1StringView("SELECT ") + names.join(QLatin1StringView(", ")) +
                   QLatin1StringView(" FROM ") + storesql::quotedIdentifier(entityName);
    if (predicate)
        text += QLatin1StringView(" WHERE ") + predicate->format;
    if (!sortDescriptors.isEmpty()) {
        QStringList order;
        for (const SortDescriptor& sort : sortDescriptors)
            order << storesql::quotedIdentifier(sort.key) +
                         (sort.ascending ? QLatin1StringView(" ASC") : QLatin1StringView(" DESC"));
        text += QLatin1StringView(" ORDER BY ") + order.join(QLatin1StringView(", "));
    }
    // Always bound, so one prepared statement serves every limit.
    return text + QLatin1StringView(" LIMIT ?");
}

QVariantList FetchRequest::arguments() const
{
    QVariantList values = predicate ? predicate->arguments : QVariantList{};
    // SQLite takes a negative LIMIT as no limit, so an absent, zero or negative fetchLimit binds
    // -1. The limit goes last, as its placeholder ends the text: a predicate argument 7 with limit
    // 20 gives 7, 20.
    values << QVariant(fetchLimit && *fetchLimit > 0 ? *fetchLimit : -1);
    return values;
}

} // namespace kairu
