#pragma once

#include <QDateTime>
#include <optional>

namespace kairu::json {

// Dates travel as whole-second UTC text with the designator Z ("2024-05-01T09:30:00Z").
// Fractions of a second are dropped on writing.
QString encodeDate(const QDateTime& date);
// Only that exact form is accepted: no fractions, no offsets, no missing designator.
std::optional<QDateTime> decodeDate(QStringView text);
// What `decodeDate(encodeDate(date))` gives, without writing and reading the text.
std::optional<QDateTime> encodedDate(const QDateTime& date);

} // namespace kairu::json
