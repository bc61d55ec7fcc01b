/*
 * Checks the flat status record that travels as JSON and its conversion to and from the typed
 * status. JSON is decoded into SessionStatus, which keeps the type as free text;
 * toSessionStatusType turns that into one of four kinds plus a payload, filling a missing project
 * from the caller's fallback and refusing unknown types or bad timing. toSessionState then tells
 * which state such a status stands for at a given moment, and toSessionStatus leads back to the
 * flat form. The helpers build records with fixed UTC times, so no result depends on the machine's
 * clock or zone.
 */
#include "app/engine/SessionStatus.h"
#include "app/engine/types/SessionStatusType.h"
#include "platform/codable/Json.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>
#include <cmath>

using namespace kairu;
using Kind = SessionStatusType::Kind;

namespace {

// One fixed day in UTC, so that utc(9, 0, 0) is written as 2024-05-01T09:00:00Z whatever the local
// time zone.
QDateTime utc(int h, int m, int s)
{
    return QDateTime(QDate(2024, 5, 1), QTime(h, m, s), Qt::UTC);
}

Project work()
{
    return Project{QStringLiteral("P1"), QStringLiteral("Work"), 2.0, ProjectStatus::active,
                   ColorHash::three};
}

// Differs from work() in id, title, the third field and colour, so comparing whole projects shows
// which of the two a conversion picked.
Project fallback()
{
    return Project{QString(), QStringLiteral("General"), std::nullopt, ProjectStatus::active, ColorHash::one};
}

// Sets the optional fields too, so the JSON written from it must show twelve keys.
SessionStatus fullStatus()
{
    SessionStatus s;
    s.type = QStringLiteral("PAUSE_SESSION");
    s.id = QStringLiteral("S1");
    s.name = QStringLiteral("Write report");
    s.project = work();
    s.projectId = QStringLiteral("P1");
    s.notes = QStringLiteral("outline first");
    s.startDate = utc(9, 0, 0);
    s.durationSecond = 1500;
    s.pauseDate = utc(9, 10, 0);
    // With a fraction in it, a buffer cut to whole seconds would come back as 42 and fail the
    // comparison.
    s.pauseBuffer = 42.5;
    s.meta = QList<SessionMeta>{SessionMeta{SessionMetaType::PAUSE, utc(9, 2, 0), utc(9, 2, 42)}};
    s.actorId = QStringLiteral("A7");
    return s;
}

// Leaves the optional fields unset and pauseBuffer at its default, so the JSON written from it has
// six keys.
SessionStatus minimalStatus(const QString& type)
{
    SessionStatus s;
    s.type = type;
    s.id = QStringLiteral("S2");
    s.name = QStringLiteral("Read");
    s.startDate = utc(10, 0, 0);
    s.durationSecond = 1500;
    return s;
}

// The JSON twin of minimalStatus("SESSION"), written by hand. It must stay readable as it is:
// readingRejects changes one key in it and takes the refusal as proof against that key alone.
QJsonObject minimalJson()
{
    return QJsonObject{{"type", "SESSION"},       {"id", "S2"},
                       {"name", "Read"},          {"start_date", "2024-05-01T10:00:00Z"},
                       {"duration_second", 1500}, {"pause_buffer", 0}};
}

} // namespace

class TestSessionStatus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void flatRecordRoundTripsWithSnakeCaseKeys();
    void absentOptionalsWriteNoKeys();
    void readingRejects_data();
    void readingRejects();
    void payloadNeedsProjectAndMeta();
    void conversionFillsDefaultsAndDropsProjectId();
    void typedRoundTrip_data();
    void typedRoundTrip();
    void unknownTypeTextsGiveNoTypedStatus_data();
    void unknownTypeTextsGiveNoTypedStatus();
    void restoredState_data();
    void restoredState();
    void timingFromOutsideIsChecked_data();
    void timingFromOutsideIsChecked();
};

void TestSessionStatus::flatRecordRoundTripsWithSnakeCaseKeys()
{
    const SessionStatus status = fullStatus();
    const QByteArray bytes = toData(status);
    const QJsonObject object = QJsonDocument::fromJson(bytes).object();
    // QJsonObject::keys returns the keys sorted, so this list has to stay alphabetical; a new
    // field goes in at its sorted place.
    const QStringList keys{"actor_id",     "duration_second", "id",      "meta",       "name",       "notes",
                           "pause_buffer", "pause_date",      "project", "project_id", "start_date", "type"};
    QCOMPARE(object.keys(), keys);
    QCOMPARE(object["start_date"].toString(), "2024-05-01T09:00:00Z");
    QVERIFY(object["duration_second"].isDouble());
    QCOMPARE(object["pause_buffer"].toDouble(), 42.5);
    QCOMPARE(object["project"].toObject()["title"].toString(), "Work");
    const auto read = decoder().decode<SessionStatus>(bytes);
    QVERIFY2(read, qPrintable(read ? QString() : read.error().localizedDescription()));
    QVERIFY(*read == status);
}

void TestSessionStatus::absentOptionalsWriteNoKeys()
{
    const SessionStatus status = minimalStatus("SESSION");
    const QJsonObject object = QJsonDocument::fromJson(toData(status)).object();
    const QStringList keys{"duration_second", "id", "name", "pause_buffer", "start_date", "type"};
    // An unset optional leaves its key out; it is not written as null.
    QCOMPARE(object.keys(), keys);
    const auto read = decoder().decodeValue<SessionStatus>(object);
    QVERIFY(read);
    QVERIFY(!read->pauseDate);
    QVERIFY(*read == status);
    // Keys that name no field are ignored on reading.
    QJsonObject extra = minimalJson();
    extra["server_only"] = true;
    QVERIFY(decoder().decodeValue<SessionStatus>(extra));
}

void TestSessionStatus::readingRejects_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("value"); // undefined removes the key
    const QJsonValue removed(QJsonValue::Undefined);
    QTest::newRow("no type") << "type" << removed;
    QTest::newRow("no id") << "id" << removed;
    QTest::newRow("no name") << "name" << removed;
    QTest::newRow("no start date") << "start_date" << removed;
    QTest::newRow("no duration") << "duration_second" << removed;
    QTest::newRow("no pause buffer") << "pause_buffer" << removed;
    QTest::newRow("null start date") << "start_date" << QJsonValue(QJsonValue::Null);
    QTest::newRow("duration as text") << "duration_second" << QJsonValue("1500");
    // No rounding: 1500.5 is refused, not cut to 1500.
    QTest::newRow("fractional duration") << "duration_second" << QJsonValue(1500.5);
    // 1e300 is a whole number as a double but far above the qint64 limit of about 9.2e18, so a
    // test for a fraction alone would not stop it.
    QTest::newRow("huge duration") << "duration_second" << QJsonValue(1e300);
    // A valid ISO 8601 time, yet refused, while the same clock time ending in Z is read.
    QTest::newRow("start date with offset") << "start_date" << QJsonValue("2024-05-01T10:00:00+02:00");
    QTest::newRow("start date with blank") << "start_date" << QJsonValue("2024-05-01 10:00:00");
    QTest::newRow("impossible day") << "start_date" << QJsonValue("2024-02-30T10:00:00Z");
    // An optional key may be absent, but once present it must hold the right content; a bad value
    // isn't treated as absent.
    QTest::newRow("pause date not a date") << "pause_date" << QJsonValue("yesterday");
    QTest::newRow("buffer as text") << "pause_buffer" << QJsonValue("60");
    QTest::newRow("project as text") << "project" << QJsonValue("P1");
    QTest::newRow("meta not a list") << "meta" << QJsonValue(QJsonObject{});
}

void TestSessionStatus::readingRejects()
{
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);
    QJsonObject object = minimalJson();
    if (value.isUndefined())
        object.remove(key);
    else
        object[key] = value;
    QVERIFY(!decoder().decodeValue<SessionStatus>(object));
}

void TestSessionStatus::payloadNeedsProjectAndMeta()
{
    const SessionStatusPayload payload = fullStatus().toPayload(fallback());
    QJsonObject object = QJsonDocument::fromJson(toData(payload)).object();
    // The payload has no type key, because the kind is held beside it in SessionStatusType.
    QVERIFY(!object.contains("type"));
    QVERIFY(object.contains("project"));
    QVERIFY(object.contains("meta"));
    QVERIFY(*decoder().decodeValue<SessionStatusPayload>(object) == payload);
    // Both are optional in the flat record but required here. Each pass starts from a fresh copy,
    // so the two keys are shown to be required one by one.
    for (const char* key : {"project", "meta"}) {
        QJsonObject missing = object;
        missing.remove(key);
        QVERIFY2(!decoder().decodeValue<SessionStatusPayload>(missing), key);
    }
}

void TestSessionStatus::conversionFillsDefaultsAndDropsProjectId()
{
    SessionStatus status = minimalStatus("SESSION");
    // An id without a project isn't looked up: the payload gets the fallback project and the id is
    // dropped, so P9 is gone from the result.
    status.projectId = QStringLiteral("P9");
    const auto typed = status.toSessionStatusType(fallback());
    QVERIFY(typed);
    QCOMPARE(typed->kind(), Kind::StartSession);
    QVERIFY(typed->payload().project == fallback());
    QVERIFY(typed->payload().meta.isEmpty());
    QVERIFY(!typed->payload().projectId);

    const SessionStatus full = fullStatus();
    const SessionStatusPayload payload = full.toPayload(fallback());
    QVERIFY(payload.project == work());
    QCOMPARE(payload.meta.size(), 1);
    QCOMPARE(payload.pauseDate, full.pauseDate);
    QCOMPARE(payload.actorId, full.actorId);
}

void TestSessionStatus::typedRoundTrip_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("text");
    // The texts are the stored form of the kinds and have to match in both directions; renaming
    // one would leave records already written without a typed status.
    QTest::newRow("session") << Kind::StartSession << "SESSION";
    QTest::newRow("rest") << Kind::StartRest << "REST";
    QTest::newRow("ended") << Kind::EndTimer << "ENDED";
    QTest::newRow("paused") << Kind::PauseSession << "PAUSE_SESSION";
}

void TestSessionStatus::typedRoundTrip()
{
    QFETCH(Kind, kind);
    QFETCH(QString, text);
    SessionStatusPayload payload = fullStatus().toPayload(fallback());
    // The conversion to a typed status drops this id, so it is put in by hand; otherwise the later
    // checks on projectId would prove nothing.
    payload.projectId = QStringLiteral("P1");
    const SessionStatusType typed(kind, payload);
    QCOMPARE(typed.stringifiedType(), text);

    const SessionStatus flat = toSessionStatus(typed);
    QCOMPARE(flat.type, text);
    QVERIFY(flat.project && *flat.project == work());
    QVERIFY(flat.meta && flat.meta->size() == 1);
    QCOMPARE(flat.projectId, std::optional<QString>("P1"));

    const auto back = flat.toSessionStatusType(fallback());
    QVERIFY(back);
    QCOMPARE(back->kind(), kind);
    // The way out keeps the id and the way back loses it, so typed to flat to typed gives an equal
    // status only once projectId is cleared.
    SessionStatusPayload expected = payload;
    expected.projectId = std::nullopt;
    QVERIFY(back->payload() == expected);
    QVERIFY(!(back->payload() == payload));
    QVERIFY(*back == SessionStatusType(kind, expected));
}

void TestSessionStatus::unknownTypeTextsGiveNoTypedStatus_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("lower case") << "session";
    QTest::newRow("shortened") << "PAUSE";
    QTest::newRow("empty") << "";
}

void TestSessionStatus::unknownTypeTextsGiveNoTypedStatus()
{
    QFETCH(QString, text);
    const SessionStatus status = minimalStatus(text);
    // It still reads and writes as a record: the text is kept.
    const auto read = decoder().decode<SessionStatus>(toData(status));
    QVERIFY(read);
    QCOMPARE(read->type, text);
    QVERIFY(!status.toSessionStatusType(fallback()));
}

void TestSessionStatus::restoredState_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<double>("pauseBuffer");
    QTest::addColumn<qint64>("secondsAfterStart");
    QTest::addColumn<std::optional<SessionState>>("expected");
    using S = std::optional<SessionState>;
    QTest::newRow("session at its end")
        << Kind::StartSession << 0.0 << qint64(1500) << S(SessionState::session);
    QTest::newRow("session a second later")
        << Kind::StartSession << 0.0 << qint64(1501) << S(SessionState::session_end);
    // The end is start + duration + pause buffer, here 1500 + 300 = 1800 s, and the end itself
    // still counts as running; 1801 is past it.
    QTest::newRow("pauses move the end")
        << Kind::StartSession << 300.0 << qint64(1800) << S(SessionState::session);
    QTest::newRow("past the moved end")
        << Kind::StartSession << 300.0 << qint64(1801) << S(SessionState::session_end);
    QTest::newRow("rest running") << Kind::StartRest << 0.0 << qint64(10) << S(SessionState::rest);
    QTest::newRow("rest over") << Kind::StartRest << 0.0 << qint64(1501) << S(SessionState::rest_end);
    // A paused status doesn't run out: a day after the start, 86400 s against a length of 1500, it
    // is still paused.
    QTest::newRow("paused long after its end")
        << Kind::PauseSession << 0.0 << qint64(86400) << S(SessionState::session_paused);
    // An ended timer leaves nothing to restore, so the result is empty rather than idle.
    QTest::newRow("ended") << Kind::EndTimer << 0.0 << qint64(10) << S();
}

void TestSessionStatus::restoredState()
{
    QFETCH(Kind, kind);
    QFETCH(double, pauseBuffer);
    QFETCH(qint64, secondsAfterStart);
    QFETCH(std::optional<SessionState>, expected);
    SessionStatusPayload payload = minimalStatus("SESSION").toPayload(fallback());
    payload.pauseBuffer = pauseBuffer;
    const SessionStatusType typed(kind, payload);
    // The moment is an argument, so the edge of one second can be hit exactly without waiting.
    QVERIFY(toSessionState(typed, payload.startDate.addSecs(secondsAfterStart)) == expected);
}

// Timing from outside that would reach the clock text is dropped with a log line; sane edges pass.
void TestSessionStatus::timingFromOutsideIsChecked_data()
{
    QTest::addColumn<qint64>("durationSecond");
    QTest::addColumn<double>("pauseBuffer");
    QTest::addColumn<QDateTime>("startDate");
    QTest::addColumn<std::optional<QDateTime>>("pauseDate");
    QTest::addColumn<bool>("accepted");
    const QDateTime start = utc(10, 0, 0);
    const std::optional<QDateTime> none;
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("ordinary") << qint64(1500) << 30.0 << start << none << true;
    QTest::newRow("zero length") << qint64(0) << 0.0 << start << none << true;
    // The limit is inclusive: the constant itself passes, and one second more is refused further
    // down.
    QTest::newRow("exactly seven days") << maxStatusDurationSecond << 0.0 << start << none << true;
    QTest::newRow("paused") << qint64(1500) << 0.0 << start << std::optional(utc(10, 5, 0)) << true;
    QTest::newRow("negative length") << qint64(-1) << 0.0 << start << none << false;
    QTest::newRow("over seven days") << maxStatusDurationSecond + 1 << 0.0 << start << none << false;
    QTest::newRow("largest integer") << std::numeric_limits<qint64>::max() << 0.0 << start << none << false;
    QTest::newRow("negative buffer") << qint64(1500) << -1.0 << start << none << false;
    // Infinity is greater than zero, so a test for a negative buffer alone would let it in.
    QTest::newRow("infinite buffer") << qint64(1500) << inf << start << none << false;
    // Ordering comparisons with NaN are false, so a check such as buffer < 0 doesn't catch it; the
    // value has to be tested for being a number.
    QTest::newRow("buffer not a number") << qint64(1500) << std::nan("") << start << none << false;
    QTest::newRow("invalid start") << qint64(1500) << 0.0 << QDateTime() << none << false;
    // A present but invalid date is different from none, which is accepted.
    QTest::newRow("invalid pause date")
        << qint64(1500) << 0.0 << start << std::optional(QDateTime()) << false;
}

void TestSessionStatus::timingFromOutsideIsChecked()
{
    QFETCH(qint64, durationSecond);
    QFETCH(double, pauseBuffer);
    QFETCH(QDateTime, startDate);
    QFETCH(std::optional<QDateTime>, pauseDate);
    QFETCH(bool, accepted);
    // The four types share one timing rule, even ENDED, for which no state would be restored.
    for (const char* type : {"SESSION", "REST", "PAUSE_SESSION", "ENDED"}) {
        SessionStatus status = minimalStatus(type);
        status.durationSecond = durationSecond;
        status.pauseBuffer = pauseBuffer;
        status.startDate = startDate;
        status.pauseDate = pauseDate;
        // The expectation must be set before the call that logs. Qt Test fails the test if an
        // expected message doesn't arrive, so this also proves that the drop is logged for each
        // type.
        if (!accepted)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Dropped status " + QString(type)));
        QCOMPARE(status.toSessionStatusType(fallback()).has_value(), accepted);
        // sessionTimingProblem answers with a problem or nothing, so its negation means accepted;
        // it has to agree with the conversion in every row.
        QCOMPARE(!sessionTimingProblem(startDate, durationSecond, pauseDate, pauseBuffer), accepted);
    }
}

QTEST_GUILESS_MAIN(TestSessionStatus)
#include "test_session_status.moc"
