#pragma once

#include <QDateTime>
#include <QVariant>
#include <optional>

namespace kairu {

// Dates are stored as integer milliseconds since 1970 (UTC): they sort as numbers and keep the
// sub-second part that QDateTime holds. An absent or invalid date is stored as NULL.
QVariant toStoredDate(const QDateTime& date);
QVariant toStoredDate(const std::optional<QDateTime>& date);
std::optional<QDateTime> storedDate(const QVariant& value);

// Text to bind: an empty text is stored as '' and never as NULL (Qt Sql binds a null QString as NULL,
// and NULL never equals '' in a comparison).
QVariant toStoredText(const QString& text);
QVariant toStoredText(const std::optional<QString>& text);
std::optional<QString> storedText(const QVariant& value);

} // namespace kairu
