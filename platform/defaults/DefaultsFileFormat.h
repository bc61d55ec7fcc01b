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

// What a reader accepts, and so what a writer must never produce: one value or one write could otherwise make
// the next reader, in any process, move the whole domain aside.
constexpr qint64 kLargestDomainBytes = 64 * 1024 * 1024;
constexpr int kDeepestNesting = 64; // arrays and dictionaries inside each other

// The bytes one entry adds to the serialized domain (its separator included), and those of an empty domain:
// the size of a domain is emptyDomainBytes() plus the entries' sizes, give or take one separator.
qint64 entryBytes(const QString& key, const QVariant& value);
qint64 emptyDomainBytes();

// Refuses the whole file when any part of it is malformed: the caller keeps the bytes aside, so nothing is
// half-read and later written back without the entries that were skipped.
tl::expected<QVariantMap, QString> parse(const QByteArray& bytes);

// The value as the store keeps it (bool, qint64, double, QString, QByteArray, QDateTime in UTC, QVariantList,
// QVariantMap), or an invalid QVariant when it cannot be stored: a type the file has no form for, a date the
// file cannot spell (before year 1 or after 9999), or nesting deeper than kDeepestNesting.
QVariant normalized(const QVariant& value);

} // namespace kairu::defaultsfile
