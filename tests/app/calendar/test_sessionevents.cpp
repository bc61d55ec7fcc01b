/*
 * Runs focus sessions through the calendar manager against a real folder of .ics files, and checks
 * what comes out in three places: the events held in memory, the files on disk, and the alerts or
 * toasts shown. init() lays out a new folder with the own calendar in it; a test may add files,
 * then calls open(), which builds the manager and waits until its store has read them. Timed steps
 * run on a scheduler that the tests advance by hand, while file work is done by a worker in real
 * time, so disk results are awaited with a timeout. Files meant to be there from the start must be
 * written before open().
 */
#include "FakeFolderChooser.h"
#include "RecordingUndo.h"
#include "app/settings/AppStateFixture.h"
#include "platform/calendarstore/IcsText.h"

#include "app/calendar/SessionEventNotes.h"
#include "app/calendar/StoreCalendarManager.h"
#include "app/calendar/types/SessionTaskCalendarSchema.h"
#include "app/design/types/AlertType.h"
#include "app/design/types/ToastManagable.h"
#include "app/settings/Defaults.h"
#include "platform/calendarstore/CalendarStore.h"
#include "platform/defaults/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <memory>

using namespace kairu;
using namespace kairu::test;

// QTest keeps row values by their meta type, and written_data() has a column of this enum.
Q_DECLARE_METATYPE(kairu::SessionTaskType)

namespace {

// Fixed in UTC, so that it agrees with the "20250310T..." texts written into the files whatever
// zone the machine is in. The app fixture is given the same moment.
const QDateTime nine(QDate(2025, 3, 10), QTime(9, 0), Qt::UTC);

// The project is always "Work", so an event made from the session is titled "Work: " and the name.
// The end follows from the length: 25 minutes from nine end at 9:25. There are no pauses, so the
// notes reach the event as plain "draft".
SessionTaskViewStruct focusSession(const QString& id, const QString& name, const QDateTime& start,
                                   int minutes, SessionTaskType type = SessionTaskType::fullFocus)
{
    SessionTaskViewStruct task;
    task.id = id;
    task.name = name;
    task.notes = QStringLiteral("draft");
    task.startDate = start;
    task.endDate = start.addSecs(minutes * 60);
    task.type = type;
    task.project.id = QStringLiteral("P");
    task.project.title = QStringLiteral("Work");
    return task;
}

} // namespace

// QTest calls init() and cleanup() around each test and each of its data rows. The tests of notes,
// numbers and schemas work on plain values and never call open(), so no manager exists while they
// run.
class TestSessionEvents : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A whole number keeps its ".0", and a fraction gets just as many digits as it takes to read
    // the same double back.
    void shortestDecimal_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 1500.0 << "1500.0";
        QTest::newRow("half") << 90.5 << "90.5";
        QTest::newRow("zero") << 0.0 << "0.0";
        // This double needs 17 significant digits; with one digit fewer the text would read back
        // as a different number.
        QTest::newRow("a third") << 100.0 / 3 << "33.333333333333336";
    }

    void shortestDecimal()
    {
        QFETCH(double, seconds);
        // The namespace is spelled out because this slot has the same name and would hide the
        // function inside the class.
        QTEST(kairu::shortestDecimal(seconds), "text");
    }

    // The totals come first only when the session was paused.
    void notes_data()
    {
        QTest::addColumn<QList<int>>("pauseSeconds"); // each pause from 9:05
        QTest::addColumn<int>("extraMs");             // a fraction of a second on the last pause
        QTest::addColumn<QString>("notes");
        QTest::newRow("no pause") << QList<int>{} << 0 << "draft";
        // The session lasts 30 minutes, 1800 s. Pauses of 120 and 180 s add up to 300, which
        // leaves 1500 s of focus.
        QTest::newRow("five minutes of pauses")
            << QList<int>{120, 180} << 0 << "total focus: 1500.0, total pause: 300.0 \n \n draft";
        // 90 s and 500 ms make 90.5 s of pause, and 1800 - 90.5 = 1709.5 s of focus.
        QTest::newRow("a fractional pause")
            << QList<int>{90} << 500 << "total focus: 1709.5, total pause: 90.5 \n \n draft";
    }

    void notes()
    {
        QFETCH(QList<int>, pauseSeconds);
        QFETCH(int, extraMs);
        SessionTaskViewStruct task = focusSession(QStringLiteral("S"), QStringLiteral("Essay"), nine, 30);
        QDateTime at = nine.addSecs(300);
        for (int seconds : pauseSeconds) {
            // Pauses are laid out with a minute between them, so they never overlap: 120 s from
            // 9:05 end at 9:07, and the next one starts at 9:08.
            task.meta.append({SessionMetaType::PAUSE, at, at.addSecs(seconds)});
            at = at.addSecs(seconds + 60);
        }
        // A row with extraMs needs at least one pause, as last() must not be called on an empty
        // list.
        if (extraMs)
            task.meta.last().endDate = task.meta.last().endDate.addMSecs(extraMs);
        QTEST(sessionEventNotes(task), "notes");
    }

    // A record whose fields are all absent changes nothing; a present alarm list replaces the old one.
    void schemaApplied()
    {
        StoreEvent event;
        event.title = QStringLiteral("Old");
        event.url = QStringLiteral("https://example.com");
        event.alarms = {StoreAlarm{-600.0, std::nullopt, StoreAlarmType::display, {}, {}}};
        QCOMPARE(SessionTaskCalendarSchemaOptional{}.appliedTo(event), event);
        SessionTaskCalendarSchemaOptional change;
        change.name = QStringLiteral("New");
        // An empty list is a value that is present, unlike nullopt, so it clears the alarms
        // instead of leaving them alone.
        change.alarms = QList<StoreAlarm>{};
        const StoreEvent changed = change.appliedTo(event);
        QCOMPARE(changed.title, QStringLiteral("New"));
        QVERIFY(changed.alarms.isEmpty());
        QCOMPARE(changed.url, event.url);
        const SessionTaskCalendarSchema whole{QStringLiteral("T"), nine, nine.addSecs(60),
                                              QStringLiteral("n"), true, std::nullopt,
                                              std::nullopt};
        // The schema has no link and no alarms. toOptional() must pass these on as absent, not as
        // empty values, or the event would lose the ones it has.
        const StoreEvent made = whole.toOptional().appliedTo(event);
        QCOMPARE(made.title, QStringLiteral("T"));
        QCOMPARE(made.url, event.url);
        QCOMPARE(made.alarms, event.alarms);
        QVERIFY(made.isAllDay);
    }

    void init();
    void cleanup();

    // Focus sessions are written into the own calendar, titled and timed as the session, not all day, with
    // no link or alarm; breaks and pauses are not.
    void written_data()
    {
        QTest::addColumn<SessionTaskType>("type");
        QTest::addColumn<bool>("written");
        QTest::newRow("full focus") << SessionTaskType::fullFocus << true;
        QTest::newRow("partial focus") << SessionTaskType::partialFocus << true;
        QTest::newRow("ended early") << SessionTaskType::endEarly << true;
        QTest::newRow("break") << SessionTaskType::rest << false;
        QTest::newRow("pause") << SessionTaskType::pause << false;
    }

    void written()
    {
        QFETCH(SessionTaskType, type);
        QFETCH(bool, written);
        StoreCalendarManager& manager = open();
        manager.addCalendarEventWithSessionTask(
            focusSession(QStringLiteral("S1"), QStringLiteral("Essay"), nine, 25, type),
            *manager.getIcloudCalendar());
        // Asked without waiting: the event has to be in memory as soon as the add returns, before
        // its file is written.
        const QList<CalendarEvent> events = manager.getSessionEvents(nine, nine.addSecs(3600));
        QCOMPARE(events.size(), written ? 1 : 0);
        if (!written)
            return;
        const CalendarEvent& event = events.first();
        // The title is put together from the project "Work" and the session name "Essay".
        QCOMPARE(event.title, QStringLiteral("Work: Essay"));
        QCOMPARE(event.startDate, nine);
        QCOMPARE(event.endDate, nine.addSecs(25 * 60));
        QCOMPARE(event.notes, QStringLiteral("draft"));
        QVERIFY(!event.isAllDay);
        QVERIFY(event.url.isEmpty());
        QVERIFY(event.alarms.isEmpty());
        QCOMPARE(event.sessionId, QStringLiteral("S1"));
        // On disk too, once the worker has written it, marked with the session.
        const QString file = m_root + QStringLiteral("/iCloud/kairu/kairu-session-S1.ics");
        // The file name comes from the session id, so S1 gives kairu-session-S1.ics.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(file), 20'000);
        QFile onDisk(file);
        QVERIFY(onDisk.open(QIODevice::ReadOnly));
        // The line breaks on both sides make this match a whole line. Without the last one, a mark
        // such as S10 would pass as S1.
        QVERIFY(onDisk.readAll().contains("\r\nX-KAIRU-SESSION-ID:S1\r\n"));
    }

    // Which event a session's delete removes: its own by UID or by its session mark wherever another program
    // moved it; an event of an older version by title within two minutes of the session; never another
    // session's.
    void deleted_data()
    {
        // "own" (its UID), "marked" (a plain UID, marked with the session), "legacy" (neither), "other" and
        // "marked other" (another session's UID or mark), with the title below
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("storedTitle");
        QTest::addColumn<int>("storedShiftSecs"); // the stored event against the session
        QTest::addColumn<bool>("removed");
        // A shift of 60 s stays inside the two minutes allowed for a match by title, while 86400 s
        // puts the event on the next day. An event tied to the session by UID or mark is removed
        // at either distance.
        QTest::newRow("its own, a minute off") << "own"
                                               << "Work: Essay" << 60 << true;
        QTest::newRow("its own, retitled") << "own"
                                           << "Renamed" << 0 << true;
        QTest::newRow("its own, another day") << "own"
                                              << "Work: Essay" << 86400 << true;
        QTest::newRow("legacy, a minute off") << "legacy"
                                              << "Work: Essay" << 60 << true;
        QTest::newRow("legacy, retitled") << "legacy"
                                          << "Renamed" << 0 << false;
        QTest::newRow("legacy, another day") << "legacy"
                                             << "Work: Essay" << 86400 << false;
        QTest::newRow("another session's of the same name") << "other"
                                                            << "Work: Essay" << 0 << false;
        QTest::newRow("marked, retitled") << "marked"
                                          << "Renamed" << 60 << true;
        QTest::newRow("marked, another day") << "marked"
                                             << "Work: Essay" << 86400 << true;
        QTest::newRow("marked for another session, same name") << "marked other"
                                                               << "Work: Essay" << 0 << false;
    }

    void deleted()
    {
        QFETCH(QString, stored);
        QFETCH(QString, storedTitle);
        QFETCH(int, storedShiftSecs);
        QFETCH(bool, removed);
        // "legacy", "marked" and "marked other" share the plain UID legacy-1, so what tells these
        // three apart is the mark line below.
        const QString uid = stored == u"own"     ? StoreCalendarManager::sessionEventUid(QStringLiteral("S1"))
                            : stored == u"other" ? StoreCalendarManager::sessionEventUid(QStringLiteral("S2"))
                                                 : QStringLiteral("legacy-1");
        // The text starts with a line break because it is joined directly to the DTEND value
        // through %4. Empty, it adds no line at all.
        const QString mark = stored == u"marked"         ? QStringLiteral("\nX-KAIRU-SESSION-ID:S1")
                             : stored == u"marked other" ? QStringLiteral("\nX-KAIRU-SESSION-ID:S2")
                                                         : QString();
        const QDateTime start = nine.addSecs(storedShiftSecs);
        // Written before open(), so that the store meets the event in its first load, as if it had
        // been there from an earlier run.
        writeReplacing(
            m_root + QStringLiteral("/iCloud/kairu/event.ics"),
            icsFile(vevent(uid, QStringLiteral("SUMMARY:%1\nDTSTART:%2\nDTEND:%3%4")
                                    .arg(storedTitle, start.toString(u"yyyyMMdd'T'HHmmss'Z'"_qs),
                                         start.addSecs(1500).toString(u"yyyyMMdd'T'HHmmss'Z'"_qs), mark))));
        StoreCalendarManager& manager = open();
        // The range reaches two days ahead to take in the rows shifted by a day. Finding one event
        // here proves that it was loaded; otherwise a row that expects a removal would also pass
        // on an empty store.
        QCOMPARE(manager.getSessionEvents(nine.addDays(-1), nine.addDays(2)).size(), 1);
        // Nothing was added for this session before. The manager has only the passed id, title and
        // times to find the stored event with.
        manager.deleteCalendarEventWithSessionTask(
            focusSession(QStringLiteral("S1"), QStringLiteral("Essay"), nine, 25));
        QCOMPARE(manager.getSessionEvents(nine.addDays(-1), nine.addDays(2)).isEmpty(), removed);
        QTRY_COMPARE_WITH_TIMEOUT(QFile::exists(m_root + QStringLiteral("/iCloud/kairu/event.ics")), !removed,
                                  20'000);
    }

    // The generic writes: a new event with every field of the record, a change of the present fields only
    // (a present alarm list replaces the old one), no move to another calendar.
    void addAndEdit()
    {
        StoreCalendarManager& manager = open();
        const UserCalendar own = *manager.getIcloudCalendar();
        const QList<StoreAlarm> alarms{StoreAlarm{-600.0, std::nullopt, StoreAlarmType::display, {}, {}}};
        const SessionTaskCalendarSchema schema{QStringLiteral("Plan"),
                                               nine,
                                               nine.addSecs(1800),
                                               QStringLiteral("n"),
                                               false,
                                               QUrl(QStringLiteral("https://example.com/a")),
                                               alarms};
        // The add hands back a result that arrives later. Waiting with QTRY keeps the event loop
        // running meanwhile, and the result is read only once it is finished.
        auto added = manager.addCalendarEvent(schema, own);
        QTRY_VERIFY_WITH_TIMEOUT(added.isFinished(), 20'000);
        // The result holds either the event or an error, so the error's message is shown if the
        // store refuses.
        QVERIFY2(added.result(), qPrintable(added.result().error().message));
        const CalendarEvent made = *added.result();
        QCOMPARE(made.title, QStringLiteral("Plan"));
        QCOMPARE(made.url, QStringLiteral("https://example.com/a"));
        QCOMPARE(made.alarms, alarms);
        QCOMPARE(made.calendarIdentifier, own.calendarIdentifier);

        // Only the end and the alarms are set. The end moves from 9:30 to 10:00, and the title,
        // which is absent from the change, must still be "Plan" afterwards.
        SessionTaskCalendarSchemaOptional change;
        change.endDate = nine.addSecs(3600);
        change.alarms = QList<StoreAlarm>{};
        // nullopt names no target calendar, so the event stays where it is.
        auto edited = manager.editCalendarEvent(made, change, std::nullopt);
        QTRY_VERIFY_WITH_TIMEOUT(edited.isFinished(), 20'000);
        QVERIFY(edited.result());
        QCOMPARE(edited.result()->title, QStringLiteral("Plan"));
        QCOMPARE(edited.result()->endDate, nine.addSecs(3600));
        QVERIFY(edited.result()->alarms.isEmpty());

        // A different identifier is enough to ask for a move.
        UserCalendar other = own;
        other.calendarIdentifier = QStringLiteral("iCloud/other");
        // The change itself is empty, so the other calendar alone causes the refusal. It is known
        // at once: the result is finished on return, with no wait for the worker, and holds no
        // event.
        auto moved = manager.editCalendarEvent(*edited.result(), {}, other);
        QVERIFY(moved.isFinished());
        QVERIFY(!moved.result());
    }

    // A write nobody waits for tells its failure once, as a toast with the store's reason.
    void refusedWriteIsPosted()
    {
        StoreCalendarManager& manager = open();
        UserCalendar gone = *manager.getIcloudCalendar();
        // No folder of this name was made under the root, so the store has nowhere to put the
        // event.
        gone.calendarIdentifier = QStringLiteral("iCloud/gone");
        manager.addCalendarEventWithSessionTask(
            focusSession(QStringLiteral("S1"), QStringLiteral("Essay"), nine, 25), gone);
        // This add gives its caller no result to look at, so the toast is where the failure shows.
        // Neither init() nor cleanup() empties m_toasts, so a count of 1 also requires that the
        // tests run before this one posted nothing.
        QTRY_COMPARE_WITH_TIMEOUT(m_toasts.messages().size(), 1, 20'000);
        // The refused event must not stay behind in memory either.
        QVERIFY(manager.getSessionEvents(nine, nine.addSecs(3600)).isEmpty());
    }

    // A changed session leaves one event, the new one, even when its name and time changed.
    void updated()
    {
        StoreCalendarManager& manager = open();
        const SessionTaskViewStruct before =
            focusSession(QStringLiteral("S1"), QStringLiteral("Essay"), nine, 25);
        manager.addCalendarEventWithSessionTask(before, *manager.getIcloudCalendar());
        SessionTaskViewStruct after = before;
        after.name = QStringLiteral("Report");
        after.startDate = nine.addSecs(3600);
        after.endDate = after.startDate.addSecs(1800);
        // Both states are passed: the old one describes what is in the calendar, the new one what
        // shall be there. The session moves from 9:00 to 10:00 and its end from 9:25 to 10:30.
        manager.updateCalendarEventWithSessionTask(before, after);
        // The range covers the old time as well as the new, so an event left behind at 9:00 would
        // be counted.
        const QList<CalendarEvent> events = manager.getSessionEvents(nine.addDays(-1), nine.addDays(1));
        QCOMPARE(events.size(), 1);
        QCOMPARE(events.first().title, QStringLiteral("Work: Report"));
        QCOMPARE(events.first().startDate, after.startDate);
        // The worker writes removal and new file in order: one file, the new event's.
        QSignalSpy idle(&manager.calendarStore(), &CalendarStore::idle);
        QTRY_VERIFY_WITH_TIMEOUT(idle.count() > 0, 20'000);
        // Asked again once the store is idle, because finishing the file work must not bring the
        // old event back or add a second one.
        QCOMPARE(manager.getSessionEvents(nine.addDays(-1), nine.addDays(1)).size(), 1);
        QCOMPARE(manager.getSessionEvents(nine.addDays(-1), nine.addDays(1)).first().title,
                 QStringLiteral("Work: Report"));
    }

    // A session has one event, changed in place wherever another program moved it, with what that program
    // added to it; written again it is still one event, and no write fails.
    void changedInPlace_data()
    {
        QTest::addColumn<QString>("file"); // where the event is when the session changes
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QString>("operation");
        const QString own = StoreCalendarManager::sessionEventUid(QStringLiteral("S1"));
        const QString ownFile = QStringLiteral("iCloud/kairu/kairu-session-S1.ics");
        QTest::newRow("moved to another day") << ownFile << own << QString() << "update";
        QTest::newRow("in a file of another name")
            << "iCloud/kairu/moved.ics" << own << QString() << "update";
        // The UID "x" says nothing about the session, so the mark S1 is the one link to it.
        QTest::newRow("marked, under another UID") << "iCloud/kairu/x.ics"
                                                   << "x"
                                                   << "S1"
                                                   << "update";
        // The event lies outside the own calendar here and has to be changed there, not brought
        // back.
        QTest::newRow("moved to the user's calendar")
            << "iCloud/personal/e.ics" << own << QString() << "update";
        // Adding a session that already has an event must act as a change to that event, not make
        // a second one.
        QTest::newRow("added again") << ownFile << own << QString() << "add";
    }

    void changedInPlace()
    {
        QFETCH(QString, file);
        QFETCH(QString, uid);
        QFETCH(QString, mark);
        QFETCH(QString, operation);
        // Written by the app, then moved a day on by another program, which added an alarm.
        writeReplacing(m_root + QStringLiteral("/iCloud/personal/displayname.tmp"), "Personal");
        // QFile::rename does not replace an existing file. It works for every row because init()
        // starts each one with a new folder.
        QFile::rename(m_root + QStringLiteral("/iCloud/personal/displayname.tmp"),
                      m_root + QStringLiteral("/iCloud/personal/displayname"));
        // The session is on 10 March, the event in the file on 11 March. Its alarm counts from the
        // end, five minutes before 9:25. Sessions are written without alarms, so an alarm found
        // later shows that the event was changed in place and not written anew.
        writeReplacing(
            m_root + u'/' + file,
            icsFile(vevent(uid, QStringLiteral("SUMMARY:Work: Essay\nDTSTART:20250311T090000Z\n"
                                               "DTEND:20250311T092500Z%1\nBEGIN:VALARM\n"
                                               "ACTION:DISPLAY\nTRIGGER;RELATED=END:-PT5M\nEND:VALARM")
                                    .arg(mark.isEmpty() ? QString() : "\nX-KAIRU-SESSION-ID:" + mark))));
        StoreCalendarManager& manager = open();
        // Counted now and compared at the end, as toasts from earlier tests are still in the list.
        const qsizetype toasts = m_toasts.messages().size();
        const SessionTaskViewStruct before =
            focusSession(QStringLiteral("S1"), QStringLiteral("Essay"), nine, 25);
        SessionTaskViewStruct after = before;
        after.name = QStringLiteral("Report");
        after.startDate = nine.addSecs(3600);
        after.endDate = after.startDate.addSecs(1800);
        if (operation == "add")
            manager.addCalendarEventWithSessionTask(after, *manager.getIcloudCalendar());
        else
            manager.updateCalendarEventWithSessionTask(before, after);
        QSignalSpy idle(&manager.calendarStore(), &CalendarStore::idle);
        // Lets the worker finish the change before the reload, so that the reload reads the new
        // file and not the old one.
        QVERIFY(idle.wait(20'000));
        // From here on the events come from disk, so the checks below judge what was written and
        // not what was held in memory.
        manager.calendarStore().reload();
        QVERIFY(idle.wait(20'000));
        // The store is asked directly because the checks need its own alarm fields, and the
        // predicate's last part stays empty so that the event in iCloud/personal is found as well.
        QList<StoreEvent> events =
            manager.calendarStore().events(EventPredicate{nine.addDays(-2), nine.addDays(3), {}});
        QCOMPARE(events.size(), 1);
        QCOMPARE(events.first().title, QStringLiteral("Work: Report"));
        // The session's time wins over the other program's move: the event goes from 11 March back
        // to 10 March, 10:00 to 10:30.
        QCOMPARE(events.first().startDate, after.startDate);
        QCOMPARE(events.first().endDate, after.endDate);
        QCOMPARE(events.first().alarms.size(), 1);
        QVERIFY(events.first().alarms.first().relatedToEnd);
        QVERIFY(QFile::exists(m_root + u'/' + file));
        // Counted over both calendars, since a copy could have been written into the own calendar
        // while the event in the other one stayed.
        int files = 0;
        for (const QString& calendar : {QStringLiteral("/iCloud/kairu"), QStringLiteral("/iCloud/personal")})
            files += QDir(m_root + calendar).entryList({QStringLiteral("*.ics")}).size();
        QCOMPARE(files, 1);
        QCOMPARE(m_toasts.messages().size(), toasts);
    }

    // Names and notes of any content go through the file and come back as they were.
    void contentRoundTrips_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("line breaks") << "one\ntwo\n\nthree";
        // In iCalendar text the comma, the semicolon and the backslash have to be escaped, and a
        // colon separates a property's name from its value.
        QTest::newRow("separators") << "a, b; c\\d: e";
        // iCalendar folds lines longer than 75 octets, so this text is spread over well over a
        // thousand lines and has to be joined again without a gap.
        QTest::newRow("100 KiB") << QString(100 * 1024, u'x');
    }

    void contentRoundTrips()
    {
        QFETCH(QString, text);
        StoreCalendarManager& manager = open();
        SessionTaskViewStruct task = focusSession(QStringLiteral("S1"), text, nine, 25);
        task.notes = text;
        manager.addCalendarEventWithSessionTask(task, *manager.getIcloudCalendar());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_root + QStringLiteral("/iCloud/kairu/kairu-session-S1.ics")),
                                 20'000);
        // Reads the file back, so that the texts compared below have been through writing and
        // parsing.
        manager.calendarStore().reload();
        QSignalSpy idle(&manager.calendarStore(), &CalendarStore::idle);
        QVERIFY(idle.wait(20'000));
        const QList<CalendarEvent> events = manager.getSessionEvents(nine, nine.addSecs(3600));
        QCOMPARE(events.size(), 1);
        // The title is compared trimmed and the notes exactly. No row has blanks at either end, so
        // here both must equal the whole text.
        QCOMPARE(events.first().title, QStringLiteral("Work: ") + text.trimmed());
        QCOMPARE(events.first().notes, text);
    }

    // A session id of any content marks its event through the file and finds it again for the delete.
    void oddSessionIds_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("separators") << "a,b;c:d";
        QTest::newRow("backslash and line break") << "a\\b\nc";
        QTest::newRow("a path") << "../../escape";
    }

    void oddSessionIds()
    {
        QFETCH(QString, id);
        StoreCalendarManager& manager = open();
        const SessionTaskViewStruct task = focusSession(id, QStringLiteral("Essay"), nine, 25);
        manager.addCalendarEventWithSessionTask(task, *manager.getIcloudCalendar());
        QSignalSpy idle(&manager.calendarStore(), &CalendarStore::idle);
        // The first wait is for the write, the second for the reload. The id compared below has
        // thus been read from the file.
        QVERIFY(idle.wait(20'000));
        manager.calendarStore().reload();
        QVERIFY(idle.wait(20'000));
        const QList<CalendarEvent> events = manager.getSessionEvents(nine, nine.addSecs(3600));
        QCOMPARE(events.size(), 1);
        QCOMPARE(events.first().sessionId, id);
        // Renamed by the user, it is still the session's.
        SessionTaskViewStruct renamed = task;
        renamed.name = QStringLiteral("Other");
        manager.deleteCalendarEventWithSessionTask(renamed);
        QVERIFY(manager.getSessionEvents(nine, nine.addSecs(3600)).isEmpty());
        // Only .ics files are counted, as the calendar's displayname file stays in the folder.
        QTRY_COMPARE_WITH_TIMEOUT(
            QDir(m_root + QStringLiteral("/iCloud/kairu")).entryList({QStringLiteral("*.ics")}).size(), 0,
            20'000);
        // m_dir is the parent of the calendar root. An id with "../" in it must not have led to a
        // file there.
        QVERIFY(QDir(m_dir->path()).entryList({QStringLiteral("*.ics")}).isEmpty());
    }

    // The syncing alert at once; a second later the own calendar is made anew with one event per focus
    // session, and only then the success alert. Without an account for it, the error tells how many failed.
    void resync_data()
    {
        QTest::addColumn<bool>("withAccount");
        QTest::addColumn<int>("rounds");
        QTest::addColumn<int>("failingFile");    // the n-th new file written fails; 0: none
        QTest::addColumn<QString>("notWritten"); // the count the error alert gives; empty: success
        QTest::addColumn<bool>("otherFile");     // another program's file in the old calendar's folder
        QTest::addColumn<int>("failedRemovals"); // removals of files that fail; -1: every one
        QTest::addColumn<bool>("reused");        // the old calendar, emptied, takes the sessions
        QTest::newRow("re-created") << true << 1 << 0 << QString() << false << 0 << false;
        // The second finds the first's calendar by lookup, as nothing is cached yet, and leaves no duplicate.
        QTest::newRow("twice in a row") << true << 2 << 0 << QString() << false << 0 << false;
        // Three sessions are passed, one of them a break, so "2" means that no focus session could
        // be written.
        QTest::newRow("no account for it") << false << 1 << 0 << "2" << false << 0 << false;
        // The calendar's name file, then one file per focus session: the second session's fails.
        QTest::newRow("a session's write fails") << true << 1 << 3 << "1" << false << 0 << false;
        QTest::newRow("another program's file keeps the old calendar")
            << true << 1 << 0 << QString() << true << 0 << true;
        // One refused removal is enough to keep the old folder, which then takes the sessions. The
        // stray file must still be gone in the end, as exactly two .ics files are expected.
        QTest::newRow("a removal fails once") << true << 1 << 0 << QString() << false << 1 << true;
        QTest::newRow("the disk refuses every removal") << true << 1 << 0 << "2" << false << -1 << true;
        // A second own calendar, as a fault of an older version left it: it goes too.
        QTest::newRow("two own calendars") << true << 1 << 0 << QString() << false << 0 << false;
    }

    void resync()
    {
        QFETCH(bool, withAccount);
        // Made as Kairu's own file, so the re-sync may remove it. It lies at 7:00 on the same day,
        // inside the range read at the end, where it would show up as "Old" if it were left.
        writeReplacing(m_root + QStringLiteral("/iCloud/kairu/stray.ics"),
                       kairuIcsFile(vevent(QStringLiteral("stray"),
                                           QStringLiteral("SUMMARY:Old\nDTSTART:20250310T070000Z"))));
        // With the whole account folder gone there is no place for an own calendar, and
        // open(false) expects to find none.
        if (!withAccount)
            QVERIFY(QDir(m_root + QStringLiteral("/iCloud")).removeRecursively());
        // The second folder bears the same calendar name and holds an event with S1's UID. If it
        // stayed, there would be two own calendars.
        if (QByteArray(QTest::currentDataTag()) == "two own calendars") {
            writeReplacing(m_root + QStringLiteral("/iCloud/kairu2/displayname"), "Kairu: focus");
            writeReplacing(
                m_root + QStringLiteral("/iCloud/kairu2/old.ics"),
                kairuIcsFile(vevent(StoreCalendarManager::sessionEventUid(QStringLiteral("S1")),
                                    QStringLiteral("SUMMARY:Work: Essay\nDTSTART:20250310T090000Z"))));
        }
        QFETCH(bool, otherFile);
        // This is no calendar file, so the re-sync has to leave it, and with it the folder around
        // it.
        if (otherFile)
            writeReplacing(m_root + QStringLiteral("/iCloud/kairu/.sync-state"), "kept");
        StoreCalendarManager& manager = open(withAccount);
        QFETCH(int, failingFile);
        QFETCH(int, failedRemovals);
        // Shared and captured by value because the store still has the hook when this function
        // returns; cleanup() destroys the store later. Atomic because the file operations are the
        // worker's.
        auto files = std::make_shared<std::atomic<int>>(0);
        auto removals = std::make_shared<std::atomic<int>>(0);
        // Set after open(), so that both counts start with the re-sync's own file operations.
        manager.calendarStore().setFaultHook([files, failingFile, removals, failedRemovals](
                                                 FileOperation operation) -> std::optional<QString> {
            // Only new files count up, as && stops at any other operation. The first gives 1, so a
            // failingFile of 0 never matches.
            if (operation == FileOperation::createTemporary && ++*files == failingFile)
                return QStringLiteral("disk full");
            // With -1 every removal fails, uncounted. With 0 the first count, 1, is already too
            // high and none fails; with 1 only the first does.
            if (operation == FileOperation::unlink && (failedRemovals < 0 || ++*removals <= failedRemovals))
                return QStringLiteral("read-only file system");
            return std::nullopt;
        });
        // S1 runs from 9:00 to 9:25, the break S2 from 9:30 to 9:35 and S3 from 9:40 to 10:05. S3
        // ended early but still counts as focus, so two events are expected.
        const QList<SessionTaskViewStruct> sessions{
            focusSession(QStringLiteral("S1"), QStringLiteral("Essay"), nine, 25),
            focusSession(QStringLiteral("S2"), QStringLiteral("Walk"), nine.addSecs(1800), 5,
                         SessionTaskType::rest),
            focusSession(QStringLiteral("S3"), QStringLiteral("Report"), nine.addSecs(2400), 25,
                         SessionTaskType::endEarly)};
        QFETCH(int, rounds);
        for (int round = 0; round < rounds; ++round) {
            manager.initSessionEventsCalendar(sessions);
            // Also checked in the second round, where the alert has to go back from the first
            // round's outcome to syncing.
            QCOMPARE(m_app->appState->alert()->kind(), AlertType::Kind::appleCalendarSyncing);
            // 999 ms must change nothing. The one millisecond after it completes the second and
            // starts the work, so both sides of the limit are tested.
            m_app->scheduler.advance(std::chrono::milliseconds(999));
            QCOMPARE(m_app->appState->alert()->kind(), AlertType::Kind::appleCalendarSyncing);
            m_app->scheduler.advance(std::chrono::milliseconds(1));
            // The scheduler's time is set by hand but the disk work is not, so the end of the
            // re-sync is awaited in real time.
            QTRY_VERIFY_WITH_TIMEOUT(
                m_app->appState->alert()->kind() != AlertType::Kind::appleCalendarSyncing, 20'000);
        }
        QFETCH(QString, notWritten);
        QFETCH(bool, reused);
        // Never two own calendars, whatever failed.
        int ownCalendars = 0;
        for (const StoreCalendar& calendar : manager.calendarStore().calendars())
            ownCalendars += calendar.title == QStringLiteral("Kairu: focus") ? 1 : 0;
        QCOMPARE(ownCalendars, withAccount ? 1 : 0);
        // Unless the old calendar is reused its folder must be gone, which means the new calendar
        // lies in a folder of another name.
        QCOMPARE(QDir(m_root + QStringLiteral("/iCloud/kairu")).exists(), reused);
        QVERIFY(!QDir(m_root + QStringLiteral("/iCloud/kairu2")).exists());
        if (otherFile)
            QVERIFY(QFile::exists(m_root + QStringLiteral("/iCloud/kairu/.sync-state")));
        // The failing rows end here. The alert's text key and its argument are compared
        // separately, so the check does not depend on a translation.
        if (!notWritten.isEmpty()) {
            QCOMPARE(m_app->appState->alert()->kind(), AlertType::Kind::genericError);
            QCOMPARE(m_app->appState->alert()->title().source(),
                     QStringLiteral("$apple_calendar_sync_failed %@"));
            QCOMPARE(m_app->appState->alert()->title().arguments(), QStringList{notWritten});
            return;
        }
        QCOMPARE(m_app->appState->alert()->kind(), AlertType::Kind::appleCalendarSyncSuccess);
        const std::optional<UserCalendar> own = manager.getIcloudCalendar();
        QVERIFY(own);
        QCOMPARE(own->sourceIdentifier, QStringLiteral("iCloud"));
        QStringList titles;
        for (const CalendarEvent& event : manager.getSessionEvents(nine.addDays(-1), nine.addDays(1)))
            titles.append(event.title);
        // The break "Walk" was not written and the stray "Old" is gone, which leaves the two focus
        // sessions in order of their start.
        QCOMPARE(titles, (QStringList{"Work: Essay", "Work: Report"}));
        // The identifier is the calendar's path below the root, so joined to m_root it gives the
        // folder.
        QCOMPARE(QDir(m_root + u'/' + own->calendarIdentifier).entryList({QStringLiteral("*.ics")}).size(),
                 2);
    }

    // Files in the own calendar that Kairu did not make, or could not read whole, may hold what no one else
    // has: the re-sync writes the sessions beside them, leaves their bytes as they were and says so.
    void resyncLeavesFilesItDidNotMake_data()
    {
        QTest::addColumn<QStringList>("files"); // placed in the own calendar before the re-sync
        QTest::newRow("another program's event") << QStringList{"foreign"};
        QTest::newRow("Kairu's file, partly read") << QStringList{"partly read"};
        QTest::newRow("both, beside one of Kairu's") << QStringList{"foreign", "partly read", "ours"};
    }
    void resyncLeavesFilesItDidNotMake()
    {
        QFETCH(QStringList, files);
        const QString start = QStringLiteral("DTSTART:20250310T070000Z");
        // "foreign" is not made as Kairu's file. "partly read" is, but its COUNT is not a number,
        // so the event cannot be read whole. "ours" is Kairu's and readable, and therefore the
        // only one that may be removed.
        const QMap<QString, QByteArray> made{
            {QStringLiteral("foreign"), icsFile(vevent(QStringLiteral("f"), start))},
            {QStringLiteral("partly read"),
             kairuIcsFile(
                 vevent(QStringLiteral("p"), start + QStringLiteral("\nRRULE:FREQ=DAILY;COUNT=banana")))},
            {QStringLiteral("ours"), kairuIcsFile(vevent(QStringLiteral("o"), start))}};
        const QString folder = m_root + QStringLiteral("/iCloud/kairu/");
        for (const QString& file : files)
            writeReplacing(folder + file + QStringLiteral(".ics"), made.value(file));
        StoreCalendarManager& manager = open();
        manager.initSessionEventsCalendar(
            {focusSession(QStringLiteral("S1"), QStringLiteral("Essay"), nine, 25)});
        // The full second after which the re-sync starts its work, as resync() checks to the
        // millisecond.
        m_app->scheduler.advance(std::chrono::seconds(1));
        QTRY_VERIFY_WITH_TIMEOUT(m_app->appState->alert()->kind() != AlertType::Kind::appleCalendarSyncing,
                                 20'000);

        // Files of Kairu's own are removed and not reported: with all three placed, 3 - 1 = 2 are
        // kept.
        const qsizetype kept = files.size() - files.count(QStringLiteral("ours"));
        // The alert is of the error kind although the session does get written. Its text key
        // differs from the one for failed writes.
        QCOMPARE(m_app->appState->alert()->kind(), AlertType::Kind::genericError);
        QCOMPARE(m_app->appState->alert()->title().source(),
                 QStringLiteral("$apple_calendar_sync_kept_files %@"));
        QCOMPARE(m_app->appState->alert()->title().arguments(), QStringList{QString::number(kept)});
        for (const QString& file : files) {
            QFile onDisk(folder + file + QStringLiteral(".ics"));
            if (file == u"ours") {
                QVERIFY(!onDisk.exists());
                continue;
            }
            QVERIFY2(onDisk.open(QIODevice::ReadOnly), qPrintable(file));
            // Compared byte for byte, since even writing the same event out again could drop what
            // was not understood.
            QCOMPARE(onDisk.readAll(), made.value(file));
        }
        // The calendar that had to stay takes the sessions: still one own calendar.
        const std::optional<UserCalendar> own = manager.getIcloudCalendar();
        QVERIFY(own);
        QCOMPARE(own->calendarIdentifier, QStringLiteral("iCloud/kairu"));
        QStringList titles;
        for (const CalendarEvent& event : manager.getSessionEvents(nine.addDays(-1), nine.addDays(1)))
            titles.append(event.title);
        // Only looked for among the titles, as the events of the kept files lie on the same day
        // and may be listed beside it.
        QVERIFY(titles.contains(QStringLiteral("Work: Essay")));
    }

private:
    // Call it once the test's files are in place. The reference holds until cleanup() or another
    // open() replaces the manager.
    StoreCalendarManager& open(bool ownCalendar = true);

    // Holds the settings files and lasts for the whole run, while m_dir is replaced for each row.
    QTemporaryDir m_domains;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_root;
    std::unique_ptr<AppStateFixture> m_app;
    RecordingUndo m_undo;
    RecordingToastManager m_toasts;
    // Built from m_app, m_undo and m_toasts, so it must go before them. Being declared last, it is
    // also destroyed first.
    std::unique_ptr<StoreCalendarManager> m_manager;
};

// Prepares the folder and the settings but builds no manager, so that a test can still change the
// files. A folder with a displayname file stands for a calendar, and this one gets the name by
// which the manager knows its own.
void TestSessionEvents::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_root = m_dir->path() + QStringLiteral("/calendars");
    QDir().mkpath(m_root + QStringLiteral("/iCloud/kairu"));
    // Closed by its destructor when init() returns, so the name is on disk before a test calls
    // open().
    QFile name(m_root + QStringLiteral("/iCloud/kairu/displayname"));
    QVERIFY(name.open(QIODevice::WriteOnly));
    name.write(CalendarManager::calendarName().toUtf8());
    // Each test and row gets its own settings file, so no value carries over. In a test without
    // rows currentDataTag() is null, which fromUtf8() turns into an empty string.
    Defaults::setStandard(std::make_shared<UserDefaults>(
        m_domains.filePath(QStringLiteral("standard-%1.json").arg(QTest::currentTestFunction()) +
                           QString::fromUtf8(QTest::currentDataTag()))));
    m_app = std::make_unique<AppStateFixture>(nine);
}

// The order matters. The manager goes first, as it uses the fixture's state, clock and scheduler
// and works in the folder. Settings are flushed after both are gone, and the folder is deleted
// last, when no store works in it any more.
void TestSessionEvents::cleanup()
{
    m_manager.reset();
    m_app.reset();
    Defaults::standard()->flush();
    m_dir.reset();
}

StoreCalendarManager& TestSessionEvents::open(bool ownCalendar)
{
    // Has to be set before the manager is built, as its store takes the folder from these
    // settings.
    Defaults::standard()->setString(CalendarStore::folderKey(), m_root);
    // Must come before the manager, which is given the app state by reference just below.
    m_app->make();
    m_manager = std::make_unique<StoreCalendarManager>(
        *m_app->appState, Defaults::standard(), m_app->clock, m_app->scheduler,
        std::make_shared<FakeFolderChooser>(), m_undo, m_toasts);
    QSignalSpy idle(&m_manager->calendarStore(), &CalendarStore::idle);
    // QVERIFY and QCOMPARE leave the function with a bare return, which cannot compile where a
    // reference is returned. The lambda takes that return instead: a failure is recorded, but
    // open() itself goes on.
    [&] { QVERIFY(idle.wait(20'000)); }();
    // Runs what is due within 50 ms on the hand-driven scheduler before the own calendar is looked
    // up.
    m_app->scheduler.advance(std::chrono::milliseconds(50));
    [&] { QCOMPARE(m_manager->getIcloudCalendar().has_value(), ownCalendar); }();
    return *m_manager;
}

// The guiless main gives the tests a core application, and so an event loop for signals and waits,
// without needing a display. The .moc file is included because the Q_OBJECT class is defined in a
// .cpp file.
QTEST_GUILESS_MAIN(TestSessionEvents)
#include "test_sessionevents.moc"
