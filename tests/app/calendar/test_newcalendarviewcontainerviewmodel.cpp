/*
 * Checks which sessions and calendar events the view model of one day holds, and when it reads
 * them again and announces it. Sessions go through the fixture's store, and events through a
 * gateway that reads .ics files from a temporary folder, so the whole path from file to list is
 * covered. A test writes its calendars, opens the gateway with openCalendars, builds the view
 * model with make, and then changes something and looks at the lists. Two kinds of time are at
 * work: files are picked up in real time and waited for, while the gateway's 50 ms delay runs on
 * the fixture's scheduler and moves only when a test advances it.
 */
#include "CalendarCategories.h"
#include "CalendarStateFixture.h"
#include "FakeFolderChooser.h"
#include "platform/calendarstore/IcsText.h"

#include "app/calendar/NewCalendarViewContainerViewModel.h"
#include "app/calendar/StoreCalendarManager.h"
#include "app/design/types/ToastManagable.h"
#include "platform/calendarstore/CalendarStore.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace kairu;
using namespace kairu::test;

namespace {

// A Monday in Berlin with 24 hours; the clocks go forward on 30 March and back on 26 October 2025.
const QDate day(2025, 3, 10);

// Local time, with the offset that applies on that date. Two midnights around a clock change are
// thus 23 or 25 real hours apart, which the tests of the day's bounds build on.
QDateTime local(QDate date, int hour, int minute = 0, int second = 0)
{
    return QDateTime(date, QTime(hour, minute, second));
}

// Keeps the order of the list, so one comparison checks both which sessions are there and how they
// are sorted.
QStringList ids(const QList<SessionTaskStruct>& sessions)
{
    QStringList list;
    for (const SessionTaskStruct& s : sessions)
        list << s.id;
    return list;
}

// The UTC form with a trailing Z carries its zone in the value itself: 09:00 on 10 March in Berlin
// is written 20250310T080000Z.
QString icsTime(const QDateTime& time)
{
    return time.toUTC().toString(u"yyyyMMdd'T'HHmmss'Z'"_qs);
}

} // namespace

// Qt Test runs init before and cleanup after each test, and for a table before and after each row.
// Every row thus gets a new folder, fixture and gateway, while the folder chooser and the toast
// recorder live as long as the test object.
class TestNewCalendarViewContainerViewModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void dayBounds_data();
    void dayBounds();
    void sessionsTouchingTheDay_data();
    void sessionsTouchingTheDay();
    void savesReplaceTheValuesInOrder();
    void eventsSplitIntoAllDayAndTimed();
    void noEvents_data();
    void noEvents();
    void switchRereadsAtOnce();
    void calendarChangeRereadsWithTheSwitchItCarries();
    void servicesAnnounceThroughTheViewModel();
    void subscriptionsEndWithTheViewModel();

private:
    // A calendar folder "acct/<name>" with the given event bodies (property lines, UID added).
    void writeCalendar(const QString& name, const QStringList& events);
    // Writes one event into a calendar folder that writeCalendar has already made. The uid is the
    // file name as well, so events of one calendar need different ones, and a test can delete an
    // event by that name.
    void writeEvent(const QString& name, const QString& uid, const QString& lines);
    // The gateway over the test's calendar folder, every calendar shown when `show`.
    void openCalendars(bool withFolder = true, bool show = true);
    std::unique_ptr<NewCalendarViewContainerViewModel> make(const QDateTime& date);
    void addSession(const QString& id, const QDateTime& start, const QDateTime& end);

    std::unique_ptr<QTemporaryDir> m_dir;
    // The folder the gateway is pointed at, inside m_dir. Calendars lie two levels below it, as in
    // acct/work.
    QString m_root;
    std::unique_ptr<CalendarStateFixture> m_f;
    std::shared_ptr<FakeFolderChooser> m_chooser = std::make_shared<FakeFolderChooser>();
    RecordingToastManager m_toasts;
    // Declared last and therefore destroyed first. It is built from objects inside m_f and from
    // m_toasts, so these have to outlive it.
    std::unique_ptr<StoreCalendarManager> m_calendars;
};

void TestNewCalendarViewContainerViewModel::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Set before the fixture is made, so that whatever looks up its data folder through this
    // variable while the fixture is built finds the temporary one and not the user's own.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir->path() + QStringLiteral("/data")));
    m_root = m_dir->path() + QStringLiteral("/calendars");
    QVERIFY(QDir().mkpath(m_root));
    m_f = std::make_unique<CalendarStateFixture>();
    m_f->make();
}

void TestNewCalendarViewContainerViewModel::cleanup()
{
    // The gateway goes first because it was given parts of the fixture, and the folder goes last,
    // when nothing that was built on its files is left. View models are locals of the tests and
    // are already gone by now.
    m_calendars.reset();
    m_f.reset();
    m_dir.reset();
}

void TestNewCalendarViewContainerViewModel::writeEvent(const QString& name, const QString& uid,
                                                       const QString& lines)
{
    writeReplacing(m_root + QStringLiteral("/acct/") + name + u'/' + uid + QStringLiteral(".ics"),
                   icsFile(vevent(uid, lines)));
}

void TestNewCalendarViewContainerViewModel::writeCalendar(const QString& name, const QStringList& events)
{
    const QString folder = m_root + QStringLiteral("/acct/") + name;
    // In a helper a failed QVERIFY marks the test as failed but returns from the helper only, and
    // the calling test goes on.
    QVERIFY(QDir().mkpath(folder));
    // The calendar's title lies in a file of its own beside the events.
    QFile title(folder + QStringLiteral("/displayname"));
    QVERIFY(title.open(QIODevice::WriteOnly));
    title.write(name.toUtf8());
    title.close();
    // The uid is the calendar's name and the event's position, work0, work1 and so on. A test that
    // adds an event later has to pick another name, such as "late".
    for (int i = 0; i < events.size(); ++i)
        writeEvent(name, name + QString::number(i), events.at(i));
}

void TestNewCalendarViewContainerViewModel::openCalendars(bool withFolder, bool show)
{
    // The folder has to be in the defaults before the gateway is built below. Leaving it out gives
    // the case without access, which the first row of noEvents uses.
    if (withFolder)
        m_f->defaults->setString(CalendarStore::folderKey(), m_root);
    m_calendars = std::make_unique<StoreCalendarManager>(
        *m_f->appStateFixture.appState, m_f->defaults, m_f->appStateFixture.clock,
        m_f->appStateFixture.scheduler, m_chooser, m_f->undo, m_toasts);
    CalendarStore& store = m_calendars->calendarStore();
    // Only a store with full access has files to load, so without a folder there is nothing to
    // wait for. The wait runs the event loop in real time and gives up after 20 seconds.
    if (store.status() == CalendarAuthorizationStatus::fullAccess) {
        QSignalSpy idle(&store, &CalendarStore::idle);
        QVERIFY(idle.wait(20'000));
    }
    // Covers the gateway's 50 ms delay on the hand-moved scheduler, so that the calendars just
    // loaded have been taken in before they are listed below.
    m_f->appStateFixture.scheduler.advance(std::chrono::milliseconds(50));
    // Every calendar found is marked as shown, even when `show` is false. The switch is then the
    // single reason for missing events, and a test that wants a hidden calendar replaces this map
    // afterwards.
    QMap<QString, bool> shown;
    for (const UserCalendar& calendar : m_calendars->allCalendars())
        shown.insert(calendar.calendarIdentifier, true);
    m_f->appStateFixture.appState->setShownCalendarIdentifiers(shown);
    m_f->appStateFixture.appState->setShowUserCalendar(show);
}

// Builds the view model for the day that contains `date`. It is given references into the fixture
// and the gateway, so it has to be destroyed before cleanup resets them.
std::unique_ptr<NewCalendarViewContainerViewModel>
TestNewCalendarViewContainerViewModel::make(const QDateTime& date)
{
    // Tests about sessions alone do not open calendars and get a gateway without a folder. A test
    // that needs events has to call openCalendars before this, or it will see none.
    if (!m_calendars)
        openCalendars(false);
    return std::make_unique<NewCalendarViewContainerViewModel>(
        NewCalendarViewContainerModel{date, true, ComponentPosition::GlobalPage},
        *m_f->appStateFixture.appState, *m_calendars, *m_f->manager, *m_f->projects, *m_f->context,
        m_f->appStateFixture.clock);
}

// The session is stored and announced by the time this returns; savesReplaceTheValuesInOrder
// counts exactly one announcement straight after a call.
void TestNewCalendarViewContainerViewModel::addSession(const QString& id, const QDateTime& start,
                                                       const QDateTime& end)
{
    m_f->addSession(id, start, end);
}

// Both bounds are local midnights found by the calendar, whatever moment of the day is given and in what
// zone: 23 and 25 hours apart on the days the clocks change.
void TestNewCalendarViewContainerViewModel::dayBounds_data()
{
    QTest::addColumn<QDateTime>("date");
    QTest::addColumn<QDate>("shown");
    QTest::addColumn<qint64>("hours");
    QTest::newRow("an ordinary day, mid-morning") << local(day, 9, 30) << day << qint64(24);
    QTest::newRow("its first moment") << local(day, 0) << day << qint64(24);
    QTest::newRow("its last second") << local(day, 23, 59, 59) << day << qint64(24);
    // 23:30 UTC on 10 March is 00:30 on 11 March in Berlin. The day is chosen after conversion to
    // local time, so the date written in the value itself is not the one shown.
    QTest::newRow("late in UTC is the next local day")
        << QDateTime(day, QTime(23, 30), Qt::UTC) << day.addDays(1) << qint64(24);
    QTest::newRow("clocks go forward") << local(QDate(2025, 3, 30), 12) << QDate(2025, 3, 30) << qint64(23);
    QTest::newRow("clocks go back") << local(QDate(2025, 10, 26), 12) << QDate(2025, 10, 26) << qint64(25);
}

void TestNewCalendarViewContainerViewModel::dayBounds()
{
    QFETCH(QDateTime, date);
    QFETCH(QDate, shown);
    QFETCH(qint64, hours);
    const auto model = make(date);
    QCOMPARE(model->today(), local(shown, 0));
    QCOMPARE(model->tomorrow(), local(shown.addDays(1), 0));
    // secsTo counts the seconds that really pass, so the short day gives 82,800 and the long one
    // 90,000. Adding 24 hours to today() would give 86,400 on both and fail.
    QCOMPARE(model->today().secsTo(model->tomorrow()), hours * 3600);
}

// A session is the day's when it starts in it, ends in it or spans it, both midnights included.
void TestNewCalendarViewContainerViewModel::sessionsTouchingTheDay_data()
{
    QTest::addColumn<QDate>("shown");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<bool>("included");
    const QDate forward(2025, 3, 30);
    const QDate back(2025, 10, 26);
    QTest::newRow("inside") << day << local(day, 9) << local(day, 10) << true;
    // Neither the start nor the end lies in the day, so a test of the two ends alone would miss
    // this session; spanning needs a condition of its own.
    QTest::newRow("spanning the day")
        << day << local(day.addDays(-1), 22) << local(day.addDays(1), 2) << true;
    // A session from 23:00 to 00:00 touches the day in its very first moment and is counted. It
    // belongs to the day before as well, so the same session can appear on two days.
    QTest::newRow("ends at today's midnight") << day << local(day.addDays(-1), 23) << local(day, 0) << true;
    QTest::newRow("starts at tomorrow's midnight")
        << day << local(day.addDays(1), 0) << local(day.addDays(1), 1) << true;
    // One second short of midnight is enough to leave the session out, which fixes the bound from
    // the other side; the next row does the same at the end of the day.
    QTest::newRow("ends a second before")
        << day << local(day.addDays(-1), 23) << local(day.addDays(-1), 23, 59, 59) << false;
    QTest::newRow("starts a second after")
        << day << local(day.addDays(1), 0, 0, 1) << local(day.addDays(1), 1) << false;
    // 23 hours: 23:30 is still the day, the next midnight is 23 hours after this one.
    QTest::newRow("short day, late") << forward << local(forward, 23, 30) << local(forward, 23, 45) << true;
    QTest::newRow("short day, next midnight")
        << forward << local(forward.addDays(1), 0) << local(forward.addDays(1), 1) << true;
    // Here 24 hours counted from midnight would reach to 01:00 of the next day and wrongly take
    // this session in.
    QTest::newRow("short day, after")
        << forward << local(forward.addDays(1), 0, 0, 1) << local(forward.addDays(1), 1) << false;
    // 25 hours: the repeated hour belongs to the day and a 24-hour window would stop before 23:30.
    QTest::newRow("long day, last half hour") << back << local(back, 23, 30) << local(back, 23, 45) << true;
    QTest::newRow("long day, after") << back << local(back.addDays(1), 0, 0, 1) << local(back.addDays(1), 1)
                                     << false;
}

void TestNewCalendarViewContainerViewModel::sessionsTouchingTheDay()
{
    QFETCH(QDate, shown);
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    QFETCH(bool, included);
    // Three days earlier and outside the bounds in every row. A read that forgot to filter by day
    // would return this one too, so the rows that expect "s" also fail in that case.
    addSession(QStringLiteral("other"), local(shown.addDays(-3), 9), local(shown.addDays(-3), 10));
    addSession(QStringLiteral("s"), start, end);
    const auto model = make(local(shown, 12));
    QCOMPARE(ids(model->values()), included ? QStringList{"s"} : QStringList{});
}

// Every save of the day's sessions hands over the whole list again, by start; saves on other days do not.
void TestNewCalendarViewContainerViewModel::savesReplaceTheValuesInOrder()
{
    addSession(QStringLiteral("b"), local(day, 11), local(day, 12));
    const auto model = make(local(day, 8));
    // The spy is set up after the view model has made its first read, so the counts below cover
    // later saves only.
    QSignalSpy values(model.get(), &NewCalendarViewContainerViewModel::valuesChanged);
    QCOMPARE(ids(model->values()), QStringList{"b"});

    addSession(QStringLiteral("a"), local(day, 9), local(day, 10));
    QCOMPARE(values.count(), 1);
    QCOMPARE(ids(model->values()), (QStringList{"a", "b"}));
    // The signal carries the full new list, the same one values() returns, so a listener does not
    // have to ask for it.
    QCOMPARE(ids(values.last().at(0).value<QList<SessionTaskStruct>>()), (QStringList{"a", "b"}));

    // Moved after "b" and renamed: the list comes again in the new order with the new values.
    TemporarySessionTaskStructOptional edit;
    edit.id = QStringLiteral("a");
    edit.name = QStringLiteral("renamed");
    edit.startDate = local(day, 13);
    edit.endDate = local(day, 14);
    QVERIFY(m_f->repository->update(edit, QStringLiteral("v2")));
    QVERIFY(m_f->context->save());
    // The update and its save together raise the count by one, although name, start and end all
    // changed.
    QCOMPARE(values.count(), 2);
    QCOMPARE(ids(model->values()), (QStringList{"b", "a"}));
    QCOMPARE(model->values().at(1).name, QStringLiteral("renamed"));

    // Two days later lies clear of the inclusive bound. A session starting at the next midnight
    // would count as this day's and be announced.
    addSession(QStringLiteral("elsewhere"), local(day.addDays(2), 9), local(day.addDays(2), 10));
    QCOMPARE(values.count(), 2);

    QVERIFY(m_f->repository->delete_(QStringLiteral("b")));
    QVERIFY(m_f->context->save());
    // A deletion takes the same path as an added or edited session: one announcement with the
    // whole remaining list.
    QCOMPARE(values.count(), 3);
    QCOMPARE(ids(model->values()), QStringList{"a"});
}

// All-day events become blocks of the all-day row, without hour height or pauses; timed ones stay records.
// Both keep the gateway's order, and an all-day event of another day is not the day's.
void TestNewCalendarViewContainerViewModel::eventsSplitIntoAllDayAndTimed()
{
    // In an iCalendar file the end date of an all-day event is exclusive, so Offsite, from the
    // 10th to the 11th, covers the 10th alone. Holiday starts three days later and must not turn
    // up in either list.
    writeCalendar(
        QStringLiteral("work"),
        {QStringLiteral("SUMMARY:Standup\nDTSTART:%1\nDTEND:%2")
             .arg(icsTime(local(day, 9)), icsTime(local(day, 9, 30))),
         QStringLiteral(
             "SUMMARY:Offsite\nDESCRIPTION:bring laptop\nDTSTART;VALUE=DATE:%1\nDTEND;VALUE=DATE:%2")
             .arg(day.toString(u"yyyyMMdd"), day.addDays(1).toString(u"yyyyMMdd")),
         QStringLiteral("SUMMARY:Holiday\nDTSTART;VALUE=DATE:%1\nDTEND;VALUE=DATE:%2")
             .arg(day.addDays(3).toString(u"yyyyMMdd"), day.addDays(4).toString(u"yyyyMMdd"))});
    openCalendars();
    const auto model = make(local(day, 12));

    QCOMPARE(model->allDayUserCalendarEvents().size(), 1);
    const NewCalendarItemModel& block = model->allDayUserCalendarEvents().at(0);
    const auto* event = std::get_if<NewCalendarItemModel::Calendar>(&block.variant);
    // get_if gives null when the block holds another kind; stopping here keeps the lines below
    // from reading through it.
    QVERIFY(event);
    QCOMPARE(event->event.title, QStringLiteral("Offsite"));
    QCOMPARE(block.id, event->event.id);
    // Block and event have to agree on id, dates and notes, because the block holds its own fields
    // beside the event it wraps.
    QCOMPARE(block.startDate, event->event.startDate);
    QCOMPARE(block.endDate, event->event.endDate);
    QCOMPARE(block.notes, event->event.notes);
    QVERIFY(block.meta.isEmpty());
    QCOMPARE(block.calendarHeight, 0.0);
    QVERIFY(!block.isResizing);
    // The cast gives both sides the same pointer type, which QCOMPARE needs, and the comparison
    // shows that the block uses the fixture's service itself.
    QCOMPARE(block.projectService, static_cast<const ProjectServicable*>(m_f->projects.get()));

    QCOMPARE(model->nonAllDayUserCalendarModel().size(), 1);
    QCOMPARE(model->nonAllDayUserCalendarModel().at(0).title, QStringLiteral("Standup"));
    QVERIFY(!model->nonAllDayUserCalendarModel().at(0).isAllDay);
}

// Without access, with the switch off or with the calendar hidden there are no events, and with the switch
// off the gateway is not even asked.
void TestNewCalendarViewContainerViewModel::noEvents_data()
{
    QTest::addColumn<bool>("withFolder");
    QTest::addColumn<bool>("showUserCalendar");
    QTest::addColumn<bool>("shown");
    // Each row turns off a single condition and leaves the other two on, so an empty result can be
    // traced to that one.
    QTest::newRow("no access") << false << true << true;
    QTest::newRow("switched off") << true << false << true;
    QTest::newRow("calendar hidden") << true << true << false;
}

void TestNewCalendarViewContainerViewModel::noEvents()
{
    QFETCH(bool, withFolder);
    QFETCH(bool, showUserCalendar);
    QFETCH(bool, shown);
    writeCalendar(QStringLiteral("work"),
                  {QStringLiteral("SUMMARY:Standup\nDTSTART:%1\nDTEND:%2")
                       .arg(icsTime(local(day, 9)), icsTime(local(day, 9, 30))),
                   QStringLiteral("SUMMARY:Offsite\nDTSTART;VALUE=DATE:%1\nDTEND;VALUE=DATE:%2")
                       .arg(day.toString(u"yyyyMMdd"), day.addDays(1).toString(u"yyyyMMdd"))});
    openCalendars(withFolder, showUserCalendar);
    // Replaces the map that openCalendars filled. A calendar is identified by its path below the
    // root, here acct/work.
    if (!shown)
        m_f->appStateFixture.appState->setShownCalendarIdentifiers({{QStringLiteral("acct/work"), false}});
    const auto model = make(local(day, 12));
    QVERIFY(model->allDayUserCalendarEvents().isEmpty());
    QVERIFY(model->nonAllDayUserCalendarModel().isEmpty());

    // The static read alone: switched off, nothing comes back even from a gateway that has events.
    if (!showUserCalendar) {
        // With the switch on again the gateway does return both events, so the empty result of the
        // call below can come only from the false passed to it.
        m_f->appStateFixture.appState->setShowUserCalendar(true);
        QCOMPARE(m_calendars->getCalendarEvents(model->today(), model->tomorrow()).size(), 2);
        const auto [allDay, timed] = NewCalendarViewContainerViewModel::fetchCalendarEvents(
            *m_calendars, false, model->today(), model->tomorrow(), *m_f->projects);
        QVERIFY(allDay.isEmpty());
        QVERIFY(timed.isEmpty());
    }
}

// Switching the user's calendar re-reads at once, before any change of the calendars: off empties both lists,
// on brings them back. Whoever follows the view model's announcement already finds the new lists.
void TestNewCalendarViewContainerViewModel::switchRereadsAtOnce()
{
    writeCalendar(QStringLiteral("work"),
                  {QStringLiteral("SUMMARY:Standup\nDTSTART:%1\nDTEND:%2")
                       .arg(icsTime(local(day, 9)), icsTime(local(day, 9, 30))),
                   QStringLiteral("SUMMARY:Offsite\nDTSTART;VALUE=DATE:%1\nDTEND;VALUE=DATE:%2")
                       .arg(day.toString(u"yyyyMMdd"), day.addDays(1).toString(u"yyyyMMdd"))});
    openCalendars();
    const auto model = make(local(day, 12));
    QList<qsizetype> seen;
    // The slot runs inside the emit and notes how many events the lists hold at that very moment,
    // not after everything has settled.
    connect(model.get(), &NewCalendarViewContainerViewModel::changed, this, [&] {
        seen << model->allDayUserCalendarEvents().size() + model->nonAllDayUserCalendarModel().size();
    });
    QCOMPARE(model->nonAllDayUserCalendarModel().size(), 1);

    m_f->appStateFixture.appState->setShowUserCalendar(false);
    QVERIFY(model->allDayUserCalendarEvents().isEmpty());
    QVERIFY(model->nonAllDayUserCalendarModel().isEmpty());
    QVERIFY(!seen.isEmpty());
    // The first announcement counts, as others may follow. Finding 0 here means the lists were
    // emptied before anyone was told; a listener would otherwise draw the old events once more.
    QCOMPARE(seen.first(), 0);

    seen.clear();
    m_f->appStateFixture.appState->setShowUserCalendar(true);
    QCOMPARE(model->allDayUserCalendarEvents().size(), 1);
    QCOMPARE(model->nonAllDayUserCalendarModel().size(), 1);
    QVERIFY(!seen.isEmpty());
    // One all-day and one timed event, both back by the first announcement.
    QCOMPARE(seen.first(), 2);
}

// A change of the calendars reaches the lists when the gateway has taken it in (50 ms after the store saw
// it), read with the switch as last announced.
void TestNewCalendarViewContainerViewModel::calendarChangeRereadsWithTheSwitchItCarries()
{
    writeCalendar(QStringLiteral("work"), {QStringLiteral("SUMMARY:Standup\nDTSTART:%1\nDTEND:%2")
                                               .arg(icsTime(local(day, 9)), icsTime(local(day, 9, 30)))});
    openCalendars();
    const auto model = make(local(day, 12));
    QCOMPARE(model->nonAllDayUserCalendarModel().size(), 1);

    writeEvent(QStringLiteral("work"), QStringLiteral("late"),
               QStringLiteral("SUMMARY:Review\nDTSTART:%1\nDTEND:%2")
                   .arg(icsTime(local(day, 16)), icsTime(local(day, 17))));
    // Asks the gateway directly, so the wait below can tell when the file has been seen without
    // going through the view model.
    const auto seenByGateway = [&] {
        return m_calendars->getCalendarEvents(model->today(), model->tomorrow()).size();
    };
    // Waits in real time for the file to be picked up. The scheduler stands still meanwhile, so
    // the view model still has the old list however long this takes.
    [&] { QTRY_COMPARE_WITH_TIMEOUT(seenByGateway(), qsizetype(2), 20'000); }();
    // Stopping at 49 ms and then adding one more fixes the delay at exactly 50: the old list just
    // before, the new one at the mark.
    m_f->appStateFixture.scheduler.advance(std::chrono::milliseconds(49));
    QCOMPARE(model->nonAllDayUserCalendarModel().size(), 1);
    m_f->appStateFixture.scheduler.advance(std::chrono::milliseconds(1));
    QCOMPARE(model->nonAllDayUserCalendarModel().size(), 2);
    QCOMPARE(model->nonAllDayUserCalendarModel().at(1).title, QStringLiteral("Review"));

    // Switched off, a later change of the calendars reads nothing.
    m_f->appStateFixture.appState->setShowUserCalendar(false);
    // Deleting the file is a second change from outside, this time with the switch off.
    QVERIFY(QFile::remove(m_root + QStringLiteral("/acct/work/late.ics")));
    [&] { QTRY_COMPARE_WITH_TIMEOUT(seenByGateway(), qsizetype(1), 20'000); }();
    m_f->appStateFixture.scheduler.advance(std::chrono::milliseconds(50));
    // Standup is still in the calendar, so a read with the switch on would put one event here. An
    // empty list shows that the change was handled with the switch as last set.
    QVERIFY(model->nonAllDayUserCalendarModel().isEmpty());
}

// What the shared services announce, the view model announces: the day calendar follows it alone.
void TestNewCalendarViewContainerViewModel::servicesAnnounceThroughTheViewModel()
{
    openCalendars();
    const auto model = make(local(day, 12));
    QSignalSpy changed(model.get(), &NewCalendarViewContainerViewModel::changed);

    m_f->appStateFixture.appState->setDisableAnimation(true);
    // At least one, because a service may announce a single change more than once. The count is
    // then stored before each step, so that every service has to add to it by itself.
    QVERIFY(changed.count() >= 1);
    qsizetype before = changed.count();
    m_f->manager->onMagnifyChange(1.5);
    QVERIFY(changed.count() > before);
    before = changed.count();
    m_calendars->invalidateCalendarAuthorizationStatus();
    QVERIFY(changed.count() > before);
    before = changed.count();
    // Sets the list it already has: being set is enough for an announcement, even with the same
    // projects.
    m_f->projects->setProjects(m_f->projects->projects());
    QVERIFY(changed.count() > before);
    before = changed.count();
    addSession(QStringLiteral("new"), local(day, 9), local(day, 10));
    // A saved session is held to exactly one announcement, where the services above may cause
    // several.
    QCOMPARE(changed.count(), before + 1);
}

// Neither the store's saves, nor the switch, nor a change of the calendars reach a view model that is gone.
void TestNewCalendarViewContainerViewModel::subscriptionsEndWithTheViewModel()
{
    // A calendar without events is enough here, since what matters is that the gateway has access
    // and something to announce.
    writeCalendar(QStringLiteral("work"), {});
    openCalendars();
    auto model = make(local(day, 12));
    // A QPointer turns null when its object is destroyed, so the check after the reset proves that
    // the view model is really gone and that no other owner keeps it alive.
    QPointer<NewCalendarViewContainerViewModel> watched(model.get());
    model.reset();
    QVERIFY(!watched);

    // These calls touch each source the view model followed while it lived. There is no result to
    // compare: a subscription left behind would call into the destroyed object, and the test
    // passes by getting through them.
    addSession(QStringLiteral("after"), local(day, 9), local(day, 10));
    m_f->appStateFixture.appState->setShowUserCalendar(false);
    m_f->appStateFixture.appState->setShowUserCalendar(true);
    m_calendars->invalidateCalendarAuthorizationStatus();
    m_f->manager->onMagnifyChange(2);
    // A new one for the same day sees the session saved meanwhile.
    QCOMPARE(ids(make(local(day, 12))->values()), QStringList{"after"});
}

KAIRU_CALENDAR_TEST_MAIN(TestNewCalendarViewContainerViewModel)
#include "test_newcalendarviewcontainerviewmodel.moc"
