#include "CalendarStateFixture.h"
#include "RecordingCalendars.h"

#include "app/calendar/CalendarDropDelegate.h"

#include <QTest>

using namespace kairu;
using namespace kairu::test;

// Lets whole drops be data columns of the validation and drop tables.
Q_DECLARE_METATYPE(kairu::CalendarDropInfo)

namespace {

const QDate shownDay(2024, 5, 1);

// Local time on the shown day, since heights in the day view stand for local hours.
QDateTime local(int hour, int minute)
{
    return QDateTime(shownDay, QTime(hour, minute));
}

// A drag that offers HTML ahead of the text, so code that simply took the first format would get
// the wrong bytes.
CalendarDropInfo textDrop(double y, const QByteArray& text,
                          const QString& format = QStringLiteral("text/plain;charset=utf-8"))
{
    return CalendarDropInfo{y, {{QStringLiteral("text/html"), QByteArray("<b>no</b>")}, {format, text}}};
}

// An event in the work calendar: all-day from midnight to the next midnight, otherwise from 14:00
// to 15:00. Neither has the times a drop at height 600 gives, so a move shows.
CalendarEvent storedEvent(const QString& id, bool allDay)
{
    CalendarEvent event;
    event.eventIdentifier = id;
    event.calendarIdentifier = workCalendar().calendarIdentifier;
    event.title = QStringLiteral("Offsite");
    event.startDate = allDay ? QDateTime(shownDay, QTime(0, 0)) : local(14, 0);
    event.endDate = allDay ? QDateTime(shownDay.addDays(1), QTime(0, 0)) : local(15, 0);
    event.isAllDay = allDay;
    return event;
}

} // namespace

class TestCalendarDrop : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<CalendarStateFixture>();
        m_recording = std::make_unique<RecordingCalendars>();
        m_recording->defaultCalendar = workCalendar();
        m_recording->calendars = {workCalendar()};
        m_recording->events.insert(QStringLiteral("ALLDAY-1"), storedEvent(QStringLiteral("ALLDAY-1"), true));
        m_recording->events.insert(QStringLiteral("TIMED-1"), storedEvent(QStringLiteral("TIMED-1"), false));
        // Full access is the normal case; the row without access lowers it before make().
        m_recording->setAuthorizationStatus(CalendarAuthorizationStatus::fullAccess);
        // The fixture gets a plain pointer while this class keeps ownership, so the recorder has
        // to outlive the fixture.
        m_fixture->calendarManager = m_recording.get();
        // The default length sets both the height of the preview and the duration of a dropped
        // event: 30 minutes, or 15 to either side of the pointer.
        m_fixture->appStateFixture.appState->setDefaultCalendarDurationMinute(30);
    }
    void cleanup()
    {
        // The fixture goes first, because it points at the recorder.
        m_fixture.reset();
        m_recording.reset();
    }

    // The title dropped text gives, as the bytes came.
    void cleaning_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("title");
        // The first line gives the title. The checkbox marker is removed but the space after it
        // stays, hence the leading blank.
        QTest::newRow("two checklist lines") << QByteArray("- [ ] Buy milk\n- [ ] Call Ann") << " Buy milk";
        QTest::newRow("blank lines first") << QByteArray("\n  \n\nPlan\n\nReview") << "Plan";
        // The space left after the marker is the title; the next line is not used in its place.
        QTest::newRow("a marker and one space") << QByteArray("- [ ] \n- [ ] Next") << " ";
        // A line ends at a lone LF. CR does not end one, and the LF of a CR-LF pair does not
        // either, as the next row shows.
        QTest::newRow("CR alone") << QByteArray("One\rTwo\nThree") << "One\rTwo";
        QTest::newRow("CR-LF stays whole") << QByteArray("One\r\nTwo\nThree") << "One\r\nTwo";
        // A byte that is not valid UTF-8 becomes the replacement character, and the text around it
        // is kept.
        QTest::newRow("invalid UTF-8") << QByteArray("Caf\xff!") << QStringLiteral("Caf\uFFFD!");
        // With nothing but a marker and blanks, the text comes back whole, marker and line break
        // included.
        QTest::newRow("the marker alone") << QByteArray(" - [ ]\n") << " - [ ]\n";
        // The empty box is the marker that is removed; a ticked one stays in the title.
        QTest::newRow("a ticked box") << QByteArray("- [x] Done\n- [ ] Open") << "- [x] Done";
        QTest::newRow("markers inside") << QByteArray("a- [ ]b- [ ]- [ ]c") << "abc";
        // The length is given because a plain C string would end at the NUL.
        QTest::newRow("NUL") << QByteArray("a\0b", 3) << QString::fromUtf8("a\0b", 3);
        QTest::newRow("markup") << QByteArray("<script>x</script>") << "<script>x</script>";
        QTest::newRow("a path") << QByteArray("../../etc/passwd") << "../../etc/passwd";
        // 1 << 20 is 1,048,576 bytes: a long title is not cut.
        QTest::newRow("1 MiB on one line") << QByteArray(1 << 20, 'x') << QString(1 << 20, u'x');
    }

    void cleaning()
    {
        QFETCH(QByteArray, bytes);
        // QTEST compares the result with the "title" column of the current row.
        QTEST(CalendarDropDelegate::handleDroppedUTF8Text(bytes), "title");
    }

    // Text is taken whatever its charset parameter; a drag without text is refused.
    void validation_data()
    {
        QTest::addColumn<CalendarDropInfo>("info");
        QTest::addColumn<bool>("valid");
        QTest::newRow("utf-8 text") << textDrop(0, "x") << true;
        QTest::newRow("plain text") << textDrop(0, "x", QStringLiteral("text/plain")) << true;
        // The type is matched without regard to case or to the parameter after it.
        QTest::newRow("other charset")
            << textDrop(0, "x", QStringLiteral("Text/Plain; charset=utf-16")) << true;
        // Built by hand, because textDrop() would add a text format next to the HTML.
        QTest::newRow("html only") << CalendarDropInfo{0, {{QStringLiteral("text/html"), QByteArray("x")}}}
                                   << false;
        QTest::newRow("nothing") << CalendarDropInfo{} << false;
    }

    void validation()
    {
        QFETCH(CalendarDropInfo, info);
        QTEST(CalendarDropDelegate::validateDrop(info), "valid");
    }

    // Entering from idle shows the preview of the named event, or of a new one titled with the text;
    // without access an identifier is a title. In any other state nothing changes.
    void entered_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("access");
        QTest::addColumn<bool>("idle");
        QTest::addColumn<QString>("preview"); // "new <title>", "event <id>", or "" (unchanged)
        // Two spaces follow "new": one from the test's prefix, one left in the title after the
        // marker.
        QTest::newRow("text") << QByteArray("- [ ] Call Ann") << true << true << "new  Call Ann";
        QTest::newRow("an event's id") << QByteArray("ALLDAY-1") << true << true << "event ALLDAY-1";
        QTest::newRow("an id without access") << QByteArray("ALLDAY-1") << false << true << "new ALLDAY-1";
        // An identifier that finds no event is treated as ordinary text and becomes the title.
        QTest::newRow("an id of no event") << QByteArray("GONE-1") << true << true << "new GONE-1";
        QTest::newRow("while editing") << QByteArray("Call Ann") << true << false << "";
    }

    void entered()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, access);
        QFETCH(bool, idle);
        QFETCH(QString, preview);
        if (!access)
            m_recording->setAuthorizationStatus(CalendarAuthorizationStatus::denied);
        CalendarStateManager& m = m_fixture->make();
        // Puts the calendar in the middle of creating a session task, a state that a drag coming
        // in must not replace.
        if (!idle)
            m.setState(CalendarState::editing(CalendarState::CreatingSessionTask{}));
        // The date given supplies the day; the time of a drop comes from the pointer's height, not
        // from this noon.
        CalendarDropDelegate delegate(local(12, 0), m, *m_recording);
        delegate.dropEntered(textDrop(600, text));
        if (preview.isEmpty()) {
            QVERIFY(m.state().isAddingSessionTask());
            return;
        }
        const auto* edit = m.state().editVariant();
        QVERIFY(edit);
        if (const auto* creating = std::get_if<CalendarState::CreatingCalendar>(edit))
            QCOMPARE(u"new " + creating->title, preview);
        else if (const auto* event = std::get_if<CalendarState::Calendar>(edit))
            QCOMPARE(u"event " + event->event.id, preview);
        else
            QFAIL("neither a new event nor an event");
        // Entering is a preview, so nothing may have reached the calendars yet.
        QVERIFY(m_recording->added.isEmpty() && m_recording->edited.isEmpty());
    }

    // The preview follows the pointer in any state, one default event length high and centred on it;
    // leaving clears it.
    void movedAndLeft()
    {
        CalendarStateManager& m = m_fixture->make();
        m.setState(CalendarState::editing(CalendarState::CreatingSessionTask{}));
        CalendarDropDelegate delegate(local(12, 0), m, *m_recording);
        delegate.dropUpdated(textDrop(600, "x"));
        // Thirty minutes centred on 600 run from 585 to 615, one unit of height per minute.
        QCOMPARE(m.startYLocation(), 585.0);
        QCOMPARE(m.endYLocation(), 615.0);
        QVERIFY(m.state().isAddingSessionTask());
        delegate.dropExited(textDrop(600, "x"));
        QCOMPARE(m.startYLocation(), 0.0);
        QCOMPARE(m.endYLocation(), 0.0);
        // Leaving ends the state that was there before the drag too: the session task being
        // created is gone.
        QVERIFY(m.state().isIdle());
    }

    // A drop is accepted at once. Text becomes a new event where it landed; an all-day event's id makes it
    // a timed event of the default length centred there; a timed event's id changes nothing. The preview is
    // cleared after.
    void performed_data()
    {
        QTest::addColumn<CalendarDropInfo>("info");
        QTest::addColumn<QString>("added");  // the new event's title; empty: none
        QTest::addColumn<QString>("edited"); // the moved event's id; empty: none
        QTest::newRow("text") << textDrop(600, "Call Ann\nthen lunch") << "Call Ann"
                              << "";
        QTest::newRow("an all-day event's id") << textDrop(600, "ALLDAY-1") << ""
                                               << "ALLDAY-1";
        // Recognised as an existing event, so it does not become a title, and being timed already
        // it is not moved.
        QTest::newRow("a timed event's id") << textDrop(600, "TIMED-1") << ""
                                            << "";
        QTest::newRow("an id of no event") << textDrop(600, "GONE-1") << "GONE-1"
                                           << "";
        QTest::newRow("no text") << CalendarDropInfo{600, {{QStringLiteral("image/png"), QByteArray("x")}}}
                                 << ""
                                 << "";
    }

    void performed()
    {
        QFETCH(CalendarDropInfo, info);
        QFETCH(QString, added);
        QFETCH(QString, edited);
        CalendarStateManager& m = m_fixture->make();
        CalendarDropDelegate delegate(local(12, 0), m, *m_recording);
        // Called without dropEntered() before it, so a drop must work without a preview. It
        // returns true even in the row that has no text.
        QVERIFY(delegate.performDrop(info));
        QCOMPARE(m_recording->added.size(), added.isEmpty() ? 0 : 1);
        if (!added.isEmpty()) {
            const SessionTaskCalendarSchema& event = m_recording->added.first().first;
            QCOMPARE(event.name, added);
            // Height 600 is 10:00 at 60 units an hour, and the 30 minutes are centred on it: 09:45
            // to 10:15.
            QCOMPARE(event.startDate, local(9, 45));
            QCOMPARE(event.endDate, local(10, 15));
        }
        QCOMPARE(m_recording->edited.size(), edited.isEmpty() ? 0 : 1);
        if (!edited.isEmpty()) {
            const auto& [event, change] = m_recording->edited.first();
            QCOMPARE(event.eventIdentifier, edited);
            QCOMPARE(change.startDate, std::optional(local(9, 45)));
            QCOMPARE(change.endDate, std::optional(local(10, 15)));
            QCOMPARE(change.isAllDay, std::optional(false));
            // Unset fields of the change mean "leave as it is", so a move must carry the times and
            // the all-day flag and nothing else.
            QVERIFY(!change.name && !change.notes && !change.url && !change.alarms);
            // Moving an event can be undone, so the edit must have registered one undo.
            QCOMPARE(m_fixture->undo.registered.size(), 1);
        }
        QVERIFY(m.state().isIdle());
        // Without text nothing is touched, the preview's edges included.
        const bool text = CalendarDropDelegate::droppedText(info).has_value();
        // The edges start at one and two times INITIAL_CALENDAR_HEIGHT. Finding these values again
        // shows that a drop without text did not clear them, as it does with text.
        QCOMPARE(m.startYLocation(), text ? 0.0 : CalendarStateManager::INITIAL_CALENDAR_HEIGHT);
        QCOMPARE(m.endYLocation(), text ? 0.0 : CalendarStateManager::INITIAL_CALENDAR_HEIGHT * 2);
        QVERIFY(m_fixture->toasts.messages().isEmpty());
    }

    // With no calendar taking new events the drop is still accepted, and the user is told why nothing
    // appeared.
    void droppedWithoutDefaultCalendar()
    {
        // Taken away before make(), so the state manager does not see a default calendar at any
        // point.
        m_recording->defaultCalendar.reset();
        CalendarStateManager& m = m_fixture->make();
        CalendarDropDelegate delegate(local(12, 0), m, *m_recording);
        QVERIFY(delegate.performDrop(textDrop(600, "Call Ann")));
        // The drop reports success, so the empty list and the one toast are what show that no
        // event was made.
        QVERIFY(m_recording->added.isEmpty());
        QCOMPARE(m_fixture->toasts.messages().size(), 1);
        QCOMPARE(m_fixture->toasts.messages().first().message.source(),
                 QStringLiteral("$calendar_no_default_calendar"));
        QVERIFY(m.state().isIdle());
    }

private:
    std::unique_ptr<CalendarStateFixture> m_fixture;
    std::unique_ptr<RecordingCalendars> m_recording;
};

QTEST_GUILESS_MAIN(TestCalendarDrop)
#include "test_calendardrop.moc"
