/*
 * Converts dates and texts to and from the QVariants that SQL statements bind and return, with a
 * null variant standing for an absent value in both directions.
 */
#include "platform/objectstore/StoredValue.h"

namespace kairu {

QVariant toStoredDate(const QDateTime& date)
{
    return date.isValid() ? QVariant(date.toMSecsSinceEpoch()) : QVariant();
}

QVariant toStoredDate(const std::optional<QDateTime>& date)
{
    return date ? toStoredDate(*date) : QVariant();
}

std::optional<QDateTime> storedDate(const QVariant& value)
{
    if (value.isNull())
        return std::nullopt;
    // A value that is no number reads as no date; without the check it would become 0, the start
    // of 1970.
    bool ok = false;
    const qint64 msecs = value.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
}

QVariant toStoredText(const QString& text)
{
    // A QString built from an empty literal is empty but not null.
    return text.isNull() ? QVariant(QString(QLatin1StringView(""))) : QVariant(text);
}

QVariant toStoredText(const std::optional<QString>& text)
{
    return text ? toStoredText(*text) : QVariant();
}

std::optional<QString> storedText(const QVariant& value)
{
    if (value.isNull())
        return std::nullopt;
    return value.toString();
}

} // namespace kairu
