/*
 * Runs a CalendarStore over a temporary folder of .ics files and checks what it answers and when
 * it says that something changed. Each test writes files under m_root, opens a store through
 * open(), which waits for the first scan, and then queries it or alters the folder. Later changes
 * reach the store through the event loop, so tests wait on its signals or poll before they
 * compare. The chosen folder is passed in through the shared defaults, and the clock stands still.
 */
#include "IcsText.h"
#include "platform/calendarstore/CalendarStore.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/time/Clock.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <unistd.h>

using namespace kairu;
using kairu::test::icsFile;
using kairu::test::vevent;
using kairu::test::writeReplacing;

namespace {

// The store's clock is fixed here, so the events on 10 March 2025 lie nine days ahead whatever day
// the tests run.
const QDateTime now(QDate(2025, 3, 1), QTime(12, 0), Qt::UTC);

// The uid doubles as the title, which lets tests tell events apart by titles(). Without an end no
// DTEND is written, and the event is an instant at its start.
QByteArray oneEvent(const QString& uid, const QString& start, const QString& end = {})
{
    QString lines = QStringLiteral("SUMMARY:%1\nDTSTART:%2").arg(uid, start);
    if (!end.isEmpty())
        lines += QStringLiteral("\nDTEND:") + end;
    return icsFile(vevent(uid, lines));
}

// Writes in place, unlike writeReplacing, so it suits files laid down before the store opens. A
// failed QVERIFY here leaves only this helper: the test is marked as failed but runs on.
void writePlain(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data);
}

// Keeps the store's order, so callers that care only about which events came back sort the list
// themselves.
QStringList titles(const QList<StoreEvent>& events)
{
    QStringList list;
    for (const StoreEvent& e : events)
        list.append(e.title);
    return list;
}

// Times need their "Z", or they would be read as local time and the results would shift with the
// machine's zone. An empty calendar list restricts nothing, as layoutAndMetadata shows with events
// from two calendars.
EventPredicate range(const QString& start, const QString& end, QStringList calendars = {})
{
    return {QDateTime::fromString(start, Qt::ISODate), QDateTime::fromString(end, Qt::ISODate), calendars};
}

} // namespace

class TestCalendarStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void layoutAndMetadata();
    void linksOutOfTheFolderAreNotFollowed();
    void status_data();
    void status();
    void overlappingRange_data();
    void overlappingRange();
    void queryPastTheWindowWidensIt();
    void eachChangeGivesOneChanged_data();
    void eachChangeGivesOneChanged();
    void badFilesAreListedOnceAndHideNothing();
    void folderIsReadWhenItAppears_data();
    void folderIsReadWhenItAppears();

private:
    std::unique_ptr<CalendarStore> open();
    // Waits until the store has taken in a change and has no scan waiting.
    bool settle(CalendarStore& store, QSignalSpy& changed, int before);

    // Holds both the calendar folder and the defaults file, so that removing m_root in a test
    // leaves the settings in place.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_root;
    // Shared with the open store, which is how folderIsReadWhenItAppears can choose another folder
    // under a running store.
    std::shared_ptr<UserDefaults> m_defaults;
    ManualClock m_clock{now};
};

// Runs before each test and each data row. The folder exists and is chosen before any store opens,
// so a test that changes nothing starts with full access.
void TestCalendarStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_root = m_dir->path() + QStringLiteral("/calendars");
    QDir().mkpath(m_root);
    m_defaults = std::make_shared<UserDefaults>(m_dir->path() + QStringLiteral("/defaults.json"));
    m_defaults->setString(CalendarStore::folderKey(), m_root);
}

void TestCalendarStore::cleanup()
{
    // The defaults go before the directory that holds their file.
    m_defaults.reset();
    m_dir.reset();
}

std::unique_ptr<CalendarStore> TestCalendarStore::open()
{
    auto store = std::make_unique<CalendarStore>(m_defaults, m_clock);
    // Attached after the constructor, which works because the first scan reports through the event
    // loop and that only runs in the wait below. Without full access no wait is made, since it
    // could only run into the timeout.
    QSignalSpy idle(store.get(), &CalendarStore::idle);
    if (store->status() == CalendarAuthorizationStatus::fullAccess && !idle.wait(60'000))
        qWarning("the first scan did not finish");
    return store;
}

bool TestCalendarStore::settle(CalendarStore& store, QSignalSpy& changed, int before)
{
    QSignalSpy idle(&store, &CalendarStore::idle);
    // Waits on idle and not on changed, so that a surplus changed from the same round is counted
    // before the caller checks for exactly one. An idle that brought no change just starts another
    // wait. False means a minute passed without one.
    while (changed.count() <= before)
        if (!idle.wait(60'000))
            return false;
    return true;
}

void TestCalendarStore::layoutAndMetadata()
{
    // Two levels deep: "work" becomes the source and "work/team" the calendar identifier.
    writePlain(m_root + "/work/team/a.ics", oneEvent("a", "20250310T090000Z"));
    // The slash and dots must stay plain text in the title and have no effect on the identifier,
    // which comes from the folder names. The closing newline is dropped.
    writePlain(m_root + "/work/team/displayname", "Team / ../x\n");
    // Eight digits with an alpha part: the store keeps the first six in lower case, giving
    // #ff8800.
    writePlain(m_root + "/work/team/color", "#FF8800ff\n");
    // A folder with no files in it still counts as a calendar.
    QDir().mkpath(m_root + "/work/empty");
    // Not readable as a colour, so the calendar gets the default #8e8e93, and without a
    // displayname its title is the folder name.
    writePlain(m_root + "/work/blue/color", "not a colour");
    // Files one level down make "home" a calendar in its own right, so it falls under a source
    // named after the chosen folder, "calendars".
    writePlain(m_root + "/home/b.ics", oneEvent("b", "20250310T100000Z"));
    // Below a folder starting with a dot, so neither a source nor a calendar may come of it.
    writePlain(m_root + "/.hidden/c/c.ics", oneEvent("c", "20250310T100000Z"));

    const auto store = open();
    QCOMPARE(store->status(), CalendarAuthorizationStatus::fullAccess);
    QCOMPARE(store->sources(), (QList<StoreSource>{{"calendars", "calendars"}, {"work", "work"}}));
    const QList<StoreCalendar> calendars = store->calendars();
    QStringList ids;
    for (const StoreCalendar& c : calendars)
        ids.append(c.calendarIdentifier);
    QCOMPARE(ids, QStringList({"home", "work/blue", "work/empty", "work/team"}));
    const StoreCalendar team = *store->calendar("work/team");
    QCOMPARE(team.title, QStringLiteral("Team / ../x")); // shown as written
    QCOMPARE(team.color, QStringLiteral("#ff8800"));
    QCOMPARE(team.sourceIdentifier, QStringLiteral("work"));
    QVERIFY(team.allowsContentModifications);
    QCOMPARE(store->calendar("work/blue")->color, QStringLiteral("#8e8e93"));
    QCOMPARE(store->calendar("work/blue")->title, QStringLiteral("blue"));
    QCOMPARE(store->calendar("home")->sourceIdentifier, QStringLiteral("calendars"));
    // On disk this path leads back to the "home" calendar, but identifiers are matched as they
    // stand and not resolved as paths.
    QVERIFY(!store->calendar("../calendars/home"));

    const QList<StoreEvent> events = store->events(range("2025-03-10T00:00:00Z", "2025-03-11T00:00:00Z"));
    QCOMPARE(titles(events), QStringList({"a", "b"}));
    QCOMPARE(store->event(events[1].eventIdentifier)->calendarIdentifier, QStringLiteral("home"));
    // The file's path is no event identifier; lookups need the one the store handed out.
    QVERIFY(!store->event("home/b.ics"));
    QCOMPARE(titles(store->events(range("2025-03-10T00:00:00Z", "2025-03-11T00:00:00Z", {"home"}))),
             QStringList{"b"});
}

void TestCalendarStore::linksOutOfTheFolderAreNotFollowed()
{
    QTemporaryDir outside;
    writePlain(outside.path() + "/cal/x.ics", oneEvent("outside", "20250310T090000Z"));
    writePlain(m_root + "/src/cal/in.ics", oneEvent("inside", "20250310T090000Z"));
    // A linked folder that leads outside must not become a calendar, which the count of 1 below
    // checks.
    QVERIFY(QFile::link(outside.path() + "/cal", m_root + "/src/linked"));
    QVERIFY(QFile::link(outside.path() + "/cal/x.ics", m_root + "/src/cal/x.ics"));
    QVERIFY(QFile::link(m_root + "/src/cal/in.ics", m_root + "/src/cal/alias.ics")); // inside: read

    const auto store = open();
    QCOMPARE(store->calendars().size(), 1);
    // The real file and its alias are both read, so the title comes twice, and "outside" would
    // show up here if either outward link were followed.
    QCOMPARE(titles(store->events(range("2025-03-10T00:00:00Z", "2025-03-11T00:00:00Z"))),
             QStringList({"inside", "inside"}));
}

void TestCalendarStore::status_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<CalendarAuthorizationStatus>("expected");
    QTest::newRow("none chosen") << QString() << CalendarAuthorizationStatus::notDetermined;
    QTest::newRow("missing") << QStringLiteral("missing") << CalendarAuthorizationStatus::denied;
    QTest::newRow("a file") << QStringLiteral("file") << CalendarAuthorizationStatus::denied;
    QTest::newRow("readable") << QStringLiteral("calendars") << CalendarAuthorizationStatus::fullAccess;
}

void TestCalendarStore::status()
{
    QFETCH(QString, folder);
    QFETCH(CalendarAuthorizationStatus, expected);
    // Present in every row, so an empty answer comes from the folder setting and not from a lack
    // of events.
    writePlain(m_root + "/s/c/e.ics", oneEvent("e", "20250310T090000Z"));
    writePlain(m_dir->path() + "/file", "x");
    m_defaults->setString(CalendarStore::folderKey(),
                          folder.isEmpty() ? QString() : m_dir->path() + u'/' + folder);

    const auto store = open();
    QCOMPARE(store->status(), expected);
    const bool access = expected == CalendarAuthorizationStatus::fullAccess;
    QCOMPARE(store->calendars().size(), access ? 1 : 0);
    QCOMPARE(store->events(range("2025-03-10T00:00:00Z", "2025-03-11T00:00:00Z")).size(), access ? 1 : 0);

    if (access) {
        // Losing the folder takes the answers away at once, and the store says so.
        QSignalSpy changed(store.get(), &CalendarStore::changed);
        QVERIFY(QDir(m_root).removeRecursively());
        // Asked before the event loop has run again, so status() and calendars() have to notice
        // the loss themselves and cannot rely on a notification.
        QCOMPARE(store->status(), CalendarAuthorizationStatus::denied);
        QVERIFY(store->calendars().isEmpty());
        // The signal comes later, through the event loop, so the spy had to be in place before the
        // folder was removed.
        QVERIFY(changed.wait(60'000));
    }
}

// The expected lists are sorted by title, as the test sorts what it finds. "day" is in each of
// them because it covers all of 10 March.
void TestCalendarStore::overlappingRange_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QStringList>("expected");
    // "hour" 09:00-10:00, "instant" at 09:00, "later" 09:00-09:30 (ties by identifier), "day" all of 10
    // March.
    QTest::newRow("inside") << "09:30"
                            << "09:31" << QStringList{"day", "hour"};
    // Ends are exclusive: "hour" stops at 10:00, just where the range begins, and is left out. In
    // the row above, "later" drops out of 09:30-09:31 in the same way.
    QTest::newRow("ends where the range starts") << "10:00"
                                                 << "11:00" << QStringList{"day"};
    // The range's own end is exclusive too, so the three events starting at 09:00 are not part of
    // 08:00-09:00.
    QTest::newRow("starts where the range ends") << "08:00"
                                                 << "09:00" << QStringList{"day"};
    // An event without length has no span to overlap with, yet it counts when it falls exactly on
    // the start of the range.
    QTest::newRow("instant at the start") << "09:00"
                                          << "09:01" << QStringList{"day", "hour", "instant", "later"};
    QTest::newRow("whole day") << "00:00"
                               << "23:59" << QStringList{"day", "hour", "instant", "later"};
}

void TestCalendarStore::overlappingRange()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QStringList, expected);
    writePlain(m_root + "/s/c/hour.ics", oneEvent("hour", "20250310T090000Z", "20250310T100000Z"));
    writePlain(m_root + "/s/c/instant.ics", oneEvent("instant", "20250310T090000Z"));
    writePlain(m_root + "/s/c/later.ics", oneEvent("later", "20250310T090000Z", "20250310T093000Z"));
    // oneEvent writes plain date-times, so the value type is patched in to make this an all-day
    // event. Its end date is exclusive: 11 March means it covers the 10th alone.
    writePlain(m_root + "/s/c/day.ics", oneEvent("day", "20250310", "20250311")
                                            .replace("DTSTART:", "DTSTART;VALUE=DATE:")
                                            .replace("DTEND:", "DTEND;VALUE=DATE:"));
    const auto store = open();
    const QList<StoreEvent> events =
        store->events(range("2025-03-10T" + start + ":00Z", "2025-03-10T" + end + ":00Z"));
    QStringList found = titles(events);
    // By start, then identifier: compare as sets where starts tie, and check the order of starts.
    for (qsizetype i = 1; i < events.size(); ++i) {
        QVERIFY(events[i - 1].startDate <= events[i].startDate);
        // Three events start at 09:00, so this tie does occur. Strictly smaller also rules out the
        // same identifier twice.
        if (events[i - 1].startDate == events[i].startDate)
            QVERIFY(events[i - 1].eventIdentifier < events[i].eventIdentifier);
    }
    std::sort(found.begin(), found.end());
    QCOMPARE(found, expected);
}

void TestCalendarStore::queryPastTheWindowWidensIt()
{
    // A rule without an end cannot be expanded in full, so the store holds occurrences only for a
    // window of time.
    writePlain(m_root + "/s/c/daily.ics",
               icsFile(vevent("daily", "SUMMARY:daily\nDTSTART:20250101T090000Z\nRRULE:FREQ=DAILY")));
    const auto store = open();
    const EventPredicate farAhead = range("2028-06-01T00:00:00Z", "2028-06-03T00:00:00Z");
    QSignalSpy changed(store.get(), &CalendarStore::changed);
    // A query outside the window answers at once with what is there, which is nothing, and sets
    // off the wider expansion. The changed signal then tells the caller to ask again.
    QVERIFY(store->events(farAhead).isEmpty()); // not expanded yet
    QVERIFY(changed.wait(60'000));
    // The range ends at midnight on 3 June, so the 09:00 occurrences of 1 and 2 June are the two
    // expected.
    QCOMPARE(titles(store->events(farAhead)), QStringList({"daily", "daily"}));
    // Widening must not give up the time near the clock: 1 March 2025 still has its one
    // occurrence.
    QCOMPARE(store->events(range("2025-03-01T00:00:00Z", "2025-03-02T00:00:00Z")).size(), 1);
}

void TestCalendarStore::eachChangeGivesOneChanged_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("expected");
    // How many files the change may cause to be parsed again. An added or replaced file costs one
    // and a removal none, while a renamed calendar costs two because both its files now have new
    // paths.
    QTest::addColumn<int>("parsed");
    QTest::newRow("added") << "add" << QStringList({"one", "three", "two"}) << 1;
    QTest::newRow("replaced") << "replace" << QStringList({"one", "two!"}) << 1;
    QTest::newRow("removed") << "remove" << QStringList({"one"}) << 0;
    QTest::newRow("calendar renamed") << "rename" << QStringList({"one", "two"}) << 2;
}

void TestCalendarStore::eachChangeGivesOneChanged()
{
    QFETCH(QString, change);
    QFETCH(QStringList, expected);
    QFETCH(int, parsed);
    writePlain(m_root + "/s/c/one.ics", oneEvent("one", "20250310T090000Z"));
    writePlain(m_root + "/s/c/two.ics", oneEvent("two", "20250310T100000Z"));
    const auto store = open();
    const int parsedBefore = store->parseCount();
    // Two files, each parsed once by the first scan; the difference taken further down starts from
    // here.
    QCOMPARE(parsedBefore, 2);
    QSignalSpy changed(store.get(), &CalendarStore::changed);

    // Additions and replacements go through a temporary file and a rename, which touches the
    // folder several times but still has to end in a single changed.
    if (change == "add")
        writeReplacing(m_root + "/s/c/three.ics", oneEvent("three", "20250310T110000Z"));
    else if (change == "replace")
        writeReplacing(m_root + "/s/c/two.ics", oneEvent("two!", "20250310T100000Z"));
    else if (change == "remove")
        QVERIFY(QFile::remove(m_root + "/s/c/two.ics"));
    else
        QVERIFY(QDir(m_root + "/s").rename("c", "d"));
    QVERIFY(settle(*store, changed, 0));

    QCOMPARE(changed.count(), 1);
    // Shows that the untouched files were not parsed again, which the event titles alone could not
    // reveal.
    QCOMPARE(store->parseCount() - parsedBefore, parsed);
    QStringList found = titles(store->events(range("2025-03-10T00:00:00Z", "2025-03-11T00:00:00Z")));
    std::sort(found.begin(), found.end());
    QCOMPARE(found, expected);
}

void TestCalendarStore::folderIsReadWhenItAppears_data()
{
    QTest::addColumn<QString>("chosen"); // under the temporary folder, when the store opens
    QTest::addColumn<QString>("change");
    QTest::newRow("missing at start, made later") << "later/calendars"
                                                  << "make";
    QTest::newRow("removed, then made again") << "calendars"
                                              << "remove and make";
    QTest::newRow("another folder chosen") << "calendars"
                                           << "choose";
}

void TestCalendarStore::folderIsReadWhenItAppears()
{
    QFETCH(QString, chosen);
    QFETCH(QString, change);
    // Lies in the default folder, so in the row that starts with a missing folder "one" must not
    // turn up at all.
    writePlain(m_root + "/s/c/one.ics", oneEvent("one", "20250310T090000Z"));
    const QString made = m_dir->path() + (change == "choose" ? "/other" : "/later/calendars");
    m_defaults->setString(CalendarStore::folderKey(), m_dir->path() + u'/' + chosen);
    QVERIFY(m_defaults->flush());
    const auto store = open();
    const EventPredicate day = range("2025-03-10T00:00:00Z", "2025-03-11T00:00:00Z");
    if (change == "remove and make") {
        QCOMPARE(titles(store->events(day)), QStringList{"one"});
        QVERIFY(QDir(m_root).removeRecursively());
        // Polls because the loss may take a moment to show; calendars() empties once the folder is
        // gone.
        QTRY_VERIFY_WITH_TIMEOUT(store->calendars().isEmpty(), 5000);
        QSignalSpy idle(store.get(), &CalendarStore::idle);
        // The result is ignored on purpose: this is a pause of at most 200 ms that runs the event
        // loop, and whether idle fires in it does not matter.
        idle.wait(200); // the store takes in the loss before the folder comes back
        QDir().mkpath(m_root);
        writePlain(m_root + "/s/c/two.ics", oneEvent("two", "20250310T100000Z"));
        // Only "two" may be left, so the events remembered from the removed folder must be gone as
        // well.
        QTRY_COMPARE_WITH_TIMEOUT(titles(store->events(day)), QStringList{"two"}, 5000);
        return;
    }
    // Made in steps, as a sync program makes it: the folders first, then the calendar and its file.
    QDir().mkpath(made + "/s");
    writePlain(made + "/s/c/two.ics", oneEvent("two", "20250310T100000Z"));
    if (change == "choose") {
        // The other folder is already complete on disk, but the store must keep to the chosen one
        // until the setting changes.
        QCOMPARE(titles(store->events(day)), QStringList{"one"});
        m_defaults->setString(CalendarStore::folderKey(), made);
        QVERIFY(m_defaults->flush());
    } else {
        // The folder was missing when the store opened, and the status turns to full access as
        // soon as it exists, before any scan has run.
        QCOMPARE(store->status(), CalendarAuthorizationStatus::fullAccess);
    }
    // An exact match: once the new folder is in use, nothing from the old one may remain beside
    // "two".
    QTRY_COMPARE_WITH_TIMEOUT(titles(store->events(day)), QStringList{"two"}, 5000);
    QCOMPARE(store->calendars().size(), 1);
}

void TestCalendarStore::badFilesAreListedOnceAndHideNothing()
{
    writePlain(m_root + "/s/c/good.ics", oneEvent("good", "20250310T090000Z"));
    writePlain(m_root + "/s/c/junk.ics", "not a calendar");
    QByteArray huge = oneEvent("huge", "20250310T090000Z");
    // Pads a valid event by 8 MiB of spaces, which takes the file just over the limit, so it is
    // turned away for its size and not for its content.
    huge.append(QByteArray(8 * 1024 * 1024, ' '));
    writePlain(m_root + "/s/c/huge.ics", huge);
    writePlain(m_root + "/s/c/nozone.ics",
               icsFile(vevent("nozone", "SUMMARY:nozone\nDTSTART;TZID=Mars/Olympus:20250310T120000")));

    const auto store = open();
    QSignalSpy changed(store.get(), &CalendarStore::changed);
    // In order of path, since the lists are compared element by element.
    const QList<StoreProblem> expected{
        {"s/c/huge.ics", "larger than 8 MiB"},
        {"s/c/junk.ics", "not an iCalendar file"},
        {"s/c/nozone.ics", "unknown time zone \"Mars/Olympus\", read as floating time"}};
    QCOMPARE(store->problems(), expected);
    QStringList found = titles(store->events(range("2025-03-10T00:00:00Z", "2025-03-11T00:00:00Z")));
    std::sort(found.begin(), found.end());
    // "nozone" has a problem listed and is still shown, whereas the oversized file and the junk
    // yield no events. "good" shows that bad neighbours do not hold it back.
    QCOMPARE(found, QStringList({"good", "nozone"}));

    // A later change elsewhere lists them no second time, and the files stay as they were.
    writeReplacing(m_root + "/s/c/more.ics", oneEvent("more", "20250310T100000Z"));
    QVERIFY(settle(*store, changed, 0));
    // The same three entries as before: a new scan must neither add them again nor lose them when
    // the bad files are unchanged.
    QCOMPARE(store->problems(), expected);
    QFile junk(m_root + "/s/c/junk.ics");
    QVERIFY(junk.open(QIODevice::ReadOnly));
    // The store may only report a file it cannot read, not repair, empty or remove it.
    QCOMPARE(junk.readAll(), QByteArray("not a calendar"));
}

// Runs with a QCoreApplication and no display; its event loop is what delivers the store's signals
// during the waits.
QTEST_GUILESS_MAIN(TestCalendarStore)
#include "test_calendar_store.moc"
