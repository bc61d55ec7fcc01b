// The event editor's model over the real gateway and calendar store on a temporary folder tree, on virtual
// time: appearing, the start keeping the duration, the alarms matched and written, links, an occurrence
// edited alone, delete, and the submits kept open when the calendar cannot take the event.
#include "FakeFolderChooser.h"
#include "RecordingUndo.h"
#include "app/settings/AppStateFixture.h"
#include "platform/calendarstore/IcsText.h"

#include "app/calendar/AddOrEditCalendarModel.h"
#include "app/calendar/StoreCalendarManager.h"
#include "app/design/types/AlertType.h"
#include "app/design/types/ToastManagable.h"
#include "app/growth/types/Instrumentable.h"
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
using namespace std::chrono_literals;
using Model = AddOrEditCalendarModel;
using EventName = UsageInstrumentation::EventName;

namespace {

// Both times are in UTC, so the expected values don't shift with the machine's time zone. The day
// is a Monday, which makes the second daily occurrence a Tuesday.
const QDateTime nine(QDate(2025, 3, 10), QTime(9, 0), Qt::UTC);
const QDateTime ten(QDate(2025, 3, 10), QTime(10, 0), Qt::UTC);

// Reduces alarms to their offsets in list order, so that one comparison covers number, order and
// values.
QList<double> offsets(const QList<StoreAlarm>& alarms)
{
    QList<double> list;
    // An alarm without a relative offset becomes NaN, which equals nothing, not even another NaN,
    // so such an alarm makes the comparison fail instead of passing as some number.
    for (const StoreAlarm& alarm : alarms)
        list.append(alarm.relativeOffset.value_or(qQNaN()));
    return list;
}

// An alarm at `seconds` from the start, as a VALARM.
QString valarm(int seconds)
{
    // In an iCalendar duration the sign stands before the P, so it is split from the number: -300
    // gives TRIGGER:-PT300S, and 0 gives TRIGGER:PT0S.
    const QString sign = seconds < 0 ? QStringLiteral("-") : QString();
    return QStringLiteral("BEGIN:VALARM\nACTION:DISPLAY\nTRIGGER:%1PT%2S\nDESCRIPTION:x\nEND:VALARM")
        .arg(sign)
        .arg(std::abs(seconds));
}

} // namespace

// The data tables carry this type through QVariant, in addColumn() and QFETCH.
Q_DECLARE_METATYPE(CalendarAlertChoices)

class TestAddOrEditCalendarModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs init() and cleanup() around each data row, not once per function, so rows share
    // no calendar folder, manager or app state.
    void init();
    void cleanup();

    void addWithoutRangeEndsAnHourAfterTheTurn();
    void addWithRangeShowsIt();
    void startKeepsTheDurationEndNeverBeforeStart();
    void submittedAlarms_data();
    void submittedAlarms();
    void editMatchesAlarms_data();
    void editMatchesAlarms();
    void unmatchedAlarmsSurviveASave();
    void links_data();
    void links();
    void occurrenceEditedAlone();
    void deleteLeavesTheEditorOpen_data();
    void deleteLeavesTheEditorOpen();
    void refusedCalendarKeepsTheFormOpen_data();
    void refusedCalendarKeepsTheFormOpen();
    void editWithoutEventDoesNothing();
    void laterFailureIsToasted();
    void toggleFormIndex();
    void parsedUrl_data();
    void parsedUrl();

private:
    // Starts the app state, the manager and its store on the folder tree. Events a test wants
    // present from the start must be written before this call; m_manager owns what is returned.
    StoreCalendarManager& open();
    // Builds a model and makes it appear, which fills its fields. Work the model queues for the
    // next turn still waits for scheduler.runDue().
    std::unique_ptr<Model> editor(Model::Variant variant, std::optional<CalendarEvent> event = std::nullopt);
    QString file(const QString& uid, const QString& calendar = QStringLiteral("work")) const
    {
        // The uid doubles as the file name: "e" in the default calendar is acct/work/e.ics under
        // the root.
        return m_root + QStringLiteral("/acct/") + calendar + u'/' + uid + u".ics";
    }
    // Puts an event file straight into the work calendar, without the store. `lines` holds further
    // properties or whole components, and the default times run from 09:00 to 09:30 UTC, matching
    // `nine`.
    void writeEvent(const QString& uid, const QString& lines,
                    const QString& times = QStringLiteral("DTSTART:20250310T090000Z\nDTEND:20250310T093000Z"))
    {
        // The line break is added together with the extra lines, so an event without them gets no
        // blank line in its body.
        QString body = QStringLiteral("SUMMARY:Standup\n") + times;
        if (!lines.isEmpty())
            body += u'\n' + lines;
        writeReplacing(file(uid), icsFile(vevent(uid, body)));
    }
    QList<CalendarEvent> week()
    {
        // The range runs from 9 March 09:00 to 16 March 09:00, wide enough for the three
        // occurrences of the daily series.
        return m_manager->calendarStore().events({nine.addDays(-1), nine.addDays(6), {}});
    }
    // Gives the first event of the week, or a default one when there is none, so a polled
    // condition can read its title while the store is still empty. It does not check that there is
    // just one: for a series it is the first occurrence.
    CalendarEvent only()
    {
        const QList<CalendarEvent> events = week();
        return events.isEmpty() ? CalendarEvent{} : events.first();
    }
    // The result is dereferenced unchecked, so the name must be one of the calendars init() made,
    // "home" or "work".
    UserCalendar calendar(const QString& name)
    {
        return *m_manager->calendarStore().calendar(QStringLiteral("acct/") + name);
    }
    // Lets a write reach the store and the store's change settle.
    void settle(const std::function<bool()>& done)
    {
        // Two kinds of time meet here. File work needs the real event loop, which this polls for
        // up to 20 seconds; the app's timers run on the virtual scheduler, which moves only when
        // told to, hence the 50 ms after it.
        QTRY_VERIFY_WITH_TIMEOUT(done(), 20'000);
        m_app->scheduler.advance(50ms);
    }

    // One folder for the whole run holds the settings files, while m_dir is replaced for each row.
    QTemporaryDir m_domains;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_root;
    std::unique_ptr<AppStateFixture> m_app;
    RecordingUndo m_undo;
    RecordingToastManager m_toasts;
    RecordingInstrumentation m_instr;
    // Built by open() from references to the members above, so cleanup() has to drop it before
    // m_app.
    std::unique_ptr<StoreCalendarManager> m_manager;
};

void TestAddOrEditCalendarModel::init()
{
    // A fresh tree with two empty calendars, acct/home and acct/work. The folders must exist
    // before open() points the store at their root.
    m_dir = std::make_unique<QTemporaryDir>();
    m_root = m_dir->path() + QStringLiteral("/calendars");
    QDir().mkpath(m_root + QStringLiteral("/acct/home"));
    QDir().mkpath(m_root + QStringLiteral("/acct/work"));
    // The settings file is named after the test function and row, so nothing saved by one row is
    // read by the next: row "new" of links() uses standard-links.jsonnew. Without a data tag the
    // last part is empty.
    Defaults::setStandard(std::make_shared<UserDefaults>(
        m_domains.filePath(QStringLiteral("standard-%1.json").arg(QTest::currentTestFunction()) +
                           QString::fromUtf8(QTest::currentDataTag()))));
    // The virtual time given is 08:00 UTC, an hour before the stored events start.
    m_app = std::make_unique<AppStateFixture>(nine.addSecs(-3600));
    m_undo.reset();
    m_instr.events.clear();
}

void TestAddOrEditCalendarModel::cleanup()
{
    // The manager goes first, because it was built on the app state, clock and scheduler that
    // m_app owns. The folder goes last, so it is still there while the manager shuts down. Tests
    // that skip open() have no manager, and resetting a null pointer does nothing.
    m_manager.reset();
    m_app.reset();
    Defaults::standard()->flush();
    m_dir.reset();
}

StoreCalendarManager& TestAddOrEditCalendarModel::open()
{
    // The folder has to be in the settings before the manager is built on those same settings a
    // few lines down.
    Defaults::standard()->setString(CalendarStore::folderKey(), m_root);
    m_app->make();
    m_app->appState->setShowUserCalendar(true);
    m_manager = std::make_unique<StoreCalendarManager>(
        *m_app->appState, Defaults::standard(), m_app->clock, m_app->scheduler,
        std::make_shared<FakeFolderChooser>(), m_undo, m_toasts);
    // The store reports idle from the event loop, so a spy attached right after construction still
    // catches the first report. After it, the files written earlier can be read through week().
    QSignalSpy idle(&m_manager->calendarStore(), &CalendarStore::idle);
    // QVERIFY leaves its function with a plain return, which does not compile in one that returns
    // a reference. The lambda gives it a void function to return from.
    [&] { QVERIFY(idle.wait(20'000)); }();
    m_app->scheduler.advance(50ms);
    return *m_manager;
}

std::unique_ptr<Model> TestAddOrEditCalendarModel::editor(Model::Variant variant,
                                                          std::optional<CalendarEvent> event)
{
    auto model = std::make_unique<Model>(
        Model::Services{*m_manager, m_instr, m_toasts, m_app->clock, m_app->scheduler}, std::move(variant),
        std::move(event));
    // Called here, as the screen would on showing the editor, so the tests receive a model already
    // filled from its variant and event.
    model->handleAppear();
    return model;
}

void TestAddOrEditCalendarModel::addWithoutRangeEndsAnHourAfterTheTurn()
{
    open();
    // Read before the editor appears; the clock is virtual and stands still until advanced, so the
    // start can be compared exactly.
    const QDateTime appeared = m_app->clock.now();
    auto model = editor(Model::Variant::Add(std::nullopt));
    // Attached after the editor appeared, so the single signal expected below is the one from the
    // queued block.
    QSignalSpy changed(model.get(), &Model::changed);
    QCOMPARE(model->startDate(), appeared);
    QVERIFY(model->endDate() != appeared.addSecs(3600)); // not before the turn
    // A new event is offered two alerts, five and thirty minutes before, without the user choosing
    // them.
    QCOMPARE(model->firstAlert, CalendarAlertChoices(CalendarAlertChoices::fiveMin));
    QCOMPARE(model->secondAlert, CalendarAlertChoices(CalendarAlertChoices::thirtyMin));
    QCOMPARE(model->selectedCalendar->calendarIdentifier,
             m_manager->getDefaultCalendar()->calendarIdentifier);
    QCOMPARE(model->pageTitle(), QStringLiteral("$add_event"));
    QVERIFY(!model->showsDeleteAction());

    // The block reads the clock when it runs, not when it was queued.
    m_app->clock.advance(2000);
    m_app->scheduler.runDue();
    QCOMPARE(model->startDate(), appeared);
    // With an appearance at 08:00:00 and the block running two seconds later, the end is 09:00:02:
    // an hour after the turn, while the start stays at 08:00:00.
    QCOMPARE(model->endDate(), appeared.addSecs(2 + 3600));
    QCOMPARE(changed.size(), 1);
}

void TestAddOrEditCalendarModel::addWithRangeShowsIt()
{
    open();
    auto model = editor(Model::Variant::Add(StartAndEndDate{ten, ten.addSecs(1800)}));
    QCOMPARE(model->startDate(), ten);
    // The start is there on appearing, but the end is checked after the turn, which must not
    // replace the given range with the one-hour default.
    m_app->scheduler.runDue();
    QCOMPARE(model->endDate(), ten.addSecs(1800));
}

void TestAddOrEditCalendarModel::startKeepsTheDurationEndNeverBeforeStart()
{
    open();
    auto model = editor(Model::Variant::Add(StartAndEndDate{ten, ten.addSecs(1800)}));
    m_app->scheduler.runDue();
    model->setStartDate(ten.addSecs(75 * 60));
    QCOMPARE(model->startDate(), ten.addSecs(75 * 60));
    QCOMPARE(model->endDate(), ten.addSecs(105 * 60)); // 11:15 to 11:45
    // 10:00 lies before the start, now 11:15, so the end is held at 11:15 and the event has no
    // length. An end after the start, such as 14:00 below, is taken as it is.
    model->setEndDate(ten);
    QCOMPARE(model->endDate(), model->startDate());
    model->setEndDate(ten.addSecs(4 * 3600));
    QCOMPARE(model->endDate(), ten.addSecs(4 * 3600));
    // The all-day switch moves neither.
    model->isAllDay = true;
    QCOMPARE(model->startDate(), ten.addSecs(75 * 60));
}

void TestAddOrEditCalendarModel::submittedAlarms_data()
{
    // When `touch` is false the pickers are left alone and the two choice columns are ignored, so
    // the offsets written are those of the defaults, five and thirty minutes.
    QTest::addColumn<bool>("touch");
    QTest::addColumn<CalendarAlertChoices>("first");
    QTest::addColumn<CalendarAlertChoices>("second");
    QTest::addColumn<QList<double>>("written");
    QTest::newRow("untouched") << false << CalendarAlertChoices() << CalendarAlertChoices()
                               << QList<double>{-300, -1800};
    // Equal choices are not merged: the event gets two alarms an hour before.
    QTest::newRow("same twice") << true << CalendarAlertChoices(CalendarAlertChoices::oneHour)
                                << CalendarAlertChoices(CalendarAlertChoices::oneHour)
                                << QList<double>{-3600, -3600};
    QTest::newRow("none") << true << CalendarAlertChoices() << CalendarAlertChoices() << QList<double>{};
    // An empty first picker leaves no gap; the second one's alarm, 2 × 86400 seconds before, is
    // the whole list.
    QTest::newRow("second only") << true << CalendarAlertChoices()
                                 << CalendarAlertChoices(CalendarAlertChoices::twoDay)
                                 << QList<double>{-172800};
    // An offset of 0 is a real alarm at the start, not the same as no alarm.
    QTest::newRow("at time") << true << CalendarAlertChoices(CalendarAlertChoices::atTime)
                             << CalendarAlertChoices(CalendarAlertChoices::tenMin) << QList<double>{0, -600};
}

void TestAddOrEditCalendarModel::submittedAlarms()
{
    QFETCH(bool, touch);
    QFETCH(CalendarAlertChoices, first);
    QFETCH(CalendarAlertChoices, second);
    QFETCH(QList<double>, written);
    open();
    auto model = editor(Model::Variant::Add(StartAndEndDate{ten, ten.addSecs(1800)}));
    m_app->scheduler.runDue();
    // Comma, semicolon, backslash and line break need escaping in iCalendar text, and %1 would be
    // replaced if the title passed through QString::arg() as a pattern. The title and notes must
    // come back from the store unchanged.
    model->title = QStringLiteral("Review, \"draft\"; part\\2\n%1 <b>");
    model->notes = QStringLiteral("line one\nline two, with ; and \\");
    if (touch) {
        model->firstAlert = first;
        model->secondAlert = second;
    }
    // The outcome is returned before the event is in the store, so the checks on the stored event
    // wait for settle().
    QCOMPARE(model->handleSubmit(), CalendarFormOutcome::close);
    QCOMPARE(m_instr.events.size(), 1);
    QVERIFY(m_instr.events.first().first == EventName::AddCalendar);
    settle([&] { return week().size() == 1; });
    const CalendarEvent event = only();
    QCOMPARE(event.calendarIdentifier, model->selectedCalendar->calendarIdentifier);
    QCOMPARE(event.title, model->title);
    QCOMPARE(event.notes, model->notes);
    QCOMPARE(event.startDate, ten);
    QCOMPARE(event.endDate, ten.addSecs(1800));
    QCOMPARE(offsets(event.alarms), written);
    QVERIFY(event.url.isEmpty());
    QVERIFY(m_toasts.messages().isEmpty());
}

void TestAddOrEditCalendarModel::editMatchesAlarms_data()
{
    // `alarms` are the offsets in the file. `leftOnEvent` lists those the pickers did not take,
    // which stay on the model's copy of the event.
    QTest::addColumn<QList<int>>("alarms");
    QTest::addColumn<CalendarAlertChoices>("first");
    QTest::addColumn<CalendarAlertChoices>("second");
    QTest::addColumn<QList<double>>("leftOnEvent");
    using C = CalendarAlertChoices;
    // The pickers follow the order in the file, not the distance from the start: -900 comes first,
    // so fifteen minutes is the first choice.
    QTest::newRow("two in order") << QList<int>{-900, -300} << C(C::fivteenMin) << C(C::fiveMin)
                                  << QList<double>{};
    QTest::newRow("unmatched only") << QList<int>{-2700} << C() << C() << QList<double>{-2700};
    QTest::newRow("at time") << QList<int>{0} << C(C::atTime) << C() << QList<double>{};
    // There are two pickers, so the third alarm stays on the event although it matches a choice.
    QTest::newRow("three matches") << QList<int>{-300, -600, -900} << C(C::fiveMin) << C(C::tenMin)
                                   << QList<double>{-900};
    // -1200 and 600 match no choice and are passed over. -86400 then fills the first picker, and
    // the two others keep their order on the event.
    QTest::newRow("unmatched first") << QList<int>{-1200, -86400, 600} << C(C::oneDay) << C()
                                     << QList<double>{-1200, 600};
    QTest::newRow("none") << QList<int>{} << C() << C() << QList<double>{};
}

void TestAddOrEditCalendarModel::editMatchesAlarms()
{
    QFETCH(QList<int>, alarms);
    QFETCH(CalendarAlertChoices, first);
    QFETCH(CalendarAlertChoices, second);
    QFETCH(QList<double>, leftOnEvent);
    QStringList lines;
    for (int seconds : alarms)
        lines.append(valarm(seconds));
    writeEvent(QStringLiteral("e"), lines.join(u'\n'));
    open();
    const CalendarEvent event = only();
    auto model = editor(Model::Variant::Edit(), event);
    QCOMPARE(model->firstAlert, first);
    QCOMPARE(model->secondAlert, second);
    QCOMPARE(offsets(model->originalEvent()->alarms), leftOnEvent);
    QCOMPARE(model->title, QStringLiteral("Standup"));
    QCOMPARE(model->selectedCalendar->calendarIdentifier, QStringLiteral("acct/work"));
    QCOMPARE(model->startDate(), nine);
    // The stored end, 09:30, is checked after the turn, as the queued work must not put an hour's
    // default in its place.
    m_app->scheduler.runDue();
    QCOMPARE(model->endDate(), nine.addSecs(1800));
    QCOMPARE(model->pageTitle(), QStringLiteral("$edit_event"));
    QVERIFY(model->showsDeleteAction());
}

void TestAddOrEditCalendarModel::unmatchedAlarmsSurviveASave()
{
    // The alarm no picker shows, 45 minutes before, stands first in the file. Saving moves it
    // behind the pickers' alarms, so the order checked at the end is not simply the file's.
    writeEvent(QStringLiteral("e"), valarm(-2700) + u'\n' + valarm(-300));
    open();
    auto model = editor(Model::Variant::Edit(), only());
    m_app->scheduler.runDue();
    // The second picker was empty, since -300 had filled the first, so this adds an alarm and
    // replaces none.
    model->secondAlert = CalendarAlertChoices::oneDay;
    model->title = QStringLiteral("Standup moved");
    QCOMPARE(model->handleSubmit(), CalendarFormOutcome::close);
    QVERIFY(m_instr.events.first().first == EventName::EditCalendar);
    // The new title marks the saved version: once it can be read from the store, the alarms read
    // with it are the saved ones.
    settle([&] { return only().title == QStringLiteral("Standup moved"); });
    // The pickers' alarms first, then the one they do not show.
    QCOMPARE(offsets(only().alarms), (QList<double>{-300, -86400, -2700}));
}

void TestAddOrEditCalendarModel::links_data()
{
    QTest::addColumn<QString>("stored"); // the event's URL line, or empty
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::newRow("cleared keeps the old")
        << QStringLiteral("https://example.com/a") << QString() << QStringLiteral("https://example.com/a");
    // parsedUrl() turns down this same text in its own table. The save still goes through and
    // keeps the stored link.
    QTest::newRow("unparsable keeps the old")
        << QStringLiteral("https://example.com/a") << QStringLiteral("not a link")
        << QStringLiteral("https://example.com/a");
    QTest::newRow("replaced") << QStringLiteral("https://example.com/a")
                              << QStringLiteral("https://example.org/b?c=d")
                              << QStringLiteral("https://example.org/b?c=d");
    // A link need not be a web address; mailto is written as typed.
    QTest::newRow("new") << QString() << QStringLiteral("mailto:ana@example.com")
                         << QStringLiteral("mailto:ana@example.com");
    QTest::newRow("none") << QString() << QString() << QString();
}

void TestAddOrEditCalendarModel::links()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    // Without a stored link the file has no URL line at all, rather than an empty one.
    writeEvent(QStringLiteral("e"), stored.isEmpty() ? QString() : QStringLiteral("URL:") + stored);
    open();
    auto model = editor(Model::Variant::Edit(), only());
    m_app->scheduler.runDue();
    QCOMPARE(model->url, stored);
    model->url = typed;
    // In some rows the link stays the same, so the title is changed too, to give settle()
    // something to wait for.
    model->title = QStringLiteral("Saved");
    model->handleSubmit();
    settle([&] { return only().title == QStringLiteral("Saved"); });
    QCOMPARE(only().url, written);
}

void TestAddOrEditCalendarModel::occurrenceEditedAlone()
{
    // Three occurrences at 09:00, on 10, 11 and 12 March; index 1 is the Tuesday edited below.
    writeEvent(QStringLiteral("daily"), QStringLiteral("RRULE:FREQ=DAILY;COUNT=3"));
    open();
    const QList<CalendarEvent> before = week();
    QCOMPARE(before.size(), 3);
    auto model = editor(Model::Variant::Edit(), before[1]);
    m_app->scheduler.runDue();
    model->title = QStringLiteral("Only Tuesday");
    QCOMPARE(model->handleSubmit(), CalendarFormOutcome::close);
    // The count must stay at three: the edited occurrence takes the place of the old one, neither
    // standing beside it nor changing the series. The size is tested first, so index 1 exists when
    // it is read.
    settle([&] { return week().size() == 3 && week()[1].title == QStringLiteral("Only Tuesday"); });
    QCOMPARE(week()[0].title, QStringLiteral("Standup"));
    QCOMPARE(week()[2].title, QStringLiteral("Standup"));
}

void TestAddOrEditCalendarModel::deleteLeavesTheEditorOpen_data()
{
    QTest::addColumn<QString>("lines");
    // Whether deleting first raises an alert. A series and an event with an attendee do; a plain
    // event is removed at once.
    QTest::addColumn<bool>("asks");
    QTest::newRow("simple: at once, with undo") << QString() << false;
    QTest::newRow("recurring: asks") << QStringLiteral("RRULE:FREQ=DAILY;COUNT=3") << true;
    QTest::newRow("meeting: asks") << QStringLiteral("ATTENDEE:mailto:ana@example.com") << true;
}

void TestAddOrEditCalendarModel::deleteLeavesTheEditorOpen()
{
    QFETCH(QString, lines);
    QFETCH(bool, asks);
    writeEvent(QStringLiteral("e"), lines);
    open();
    // Three for the series and one for the other rows, to compare with after the alert.
    const int count = int(week().size());
    auto model = editor(Model::Variant::Edit(), only());
    m_app->scheduler.runDue();
    model->title = QStringLiteral("typed");
    model->deleteEvent();
    if (asks) {
        // The deletion now waits for an answer, so the store must still hold as many events as
        // before.
        QVERIFY(m_app->appState->alert());
        QCOMPARE(m_app->appState->alert()->kind(), AlertType::Kind::deleteCalendarEvent);
        QCOMPARE(week().size(), count);
    } else {
        settle([&] { return week().isEmpty(); });
        // The undo gets its own wait, because it need not be registered yet when the event
        // disappears from the store.
        QTRY_COMPARE_WITH_TIMEOUT(m_undo.registered.size(), 1, 20'000);
    }
    // The editor neither records nor closes: what was typed is still there.
    QVERIFY(m_instr.events.isEmpty());
    QCOMPARE(model->title, QStringLiteral("typed"));
}

void TestAddOrEditCalendarModel::refusedCalendarKeepsTheFormOpen_data()
{
    QTest::addColumn<bool>("edit");
    QTest::addColumn<QString>("choice"); // "" for none, else a calendar of "acct", "gone" for a removed one
    QTest::addColumn<QString>("key");
    QTest::newRow("add, no calendar")
        << false << QString() << QStringLiteral("$choose_a_calendar_for_the_event");
    QTest::newRow("add, calendar gone")
        << false << QStringLiteral("gone") << QStringLiteral("$calendar_takes_no_new_events");
    QTest::newRow("edit, another calendar")
        << true << QStringLiteral("home") << QStringLiteral("$event_stays_in_its_calendar");
}

void TestAddOrEditCalendarModel::refusedCalendarKeepsTheFormOpen()
{
    QFETCH(bool, edit);
    QFETCH(QString, choice);
    QFETCH(QString, key);
    if (edit)
        writeEvent(QStringLiteral("e"), {});
    open();
    auto model = edit ? editor(Model::Variant::Edit(), only()) : editor(Model::Variant::Add(std::nullopt));
    m_app->scheduler.runDue();
    if (choice.isEmpty()) {
        // Set on the field directly, not through chooseCalendar(), to leave the form without a
        // calendar at submit.
        model->selectedCalendar.reset();
    } else if (choice == QStringLiteral("gone")) {
        // A copy of a real calendar under an identifier the store does not have, so the identifier
        // is what makes it unusable.
        UserCalendar gone = calendar(QStringLiteral("home"));
        gone.calendarIdentifier = QStringLiteral("acct/gone");
        model->selectedCalendar = gone;
    } else {
        // This calendar exists, but the stored event lies in "work", and an edit does not move an
        // event between calendars.
        model->chooseCalendar(calendar(choice));
    }
    model->title = QStringLiteral("kept");
    // Attached after the calendar is picked, so the one signal counted comes from the refused
    // submit.
    QSignalSpy changed(model.get(), &Model::changed);
    QCOMPARE(model->handleSubmit(), CalendarFormOutcome::stayOpen);
    QCOMPARE(model->calendarProblemKey(), key);
    QCOMPARE(changed.size(), 1);
    QVERIFY(m_instr.events.isEmpty());
    QCOMPARE(model->title, QStringLiteral("kept"));
    // Nothing reached the store.
    QCOMPARE(week().size(), edit ? 1 : 0);
    QCOMPARE(QDir(m_root + QStringLiteral("/acct/home")).entryList(QDir::Files).size(), 0);

    // A calendar that takes the event clears the message and the submit goes through.
    model->chooseCalendar(calendar(QStringLiteral("work")));
    QVERIFY(model->calendarProblemKey().isEmpty());
    QCOMPARE(model->handleSubmit(), CalendarFormOutcome::close);
    settle([&] {
        const QList<CalendarEvent> events = week();
        // One event in the add and edit rows alike: the add creates it, the edit renames the one
        // that was there.
        return events.size() == 1 && events.first().title == QStringLiteral("kept");
    });
}

void TestAddOrEditCalendarModel::editWithoutEventDoesNothing()
{
    open();
    // The edit variant without an event appears with the defaults of a new one, but submitting it
    // keeps the form open and deleting does nothing, with no alert and nothing recorded.
    auto model = editor(Model::Variant::Edit());
    m_app->scheduler.runDue();
    QVERIFY(!model->showsDeleteAction());
    QVERIFY(model->title.isEmpty());
    QCOMPARE(model->firstAlert, CalendarAlertChoices(CalendarAlertChoices::fiveMin));
    QCOMPARE(model->selectedCalendar, m_manager->getDefaultCalendar());
    QCOMPARE(model->handleSubmit(), CalendarFormOutcome::stayOpen);
    model->deleteEvent();
    QVERIFY(m_instr.events.isEmpty());
    QVERIFY(week().isEmpty());
    QVERIFY(!m_app->appState->alert());
}

void TestAddOrEditCalendarModel::laterFailureIsToasted()
{
    writeEvent(QStringLiteral("e"), {});
    open();
    auto model = editor(Model::Variant::Edit(), only());
    m_app->scheduler.runDue();
    // Gone from the store after the editor opened: the store refuses the write after the sheet closed.
    QFile::remove(file(QStringLiteral("e")));
    // Waits until the store has noticed the missing file, so the submit below is for an event it
    // no longer has.
    settle([&] { return week().isEmpty(); });
    QCOMPARE(model->handleSubmit(), CalendarFormOutcome::close);
    // The editor is destroyed before the failure arrives, so reporting it must not depend on the
    // model still being there.
    model.reset();
    QTRY_COMPARE_WITH_TIMEOUT(m_toasts.messages().size(), 1, 20'000);
    // The refused write must not bring the removed event back.
    QVERIFY(week().isEmpty());
}

void TestAddOrEditCalendarModel::toggleFormIndex()
{
    open();
    auto model = editor(Model::Variant::Add(std::nullopt));
    // -1 means no form is open. Toggling another index switches straight to it, and toggling the
    // open one closes it.
    QCOMPARE(model->activeFormIndex, -1);
    model->toggleFormIndex(2);
    QCOMPARE(model->activeFormIndex, 2);
    model->toggleFormIndex(3);
    QCOMPARE(model->activeFormIndex, 3);
    model->toggleFormIndex(3);
    QCOMPARE(model->activeFormIndex, -1);
}

void TestAddOrEditCalendarModel::parsedUrl_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("parses");
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("https") << QStringLiteral("https://example.com/a?b=c#d") << true;
    QTest::newRow("mailto") << QStringLiteral("mailto:ana@example.com") << true;
    QTest::newRow("space inside") << QStringLiteral("https://exa mple.com") << false;
    QTest::newRow("words") << QStringLiteral("not a link") << false;
    // Parsing is strict: the text is neither trimmed nor repaired, so a leading space or a broken
    // percent escape gives no link.
    QTest::newRow("leading space") << QStringLiteral(" https://example.com") << false;
    QTest::newRow("bad percent") << QStringLiteral("https://example.com/%zz") << false;
}

void TestAddOrEditCalendarModel::parsedUrl()
{
    QFETCH(QString, text);
    QFETCH(bool, parses);
    const std::optional<QUrl> url = Model::parsedUrl(text);
    QCOMPARE(url.has_value(), parses);
    // The address must read back exactly as typed. The optional is empty in the other rows, so it
    // is not dereferenced there.
    if (parses)
        QCOMPARE(url->toString(), text);
}

// Runs on a QCoreApplication, which has the event loop that the waits need and requires no
// display.
QTEST_GUILESS_MAIN(TestAddOrEditCalendarModel)
#include "test_addoreditcalendarmodel.moc"
