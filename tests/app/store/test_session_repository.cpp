/*
 * Pins down the rules of the session repositories: adding, versioned updates, deletion, and the
 * queries by title, time range, nearest session and focus time. Most tests work on the base
 * repository over a new store and a clock set by hand, and leave their rows unsaved, so they also
 * show that queries see pending changes. The last two cover what the others build on or replace:
 * the main and background repositories sharing one store, where a save carries rows from one
 * context to the other, and the in-memory mock with its canned answers.
 */
#include "SessionStoreFixture.h"

#include "app/store/BackgroundSessionTaskCoreDataRepository.h"
#include "app/store/BaseSessionTaskCoreDataRepository.h"
#include "app/store/MainActorSessionTaskCoreDataRepository.h"
#include "app/store/MockMainActorSessionTaskCoreDataRepository.h"
#include "platform/objectstore/StoreWorker.h"

#include <QTest>

using namespace kairu;
using namespace kairu::test;

namespace {

// Keeps the order of the records, so comparing the result with a list checks the sorting as well
// as the selection.
QStringList ids(const QList<SessionTaskStruct>& records)
{
    QStringList out;
    for (const SessionTaskStruct& record : records)
        out << record.id;
    return out;
}

template <class T> T waitFor(QFuture<T> future)
{
    future.waitForFinished();
    return future.result();
}

} // namespace

class TestSessionRepository : public QObject
{
    Q_OBJECT

private:
    // The repository is built on references to the fixture's context and to the clock, so it is
    // declared last and destroyed first.
    std::unique_ptr<SessionStoreFixture> m_fixture;
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<BaseSessionTaskCoreDataRepository> m_repo;

    // Leaves the rows pending in the context, without a save. A failed QVERIFY marks the test as
    // failed but returns from this helper alone, so the calling test still runs on.
    void add(const QList<SessionTaskStruct>& records)
    {
        for (const SessionTaskStruct& record : records)
            QVERIFY(m_repo->add(record, u"1"_qs));
    }

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<SessionStoreFixture>();
        m_clock = std::make_unique<ManualClock>(at("2024-01-03T12:00:00Z"));
        m_repo = std::make_unique<BaseSessionTaskCoreDataRepository>(*m_fixture->context, *m_clock);
    }

    // The repository goes before the context it refers to. The clock may stay, since init replaces
    // it when no repository is left.
    void cleanup()
    {
        m_repo.reset();
        m_fixture.reset();
    }

    void addThenGetRoundTrips()
    {
        // The quarter and three-quarter seconds show that dates keep their milliseconds on the way
        // through the store.
        SessionTaskStruct task = sessionTask(
            u"a"_qs, "2024-01-01T09:00:00.250Z", "2024-01-01T09:25:00.750Z", SessionTaskType::partialFocus,
            {pause("2024-01-01T09:05:00Z", "2024-01-01T09:06:00Z")}, u"Write"_qs, u"P1"_qs);
        task.notes = u"draft"_qs;
        auto added = m_repo->add(task, u"v1"_qs);
        QVERIFY(added);
        QCOMPARE(*added, task);
        QCOMPARE(m_repo->get(u"a"_qs), std::optional(task));
        // The version is passed beside the record instead of inside it, so it is read back from
        // the stored object.
        QCOMPARE(m_repo->getCoreDataObject(u"a"_qs)->version, std::optional(u"v1"_qs));
        QCOMPARE(m_repo->get(u"missing"_qs), std::nullopt);
    }

    void duplicateIdIsRefusedWithoutSecondRow_data()
    {
        QTest::addColumn<bool>("saveFirst");
        QTest::newRow("first add pending") << false;
        QTest::newRow("first add saved") << true;
    }

    void duplicateIdIsRefusedWithoutSecondRow()
    {
        QFETCH(bool, saveFirst);
        const auto task = sessionTask(u"a"_qs, "2024-01-01T09:00:00Z", "2024-01-01T09:25:00Z");
        QVERIFY(m_repo->add(task, u"1"_qs));
        if (saveFirst)
            QVERIFY(m_fixture->context->save());
        // The dates and the version differ from the first add, which shows that the id alone
        // decides and that a later version does not turn the add into an update.
        auto again =
            m_repo->add(sessionTask(u"a"_qs, "2024-01-02T09:00:00Z", "2024-01-02T09:25:00Z"), u"2"_qs);
        QVERIFY(!again);
        QCOMPARE(again.error(), SessionTaskError(SessionTaskError::duplicateId));
        QVERIFY(again.error().isSemantic());
        // The refused add must leave nothing behind in the context that would make this save fail
        // or write a second row.
        QVERIFY(m_fixture->context->save());
        QCOMPARE(ids(m_repo->getAll()), QStringList{u"a"_qs});
        // The range covers both days, so a second row would also be counted: 1500 seconds are the
        // 25 minutes of the first session, and both together would give 3000.
        QCOMPARE(
            m_repo->getTotalFocusSecondTimeBetween(at("2024-01-01T00:00:00Z"), at("2024-01-03T00:00:00Z")),
            1500.0);
    }

    void versionedUpdate_data()
    {
        QTest::addColumn<std::optional<QString>>("storedVersion");
        QTest::addColumn<QString>("givenVersion");
        QTest::addColumn<bool>("applies");
        QTest::newRow("later") << std::optional<QString>(u"1"_qs) << u"2"_qs << true;
        QTest::newRow("equal is stale") << std::optional<QString>(u"5"_qs) << u"5"_qs << false;
        QTest::newRow("earlier is stale") << std::optional<QString>(u"5"_qs) << u"4"_qs << false;
        // Versions are ordered as strings: "10" sorts before "9" because "1" comes before "9", so
        // it counts as earlier although the number is larger.
        QTest::newRow("compared as text: 9 rejects 10")
            << std::optional<QString>(u"9"_qs) << u"10"_qs << false;
        QTest::newRow("none stored takes any") << std::optional<QString>() << u"a"_qs << true;
        // A row without a version behaves as if it held the empty string: "a" sorts after that and
        // is applied, while an empty version is not later and is stale.
        QTest::newRow("none stored rejects empty") << std::optional<QString>() << QString() << false;
    }

    void versionedUpdate()
    {
        QFETCH(std::optional<QString>, storedVersion);
        QFETCH(QString, givenVersion);
        QFETCH(bool, applies);
        const auto original =
            sessionTask(u"a"_qs, "2024-01-01T09:00:00Z", "2024-01-01T09:25:00Z", SessionTaskType::fullFocus,
                        {pause("2024-01-01T09:05:00Z", "2024-01-01T09:06:00Z")}, u"Old"_qs, u"P"_qs);
        // add needs some version, so a row meant to have none gets "x" first and is then set to
        // NULL by a direct statement. That statement has no WHERE clause, which is fine as long as
        // this is the sole row.
        QVERIFY(m_repo->add(original, storedVersion.value_or(u"x"_qs)));
        if (!storedVersion)
            QVERIFY(m_fixture->context->change(u"SessionTask"_qs, u"UPDATE SessionTask SET version = NULL"_qs,
                                               {}));

        TemporarySessionTaskStructOptional overlay;
        overlay.id = u"a"_qs;
        overlay.name = u"New"_qs;
        overlay.meta = QList<SessionMeta>{}; // a new pause list is never applied here
        auto updated = m_repo->update(overlay, givenVersion);
        // Starts as a copy of the original, pause included. An accepted update changes the name
        // alone and a stale one changes nothing, so the final comparison serves both cases.
        SessionTaskStruct expected = original;
        if (applies) {
            QVERIFY(updated);
            expected.name = u"New"_qs;
            QCOMPARE(*updated, expected);
            QCOMPARE(m_repo->getCoreDataObject(u"a"_qs)->version, std::optional(givenVersion));
        } else {
            QVERIFY(!updated);
            QCOMPARE(updated.error(), SessionTaskError(SessionTaskError::staleVersion));
        }
        QCOMPARE(m_repo->get(u"a"_qs), std::optional(expected));
    }

    void fieldUpdateChangesWhatItIsGiven_data()
    {
        QTest::addColumn<QString>("givenVersion");
        QTest::addColumn<QString>("keptVersion");
        QTest::newRow("later: the row takes its version") << u"7"_qs << u"7"_qs;
        // The stored version is "5". The fields are written in this case too, but the row must not
        // go back to "3", or a later update could pass as new when it is not.
        QTest::newRow("earlier: the row keeps its own") << u"3"_qs << u"5"_qs;
    }

    // The caller chose the fields by their own versions: they change whatever the row's version, which only
    // ever moves forward; a pause list given replaces the stored one whole.
    void fieldUpdateChangesWhatItIsGiven()
    {
        QFETCH(QString, givenVersion);
        QFETCH(QString, keptVersion);
        const auto original =
            sessionTask(u"a"_qs, "2024-01-01T09:00:00Z", "2024-01-01T09:25:00Z", SessionTaskType::fullFocus,
                        {pause("2024-01-01T09:05:00Z", "2024-01-01T09:06:00Z")}, u"Old"_qs, u"P"_qs);
        QVERIFY(m_repo->add(original, u"5"_qs));
        TemporarySessionTaskStructOptional overlay;
        overlay.id = u"a"_qs;
        overlay.notes = u"New notes"_qs;
        // Unlike update, updateFields applies the list: these two pauses take the place of the
        // stored one and are not merged with it.
        overlay.meta = QList<SessionMeta>{pause("2024-01-01T09:10:00Z", "2024-01-01T09:12:00Z"),
                                          pause("2024-01-01T09:20:00Z", "2024-01-01T09:21:00Z")};

        auto updated = m_repo->updateFields(overlay, givenVersion);

        QVERIFY(updated);
        SessionTaskStruct expected = original;
        expected.notes = u"New notes"_qs;
        expected.meta = *overlay.meta;
        QCOMPARE(*updated, expected);
        QCOMPARE(m_repo->get(u"a"_qs), std::optional(expected));
        QCOMPARE(m_repo->getCoreDataObject(u"a"_qs)->version, std::optional(keptVersion));
        overlay.id = u"none"_qs;
        QCOMPARE(m_repo->updateFields(overlay, givenVersion).error(),
                 SessionTaskError(SessionTaskError::notFound));
    }

    void updateAndDeleteOfMissingId()
    {
        TemporarySessionTaskStructOptional overlay;
        overlay.id = u"none"_qs;
        QCOMPARE(m_repo->update(overlay, u"2"_qs).error(), SessionTaskError(SessionTaskError::notFound));
        QCOMPARE(m_repo->delete_(u"none"_qs).error(), SessionTaskError(SessionTaskError::notFound));
        // A failed update or deletion must not leave a change pending, which the next save would
        // otherwise write.
        QVERIFY(!m_fixture->context->hasChanges());
    }

    // Nothing is saved here, so the row is hidden by the pending deletion itself. The record comes
    // back as it was before, which lets the caller still use it.
    void deleteReturnsTheRecordAndHidesItAtOnce()
    {
        const auto task = sessionTask(u"a"_qs, "2024-01-01T09:00:00Z", "2024-01-01T09:25:00Z");
        add({task});
        QCOMPARE(*m_repo->delete_(u"a"_qs), task);
        QCOMPARE(m_repo->get(u"a"_qs), std::nullopt);
        QVERIFY(m_repo->getAll().isEmpty());
    }

    // The clock stands at 12:00. The rest record ended last, at 09:35, but is skipped as a break,
    // and the one that started at 11:50 is skipped because it ends at 12:10. A record of type
    // pause does count here, so the one ending at 09:30 wins.
    void lastSessionSkipsBreaksAndTheFuture()
    {
        add({sessionTask(u"focus"_qs, "2024-01-03T09:00:00Z", "2024-01-03T09:25:00Z"),
             sessionTask(u"pause"_qs, "2024-01-03T09:25:00Z", "2024-01-03T09:30:00Z", SessionTaskType::pause),
             sessionTask(u"rest"_qs, "2024-01-03T09:30:00Z", "2024-01-03T09:35:00Z", SessionTaskType::rest),
             sessionTask(u"future"_qs, "2024-01-03T11:50:00Z", "2024-01-03T12:10:00Z")});
        QCOMPARE(m_repo->getLastSession()->id, u"pause"_qs);
    }

    void titleQueries_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("projects");
        QTest::addColumn<std::optional<int>>("limit");
        QTest::addColumn<QStringList>("expected");
        // The empty string stands for the default category, the one a session has when no project
        // is given.
        const QStringList both = {QString(), u"P"_qs};
        QTest::newRow("case-insensitive")
            << u"READ"_qs << both << std::optional<int>() << QStringList{u"reading"_qs};
        QTest::newRow("non-ASCII case")
            << u"ÉCRIRE"_qs << both << std::optional<int>() << QStringList{u"ecrire"_qs};
        // "Reading notes" also contains an e, but it belongs to P and is left out by the category.
        QTest::newRow("default category only")
            << u"e"_qs << QStringList{QString()} << std::optional<int>() << QStringList{u"ecrire"_qs};
        QTest::newRow("no categories") << u"e"_qs << QStringList{} << std::optional<int>() << QStringList{};
        // Both titles contain an r. The later session comes first, so a limit of 1 keeps the one
        // of 2 January and drops the one of 1 January.
        QTest::newRow("limit") << u"r"_qs << both << std::optional<int>(1) << QStringList{u"reading"_qs};
        // The session without a name is in a wanted category and is still left out, as is the
        // named rest record.
        QTest::newRow("any title") << QString() << both << std::optional<int>()
                                   << QStringList{u"reading"_qs, u"ecrire"_qs};
    }

    void titleQueries()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, projects);
        QFETCH(std::optional<int>, limit);
        QFETCH(QStringList, expected);
        add({sessionTask(u"ecrire"_qs, "2024-01-01T09:00:00Z", "2024-01-01T09:25:00Z",
                         SessionTaskType::fullFocus, {}, u"Écrire la lettre"_qs),
             sessionTask(u"reading"_qs, "2024-01-02T09:00:00Z", "2024-01-02T09:25:00Z",
                         SessionTaskType::fullFocus, {}, u"Reading notes"_qs, u"P"_qs),
             sessionTask(u"rest"_qs, "2024-01-02T10:00:00Z", "2024-01-02T10:05:00Z", SessionTaskType::rest,
                         {}, u"Read a rest"_qs),
             sessionTask(u"untitled"_qs, "2024-01-02T11:00:00Z", "2024-01-02T11:25:00Z")});
        // An empty text in a row stands for the separate query that takes any title, not for a
        // search with an empty string.
        const auto found = text.isEmpty() ? m_repo->getActiveSessionWithAnyTitle(projects, limit)
                                          : m_repo->getActiveSessionWith(text, projects, limit);
        QCOMPARE(ids(found), expected);
    }

    // Both ends of the range are inclusive: a session that merely touches 10:00 or 12:00 is
    // selected, and one that misses by a millisecond is not.
    void intersectingRange_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("selected");
        // The range is 2024-01-02 10:00 to 12:00.
        QTest::newRow("ends at the range start")
            << u"e"_qs << u"2024-01-02T09:00:00Z"_qs << u"2024-01-02T10:00:00Z"_qs << true;
        QTest::newRow("starts at the range end")
            << u"s"_qs << u"2024-01-02T12:00:00Z"_qs << u"2024-01-02T12:30:00Z"_qs << true;
        QTest::newRow("covers the range")
            << u"c"_qs << u"2024-01-01T08:00:00Z"_qs << u"2024-01-03T08:00:00Z"_qs << true;
        QTest::newRow("inside") << u"i"_qs << u"2024-01-02T10:30:00Z"_qs << u"2024-01-02T11:00:00Z"_qs
                                << true;
        QTest::newRow("before") << u"b"_qs << u"2024-01-02T08:00:00Z"_qs << u"2024-01-02T09:59:59.999Z"_qs
                                << false;
        QTest::newRow("after") << u"a"_qs << u"2024-01-02T12:00:00.001Z"_qs << u"2024-01-02T13:00:00Z"_qs
                               << false;
        // The start at 13:00 lies after the range, so a test for start before the range's end and
        // end after its start would miss this record. It is selected because its end, 11:00, lies
        // inside.
        QTest::newRow("inverted, end inside")
            << u"v"_qs << u"2024-01-02T13:00:00Z"_qs << u"2024-01-02T11:00:00Z"_qs << true;
    }

    void intersectingRange()
    {
        QFETCH(QString, id);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(bool, selected);
        SessionTaskStruct task;
        task.id = id;
        // The format with milliseconds is needed for the rows that miss the range by 0.001
        // seconds.
        task.startDate = QDateTime::fromString(start, Qt::ISODateWithMs);
        task.endDate = QDateTime::fromString(end, Qt::ISODateWithMs);
        // A short record far away keeps the longest-span bound honest.
        add({task, sessionTask(u"other"_qs, "2023-06-01T09:00:00Z", "2023-06-01T09:01:00Z")});
        const auto found =
            m_repo->getSessionTaskIntersectingRange(at("2024-01-02T10:00:00Z"), at("2024-01-02T12:00:00Z"));
        QCOMPARE(ids(found), selected ? QStringList{id} : QStringList{});
    }

    void nearestLookups()
    {
        add({sessionTask(u"early"_qs, "2024-01-02T08:00:00Z", "2024-01-02T08:25:00Z"),
             sessionTask(u"rest"_qs, "2024-01-02T08:30:00Z", "2024-01-02T08:35:00Z", SessionTaskType::rest),
             sessionTask(u"late"_qs, "2024-01-02T10:00:00Z", "2024-01-02T10:25:00Z")});
        // The reference time is 09:00, whatever the variable is called. The latest end before it
        // is 08:35, of the rest record, so breaks count in this lookup; the earliest start after
        // it is 10:00.
        const QDateTime noon = at("2024-01-02T09:00:00Z");
        const auto around = m_repo->getNearestStartAndEndSessionBetweenDate(noon);
        QCOMPARE(around.end->id, u"rest"_qs);
        QCOMPARE(around.start->id, u"late"_qs);
        // The second date is the earliest end accepted, and it is inclusive: 08:36 shuts out the
        // record that ended at 08:35, while 08:35 lets it in.
        QCOMPARE(m_repo->getNearestEndSessionFromDate(noon, at("2024-01-02T08:36:00Z")), std::nullopt);
        QCOMPARE(m_repo->getNearestEndSessionFromDate(noon, at("2024-01-02T08:35:00Z"))->id, u"rest"_qs);
        // A session starting exactly at the given time counts as the nearest start.
        QCOMPARE(m_repo->getNearestStartSessionFromDate(at("2024-01-02T10:00:00Z"))->id, u"late"_qs);
    }

    // With the clock at 20:00 the window opens at 12:00, so the session from 11:00 to 11:30 is
    // out. At the other end there are ten seconds of grace: an end at 20:00:10 is accepted and one
    // at 20:00:11 is not. A date passed in moves the opening of the window, here to 10:00, and
    // leaves the far end as it was. Results come latest first.
    void last8Hours()
    {
        m_clock->set(at("2024-01-02T20:00:00Z"));
        add({sessionTask(u"old"_qs, "2024-01-02T11:00:00Z", "2024-01-02T11:30:00Z"),
             sessionTask(u"recent"_qs, "2024-01-02T13:00:00Z", "2024-01-02T13:30:00Z"),
             sessionTask(u"soon"_qs, "2024-01-02T19:50:00Z", "2024-01-02T20:00:10Z"),
             sessionTask(u"later"_qs, "2024-01-02T19:55:00Z", "2024-01-02T20:00:11Z")});
        auto found = m_repo->getLast8HourSessions();
        QVERIFY(found);
        QCOMPARE(ids(*found), (QStringList{u"soon"_qs, u"recent"_qs}));
        QCOMPARE(ids(*m_repo->getLast8HourSessions(at("2024-01-02T10:00:00Z"))),
                 (QStringList{u"soon"_qs, u"recent"_qs, u"old"_qs}));
    }

    // Focus time is added up day by day, each session being cut at midnight. For the pause across
    // midnight, each side has 1800 seconds of session and 600 of pause, which leaves 1200 a day
    // and 2400 in all.
    void focusTime_data()
    {
        QTest::addColumn<QList<SessionTaskStruct>>("records");
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("to");
        QTest::addColumn<double>("expected");
        const QDateTime monday = at("2024-01-01T00:00:00Z");
        const QDateTime wednesday = at("2024-01-03T00:00:00Z");
        QTest::newRow("across midnight of two counted days")
            << QList{sessionTask(u"a"_qs, "2024-01-01T23:30:00Z", "2024-01-02T00:30:00Z")} << monday
            << wednesday << 1800.0 + 1800.0;
        QTest::newRow("ending as the first day starts")
            << QList{sessionTask(u"a"_qs, "2023-12-31T23:00:00Z", "2024-01-01T00:00:00Z")} << monday
            << wednesday << 0.0;
        // The end date is Wednesday at 00:00, and the whole of that day is outside, so a session
        // at 09:00 adds nothing.
        QTest::newRow("day of the end never counts")
            << QList{sessionTask(u"a"_qs, "2024-01-03T09:00:00Z", "2024-01-03T10:00:00Z")} << monday
            << wednesday << 0.0;
        // Pauses are subtracted by the part that lies inside each day's piece.
        QTest::newRow("pause across midnight")
            << QList{sessionTask(u"a"_qs, "2024-01-01T23:30:00Z", "2024-01-02T00:30:00Z",
                                 SessionTaskType::fullFocus,
                                 {pause("2024-01-01T23:50:00Z", "2024-01-02T00:10:00Z")})}
            << monday << wednesday << (1800.0 - 600.0) + (1800.0 - 600.0);
        // 25 minutes less a pause of 5 leave 1200 seconds; a pause that shares its end with the
        // session is still subtracted.
        QTest::newRow("pause ending with the session")
            << QList{sessionTask(u"a"_qs, "2024-01-01T09:00:00Z", "2024-01-01T09:25:00Z",
                                 SessionTaskType::fullFocus,
                                 {pause("2024-01-01T09:20:00Z", "2024-01-01T09:25:00Z")})}
            << monday << wednesday << 1200.0;
        // Rest and pause records add nothing, while a session ended early counts for the time it
        // ran: 10 minutes, or 600 seconds.
        QTest::newRow("breaks and pause records do not count")
            << QList{sessionTask(u"r"_qs, "2024-01-01T09:00:00Z", "2024-01-01T09:05:00Z",
                                 SessionTaskType::rest),
                     sessionTask(u"p"_qs, "2024-01-01T10:00:00Z", "2024-01-01T10:05:00Z",
                                 SessionTaskType::pause),
                     sessionTask(u"e"_qs, "2024-01-01T11:00:00Z", "2024-01-01T11:10:00Z",
                                 SessionTaskType::endEarly)}
            << monday << wednesday << 600.0;
        // The start is 12:00. The session from 11:00 to 13:00 is not cut there and gives 7200
        // seconds, not 3600. The one from 08:00 to 09:00 had ended before the start and is left
        // out, although it is on the same day.
        QTest::newRow("began before the start on the same day counts whole")
            << QList{sessionTask(u"a"_qs, "2024-01-01T11:00:00Z", "2024-01-01T13:00:00Z"),
                     sessionTask(u"b"_qs, "2024-01-01T08:00:00Z", "2024-01-01T09:00:00Z")}
            << at("2024-01-01T12:00:00Z") << at("2024-01-02T00:00:00Z") << 7200.0;
    }

    void focusTime()
    {
        QFETCH(QList<SessionTaskStruct>, records);
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, to);
        QFETCH(double, expected);
        add(records);
        QCOMPARE(m_repo->getTotalFocusSecondTimeBetween(from, to), expected);
    }

    // The half hour before midnight belongs to the day before, so 1800 of the session's 3600
    // seconds count. The rest record of the same day adds nothing.
    void todayIncludesAfterMidnightPart()
    {
        m_clock->set(at("2024-01-02T15:00:00Z"));
        add({sessionTask(u"a"_qs, "2024-01-01T23:30:00Z", "2024-01-02T00:30:00Z"),
             sessionTask(u"r"_qs, "2024-01-02T09:00:00Z", "2024-01-02T09:05:00Z", SessionTaskType::rest)});
        QCOMPARE(m_repo->getTodayTotalFocusSecond(), 1800.0);
    }

    void mainAndBackgroundAgree()
    {
        // The worker has a context of its own over the same store, so unsaved changes on one side
        // are invisible to the other.
        StoreWorker worker(m_fixture->store);
        MainActorSessionTaskCoreDataRepository main(*m_fixture->context, *m_clock);
        BackgroundSessionTaskCoreDataRepository background(worker.context(), *m_clock);

        auto added = waitFor(
            background.add(sessionTask(u"bg"_qs, "2024-01-01T09:00:00Z", "2024-01-01T09:25:00Z"), u"1"_qs));
        QVERIFY(added);
        // Pending in the background context: seen there, not on the main context.
        QCOMPARE(waitFor(background.get(u"bg"_qs))->id, u"bg"_qs);
        QCOMPARE(main.get(u"bg"_qs), std::nullopt);
        // The save runs on the worker, like the other work on its context, and makes the row
        // visible to the main context.
        QVERIFY(waitFor(worker.run([&] { return worker.context().save(); })));
        QCOMPARE(ids(main.getAll(std::nullopt)), ids(waitFor(background.getAll())));
        QCOMPARE(main.get(u"bg"_qs)->id, u"bg"_qs);

        // Two updates in a row without waiting: the second applies only if its version sorts later.
        TemporarySessionTaskStructOptional first{u"bg"_qs, u"one"_qs};
        TemporarySessionTaskStructOptional second{u"bg"_qs, u"two"_qs};
        // The saved version is "1", so "2" would be accepted against it. It is refused because the
        // updates run in the order given and the first has already raised the pending row to "3".
        auto a = background.update(first, u"3"_qs);
        auto b = background.update(second, u"2"_qs);
        QVERIFY(waitFor(a));
        QCOMPARE(waitFor(b).error(), SessionTaskError(SessionTaskError::staleVersion));

        // A failure reaches the caller and the worker goes on serving.
        QCOMPARE(waitFor(background.delete_(u"none"_qs)).error(),
                 SessionTaskError(SessionTaskError::notFound));
        // The name from the first update is still there, so neither the stale update nor the
        // failed deletion changed the row.
        QCOMPARE(waitFor(background.get(u"bg"_qs))->name, u"one"_qs);
        QVERIFY(waitFor(worker.run([&] { return worker.context().save(); })));
    }

    void inMemoryRepository()
    {
        // The mock holds no store. It answers from two public members, a single record and a list,
        // which a test can set as it needs.
        MockMainActorSessionTaskCoreDataRepository mock(*m_clock);
        QCOMPARE(mock.get(u"x"_qs), std::nullopt);
        QCOMPARE(mock.getLastSession(), std::nullopt);
        QVERIFY(mock.getAll(std::nullopt).isEmpty());
        QCOMPARE(mock.getTodayTotalFocusSecond(), 0.0);
        QCOMPARE(toString(mock.sessionTaskStruct.type), toString(SessionTaskType::endEarly));
        QCOMPARE(mock.sessionTaskStruct.startDate, m_clock->now());
        const auto two = QList{sessionTask(u"a"_qs, "2024-01-01T09:00:00Z", "2024-01-01T09:25:00Z"),
                               sessionTask(u"b"_qs, "2024-01-01T10:00:00Z", "2024-01-01T10:25:00Z")};
        mock.sessionTaskStructArray = two;
        // The limit is ignored: the list comes back whole, both records of it.
        QCOMPARE(mock.getAll(1), two);
        const SessionTaskStruct before = mock.sessionTaskStruct;
        // Deletion gives back the single canned record, whatever id is passed, and takes nothing
        // out of the list. A test that needs the record gone has to change the list itself.
        QCOMPARE(*mock.delete_(u"a"_qs), before);
        QCOMPARE(mock.sessionTaskStructArray, two);
    }
};

QTEST_GUILESS_MAIN(TestSessionRepository)
#include "test_session_repository.moc"
