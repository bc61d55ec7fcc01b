#include "platform/objectstore/FetchRequest.h"

namespace kairu {
namespace {

QString quoted(const QString& identifier)
{
    return u'"' + QString(identifier).replace(u'"', QLatin1StringView("\"\"")) + u'"';
}

} // namespace

QString FetchRequest::sql(const QStringList& columns) const
{
    QStringList names;
    names.reserve(columns.size());
    for (const QString& column : columns)
        names << quoted(column);
    QString text = QLatin1StringView("SELECT ") + names.join(QLatin1StringView(", ")) +
                   QLatin1StringView(" FROM ") + quoted(entityName);
    if (predicate)
        text += QLatin1StringView(" WHERE ") + predicate->format;
    if (!sortDescriptors.isEmpty()) {
        QStringList order;
        for (const SortDescriptor& sort : sortDescriptors)
            order << quoted(sort.key) +
                         (sort.ascending ? QLatin1StringView(" ASC") : QLatin1StringView(" DESC"));
        text += QLatin1StringView(" ORDER BY ") + order.join(QLatin1StringView(", "));
    }
    // Always bound, so one prepared statement serves every limit.
    return text + QLatin1StringView(" LIMIT ?");
}

QVariantList FetchRequest::arguments() const
{
    QVariantList values = predicate ? predicate->arguments : QVariantList{};
    values << QVariant(fetchLimit && *fetchLimit > 0 ? *fetchLimit : -1);
    return values;
}

} // namespace kairu
