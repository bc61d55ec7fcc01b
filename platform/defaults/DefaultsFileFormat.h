#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <tl/expected.hpp>

namespace kairu::defaultsfile {

// The on-disk form of one defaults domain: every value carries its type, so a Bool stays a Bool, a Date a
// Date and data stays bytes across restarts:
//   {"format": "kairu-defaults", "version": 1,
//    "values": {"initialized": {"type": "bool", "value": true}, "apiVersion": {"type": "int", "value": "1"}}}
// Integers travel as decimal text so that all 64 bits survive; non-finite doubles as "nan", "inf", "-inf".
QByteArray serialize(const QVariantMap& values);

// Refuses the whole file when any part of it is malformed: the caller keeps the bytes aside, so nothing is
// half-read and later written back without the entries that were skipped.
tl::expected<QVariantMap, QString> parse(const QByteArray& bytes);

// The value as the store keeps it (bool, qint64, double, QString, QByteArray, QDateTime in UTC, QVariantList,
// QVariantMap), or an invalid QVariant when the type cannot be stored.
QVariant normalized(const QVariant& value);

} // namespace kairu::defaultsfile
