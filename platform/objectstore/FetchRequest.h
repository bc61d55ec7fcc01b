#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace kairu {

// A condition in SQL with a `?` for each argument; values are always bound, never spliced in.
struct Predicate
{
    QString format;
    QVariantList arguments;
};

struct SortDescriptor
{
    QString key;
    bool ascending = true;
};

// One fetch of an entity's rows: which rows, in which order, how many. Entity and key names come from
// the program, never from outside input.
struct FetchRequest
{
    QString entityName;
    std::optional<Predicate> predicate;
    QList<SortDescriptor> sortDescriptors;
    std::optional<int> fetchLimit; // absent or 0: every row

    // The SELECT of `columns` and the values to bind to it, in order.
    QString sql(const QStringList& columns) const;
    QVariantList arguments() const;
};

} // namespace kairu
