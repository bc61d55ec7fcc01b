/*
 * Builds fixed sample values for tests of sync events, with ids and times given as literals so
 * that the JSON made from them can be compared exactly. Small helpers beside them build change
 * dictionaries and turn JSON objects into bytes and back. Each function returns a fresh value, so
 * a test may alter its copy without affecting another.
 */
#pragma once

#include "app/sync/types/EventSource.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>

namespace kairu::test {

// The text needs its trailing Z: without an offset Qt reads it as local time, and results would
// vary with the machine's zone.
inline QDateTime utc(const char* iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

// One record of every case, with fixed ids, for tables that check the exact JSON.
inline const QString sampleLocalId = QStringLiteral("20240501090000.00001@A1");
inline const QString sampleOriginId = QStringLiteral("20240501085959.0000z@B2");

inline SessionTaskStruct sampleTask()
{
    return SessionTaskStruct{
        QStringLiteral("S1"),
        QStringLiteral("Write"),
        QStringLiteral("draft"),
        utc("2024-05-01T09:00:00Z"),
        utc("2024-05-01T09:25:00Z"),
        SessionTaskType::fullFocus,
        QStringLiteral("P1"),
        {SessionMeta{SessionMetaType::PAUSE, utc("2024-05-01T09:05:00Z"), utc("2024-05-01T09:06:00Z")}}};
}

inline Project sampleProject()
{
    return Project{QStringLiteral("P1"), QStringLiteral("Work"), 2.0, ProjectStatus::active,
                   ColorHash::three};
}

inline SessionStatusPayload sampleStatusPayload()
{
    SessionStatusPayload p;
    p.id = QStringLiteral("S9");
    p.name = QStringLiteral("Read");
    p.project = sampleProject();
    p.startDate = utc("2024-05-01T10:00:00Z");
    p.durationSecond = 1500;
    p.actorId = QStringLiteral("A1");
    return p;
}

inline Profile sampleProfile()
{
    Profile profile;
    profile.id = QStringLiteral("PR1");
    profile.name = QStringLiteral("Deep work");
    return profile;
}

// An item holding std::nullopt is inserted like the others, not skipped.
inline ChangeDictionary changes(std::initializer_list<std::pair<QString, std::optional<QJsonValue>>> items)
{
    ChangeDictionary dictionary;
    for (const auto& [key, value] : items)
        dictionary.insert(key, value);
    return dictionary;
}

// QJsonObject keeps its keys sorted, so the bytes do not depend on insertion order.
inline QByteArray compact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Bytes that fail to parse, or that hold an array, give an empty object.
inline QJsonObject objectOf(const QByteArray& json)
{
    return QJsonDocument::fromJson(json).object();
}

} // namespace kairu::test
