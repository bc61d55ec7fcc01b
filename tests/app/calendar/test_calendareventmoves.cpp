/*
 * Writes two events, one timed and one all-day, as .ics files into a temporary folder, lets a real
 * StoreCalendarManager load them, and moves them through the state manager or a drop. Results are
 * read back from the store, and for the all-day event from the file too. Loading and writing
 * finish later than the calls that start them, so init waits for the store to be idle and the
 * tests poll after each move, undo or redo. Teardown runs from the manager to the gateway to the
 * fixture, each using the one after it.
 */
#include "CalendarStateFixture.h"
#include "FakeFolderChooser.h"
#include "platform/calendarstore/IcsText.h"

#include "app/calendar/CalendarDropDelegate.h"
#include "app/calendar/StoreCalendarManager.h"
#include "platform/calendarstore/CalendarStore.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

using namespace kairu;
using namespace kairu::test;

namespace {

const QDate shownDay(2024, 5, 1);

QDateTime local(int hour, int minute)
{
    return QDateTime(shownDay, QTime(hour, minute));
}

// A file that cannot be opened gives empty bytes instead of an error, so a check that waits for
// some text in it just polls again.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Moves of the user's events written through the real gateway into .ics files of a temporary folder.
class TestCalendarEventMoves : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<CalendarStateFixture>();
        m_root = m_fixture->dir.filePath(QStringLiteral("calendars"));
        QDir().mkpath(m_root + QStringLiteral("/acct/work"));
        // The parts in single quotes are copied literally by the date format, and the rest prints
        // the time. The times are converted to UTC to match the trailing Z, so the event is at
        // 14:00 local time in whatever zone the test runs.
        writeReplacing(
            file(u"timed"_qs),
            icsFile(
                vevent(u"timed"_qs,
                       local(14, 0).toUTC().toString(u"'SUMMARY:Review\nDTSTART:'yyyyMMdd'T'HHmmss'Z'"_qs) +
                           local(15, 0).toUTC().toString(u"'\nDTEND:'yyyyMMdd'T'HHmmss'Z'"_qs))));
        // DTEND of an all-day event is exclusive in iCalendar, so an end of 2 May makes this a
        // single day, 1 May.
        writeReplacing(
            file(u"allday"_qs),
            icsFile(vevent(u"allday"_qs, QStringLiteral("SUMMARY:Offsite\nDTSTART;VALUE=DATE:20240501\n"
                                                        "DTEND;VALUE=DATE:20240502"))));
        // The folder and the settings are in place before the gateway is made, so its first load
        // already finds both files.
        m_fixture->defaults->setString(CalendarStore::folderKey(), m_root);
        m_fixture->appStateFixture.appState->setShowUserCalendar(true);
        // The length that an all-day event gets when it is dropped among the hours, used by the
        // drop test below.
        m_fixture->appStateFixture.appState->setDefaultCalendarDurationMinute(30);
        m_gateway = std::make_unique<StoreCalendarManager>(
            *m_fixture->appStateFixture.appState, m_fixture->defaults, m_fixture->appStateFixture.clock,
            m_fixture->appStateFixture.scheduler, std::make_shared<FakeFolderChooser>(), m_fixture->undo,
            m_fixture->toasts);
        QSignalSpy idle(&m_gateway->calendarStore(), &CalendarStore::idle);
        // The wait runs the event loop, which the load needs to make progress. A failure here
        // keeps the test itself from running on a half-loaded store.
        QVERIFY(idle.wait(20'000));
        m_fixture->appStateFixture.scheduler.advance(std::chrono::milliseconds(50));
        m_fixture->calendarManager = m_gateway.get();
        QCOMPARE(events().size(), 2);
    }

    void cleanup()
    {
        // The manager uses the gateway, and the gateway was built on the app state, clock and
        // scheduler of the fixture, so each has to go before what it depends on.
        m_fixture->manager.reset();
        m_gateway.reset();
        m_fixture.reset();
    }

    // A timed event moved an hour later is written so; undo writes its old times back, redo the new ones.
    void timedEventMoved()
    {
        CalendarStateManager& m = m_fixture->make();
        const CalendarEvent before = stored(u"timed"_qs);
        m.setState(CalendarState::editing(CalendarState::Calendar{record(before)}));
        // 15 * 60 is 900 minutes from midnight, so 15:00; the lower edge at 960 keeps the event
        // one hour long.
        m.setStartYLocation(15 * 60);
        m.setEndYLocation(16 * 60);
        m.handleSubmitEdit();
        QVERIFY(m.state().isIdle());
        // The store is read again on each try until the write has come through.
        QTRY_COMPARE_WITH_TIMEOUT(stored(u"timed"_qs).startDate, local(15, 0), 20'000);
        QCOMPARE(stored(u"timed"_qs).endDate, local(16, 0));
        QCOMPARE(m_fixture->undo.registered.size(), 1);
        m_fixture->undo.registered.first().first();
        QTRY_COMPARE_WITH_TIMEOUT(stored(u"timed"_qs).startDate, local(14, 0), 20'000);
        // Undo has to restore the times without losing the rest of the event, hence the look at
        // its title.
        QCOMPARE(stored(u"timed"_qs).title, QStringLiteral("Review"));
        m_fixture->undo.registered.first().second();
        QTRY_COMPARE_WITH_TIMEOUT(stored(u"timed"_qs).startDate, local(15, 0), 20'000);
        QVERIFY(m_fixture->toasts.messages().isEmpty());
    }

    // An all-day event dropped on the day becomes a timed one of the default length centred where it
    // landed; undo makes it all-day again in its file.
    void allDayEventDropped()
    {
        CalendarStateManager& m = m_fixture->make();
        CalendarDropDelegate delegate(local(12, 0), m, *m_gateway);
        // The drag carries the identifier that the store gave the event, which is looked up here,
        // and not the uid written in the file.
        const QString id = stored(u"allday"_qs).eventIdentifier;
        // 600 is 10:00 and becomes the middle of the event: half of the 30 minutes goes to each
        // side, giving 09:45 to 10:15.
        QVERIFY(delegate.performDrop(CalendarDropInfo{600, {{QStringLiteral("text/plain"), id.toUtf8()}}}));
        QTRY_VERIFY_WITH_TIMEOUT(!stored(u"allday"_qs).isAllDay, 20'000);
        QCOMPARE(stored(u"allday"_qs).startDate, local(9, 45));
        QCOMPARE(stored(u"allday"_qs).endDate, local(10, 15));
        // The file is polled on its own, because the store's answer alone does not prove what was
        // written to disk.
        QTRY_VERIFY_WITH_TIMEOUT(!fileBytes(file(u"allday"_qs)).contains("VALUE=DATE"), 20'000);
        m_fixture->undo.registered.first().first();
        QTRY_VERIFY_WITH_TIMEOUT(stored(u"allday"_qs).isAllDay, 20'000);
        QTRY_VERIFY_WITH_TIMEOUT(fileBytes(file(u"allday"_qs)).contains("DTSTART;VALUE=DATE:20240501"),
                                 20'000);
        QCOMPARE(stored(u"allday"_qs).title, QStringLiteral("Offsite"));
    }

    // An event gone from the store, or calendars no longer readable: nothing is written, the edit ends and
    // the toast says why.
    void unwritableMove_data()
    {
        QTest::addColumn<bool>("gone");
        QTest::addColumn<QString>("toast");
        QTest::newRow("gone") << true << "$calendar_event_gone";
        QTest::newRow("no access") << false << "$calendar_event_not_writable";
    }

    void unwritableMove()
    {
        QFETCH(bool, gone);
        QFETCH(QString, toast);
        CalendarStateManager& m = m_fixture->make();
        EventCalendarDomain moved = record(stored(u"timed"_qs));
        // Only the id is changed, so the record is otherwise valid and the failure comes from the
        // lookup.
        if (gone)
            moved.id = QStringLiteral("gone");
        else
            m_gateway->setAuthorizationStatus(CalendarAuthorizationStatus::denied);
        m.setState(CalendarState::editing(CalendarState::Calendar{moved}));
        m.setStartYLocation(15 * 60);
        m.setEndYLocation(16 * 60);
        m.handleSubmitEdit();
        QVERIFY(m.state().isIdle());
        QVERIFY(!m.currentEditedSessionStruct());
        QCOMPARE(m_fixture->toasts.messages().size(), 1);
        QCOMPARE(m_fixture->toasts.messages().first().message.source(), toast);
        // A move that was not written must not leave an undo entry, which would otherwise write
        // old times over an event that never changed.
        QVERIFY(m_fixture->undo.registered.isEmpty());
        // One of the rows set the status to denied, so it is invalidated before the store is read
        // again.
        m_gateway->invalidateCalendarAuthorizationStatus();
        QCOMPARE(stored(u"timed"_qs).startDate, local(14, 0));
    }

private:
    // Each event has its own file named after its uid, in the folder that init creates.
    QString file(const QString& uid) const { return m_root + QStringLiteral("/acct/work/") + uid + u".ics"; }
    QList<CalendarEvent> events()
    {
        // Spans from midnight of the day before to midnight two days after, so the moves made here
        // stay inside the window.
        return m_gateway->calendarStore().events({local(0, 0).addDays(-1), local(0, 0).addDays(2), {}});
    }
    // Without a match the result is a default event, whose start equals none of the expected
    // times, so a polling comparison keeps trying.
    CalendarEvent stored(const QString& uid)
    {
        for (const CalendarEvent& e : events())
            if (e.uid == uid)
                return e;
        return {};
    }
    // Both the calendar lookup and the conversion are dereferenced unchecked, so the event must
    // come from the store and its calendar must still be known there.
    EventCalendarDomain record(const CalendarEvent& e)
    {
        return *toEventCalendarDomain(e, *m_gateway->calendarStore().calendar(e.calendarIdentifier));
    }

    std::unique_ptr<CalendarStateFixture> m_fixture;
    QString m_root;
    std::unique_ptr<StoreCalendarManager> m_gateway;
};

QTEST_GUILESS_MAIN(TestCalendarEventMoves)
#include "test_calendareventmoves.moc"
