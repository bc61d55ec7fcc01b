/*
 * Pins down the JSON form of sync events in both directions. Sample payloads are wrapped with two
 * fixed ids, written to compact text and compared byte for byte with literals, and the same
 * literals are read back and compared as values. Reading gives an event for every record tried
 * here, with one of three outcomes: a typed payload, an unknown payload that keeps the record's
 * kind, type and content, or a placeholder under a newly made id. Writing can fail, and one test
 * checks the path its error reports. The tests share no changing state, so they can run in any
 * order or alone.
 */
#include "EventSamples.h"

#include "app/sync/types/EventSource.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QTest>

using namespace kairu;
using namespace kairu::test;

using EventMaker = std::function<EventObject()>;
// Lets a maker travel through the data table as a QVariant. A row holds only the function; the
// payload is built when the test function calls it.
Q_DECLARE_METATYPE(EventMaker)

namespace {

// Both ids are fixed, which is what allows the expected records to be plain literals. An event
// with other ids would not match the table's texts.
EventSource sample(EventObject payload)
{
    return EventSource(sampleLocalId, sampleOriginId, std::move(payload));
}

// For events that must write. QVERIFY returns without a value and so cannot be used in a function
// that returns one; a failure here ends the whole run through qFatal instead. A test that expects
// a write error has to call eventSourceToJson itself.
QByteArray written(const EventSource& event)
{
    auto json = eventSourceToJson(event);
    if (!json)
        qFatal("a sample does not write: %s", qPrintable(json.error().localizedDescription()));
    return compact(*json);
}

// The reader returns an event and not an error, so a record it cannot make sense of shows up as an
// unknown payload. Callers must look at the payload to tell the difference.
EventSource read(const QByteArray& json)
{
    return eventSourceFromJson(objectOf(json));
}

// A record as another device may write it; an undefined kind or payload leaves that member out.
QJsonObject recordJson(const QJsonValue& objectId, const char* type, const QJsonValue& payload)
{
    QJsonObject json{{"local_event_id", sampleLocalId}, {"origin_event_id", sampleOriginId}, {"type", type}};
    // Null and undefined are different here: QJsonValue() writes "object_id":null, while
    // QJsonValue::Undefined leaves the member out. The rows for a null kind and for no kind depend
    // on this.
    if (!objectId.isUndefined())
        json.insert(u"object_id"_qs, objectId);
    if (!payload.isUndefined())
        json.insert(u"payload"_qs, payload);
    return json;
}

// Anchored at both ends and upper case only: the default form of QUuid::toString(), in braces and
// lower case, does not match.
const QRegularExpression upperUuid(u"^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"_qs);

} // namespace

// Qt Test pairs a test with its table by name, the function's name followed by _data. Rename both
// together, or the QFETCH calls find no data.
class TestEventRecord : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyCaseHasItsExactJson_data();
    void everyCaseHasItsExactJson();
    void unreadableRecordsStayAsRead_data();
    void unreadableRecordsStayAsRead();
    void lastResort_data();
    void lastResort();
    void statusCasesDifferOnlyInType();
    void kindOfAKnownTypeComesFromTheType();
    void unknownWithoutPayloadWritesNone();
    void writingFailsOnlyInThePayload();
    void objectKindTextsComeBackUnchanged_data();
    void objectKindTextsComeBackUnchanged();
};

// One row for each case of each payload type, plus the two forms of an unknown one. A new case
// needs a row here, since nothing else in this test compares its full text.
void TestEventRecord::everyCaseHasItsExactJson_data()
{
    QTest::addColumn<EventMaker>("make");
    QTest::addColumn<QByteArray>("json");
    const QByteArray ids = R"("local_event_id":"20240501090000.00001@A1",)";
    const QByteArray origin = R"("origin_event_id":"20240501085959.0000z@B2",)";
    // Takes the expected kind and type as texts apart from the maker, so that a wrong mapping in
    // the writer cannot also change the expectation.
    const auto row = [&](const char* name, EventMaker make, const char* kind, const char* payload,
                         const char* type) {
        // The members stand in alphabetical order because QJsonObject keeps its keys sorted.
        // "delete session" gives local_event_id, object_id "SESSION", origin_event_id, payload
        // {"id":"S1"}, type "DELETE_SESSION". Literals added to this table must be sorted too, at
        // every level of nesting.
        QTest::newRow(name) << make
                            << ("{" + ids + R"("object_id":")" + kind + "\"," + origin + R"("payload":)" +
                                payload + R"(,"type":")" + type + "\"}");
    };
    row(
        "add session", [] { return EventObject::Session(SessionType::AddSession{sampleTask()}); }, "SESSION",
        R"({"end_date":"2024-05-01T09:25:00Z","id":"S1","meta":[{"end_date":"2024-05-01T09:06:00Z",)"
        R"("start_date":"2024-05-01T09:05:00Z","type":"PAUSE"}],"name":"Write","notes":"draft",)"
        R"("project_id":"P1","start_date":"2024-05-01T09:00:00Z","type":"fullFocus"})",
        "ADD_SESSION");
    row(
        "edit session",
        [] {
            // Only the id and the name are set, and only they are written. A field left unset is
            // missing from the text, unlike a removed value in a change dictionary, which is
            // written as null.
            return EventObject::Session(
                SessionType::EditSession{SessionTaskStructOptional{u"S1"_qs, u"Rewrite"_qs}});
        },
        "SESSION", R"({"id":"S1","name":"Rewrite"})", "EDIT_SESSION");
    row(
        "delete session",
        [] { return EventObject::Session(SessionType::DeleteSession{DeleteSessionPayload{u"S1"_qs}}); },
        "SESSION", R"({"id":"S1"})", "DELETE_SESSION");
    row(
        "add project", [] { return EventObject::Project(ProjectType::AddProject{sampleProject()}); },
        "PROJECT", R"({"hex_color":"three","id":"P1","order":2,"status":"active","title":"Work"})",
        "ADD_PROJECT");
    // A removed value is written as null and read back as absent.
    row(
        "edit project",
        [] {
            // The order entry is given last but comes second in the text, between id and title,
            // because of the sorted keys.
            return EventObject::Project(
                ProjectType::EditProject{changes({{u"id"_qs, QJsonValue(u"P1"_qs)},
                                                  {u"title"_qs, QJsonValue(u"Home"_qs)},
                                                  {u"order"_qs, {}}})});
        },
        "PROJECT", R"({"id":"P1","order":null,"title":"Home"})", "EDIT_PROJECT");
    // Uses the same payload struct as deleting a session, so the two payloads look alike. Only
    // object_id and type tell a deleted project from a deleted session.
    row(
        "delete project",
        [] { return EventObject::Project(ProjectType::DeleteProject{DeleteSessionPayload{u"P1"_qs}}); },
        "PROJECT", R"({"id":"P1"})", "DELETE_PROJECT");
    row(
        "edit projects",
        [] {
            // The payload is a bare array, one object per project. The missing titles are left
            // out, and the whole number 1.0 is written as 1, without a fraction.
            return EventObject::Project(
                ProjectType::EditProjects{{OptionalProject{u"P1"_qs, std::nullopt, 1.0},
                                           OptionalProject{u"P2"_qs, std::nullopt, 2.0}}});
        },
        "PROJECT", R"([{"id":"P1","order":1},{"id":"P2","order":2}])", "EDIT_PROJECTS");
    // The status payload is the plain record; the case travels in "type" alone.
    const char* status =
        R"({"actor_id":"A1","duration_second":1500,"id":"S9","meta":[],"name":"Read","pause_buffer":0,)"
        R"("project":{"hex_color":"three","id":"P1","order":2,"status":"active","title":"Work"},)"
        R"("start_date":"2024-05-01T10:00:00Z"})";
    // "SESSION" is the type here, while the same text is the kind in the session rows above. The
    // two members must not be mixed up: this record has object_id "SESSION_STATUS" and type
    // "SESSION".
    row(
        "start session",
        [] { return EventObject::SessionStatus(SessionStatusType::StartSession(sampleStatusPayload())); },
        "SESSION_STATUS", status, "SESSION");
    row(
        "start rest",
        [] { return EventObject::SessionStatus(SessionStatusType::StartRest(sampleStatusPayload())); },
        "SESSION_STATUS", status, "REST");
    row(
        "end timer",
        [] { return EventObject::SessionStatus(SessionStatusType::EndTimer(sampleStatusPayload())); },
        "SESSION_STATUS", status, "ENDED");
    row(
        "pause session",
        [] { return EventObject::SessionStatus(SessionStatusType::PauseSession(sampleStatusPayload())); },
        "SESSION_STATUS", status, "PAUSE_SESSION");
    // Even a single profile is written as an array, and a profile whose settings are all unset
    // still writes "setting":{}.
    row(
        "add profiles", [] { return EventObject::Profile(ProfileType::AddProfile{{sampleProfile()}}); },
        "PROFILE", R"([{"id":"PR1","name":"Deep work","setting":{}}])", "ADD_PROFILES");
    row(
        "edit profiles",
        [] {
            return EventObject::Profile(ProfileType::EditProfile{
                {changes({{u"id"_qs, QJsonValue(u"PR1"_qs)}, {u"name"_qs, QJsonValue(u"Shallow"_qs)}})}});
        },
        "PROFILE", R"([{"id":"PR1","name":"Shallow"}])", "EDIT_PROFILES");
    // Unlike adding and editing profiles, deleting them writes one object with a list of ids, not
    // an array of objects.
    row(
        "delete profiles",
        [] {
            return EventObject::Profile(
                ProfileType::DeleteProfile{BulkDeletePayload{{u"PR1"_qs, u"PR2"_qs, u"PR3"_qs}}});
        },
        "PROFILE", R"({"ids":["PR1","PR2","PR3"]})", "DELETE_PROFILES");
    // Keys of a change dictionary are written as they stand.
    row(
        "edit setting",
        [] {
            return EventObject::AccountSetting(SettingType::EditSetting{changes(
                {{u"session_duration"_qs, QJsonValue(50)}, {u"soundName"_qs, QJsonValue(u"bell"_qs)}})});
        },
        "SETTING", R"({"session_duration":50,"soundName":"bell"})", "EDIT_SETTING");
    // For an unknown payload the kind and type texts come from the metadata itself, not from a
    // fixed mapping, so they go out just as they were given.
    row(
        "unknown object",
        [] {
            return EventObject::Unknown(UnknownMetadata{
                u"TODO"_qs, u"ADD_TODO"_qs, changes({{u"id"_qs, QJsonValue(u"T1"_qs)}}), std::nullopt});
        },
        "TODO", R"({"id":"T1"})", "ADD_TODO");
    row(
        "unknown array",
        [] {
            // The first entry holds a removed value and the second holds nothing. They must stay
            // distinct as {"id":null} and {}, and the empty one must keep its place in the array.
            return EventObject::Unknown(
                UnknownMetadata{u"TODO"_qs, u"ADD_TODOS"_qs, std::nullopt,
                                QList<ChangeDictionary>{changes({{u"id"_qs, {}}}), {}}});
        },
        "TODO", R"([{"id":null},{}])", "ADD_TODOS");
}

void TestEventRecord::everyCaseHasItsExactJson()
{
    QFETCH(EventMaker, make);
    QFETCH(QByteArray, json);
    const EventSource event = sample(make());
    QCOMPARE(written(event), json);
    // Reads the literal, not the text just written. A mistake made the same way in the writer and
    // the reader would survive a plain round trip, but not this.
    QVERIFY(read(json) == event);
}

// The rows need separate input and output columns because a record is not always written as it was
// read: a missing or null kind is filled in.
void TestEventRecord::unreadableRecordsStayAsRead_data()
{
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QJsonObject>("writtenAgain");

    // Nested on purpose, with a number, a text and a null inside an array, so that a payload kept
    // only at its top level would show up as a difference.
    const QJsonObject object{{"title", "Later"},
                             {"nested", QJsonObject{{"a", QJsonArray{1, "b", QJsonValue()}}}}};
    const QJsonArray objects{QJsonObject{{"id", "X1"}}, QJsonObject{{"id", QJsonValue()}}};
    QTest::newRow("type of a later version")
        << recordJson("TODO", "ADD_TODO", object) << "TODO" << recordJson("TODO", "ADD_TODO", object);
    QTest::newRow("array payload") << recordJson("TODO", "ADD_TODOS", objects) << "TODO"
                                   << recordJson("TODO", "ADD_TODOS", objects);
    // The record has no object_id, is read with kind "SESSION", and is written with that kind in
    // place. The type "ADD_TODO" stays as it was.
    QTest::newRow("no kind reads as a session") << recordJson(QJsonValue::Undefined, "ADD_TODO", object)
                                                << "SESSION" << recordJson("SESSION", "ADD_TODO", object);
    QTest::newRow("null kind reads as a session") << recordJson(QJsonValue(), "ADD_TODO", object) << "SESSION"
                                                  << recordJson("SESSION", "ADD_TODO", object);
    QTest::newRow("type in lower case") << recordJson("SESSION", "add_session", object) << "SESSION"
                                        << recordJson("SESSION", "add_session", object);
    // Known types whose payload has not their shape keep kind, type and payload.
    const QJsonObject taskWithoutName =
        objectOf(written(sample(EventObject::Session(SessionType::AddSession{sampleTask()}))))
            .value(u"payload")
            .toObject();
    // The payload taken above still has its name; only this copy loses it. The row therefore
    // differs from a readable session in one member, and that alone makes the reader fall back to
    // an unknown payload.
    QJsonObject missingName = taskWithoutName;
    missingName.remove(u"name"_qs);
    QTest::newRow("session without a name") << recordJson("SESSION", "ADD_SESSION", missingName) << "SESSION"
                                            << recordJson("SESSION", "ADD_SESSION", missingName);
    QTest::newRow("status without its project")
        << recordJson("SESSION_STATUS", "REST", QJsonObject{{"id", "S9"}}) << "SESSION_STATUS"
        << recordJson("SESSION_STATUS", "REST", QJsonObject{{"id", "S9"}});
    QTest::newRow("profiles as an object") << recordJson("PROFILE", "ADD_PROFILES", object) << "PROFILE"
                                           << recordJson("PROFILE", "ADD_PROFILES", object);
    // The numbers are not turned into the texts "1" and "2": the list does not fit, and the
    // payload is kept with its numbers.
    QTest::newRow("deleted ids that are not texts")
        << recordJson("PROFILE", "DELETE_PROFILES", QJsonObject{{"ids", QJsonArray{1, 2}}}) << "PROFILE"
        << recordJson("PROFILE", "DELETE_PROFILES", QJsonObject{{"ids", QJsonArray{1, 2}}});
    QTest::newRow("setting as an array") << recordJson("SETTING", "EDIT_SETTING", objects) << "SETTING"
                                         << recordJson("SETTING", "EDIT_SETTING", objects);
}

void TestEventRecord::unreadableRecordsStayAsRead()
{
    QFETCH(const QJsonObject, json);
    QFETCH(QString, kind);
    QFETCH(QJsonObject, writtenAgain);
    const EventSource event = eventSourceFromJson(json);
    const UnknownMetadata* unknown = event.payload.unknown();
    // QVERIFY leaves the test when the pointer is null, so the lines below may use it.
    QVERIFY(unknown);
    QCOMPARE(event.localEventId, sampleLocalId);
    QCOMPARE(event.originEventId, sampleOriginId);
    QCOMPARE(unknown->objectId, kind);
    QCOMPARE(unknown->type, json.value(u"type").toString());
    // The JSON form of the payload decides which member holds it: an object fills the dictionary,
    // an array of objects fills the array, and the other stays empty.
    QCOMPARE(unknown->dictionary.has_value(), json.value(u"payload").isObject());
    QCOMPARE(unknown->array.has_value(), json.value(u"payload").isArray());

    const QJsonObject again = *eventSourceToJson(event);
    QCOMPARE(again, writtenAgain);
    // Filling in a kind happens once at most. A record read without one already holds "SESSION"
    // after the first read, so writing and reading it again changes nothing more.
    QVERIFY(eventSourceFromJson(again) == event);
}

// Starts from a session deletion with the payload {"id":"S1"} and, in most rows, spoils a single
// member, so each row shows that this one defect is enough to lose the record.
void TestEventRecord::lastResort_data()
{
    QTest::addColumn<QJsonObject>("json");
    const QJsonObject payload{{"id", "S1"}};
    auto without = [&](const char* key) {
        QJsonObject json = recordJson("SESSION", "DELETE_SESSION", payload);
        json.remove(QString::fromLatin1(key));
        return json;
    };
    // Inserting under a key that exists replaces its value, so the record keeps its other members.
    auto with = [&](const char* key, const QJsonValue& value) {
        QJsonObject json = recordJson("SESSION", "DELETE_SESSION", payload);
        json.insert(QString::fromLatin1(key), value);
        return json;
    };
    QTest::newRow("payload missing") << without("payload");
    QTest::newRow("payload null") << with("payload", QJsonValue());
    QTest::newRow("payload a number") << with("payload", 7);
    QTest::newRow("payload a text") << with("payload", "S1");
    // One element that is not an object spoils the whole array; the good object before it is not
    // kept. Compare the "array payload" row above, where each element is an object.
    QTest::newRow("payload an array holding a text") << with("payload", QJsonArray{payload, "S2"});
    QTest::newRow("unknown type, payload a number") << recordJson("TODO", "ADD_TODO", 7);
    QTest::newRow("local id missing") << without("local_event_id");
    QTest::newRow("origin id a number") << with("origin_event_id", 12);
    QTest::newRow("type missing") << without("type");
    // A kind of the wrong JSON type is treated more strictly than a null or missing one, which
    // reads as "SESSION".
    QTest::newRow("kind a number") << with("object_id", 3);
    QTest::newRow("empty object") << QJsonObject();
}

// Nothing of the input survives here, not even ids that were readable. Both ids become the same
// new UUID, and the payload is an empty dictionary, not an absent one.
void TestEventRecord::lastResort()
{
    QFETCH(QJsonObject, json);
    const EventSource event = eventSourceFromJson(json);
    QVERIFY(upperUuid.match(event.localEventId).hasMatch());
    QCOMPARE(event.originEventId, event.localEventId);
    const UnknownMetadata* unknown = event.payload.unknown();
    QVERIFY(unknown);
    // The inner parentheses keep the commas between the braces from splitting the macro's
    // argument.
    QVERIFY(*unknown == (UnknownMetadata{u"UNKNOWN"_qs, u"UNKNOWN"_qs, ChangeDictionary{}, std::nullopt}));
    // Reading the same input twice gives two different ids, so two placeholders are never equal,
    // even when they come from the same record.
    QVERIFY(eventSourceFromJson(json).localEventId != event.localEventId);
    // Stored and passed on like any record: it reads back as itself.
    QVERIFY(eventSourceFromJson(*eventSourceToJson(event)) == event);
}

void TestEventRecord::statusCasesDifferOnlyInType()
{
    using Kind = SessionStatusType::Kind;
    // The payload is taken from a written StartSession event and then put under all four types.
    // Since it reads equally well under each, it carries no trace of the case.
    const QJsonObject payload = objectOf(written(sample(EventObject::SessionStatus(
                                             SessionStatusType::StartSession(sampleStatusPayload())))))
                                    .value(u"payload")
                                    .toObject();
    const QList<std::pair<const char*, Kind>> cases{{"SESSION", Kind::StartSession},
                                                    {"REST", Kind::StartRest},
                                                    {"ENDED", Kind::EndTimer},
                                                    {"PAUSE_SESSION", Kind::PauseSession}};
    for (const auto& [type, kind] : cases) {
        const EventSource event = eventSourceFromJson(recordJson("SESSION_STATUS", type, payload));
        const SessionStatusType* status = event.payload.sessionStatus();
        // The loop has no row names, so the type text serves as the failure message. The check
        // also guards the pointer used in the next two lines.
        QVERIFY2(status, type);
        QVERIFY(status->kind() == kind);
        QVERIFY(status->payload() == sampleStatusPayload());
    }
}

// Kind and type contradict each other here, and the type wins: "PROJECT" with "ADD_SESSION" is
// read as a session and written back with object_id "SESSION". Only for types the reader does not
// know is the given kind kept.
void TestEventRecord::kindOfAKnownTypeComesFromTheType()
{
    const QJsonObject json = recordJson("PROJECT", "ADD_SESSION", *encoder().encodeValue(sampleTask()));
    const EventSource event = eventSourceFromJson(json);
    QVERIFY(event.payload == EventObject::Session(SessionType::AddSession{sampleTask()}));
    QCOMPARE(eventSourceToJson(event)->value(u"object_id").toString(), u"SESSION"_qs);
}

void TestEventRecord::unknownWithoutPayloadWritesNone()
{
    // With neither dictionary nor array set, the record must lack the payload member altogether; a
    // null there would be a different record.
    const EventSource event = sample(
        EventObject::Unknown(UnknownMetadata{u"TODO"_qs, u"CLEAR_TODOS"_qs, std::nullopt, std::nullopt}));
    const QJsonObject json = *eventSourceToJson(event);
    QVERIFY(!json.contains(u"payload"));
    QCOMPARE(json.value(u"type").toString(), u"CLEAR_TODOS"_qs);
    QCOMPARE(json.value(u"object_id").toString(), u"TODO"_qs);
    // Its own form, which the record does not use, names every field it holds.
    const QJsonObject own = JSONEncoder{}.encodeValue(*event.payload.unknown())->toObject();
    // The metadata's own encoding uses objectId where the record uses object_id, and it leaves out
    // the two empty optionals. keys() returns sorted names, so the expected list must be sorted as
    // well.
    QCOMPARE(own.keys(), (QStringList{u"objectId"_qs, u"type"_qs}));
}

void TestEventRecord::writingFailsOnlyInThePayload()
{
    SessionTaskStruct task = sampleTask();
    // A default-constructed QDateTime is invalid and has no text form, which makes the write fail.
    task.endDate = QDateTime();
    const auto json = eventSourceToJson(sample(EventObject::Session(SessionType::AddSession{task})));
    QVERIFY(!json);
    // The path starts at the record's root and uses the JSON key end_date, not the member name
    // endDate, so it points to the place in the written form.
    QCOMPARE(json.error().path, u"payload.end_date"_qs);
}

void TestEventRecord::objectKindTextsComeBackUnchanged_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    using Kind = ObjectEnum::Kind;
    QTest::newRow("session") << u"SESSION"_qs << int(Kind::SESSION);
    QTest::newRow("status") << u"SESSION_STATUS"_qs << int(Kind::SESSION_STATUS);
    QTest::newRow("project") << u"PROJECT"_qs << int(Kind::PROJECT);
    QTest::newRow("profile") << u"PROFILE"_qs << int(Kind::PROFILE);
    QTest::newRow("setting") << u"SETTING"_qs << int(Kind::SETTING);
    QTest::newRow("other") << u"TODO"_qs << int(Kind::UNKNOWN);
    // Matching is case-sensitive: "session" is not the kind SESSION, and it comes back in lower
    // case.
    QTest::newRow("lower case") << u"session"_qs << int(Kind::UNKNOWN);
    QTest::newRow("empty") << QString() << int(Kind::UNKNOWN);
}

void TestEventRecord::objectKindTextsComeBackUnchanged()
{
    QFETCH(QString, text);
    QFETCH(int, kind);
    const ObjectEnum value = ObjectEnum::fromText(text);
    QCOMPARE(int(value.kind()), kind);
    QCOMPARE(value.text(), text);
}

// Runs on a QCoreApplication, so no display is needed. The .moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestEventRecord)
#include "test_event_record.moc"
