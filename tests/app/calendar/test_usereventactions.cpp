/*
 * Runs StoreCalendarManager against real .ics files in a temporary folder and checks what its
 * delete, edit and add actions do to the files, the alert, the sheet and the undo list. A test
 * writes its event files, calls open() to build the manager and wait until the store has read
 * them, then acts and looks at the disk or at the week's events. The clock and scheduler come from
 * the app fixture, while undo and toast recorders take what the manager reports. File changes
 * arrive later, so they are polled for up to 20 seconds, whereas alerts are checked straight after
 * the call. The last test needs no store and asks NullCalendarManager directly.
 */
#include "FakeFolderChooser.h"
#include "RecordingUndo.h"
#include "app/settings/AppStateFixture.h"
#include "platform/calendarstore/IcsText.h"

#include "app/calendar/StoreCalendarManager.h"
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
#include <memory>

using namespace kairu;
using namespace kairu::test;

namespace {

// The fixture's clock is set up with this instant, and it equals the DTSTART that writeEvent()
// puts in its events, 20250310T090000Z.
const QDateTime nine(QDate(2025, 3, 10), QTime(9, 0), Qt::UTC);

// A missing or unreadable file gives an empty array instead of a failure, so a test can poll this
// while the file is still absent.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestUserEventActions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    // A one-off event without attendees goes at once; undo brings its file back byte for byte (the same
    // event under the same identifier), redo removes it again.
    void simpleEventGoesWithUndo()
    {
        // The location, link and alarm give the byte comparison after undo something to lose: a
        // file rebuilt from fewer properties would differ.
        writeEvent(QStringLiteral("plain"), QStringLiteral("LOCATION:Room 4\nURL:https://example.com\n"
                                                           "BEGIN:VALARM\nACTION:DISPLAY\nTRIGGER:-PT10M\n"
                                                           "DESCRIPTION:x\nEND:VALARM"));
        StoreCalendarManager& manager = open();
        const QByteArray before = fileBytes(file(QStringLiteral("plain")));
        const CalendarEvent event = only(manager);
        manager.deleteCalendar(CalendarContextMenuModel{*toEventCalendarDomain(event, calendar(manager))});
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(file(QStringLiteral("plain"))), 20'000);
        QVERIFY(!manager.getEKEventById(event.eventIdentifier));
        // Each registered entry is a pair of callables: first undoes the removal, second redoes
        // it.
        QTRY_COMPARE_WITH_TIMEOUT(m_undo.registered.size(), 1, 20'000);
        QVERIFY(!m_app->appState->alert());

        m_undo.registered.first().first();
        QTRY_COMPARE_WITH_TIMEOUT(fileBytes(file(QStringLiteral("plain"))), before, 20'000);
        QTRY_VERIFY_WITH_TIMEOUT(manager.getEKEventById(event.eventIdentifier), 20'000);
        QCOMPARE(*manager.getEKEventById(event.eventIdentifier), event);

        m_undo.registered.first().second();
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(file(QStringLiteral("plain"))), 20'000);
    }

    // An undo over a file changed since the removal keeps the new file and says why.
    void undoOverAChangedFileIsRefused()
    {
        writeEvent(QStringLiteral("plain"), {});
        StoreCalendarManager& manager = open();
        const CalendarEvent event = only(manager);
        manager.deleteCalendar(CalendarContextMenuModel{*toEventCalendarDomain(event, calendar(manager))});
        // Both waits come before the rewrite. If the removal were still under way, it could take
        // the new file instead of the old one, and the undo would meet a different situation.
        QTRY_COMPARE_WITH_TIMEOUT(m_undo.registered.size(), 1, 20'000);
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(file(QStringLiteral("plain"))), 20'000);
        // The added LOCATION line makes the content differ from the removed file, which is what
        // the undo has to notice.
        writeEvent(QStringLiteral("plain"), QStringLiteral("LOCATION:elsewhere"));
        const QByteArray theirs = fileBytes(file(QStringLiteral("plain")));
        m_undo.registered.first().first();
        // The toast is awaited before the file is compared, so the comparison happens once the
        // undo has given its answer.
        QTRY_COMPARE_WITH_TIMEOUT(m_toasts.messages().size(), 1, 20'000);
        QCOMPARE(fileBytes(file(QStringLiteral("plain"))), theirs);
    }

    // A series' occurrence or a meeting asks first, with no undo; confirming removes that occurrence only,
    // cancelling removes nothing and clears the alert.
    void askedFirst_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<int>("left"); // events left in the week
        // The three occurrences fall on 10, 11 and 12 March, all inside the range of week().
        // Removing one leaves 2, cancelling leaves 3.
        const QString daily = QStringLiteral("RRULE:FREQ=DAILY;COUNT=3");
        // An attendee turns a one-off event into a meeting. It has a single occurrence, so
        // confirming leaves 0.
        const QString meeting = QStringLiteral("ATTENDEE:mailto:ana@example.com");
        QTest::newRow("daily, confirmed") << daily << true << 2;
        QTest::newRow("daily, cancelled") << daily << false << 3;
        QTest::newRow("meeting, confirmed") << meeting << true << 0;
        QTest::newRow("meeting, cancelled") << meeting << false << 1;
    }

    void askedFirst()
    {
        QFETCH(QString, lines);
        QFETCH(bool, confirm);
        QFETCH(int, left);
        writeEvent(QStringLiteral("asked"), lines);
        StoreCalendarManager& manager = open();
        const CalendarEvent event = only(manager);
        // Checks the row itself: an event that is neither recurring nor a meeting would be deleted
        // without the question tested here.
        QVERIFY(!StoreCalendarManager::isNotReccuringOrNotMeeting(event));
        manager.deleteCalendar(CalendarContextMenuModel{*toEventCalendarDomain(event, calendar(manager))});
        QVERIFY(m_app->appState->alert());
        QCOMPARE(m_app->appState->alert()->kind(), AlertType::Kind::deleteCalendarEvent);
        QCOMPARE(m_app->appState->alert()->event()->eventIdentifier, event.eventIdentifier);
        if (confirm) {
            // The deletion is called on the manager with the event carried by the alert, not
            // through a rendered button. The span limits it to this occurrence.
            const auto deleted =
                manager.deleteUserCalendarEvent(*m_app->appState->alert()->event(), CalendarSpan::thisEvent);
            QTRY_VERIFY_WITH_TIMEOUT(deleted.isFinished(), 20'000);
            QVERIFY(deleted.result());
        }
        // dismiss() returns the callable and the second pair of parentheses runs it. Both branches
        // pass here, so the alert is cleared after confirming too.
        m_app->appState->alert()->dismiss()();
        QVERIFY(!m_app->appState->alert());
        QCOMPARE(week(manager).size(), left);
        QVERIFY(m_undo.registered.isEmpty());
    }

    // An event gone since its menu opened, or no access, does nothing.
    void goneOrNoAccessDoesNothing()
    {
        writeEvent(QStringLiteral("plain"), {});
        StoreCalendarManager& manager = open();
        EventCalendarDomain record = *toEventCalendarDomain(only(manager), calendar(manager));
        // The rest of the record stays valid, so the unknown identifier is the one thing that
        // makes the deletion find nothing.
        record.id = QStringLiteral("gone");
        manager.deleteCalendar(CalendarContextMenuModel{record});
        QCOMPARE(week(manager).size(), 1);
        // Taken afresh with the real identifier, so that this time the denied status stops the
        // deletion and not a failed lookup.
        record = *toEventCalendarDomain(only(manager), calendar(manager));
        manager.setAuthorizationStatus(CalendarAuthorizationStatus::denied);
        manager.deleteCalendar(CalendarContextMenuModel{record});
        manager.invalidateCalendarAuthorizationStatus();
        QCOMPARE(week(manager).size(), 1);
        QVERIFY(!m_app->appState->alert());
        QVERIFY(m_undo.registered.isEmpty());
    }

    // The editor opens after the caller is done, with the event.
    void editSheetNextTurn()
    {
        writeEvent(QStringLiteral("plain"), {});
        StoreCalendarManager& manager = open();
        const CalendarEvent event = only(manager);
        manager.showEditCalendarModal(event);
        QVERIFY(!m_app->appState->sheet());
        // The sheet is set by work queued on the scheduler. Nothing shows until the due work is
        // run by hand.
        m_app->scheduler.runDue();
        QVERIFY(m_app->appState->sheet());
        QCOMPARE(m_app->appState->sheet()->payload<SheetType::EditCalendar>()->event, event);
    }

    // With a range exactly that range; without one, an hour from now; with the switch off, the permission
    // alert instead.
    void addSheet_data()
    {
        QTest::addColumn<bool>("withRange");
        QTest::addColumn<bool>("switchedOn");
        QTest::newRow("with a range") << true << true;
        QTest::newRow("without") << false << true;
        QTest::newRow("switched off") << true << false;
    }

    void addSheet()
    {
        QFETCH(bool, withRange);
        QFETCH(bool, switchedOn);
        StoreCalendarManager& manager = open();
        // open() turns the switch on, so the row's value has to be set after it.
        m_app->appState->setShowUserCalendar(switchedOn);
        // Half an hour, 09:00 to 09:30, which differs from the one-hour default and so tells the
        // two cases apart.
        const StartAndEndDate range{nine, nine.addSecs(1800)};
        manager.showAddCalendarModal(withRange ? std::optional(range) : std::nullopt);
        m_app->scheduler.runDue();
        // This row passes a range as well, so the missing sheet comes from the switch and not from
        // a missing range.
        if (!switchedOn) {
            QVERIFY(!m_app->appState->sheet());
            QCOMPARE(m_app->appState->alert()->kind(), AlertType::Kind::giveKairuPermissionToAccessCalendar);
            return;
        }
        const QDateTime now = m_app->clock.now();
        const StartAndEndDate expected = withRange ? range : StartAndEndDate{now, now.addSecs(3600)};
        QCOMPARE(m_app->appState->sheet()->payload<SheetType::AddCalendar>()->initialData, expected);
    }

    // Without calendars every write is refused with a reason, never answered as done; there is no own
    // calendar to remove, so its removal is no failure.
    void withoutCalendarsWritesAreRefused()
    {
        NullCalendarManager none;
        // Called through the base interface, as callers that do not know which manager they hold
        // would do.
        CalendarManager& manager = none;
        const SessionTaskCalendarSchema schema{
            QStringLiteral("Plan"), nine, nine.addSecs(60), {}, false, std::nullopt, std::nullopt};
        QVERIFY(!manager.addCalendarEvent(schema, std::nullopt).result());
        QVERIFY(!manager.editCalendarEvent(CalendarEvent{}, {}, std::nullopt).result());
        QVERIFY(!manager.deleteUserCalendarEvent(CalendarEvent{}, CalendarSpan::thisEvent).result());
        QVERIFY(!manager.getOrCreateiCloudCalendarIfNotExists().result());
        QVERIFY(manager.deleteKairuIcloudCalendar().result());
        QVERIFY(manager.getSessionEvents(nine, nine.addDays(1)).isEmpty());
    }

private:
    StoreCalendarManager& open();
    // The path mirrors the store's layout: the folders acct/work below the root form the calendar
    // identifier that calendar() looks up.
    QString file(const QString& uid) const { return m_root + QStringLiteral("/acct/work/") + uid + u".ics"; }
    void writeEvent(const QString& uid, const QString& lines)
    {
        // Extra lines follow DTEND after a newline. With none, the body ends at DTEND and has no
        // blank line. Writing the same uid again replaces the file.
        QString body = QStringLiteral("SUMMARY:Standup\nDTSTART:20250310T090000Z\nDTEND:20250310T093000Z");
        if (!lines.isEmpty())
            body += u'\n' + lines;
        writeReplacing(file(uid), icsFile(vevent(uid, body)));
    }
    QList<CalendarEvent> week(StoreCalendarManager& manager)
    {
        // Spans 9 March 09:00 to 16 March 09:00 UTC, wide enough for every event and occurrence
        // written here.
        return manager.calendarStore().events({nine.addDays(-1), nine.addDays(6), {}});
    }
    CalendarEvent only(StoreCalendarManager& manager)
    {
        const QList<CalendarEvent> events = week(manager);
        // An empty week gives a default event, so a failed load shows up in the test's later
        // checks and not as a read past the end of a list.
        return events.isEmpty() ? CalendarEvent{} : events.first();
    }
    StoreCalendar calendar(StoreCalendarManager& manager)
    {
        return *manager.calendarStore().calendar(QStringLiteral("acct/work"));
    }

    // Lives as long as the test object, unlike m_dir, so the settings files of all tests share one
    // folder for the whole run.
    QTemporaryDir m_domains;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_root;
    std::unique_ptr<AppStateFixture> m_app;
    RecordingUndo m_undo;
    RecordingToastManager m_toasts;
    // Declared last and therefore destroyed first, because the manager is built with references to
    // the app state, the undo and the toasts above.
    std::unique_ptr<StoreCalendarManager> m_manager;
};

void TestUserEventActions::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_root = m_dir->path() + QStringLiteral("/calendars");
    QDir().mkpath(m_root + QStringLiteral("/acct/work"));
    // Function name and data tag give each row its own settings file, so no value leaks from one
    // row to the next. Without data the tag is null and adds nothing.
    Defaults::setStandard(std::make_shared<UserDefaults>(
        m_domains.filePath(QStringLiteral("standard-%1.json").arg(QTest::currentTestFunction()) +
                           QString::fromUtf8(QTest::currentDataTag()))));
    m_app = std::make_unique<AppStateFixture>(nine);
    m_undo.reset();
}

void TestUserEventActions::cleanup()
{
    // The manager goes before the app fixture whose state, clock and scheduler it was given, and
    // the calendar folder is removed last.
    m_manager.reset();
    m_app.reset();
    Defaults::standard()->flush();
    m_dir.reset();
}

StoreCalendarManager& TestUserEventActions::open()
{
    // The folder must be in the settings before the manager is constructed, and the event files
    // must be written before open() for the first read to find them.
    Defaults::standard()->setString(CalendarStore::folderKey(), m_root);
    m_app->make();
    m_app->appState->setShowUserCalendar(true);
    m_manager = std::make_unique<StoreCalendarManager>(
        *m_app->appState, Defaults::standard(), m_app->clock, m_app->scheduler,
        std::make_shared<FakeFolderChooser>(), m_undo, m_toasts);
    QSignalSpy idle(&m_manager->calendarStore(), &CalendarStore::idle);
    // QVERIFY returns without a value when it fails, which a function returning a reference cannot
    // do, so it sits in a lambda. A timeout is recorded as a failure, but open() still carries on.
    [&] { QVERIFY(idle.wait(20'000)); }();
    // Moves the fake clock's scheduler on by 50 ms so that work due within that time has run
    // before the test starts.
    m_app->scheduler.advance(std::chrono::milliseconds(50));
    return *m_manager;
}

QTEST_GUILESS_MAIN(TestUserEventActions)
#include "test_usereventactions.moc"
