/*
 * Checks the writing side of CalendarStore against real .ics files in a temporary folder: saving,
 * removing and restoring events, making and removing calendars, steps made to fail, and a writer
 * process killed halfway. A typical test puts files in place, opens a store and waits for its
 * first scan, asks for a write, and then compares the future's answer, the store's snapshot and
 * the bytes on disk. Faults and stops come in through the store's fault hook, which has to be set
 * after the store is opened. For the kill tests the executable starts itself again as a helper,
 * and the two processes share the folder, the defaults file and report lines on stdout.
 */
#include "IcsText.h"
#include "platform/calendarstore/CalendarStore.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/time/Clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFutureWatcher>
#include <QProcess>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <cstdio>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace kairu;
using kairu::test::icsFile;
using kairu::test::kairuIcsFile;
using kairu::test::vevent;
using kairu::test::writeReplacing;

namespace {

// The clock of the tests and of the helper stands here, inside the range below, and the events
// made by the tests start in the same month, so one predicate finds them whatever day the tests
// run.
const QDateTime now(QDate(2025, 3, 1), QTime(12, 0), Qt::UTC);
const EventPredicate march{QDateTime(QDate(2025, 3, 1), QTime(0, 0), Qt::UTC),
                           QDateTime(QDate(2025, 4, 1), QTime(0, 0), Qt::UTC),
                           {}};

// Waits by running the event loop, because the store's answers and signals need this thread to
// process events. A timeout ends the whole program, since result() on an unfinished future would
// block without any limit. A cancelled future holds no result, so it must not be passed here.
template <typename T> T await(QFuture<T> future)
{
    QFutureWatcher<T> watcher;
    QSignalSpy finished(&watcher, &QFutureWatcher<T>::finished);
    watcher.setFuture(future);
    // The watcher delivers its signal through the event loop, so a future that finishes between
    // this check and the wait is still noticed.
    if (!future.isFinished() && !finished.wait(60'000))
        qFatal("the write did not finish");
    return future.result();
}

// A file that cannot be opened gives a marker instead of an empty array, so that tests can tell an
// absent file from one cut down to nothing.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Keeps the order of the list, so comparing titles also checks that the snapshot is sorted by
// start.
QStringList titles(const QList<StoreEvent>& events)
{
    QStringList list;
    for (const StoreEvent& e : events)
        list.append(e.title);
    return list;
}

// Notes large enough that writing them takes a while, marked with their generation throughout, so a file that
// mixes two versions cannot pass for either.
QString notesOf(int generation)
{
    // For generation 2 this is 8000 times 12 characters plus 7999 spaces, 103,999 characters in
    // all.
    return QStringList(8000, QStringLiteral("generation %1").arg(generation)).join(u' ');
}

// Callers pass generation * 10 + i as the number, so the uid tells which generation the notes must
// belong to: "b21" is the second event of generation 2.
StoreEvent burstEvent(int number, int generation)
{
    StoreEvent e;
    e.uid = QStringLiteral("b%1").arg(number);
    e.calendarIdentifier = "acct/cal";
    e.title = QStringLiteral("burst %1 of generation %2").arg(number).arg(generation);
    e.notes = notesOf(generation);
    // Gives every number its own quarter of an hour: number 20 starts 18,000 seconds after 08:00,
    // at 13:00 on 11 March. All of them come after "keep" on 10 March, and readWhole() relies on
    // "keep" being first.
    e.startDate = QDateTime(QDate(2025, 3, 11), QTime(8, 0), Qt::UTC).addSecs(qint64(number) * 900);
    e.endDate = e.startDate.addSecs(600);
    return e;
}

// The helper's stdout is a pipe and would be buffered in blocks. Without the flush the parent
// would wait for a line that is still in memory, and the kill would lose it.
void report(const QByteArray& line)
{
    std::printf("%s\n", line.constData());
    std::fflush(stdout);
}

// Has no time limit of its own. When the hook has stopped the worker this loops until the process
// is killed, and the parent gives up after 60 seconds without a report.
template <typename T> void awaitAll(const QList<QFuture<T>>& futures)
{
    for (const QFuture<T>& future : futures)
        while (!future.isFinished())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// The helper the kill tests start: this executable with "--write-child <defaults> <operation> <step>
// <occurrence>", a store over the folder the defaults name. "change" rewrites the event "keep" with
// generation 2, "burst" adds four new events together; either stops its worker for good just before the
// `occurrence`-th `step` and says "at <step>". "run" changes "keep" and adds three events per generation
// for ever, saying "saved <generation>" after each answer.
int runWriteChild(const QStringList& args)
{
    const QString operation = args.at(1);
    const QString step = args.at(2);
    // Counts from 1. For "run" neither the step nor this number matters, as no hook is set.
    const int occurrence = args.at(3).toInt();
    ManualClock clock(now);
    CalendarStore store(std::make_shared<UserDefaults>(args.at(0)), clock);
    QSignalSpy idle(&store, &CalendarStore::idle);
    // The event "keep" is looked up in the snapshot below, which is filled by the first scan.
    if (!idle.wait(60'000)) {
        // The prefix "failed:" is part of the protocol: runAndKill() ends the test with the line
        // as its message.
        report("failed: the folder was not read");
        return 2;
    }
    if (operation != "run") {
        // Shared and atomic because the hook counts on the worker's thread and outlives this
        // block.
        auto seen = std::make_shared<std::atomic<int>>(0);
        store.setFaultHook([step, occurrence, seen](FileOperation at) -> std::optional<QString> {
            // The counter moves only when the step's name matches. With "rename" and 3, the first
            // two renames go through and the worker stops before the third, whatever other steps
            // lie between.
            if (toString(at) != step || ++*seen < occurrence)
                return std::nullopt;
            // Has to come before the pause, as the worker does nothing more afterwards and the
            // parent kills on this line.
            report("at " + step.toUtf8());
            for (;;)
                ::pause(); // until killed, on the worker, in the middle of the write
        });
    }
    const QList<StoreEvent> events = store.events(march);
    const auto keep =
        std::find_if(events.begin(), events.end(), [](const StoreEvent& e) { return e.uid == "keep"; });
    if (keep == events.end()) {
        report("failed: no event \"keep\"");
        return 3;
    }
    StoreEvent changed = *keep;
    using Saving = QFuture<tl::expected<StoreEvent, CalendarStoreError>>;
    // Starts at 2 because writeKeep() has already stored generation 1.
    for (int generation = 2;; ++generation) {
        QList<Saving> saves;
        // The change goes into the list ahead of the new events, so that saves.first() below is
        // the answer for "keep".
        if (operation != "burst") {
            changed.notes = notesOf(generation);
            saves.append(store.save(changed, CalendarSpan::thisEvent));
        }
        // Generation 2 adds b20 to b22, or b20 to b23 in a burst. The number i must stay below 10,
        // or the numbers of two generations would overlap. All saves are asked for before any is
        // awaited, so they are on their way together.
        if (operation != "change")
            for (int i = 0; i < (operation == "burst" ? 4 : 3); ++i)
                saves.append(
                    store.save(burstEvent(generation * 10 + i, generation), CalendarSpan::thisEvent));
        awaitAll(saves);
        for (const Saving& saved : std::as_const(saves))
            if (!saved.result()) {
                report("failed: " + saved.result().error().message.toUtf8());
                return 4;
            }
        if (operation != "run") {
            // The parent takes this line as the end too, and then fails the test because the step
            // was not reached.
            report("finished"); // the step never came
            return 0;
        }
        // The next generation builds on the event the store returned, not on the one handed in.
        changed = *saves.first().result();
        // Sent after all four saves of the generation have succeeded. The parent holds the store
        // to it: whatever was reported here must be on the disk after the kill.
        report("saved " + QByteArray::number(generation));
    }
}

} // namespace

// Each row of each test gets a folder and defaults of its own from init(). No store is opened
// there, because most tests must put files in place before the first scan or open several stores
// in turn.
class TestCalendarStoreWrites : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void newEventGetsAPrivateFileNamedByItsUid_data();
    void newEventGetsAPrivateFileNamedByItsUid();
    void changeAndRemoveSingleEvent();
    void removalKeepsTheRestOfTheFile();
    void occurrencesOfASeries();
    void refusals_data();
    void refusals();
    void fileChangedOnDiskIsNotOverwritten();
    void failedStepLeavesOldOrNewFile_data();
    void failedStepLeavesOldOrNewFile();
    void failedStepOfABurst();
    void aScanAheadOfAWriteKeepsItShown();
    void killedWriterLeavesOldOrNewFile_data();
    void killedWriterLeavesOldOrNewFile();
    void writerKilledAnytimeLeavesWholeFiles_data();
    void writerKilledAnytimeLeavesWholeFiles();
    void restore_data();
    void makeChangeAndRemoveCalendar();
    void calendarRemovalRefusals_data();
    void calendarRemovalRefusals();
    void calendarWritesShowAtOnce_data();
    void calendarWritesShowAtOnce();
    void restore();
    void closedWithWritesOnTheirWay();

private:
    std::unique_ptr<CalendarStore> open();
    // Writes "keep" with generation 1 through a store of our own, as the helper finds it.
    void writeKeep();
    // Starts the helper and reads its lines until `enough` says so; then kills it.
    void runAndKill(const QStringList& args, const std::function<bool(const QByteArray&)>& enough);
    // The events a store opened afresh reads, after checking every file was read whole and that the store
    // writes on over what the kill left.
    void readWhole(QList<StoreEvent>& events);

    // Owns everything the tests put on disk apart from the outside folder of the calendar removal
    // test; resetting it deletes the lot.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_root;
    // Two levels below the root: source "acct", then calendar "cal". The store names this calendar
    // "acct/cal".
    QString m_calendar;
    std::shared_ptr<UserDefaults> m_defaults;
    ManualClock m_clock{now};
};

// The defaults file lies beside the calendar folder and not in it, so that a scan does not come
// across it.
void TestCalendarStoreWrites::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_root = m_dir->path() + QStringLiteral("/calendars");
    m_calendar = m_root + QStringLiteral("/acct/cal");
    QDir().mkpath(m_calendar);
    m_defaults = std::make_shared<UserDefaults>(m_dir->path() + QStringLiteral("/defaults.json"));
    m_defaults->setString(CalendarStore::folderKey(), m_root);
}

// The defaults go first, because they write their file in the background and that file lies in the
// folder deleted next.
void TestCalendarStoreWrites::cleanup()
{
    m_defaults.reset();
    m_dir.reset();
}

// Returns once the first scan is through, so the snapshot holds the files written beforehand.
// Hooks set by the callers therefore count from the first write on. A timeout gives just a
// warning, and the test goes on to its own checks.
std::unique_ptr<CalendarStore> TestCalendarStoreWrites::open()
{
    auto store = std::make_unique<CalendarStore>(m_defaults, m_clock);
    // Attached after the store is built, which works because idle arrives through this thread's
    // event loop. A signal sent from within the constructor would be missed and the wait would
    // time out.
    QSignalSpy idle(store.get(), &CalendarStore::idle);
    if (!idle.wait(60'000))
        qWarning("the first scan did not finish");
    return store;
}

// The uid can come from anywhere, so it names the file just when it is harmless as a name.
// "../../escape" under root/acct/cal would land in the root itself, a leading dot would hide the
// file, and a leading dash could be taken for an option by command line tools.
void TestCalendarStoreWrites::newEventGetsAPrivateFileNamedByItsUid_data()
{
    QTest::addColumn<QString>("uid");
    QTest::addColumn<bool>("namedByUid");
    QTest::newRow("plain") << "meeting-1.a_b" << true;
    QTest::newRow("slashes") << "../../escape" << false;
    QTest::newRow("hidden") << ".profile" << false;
    QTest::newRow("dash first") << "-rf" << false;
    QTest::newRow("non-ascii") << "réunion" << false;
}

void TestCalendarStoreWrites::newEventGetsAPrivateFileNamedByItsUid()
{
    QFETCH(QString, uid);
    QFETCH(bool, namedByUid);
    const auto store = open();
    StoreEvent e;
    e.uid = uid;
    e.calendarIdentifier = "acct/cal";
    // Semicolon, comma and backslash need escaping in iCalendar text, and the last character lies
    // outside the 16-bit range. The title has to come back unchanged through both.
    e.title = "New; one, with \\ and 🎯";
    e.startDate = QDateTime(QDate(2025, 3, 10), QTime(9, 0), Qt::UTC);
    e.endDate = e.startDate.addSecs(3600);
    const auto saved = await(store->save(e, CalendarSpan::thisEvent));
    QVERIFY2(saved, qPrintable(saved.error().message));
    QCOMPARE(saved->title, e.title);
    QCOMPARE(saved->uid, uid);
    QCOMPARE(store->event(saved->eventIdentifier)->title, e.title); // already in the snapshot

    const QStringList files = QDir(m_calendar).entryList(QDir::Files);
    QCOMPARE(files.size(), 1);
    // Works in both directions: a plain uid must give exactly this name, and for the others the
    // name must differ from it.
    QCOMPARE(files.first() == uid + ".ics", namedByUid);
    QVERIFY(!files.first().startsWith(u'.') && !files.first().startsWith(u'-'));
    struct stat st
    {
    };
    QCOMPARE(::stat(QFile::encodeName(m_calendar + u'/' + files.first()).constData(), &st), 0);
    // The mask drops the file type bits. What remains must let the owner read and write and give
    // group and others nothing.
    QCOMPARE(st.st_mode & 0777, 0600u);
    // Looks from the root to catch a file that left its calendar, as "../../escape" would.
    QCOMPARE(QDir(m_root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"acct"});
}

// Follows one event through a change and a removal. Both show in the snapshot as soon as the call
// returns, while the future answers later, when the file is done. The property X-KEEP is not
// touched by the edit and must survive it.
void TestCalendarStoreWrites::changeAndRemoveSingleEvent()
{
    writeReplacing(m_calendar + "/a.ics",
                   icsFile(vevent("a", "SUMMARY:old\nDTSTART:20250310T090000Z\nX-KEEP:1")));
    const auto store = open();
    StoreEvent e = store->events(march).first();
    e.title = "new";
    // Made after the first scan so that its signals are not counted. The count of one is checked
    // before the event loop runs again, so it belongs to the save call itself.
    QSignalSpy changed(store.get(), &CalendarStore::changed);
    auto saving = store->save(e, CalendarSpan::thisEvent);
    QCOMPARE(titles(store->events(march)), QStringList{"new"}); // seen at once, before the file is written
    QCOMPARE(changed.count(), 1);
    const auto saved = await(saving);
    QVERIFY(saved);
    QCOMPARE(titles(store->events(march)), QStringList{"new"});
    QVERIFY(contents(m_calendar + "/a.ics").contains("X-KEEP:1"));

    const QByteArray before = contents(m_calendar + "/a.ics");
    // The event returned by the save is passed on, as it describes the file as it is now.
    auto removing = store->remove(*saved, CalendarSpan::thisEvent);
    QVERIFY(store->events(march).isEmpty());
    const auto removed = await(removing);
    QVERIFY(removed);
    QCOMPARE(removed->before, before);
    // An empty `after` stands for a deleted file: the calendar object held nothing but this event.
    QVERIFY(removed->after.isEmpty());
    QVERIFY(!QFile::exists(m_calendar + "/a.ics"));
    QVERIFY(store->events(march).isEmpty());
}

void TestCalendarStoreWrites::removalKeepsTheRestOfTheFile()
{
    // One file holding two events and a to-do, as a desktop calendar exports a day.
    const QByteArray original = icsFile(
        vevent("a", "SUMMARY:first\nDTSTART:20250310T090000Z") + u'\n' +
        vevent("b", "SUMMARY:second\nDTSTART:20250310T110000Z\nDESCRIPTION:folded at the edge of seve\n"
                    " nty-five octets") +
        QStringLiteral("\nBEGIN:VTODO\nUID:t\nSUMMARY:to do\nEND:VTODO"));
    // The second event has a line folded at an unusual place and the to-do is no event at all. A
    // store that parsed and wrote the whole file anew would change such bytes, so the removal has
    // to cut out its own part and leave the rest.
    writeReplacing(m_calendar + "/day.ics", original);
    const auto store = open();
    const QList<StoreEvent> before = store->events(march);
    QCOMPARE(titles(before), QStringList({"first", "second"}));
    const auto removed = await(store->remove(before[0], CalendarSpan::thisEvent));
    QVERIFY2(removed, qPrintable(removed.error().message));
    QCOMPARE(titles(store->events(march)), QStringList{"second"});
    const QByteArray after = contents(m_calendar + "/day.ics");
    QCOMPARE(removed->after, after);
    // The expected file is the original without the first event's block. vevent() gives bare line
    // feeds while the file has CRLF, so the block is converted before it is searched for.
    QCOMPARE(after, QByteArray(original).replace(
                        QString(vevent("a", "SUMMARY:first\nDTSTART:20250310T090000Z") + u'\n')
                            .replace(QStringLiteral("\n"), QStringLiteral("\r\n"))
                            .toUtf8(),
                        ""));
    // The undo puts the file back as it was. The store may read the folder again while the undo is awaited:
    // listening from before it, that scan counts.
    QSignalSpy idle(store.get(), &CalendarStore::idle);
    QVERIFY(await(store->restore(*removed)));
    QCOMPARE(contents(m_calendar + "/day.ics"), original);
    // wait() counts only signals that come while it waits, so one that arrived during the await
    // has to be looked for in the spy first.
    QVERIFY(!idle.isEmpty() || idle.wait(60'000));
    QCOMPARE(titles(store->events(march)), QStringList({"first", "second"}));
}

// Changes and then removes the middle one of three daily occurrences. The other two must keep
// their identifiers throughout.
void TestCalendarStoreWrites::occurrencesOfASeries()
{
    writeReplacing(m_calendar + "/s.ics",
                   icsFile(vevent("s", "SUMMARY:daily\nDTSTART;TZID=Europe/Berlin:20250310T090000\n"
                                       "DTEND;TZID=Europe/Berlin:20250310T100000\n"
                                       "RRULE:FREQ=DAILY;COUNT=3")));
    const auto store = open();
    QList<StoreEvent> before = store->events(march);
    QCOMPARE(before.size(), 3);
    StoreEvent second = before[1];
    second.title = "moved";
    // Two hours later the occurrence starts at 11:00 on 11 March, still between its neighbours, so
    // the order of the list does not change.
    second.startDate = second.startDate.addSecs(7200);
    second.endDate = second.endDate.addSecs(7200);
    const auto saved = await(store->save(second, CalendarSpan::thisEvent));
    QVERIFY2(saved, qPrintable(saved.error().message));
    // The identifier goes by the occurrence's place in the series, not by its present start, so
    // moving it leaves the identifier alone.
    QCOMPARE(saved->eventIdentifier, before[1].eventIdentifier);
    QCOMPARE(titles(store->events(march)), QStringList({"daily", "moved", "daily"}));

    const auto removed = await(store->remove(*saved, CalendarSpan::thisEvent));
    QVERIFY(removed);
    // Both halves are needed. If just the changed instance with its RECURRENCE-ID were dropped,
    // the rule would bring back the plain occurrence of that day; EXDATE keeps the day free.
    QVERIFY(removed->after.contains("EXDATE"));
    QVERIFY(!removed->after.contains("RECURRENCE-ID"));
    const QList<StoreEvent> after = store->events(march);
    QCOMPARE(after.size(), 2);
    QCOMPARE(after[0].eventIdentifier, before[0].eventIdentifier);
    QCOMPARE(after[1].eventIdentifier, before[2].eventIdentifier);
}

void TestCalendarStoreWrites::refusals_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("future occurrences") << "future"
                                        << "Only this occurrence can be changed.";
    QTest::newRow("unknown calendar") << "calendar"
                                      << "The calendar no longer exists.";
    QTest::newRow("unknown event, from a drop") << "event"
                                                << "The event no longer exists.";
    QTest::newRow("path as identifier") << "path"
                                        << "The event no longer exists.";
    QTest::newRow("file read with errors") << "broken"
                                           << "The event's file was not read whole, so it is kept as it is.";
    QTest::newRow("file libical read only in part")
        << "partly"
        << "The event's file was not read whole, so it is kept as it is.";
    QTest::newRow("no access") << "access"
                               << "Kairu has no access to the calendars.";
}

// Every kind must be refused with the same message for save and remove, and with both files byte
// for byte as they were.
void TestCalendarStoreWrites::refusals()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    writeReplacing(m_calendar + "/a.ics", icsFile(vevent("a", "SUMMARY:a\nDTSTART:20250310T090000Z")));
    // Either a time zone that does not exist or a COUNT that is no number. Both leave an event
    // that can be shown along with a problem for the file, which is why two events and one problem
    // are expected.
    writeReplacing(
        m_calendar + "/b.ics",
        icsFile(vevent("b", kind == "partly" ? "SUMMARY:b\nDTSTART:20250311T090000Z\nRRULE:FREQ=DAILY;COUNT=x"
                                             : "SUMMARY:b\nDTSTART;TZID=Nowhere/Zone:20250311T090000")));
    const auto store = open();
    const QList<StoreEvent> events = store->events(march);
    QCOMPARE(events.size(), 2);
    QCOMPARE(store->problems().size(), 1);
    QCOMPARE(store->problems().first().file, QStringLiteral("acct/cal/b.ics"));
    // The list is sorted by start, so index 0 is "a" on the 10th and index 1 is "b" on the 11th.
    StoreEvent e = events[0];
    auto span = CalendarSpan::thisEvent;
    // Several of these come close to being valid. "acct/../acct/cal" leads to the right folder but
    // is not the calendar's identifier, and "acct/cal/a.ics" is the path of a real event where an
    // identifier is wanted. The last branch moves the folder setting away under an open store.
    if (kind == "future")
        span = CalendarSpan::futureEvents;
    else if (kind == "calendar")
        e.calendarIdentifier = "acct/../acct/cal";
    else if (kind == "event")
        e.eventIdentifier = "0123456789abcdef0123456789abcdef01234567";
    else if (kind == "path")
        e.eventIdentifier = "acct/cal/a.ics";
    else if (kind == "broken" || kind == "partly")
        e = events[1];
    else
        m_defaults->setString(CalendarStore::folderKey(), m_dir->path() + "/elsewhere");
    const QByteArray a = contents(m_calendar + "/a.ics");
    const QByteArray b = contents(m_calendar + "/b.ics");

    const auto saved = await(store->save(e, span));
    QVERIFY(!saved);
    QCOMPARE(saved.error().message, message);
    const auto removed = await(store->remove(e, span));
    QVERIFY(!removed);
    QCOMPARE(removed.error().message, message);
    QCOMPARE(contents(m_calendar + "/a.ics"), a);
    QCOMPARE(contents(m_calendar + "/b.ics"), b);
    // A refused save must not leave a new file beside the two either.
    QCOMPARE(QDir(m_calendar).entryList(QDir::Files).size(), 2);
}

// The store must notice that the file is no longer the one it read. It then refuses and keeps the
// other program's version; it neither merges nor overwrites.
void TestCalendarStoreWrites::fileChangedOnDiskIsNotOverwritten()
{
    writeReplacing(m_calendar + "/a.ics", icsFile(vevent("a", "SUMMARY:ours\nDTSTART:20250310T090000Z")));
    const auto store = open();
    StoreEvent e = store->events(march).first();
    // Another program writes before the store has seen it.
    const QByteArray theirs = icsFile(vevent("a", "SUMMARY:theirs\nDTSTART:20250310T090000Z"));
    writeReplacing(m_calendar + "/a.ics", theirs);
    e.title = "mine";
    const auto saved = await(store->save(e, CalendarSpan::thisEvent));
    QVERIFY(!saved);
    QCOMPARE(saved.error().message, QStringLiteral("The event was changed on disk by another program."));
    QCOMPARE(contents(m_calendar + "/a.ics"), theirs);
}

void TestCalendarStoreWrites::failedStepLeavesOldOrNewFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("save") << "save";
    QTest::newRow("removal") << "remove";
    QTest::newRow("removal of an occurrence") << "remove occurrence";
}

// Repeats the same write and fails step 1, then step 2 and so on, until a round gets through
// because it has fewer steps than failAt. If a write took five steps, rounds 1 to 5 would fail and
// round 6 would end the loop.
void TestCalendarStoreWrites::failedStepLeavesOldOrNewFile()
{
    QFETCH(QString, kind);
    const bool series = kind == "remove occurrence";
    const QByteArray original = icsFile(vevent("a", QStringLiteral("SUMMARY:old\nDTSTART:20250310T090000Z") +
                                                        (series ? "\nRRULE:FREQ=DAILY;COUNT=2" : "")));
    // Collects the steps that were failed over all rounds, to prove at the end that the loop
    // really met the opening and the step that makes the change visible.
    QSet<FileOperation> failed;
    for (int failAt = 1;; ++failAt) {
        writeReplacing(m_calendar + "/a.ics", original);
        const auto store = open();
        auto steps = std::make_shared<std::atomic<int>>(0);
        // A plain optional is enough although the worker sets it, because it is read after the
        // future has finished.
        auto seen = std::make_shared<std::optional<FileOperation>>();
        store->setFaultHook([steps, seen, failAt](FileOperation operation) -> std::optional<QString> {
            // Compares for equality so that exactly one step fails. Later steps go through again,
            // which lets the store clean up behind the failure.
            if (++*steps != failAt)
                return std::nullopt;
            *seen = operation;
            return QStringLiteral("step %1 failed").arg(toString(operation));
        });
        const QList<StoreEvent> before = store->events(march);
        StoreEvent e = before.first();
        e.title = "new";
        const bool done = kind == "save" ? bool(await(store->save(e, CalendarSpan::thisEvent)))
                                         : bool(await(store->remove(e, CalendarSpan::thisEvent)));
        const QList<StoreEvent> events = store->events(march);
        // Hides the date constant of the same name; in this loop it is the file's content.
        const QByteArray now = contents(m_calendar + "/a.ics");
        // Hidden files are listed too, since a leftover temporary might have a leading dot. A
        // missing file reads as the marker from contents(), and then the folder must be empty.
        QCOMPARE(QDir(m_calendar).entryList(QDir::Files | QDir::Hidden).size(),
                 now == "<missing>" ? 0 : 1); // no temporary left
        if (done) {
            // A removal takes away one event: the single one leaves none, and the series with
            // COUNT=2 leaves one.
            QCOMPARE(events.size(), before.size() - (kind == "save" ? 0 : 1));
            QVERIFY(failAt > 1); // at least one step was failed before this
            break;
        }
        QVERIFY(seen->has_value());
        failed.insert(**seen);
        // The fault came before the change reached the disk (old file whole, the store as before) or after it
        // (new file whole, which the store reads like any file that appears, though it was not confirmed).
        if (now == original) {
            QCOMPARE(events, before);
        } else {
            QSignalSpy idle(store.get(), &CalendarStore::idle);
            // The result is ignored on purpose. The scan may have run already, and the wait just
            // gives it time.
            idle.wait(300);
            QCOMPARE(store->events(march).size(), before.size() - (kind == "save" ? 0 : 1));
            // Removing a single event deletes the file, so there is no text to look into.
            if (kind != "remove")
                QVERIFY2(now.contains(kind == "save" ? "SUMMARY:new" : "EXDATE"),
                         qPrintable(QString::number(failAt)));
        }
        // Bounds the loop for a store that fails in every round.
        QVERIFY(failAt < 20);
    }
    QVERIFY(failed.contains(FileOperation::open));
    // A whole file goes by unlink, while a save and the removal of an occurrence replace the file
    // by rename.
    QVERIFY(failed.contains(kind == "remove" ? FileOperation::unlink : FileOperation::rename));
}

void TestCalendarStoreWrites::failedStepOfABurst()
{
    // New events saved in a row are written together; a failed step leaves each file whole or absent.
    for (int failAt = 1;; ++failAt) {
        // A failed round can leave some of the four files behind, so the next one starts from an
        // empty calendar.
        QDir(m_calendar).removeRecursively();
        QVERIFY(QDir().mkpath(m_calendar));
        const auto store = open();
        auto steps = std::make_shared<std::atomic<int>>(0);
        store->setFaultHook([steps, failAt](FileOperation operation) -> std::optional<QString> {
            if (++*steps == failAt)
                return QStringLiteral("step %1 failed").arg(toString(operation));
            return std::nullopt;
        });
        QList<QFuture<tl::expected<StoreEvent, CalendarStoreError>>> saves;
        // The starts come out as event 3 on the 9th at 09:00, event 1 on the 9th at 11:00, event 0
        // on the 10th at 09:00 and event 2 on the 10th at 11:00, which is the order expected
        // below.
        for (int i = 0; i < 4; ++i) {
            StoreEvent e;
            e.uid = QStringLiteral("u%1").arg(i);
            e.calendarIdentifier = "acct/cal";
            e.title = QStringLiteral("event %1").arg(i);
            // The odd ones start before the even ones, in reverse: shown in order all the same.
            e.startDate = i % 2 == 0 ? QDateTime(QDate(2025, 3, 10), QTime(9 + i, 0), Qt::UTC)
                                     : QDateTime(QDate(2025, 3, 9), QTime(12 - i, 0), Qt::UTC);
            e.endDate = e.startDate.addSecs(600);
            saves.append(store->save(e, CalendarSpan::thisEvent));
        }
        // Shown at once, in order, before anything is on the disk.
        QCOMPARE(titles(store->events(march)), QStringList({"event 3", "event 1", "event 0", "event 2"}));
        int succeeded = 0;
        for (int i = 0; i < 4; ++i) {
            // Each save has its own answer, so within one round some may succeed and others fail.
            const auto saved = await(saves[i]);
            const QByteArray now = contents(m_calendar + QStringLiteral("/u%1.ics").arg(i));
            if (saved) {
                ++succeeded;
                QVERIFY(now.contains(QStringLiteral("SUMMARY:event %1").arg(i).toUtf8()));
            } else {
                QVERIFY(saved.error().message.contains("failed"));
                // A save may report failure although its file is in place, if the failed step came
                // after the rename. The closing line of the calendar object shows that such a file
                // was not cut short.
                QVERIFY(now == "<missing>" || now.contains("END:VCALENDAR"));
            }
        }
        QSignalSpy idle(store.get(), &CalendarStore::idle);
        idle.wait(300);
        const QStringList files = QDir(m_calendar).entryList(QDir::Files | QDir::Hidden);
        for (const QString& name : files)
            QVERIFY2(name.endsWith(".ics"), qPrintable(name)); // no temporary left
        QCOMPARE(store->events(march).size(), files.size());   // the snapshot is the disk
        // A round with any failure leads to another with a later step; the loop ends when all four
        // are saved.
        if (succeeded == 4) {
            QVERIFY(failAt > 1);
            break;
        }
        QVERIFY(failAt < 40);
    }
}

// A scan the worker runs before it gets to a write (the folder's watch, a reload) must not hide the change
// that write makes, nor turn its success into an error.
void TestCalendarStoreWrites::aScanAheadOfAWriteKeepsItShown()
{
    const auto store = open();
    // Starts without permits, so the worker stops at the first temporary file until the test lets
    // it go on.
    auto proceed = std::make_shared<QSemaphore>();
    // Declared after the store and so run before the store is destroyed. When a check returns
    // early the worker would otherwise still be blocked while the store is closing.
    const auto release = qScopeGuard([proceed] { proceed->release(100); });
    store->setFaultHook([proceed](FileOperation operation) -> std::optional<QString> {
        if (operation == FileOperation::createTemporary)
            proceed->acquire();
        return std::nullopt;
    });
    StoreEvent e;
    e.calendarIdentifier = "acct/cal";
    e.title = "new";
    e.startDate = QDateTime(QDate(2025, 3, 10), QTime(9, 0), Qt::UTC);
    e.endDate = e.startDate.addSecs(600);
    auto saving = store->save(e, CalendarSpan::thisEvent);
    store->reload(); // reaches the worker ahead of the write
    QSignalSpy idle(store.get(), &CalendarStore::idle);
    QVERIFY(idle.wait(60'000));
    // Proves that the scan really came first: the write is still held at the semaphore.
    QVERIFY(!saving.isFinished());
    // The scan found no file for this event, yet the pending change must stay on top of what it
    // read.
    QCOMPARE(titles(store->events(march)), QStringList{"new"});
    proceed->release();
    const auto saved = await(saving);
    QVERIFY2(saved, saved ? "" : qPrintable(saved.error().message));
    QCOMPARE(titles(store->events(march)), QStringList{"new"});
    QCOMPARE(store->event(saved->eventIdentifier)->title, "new");
}

// The store is closed again on return, so the helper is the only writer afterwards. The uid is
// plain, so the file is keep.ics.
void TestCalendarStoreWrites::writeKeep()
{
    const auto store = open();
    StoreEvent keep;
    keep.uid = "keep";
    keep.calendarIdentifier = "acct/cal";
    keep.title = "keep";
    keep.notes = notesOf(1);
    keep.startDate = QDateTime(QDate(2025, 3, 10), QTime(9, 0), Qt::UTC);
    keep.endDate = keep.startDate.addSecs(3600);
    QVERIFY(await(store->save(keep, CalendarSpan::thisEvent)));
}

// The checks in here return from this function and not from the test, so callers have to look at
// currentTestFailed() before they go on. `enough` is also called for lines read after the kill,
// where its answer is ignored, so it must keep its state correct in both phases.
void TestCalendarStoreWrites::runAndKill(const QStringList& args,
                                         const std::function<bool(const QByteArray&)>& enough)
{
    // The helper reads the folder setting from the file; the background writer may not have written it yet.
    QVERIFY(m_defaults->flush());
    QProcess child;
    // Stdout carries the protocol lines, so warnings of the helper go straight to the test's own
    // stderr.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(
        QCoreApplication::applicationFilePath(),
        QStringList{QStringLiteral("--write-child"), m_dir->path() + QStringLiteral("/defaults.json")} +
            args);
    QVERIFY(child.waitForStarted());
    QByteArray last;
    for (bool done = false; !done;) {
        // Lines already buffered are taken before waiting, as they would not announce themselves
        // again. The wait may also end on half a line; the outer loop then comes round once more.
        QVERIFY2(child.canReadLine() || child.waitForReadyRead(60'000),
                 qPrintable(QStringLiteral("the helper stopped reporting (exit code %1) after \"%2\"")
                                .arg(child.exitCode())
                                .arg(QString::fromUtf8(last))));
        while (!done && child.canReadLine()) {
            last = child.readLine().trimmed();
            if (last.startsWith("failed:"))
                QFAIL(last.constData());
            done = enough(last);
        }
    }
    child.kill(); // SIGKILL: no destructor, no rollback, no flush
    QVERIFY(child.waitForFinished(60'000));
    // A helper that had ended by itself would show a normal exit here.
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    while (child.canReadLine())
        enough(child.readLine().trimmed()); // reports written before the kill
}

// Gives its result through the parameter because the test macros return without a value and so
// need a void function. Callers check currentTestFailed() afterwards.
void TestCalendarStoreWrites::readWhole(QList<StoreEvent>& events)
{
    const auto store = open();
    for (const StoreProblem& problem : store->problems())
        QFAIL(qPrintable(problem.file + u": " + problem.reason));
    events = store->events(march);
    // Every file under a calendar's name is one of ours, whole; what a kill left beside them is not read.
    QCOMPARE(QDir(m_calendar).entryList({QStringLiteral("*.ics")}, QDir::Files).size(), events.size());
    // "keep" starts on 10 March and the added events on the 11th or later, so it comes first.
    StoreEvent keep = events.first();
    // The list for the caller was read before this save, so it still shows the generation the kill
    // left and not 99.
    keep.notes = notesOf(99);
    const auto saved = await(store->save(keep, CalendarSpan::thisEvent));
    QVERIFY2(saved, saved ? "" : qPrintable(saved.error().message));
}

void TestCalendarStoreWrites::killedWriterLeavesOldOrNewFile_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("occurrence");
    // Counts the files already moved to their final names when the worker stops. It stops before
    // the named step, so at the third rename two files are in place, and at the folder's sync all
    // of them.
    QTest::addColumn<int>("newFiles");
    const auto name = [](FileOperation step) { return toString(step); };
    QTest::newRow("change, temporary made") << "change" << name(FileOperation::createTemporary) << 1 << 0;
    QTest::newRow("change, writing") << "change" << name(FileOperation::write) << 1 << 0;
    QTest::newRow("change, syncing") << "change" << name(FileOperation::sync) << 1 << 0;
    QTest::newRow("change, renaming") << "change" << name(FileOperation::rename) << 1 << 0;
    QTest::newRow("change, syncing the folder") << "change" << name(FileOperation::syncFolder) << 1 << 1;
    // In a burst all files are written and synced under temporary names before the first is moved
    // in, hence no new file at this stop.
    QTest::newRow("burst, writing the third") << "burst" << name(FileOperation::write) << 3 << 0;
    QTest::newRow("burst, syncing") << "burst" << name(FileOperation::sync) << 1 << 0;
    QTest::newRow("burst, moving the first in") << "burst" << name(FileOperation::rename) << 1 << 0;
    QTest::newRow("burst, moving the third in") << "burst" << name(FileOperation::rename) << 3 << 2;
    // All four renames are done by the first sync of the folder, so the four files must be
    // readable.
    QTest::newRow("burst, syncing the folder") << "burst" << name(FileOperation::syncFolder) << 1 << 4;
}

// The helper is killed while its worker stands at a chosen step of a write: each file is the old one or the
// new one, whole.
void TestCalendarStoreWrites::killedWriterLeavesOldOrNewFile()
{
    QFETCH(QString, operation);
    QFETCH(QString, step);
    QFETCH(int, occurrence);
    QFETCH(int, newFiles);
    writeKeep();
    const QByteArray original = contents(m_calendar + "/keep.ics");
    bool reached = false;
    runAndKill({operation, step, QString::number(occurrence)}, [&](const QByteArray& line) {
        // Stays true once set, because lines read after the kill pass through here again.
        reached = reached || line == "at " + step.toUtf8();
        return reached || line == "finished";
    });
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(reached, "the helper finished before the step");
    // "keep" is new in one row alone, the change stopped after its rename. A burst does not touch
    // it.
    const bool changed = operation == "change" && newFiles == 1;
    if (!changed)
        QCOMPARE(contents(m_calendar + "/keep.ics"), original); // not touched at all
    QList<StoreEvent> events;
    readWhole(events);
    if (QTest::currentTestFailed())
        return;
    // With a burst stopped at the third rename this is 1 + 2 = 3.
    QCOMPARE(events.size(), 1 + (operation == "burst" ? newFiles : 0));
    // The helper's first round is generation 2, so a changed "keep" and every added event carry
    // it, while an untouched "keep" is still at 1.
    for (const StoreEvent& e : events) {
        if (e.uid == "keep")
            QCOMPARE(e.notes, notesOf(changed ? 2 : 1));
        else
            QCOMPARE(e.notes, notesOf(2));
    }
}

void TestCalendarStoreWrites::writerKilledAnytimeLeavesWholeFiles_data()
{
    // Compared with the generation last reported. The helper begins at 2, so 2 is its first
    // complete round.
    QTest::addColumn<int>("killAfter");
    QTest::newRow("after the first generation") << 2;
    QTest::newRow("after a few") << 5;
    QTest::newRow("after many") << 12;
}

// The helper changes an event and adds others as fast as it can and is killed whenever: every file is whole,
// and every write it was told about is there.
void TestCalendarStoreWrites::writerKilledAnytimeLeavesWholeFiles()
{
    QFETCH(int, killAfter);
    writeKeep();
    // The generation stored by writeKeep(), which holds until the helper reports one.
    int saved = 1;
    // "run" uses neither step nor occurrence, but both are passed because main() recognises the
    // helper by its exact number of arguments.
    runAndKill({QStringLiteral("run"), QString(), QStringLiteral("0")}, [&](const QByteArray& line) {
        // Cuts off "saved ", so "saved 12" gives 12. Reports that were still in the pipe at the
        // kill raise the number further, and the checks below then cover those generations as
        // well.
        if (line.startsWith("saved "))
            saved = line.mid(6).toInt();
        return saved >= killAfter;
    });
    if (QTest::currentTestFailed())
        return;
    QList<StoreEvent> events;
    readWhole(events);
    if (QTest::currentTestFailed())
        return;
    QSet<int> added;
    for (const StoreEvent& e : events) {
        if (e.uid == "keep") {
            // The kill may fall between an answer and its report.
            QVERIFY2(e.notes == notesOf(saved) || e.notes == notesOf(saved + 1),
                     qPrintable(e.notes.left(20)));
            continue;
        }
        // Undoes the numbering of the helper: "b53" gives 53, and 53 / 10 is generation 5. Events
        // of a generation not yet reported may be here too, and they have to be whole as well.
        const int number = e.uid.mid(1).toInt();
        QCOMPARE(e.notes, notesOf(number / 10));
        added.insert(number);
    }
    // With 5 saved this asks for 20 to 22, 30 to 32, 40 to 42 and 50 to 52. Extra events are
    // allowed, missing ones are not.
    for (int generation = 2; generation <= saved; ++generation)
        for (int i = 0; i < 3; ++i)
            QVERIFY2(added.contains(generation * 10 + i), qPrintable(QString::number(generation * 10 + i)));
}

void TestCalendarStoreWrites::restore_data()
{
    QTest::addColumn<bool>("occurrence");
    QTest::addColumn<bool>("foreignChange");
    QTest::newRow("single event") << false << false;
    QTest::newRow("occurrence") << true << false;
    QTest::newRow("single event, file made again by another program") << false << true;
    QTest::newRow("occurrence, file changed by another program") << true << true;
}

// Undoes a removal. It may succeed only while the file is as the removal left it: absent for a
// single event, rewritten for an occurrence. Otherwise the undo would destroy what another program
// wrote since.
void TestCalendarStoreWrites::restore()
{
    QFETCH(bool, occurrence);
    QFETCH(bool, foreignChange);
    const QByteArray original = icsFile(vevent("a", QStringLiteral("SUMMARY:a\nDTSTART:20250310T090000Z") +
                                                        (occurrence ? "\nRRULE:FREQ=DAILY;COUNT=2" : "")));
    writeReplacing(m_calendar + "/a.ics", original);
    const auto store = open();
    const QList<StoreEvent> before = store->events(march);
    QSignalSpy changed(store.get(), &CalendarStore::changed);
    const auto removed = await(store->remove(before.first(), CalendarSpan::thisEvent));
    QVERIFY(removed);
    QCOMPARE(store->events(march).size(), before.size() - 1);
    const QByteArray theirs = icsFile(vevent("a", "SUMMARY:theirs\nDTSTART:20250310T090000Z"));
    if (foreignChange) {
        writeReplacing(m_calendar + "/a.ics", theirs);
        // Lets the store take in the foreign file first, so the refusal is tested with a snapshot
        // that already knows about it.
        QSignalSpy idle(store.get(), &CalendarStore::idle);
        QVERIFY(idle.wait(60'000));
    }

    const auto restored = await(store->restore(*removed));
    QCOMPARE(bool(restored), !foreignChange);
    if (foreignChange) {
        QCOMPARE(contents(m_calendar + "/a.ics"), theirs);
        return;
    }
    QCOMPARE(contents(m_calendar + "/a.ics"), original);
    QCOMPARE(store->events(march), before);
    // A second restore finds the file no longer as the removal left it.
    QVERIFY(!await(store->restore(*removed)));
}

// Takes a calendar through its whole life. The title has slashes and dots to show that it ends up
// in the file "displayname" and not in the folder's name.
void TestCalendarStoreWrites::makeChangeAndRemoveCalendar()
{
    const auto store = open();
    StoreCalendar wanted;
    wanted.sourceIdentifier = "acct";
    wanted.title = "../../Team / plans";
    wanted.color = "#12AB34";
    const auto made = await(store->saveCalendar(wanted));
    QVERIFY2(made, qPrintable(made.error().message));
    QCOMPARE(made->title, wanted.title);
    // The colour comes back in lower case, so a comparison with the value handed in would fail.
    QCOMPARE(made->color, QStringLiteral("#12ab34"));
    QVERIFY(made->calendarIdentifier.startsWith("acct/"));
    const QString folder = m_root + u'/' + made->calendarIdentifier;
    QCOMPARE(contents(folder + "/displayname"), wanted.title.toUtf8());
    // Qt keeps permissions as hex digits for owner, current user, group and others. The expected
    // value is 0x7700, so group and others get nothing.
    QCOMPARE(QFileInfo(folder).permissions() & 0x7777, QFile::ReadOwner | QFile::WriteOwner |
                                                           QFile::ExeOwner | QFile::ReadUser |
                                                           QFile::WriteUser | QFile::ExeUser);
    // The two are "cal" from init() and the new one.
    QCOMPARE(QDir(m_root + "/acct").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(),
             2); // no folder named by the title

    StoreCalendar renamed = *made;
    // Carries the identifier of the calendar just made, which turns the save into a change instead
    // of a second calendar.
    renamed.title = "Plans";
    QCOMPARE(await(store->saveCalendar(renamed))->title, QStringLiteral("Plans"));

    StoreEvent e;
    e.calendarIdentifier = made->calendarIdentifier;
    e.title = "in it";
    e.startDate = QDateTime(QDate(2025, 3, 10), QTime(9, 0), Qt::UTC);
    e.endDate = e.startDate;
    QVERIFY(await(store->save(e, CalendarSpan::thisEvent)));
    // `made` still has the old title, so the removal has to go by the identifier. The event inside
    // was written by the store itself and does not stand in the way.
    QVERIFY(await(store->removeCalendar(*made)));
    QVERIFY(!QFileInfo::exists(folder));
    QVERIFY(!store->calendar(made->calendarIdentifier));
    QVERIFY(store->events(march).isEmpty());
}

void TestCalendarStoreWrites::calendarRemovalRefusals_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a stray file") << "stray";
    QTest::newRow("another program's event file") << "foreign";
    QTest::newRow("an event file not read whole") << "partly read";
    QTest::newRow("a link") << "link";
    QTest::newRow("the calendar folder") << "root";
    QTest::newRow("a source") << "source";
}

// A calendar is removed as a folder, so the store must refuse when that would take anything it did
// not write or could not read whole. Each kind adds one such reason, and afterwards the event
// file, the outside file and the calendar must all still be there.
void TestCalendarStoreWrites::calendarRemovalRefusals()
{
    QFETCH(QString, kind);
    QTemporaryDir outside;
    writeReplacing(outside.path() + "/keep.ics", icsFile(vevent("k", "DTSTART:20250310T090000Z")));
    const QString event = vevent("a", "DTSTART:20250310T090000Z");
    // The foreign row differs in the helper that makes the file. The partly read row has the usual
    // header but a second event whose COUNT is no number.
    const QByteArray a = kind == "foreign" ? icsFile(event)
                         : kind == "partly read"
                             ? kairuIcsFile(event + "\nBEGIN:VEVENT\nUID:b\nDTSTART:20250311T090000Z"
                                                    "\nRRULE:FREQ=DAILY;COUNT=banana\nEND:VEVENT")
                             : kairuIcsFile(event);
    writeReplacing(m_calendar + "/a.ics", a);
    if (kind == "stray")
        writeReplacing(m_calendar + "/notes.txt", "mine");
    // The link leads out of the calendar folder; its target must not be deleted through it.
    if (kind == "link")
        QVERIFY(QFile::link(outside.path() + "/keep.ics", m_calendar + "/keep.ics"));
    const auto store = open();
    StoreCalendar target = *store->calendar("acct/cal");
    // An empty identifier would stand for the root with everything in it, and "acct" for a folder
    // holding all calendars of the source. Neither names a calendar.
    if (kind == "root")
        target.calendarIdentifier = "";
    if (kind == "source")
        target.calendarIdentifier = "acct";
    const auto removed = await(store->removeCalendar(target));
    QVERIFY(!removed);
    QCOMPARE(contents(m_calendar + "/a.ics"), a);
    QVERIFY(QFile::exists(outside.path() + "/keep.ics"));
    QVERIFY(store->calendar("acct/cal"));
}

void TestCalendarStoreWrites::calendarWritesShowAtOnce_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("fails");
    // Three kinds, each once going through and once failing, make six rows.
    for (const char* kind : {"make", "retitle", "remove"}) {
        QTest::newRow(kind) << QString::fromLatin1(kind) << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, failing").arg(kind)))
            << QString::fromLatin1(kind) << true;
    }
}

// A calendar write shows in the snapshot before its future is done, and a failed one has to be
// taken back completely.
void TestCalendarStoreWrites::calendarWritesShowAtOnce()
{
    QFETCH(QString, kind);
    QFETCH(bool, fails);
    writeReplacing(m_calendar + "/a.ics", kairuIcsFile(vevent("a", "DTSTART:20250310T090000Z")));
    if (kind == "remove" && fails)
        writeReplacing(m_calendar + "/notes.txt", "mine"); // the removal refuses after the snapshot lost it
    const auto store = open();
    if (fails)
        store->setFaultHook([](FileOperation operation) -> std::optional<QString> {
            return QStringLiteral("step %1 failed").arg(toString(operation));
        });
    const QList<StoreCalendar> before = store->calendars();
    const QList<StoreEvent> eventsBefore = store->events(march);
    QSignalSpy changed(store.get(), &CalendarStore::changed);

    StoreCalendar target = *store->calendar("acct/cal");
    if (kind == "make") {
        StoreCalendar wanted;
        wanted.sourceIdentifier = "acct";
        wanted.title = "New";
        const auto saving = store->saveCalendar(wanted);
        QCOMPARE(store->calendars().size(), before.size() + 1);
        // Reads as "has no value" compared with `fails`: the write must fail exactly in the
        // failing rows.
        QVERIFY(!await(saving) == fails);
    } else if (kind == "retitle") {
        target.title = "Renamed";
        const auto saving = store->saveCalendar(target);
        QCOMPARE(store->calendar("acct/cal")->title, QStringLiteral("Renamed"));
        QVERIFY(!await(saving) == fails);
    } else {
        const auto removing = store->removeCalendar(target);
        QVERIFY(!store->calendar("acct/cal"));
        QVERIFY(store->events(march).isEmpty());
        QVERIFY(!await(removing) == fails);
    }
    // At least one and not exactly one, because taking a failed change back or a rescan may signal
    // as well.
    QVERIFY(changed.size() >= 1);
    if (fails) {
        // Put back at once, and the rescan a failed write asks for finds the same.
        QCOMPARE(store->calendars(), before);
        QCOMPARE(store->events(march), eventsBefore);
        QSignalSpy idle(store.get(), &CalendarStore::idle);
        idle.wait(300);
        QCOMPARE(store->calendars(), before);
        QCOMPARE(store->events(march), eventsBefore);
        // Just "cal" is left, so a failed "make" has not kept its folder.
        QCOMPARE(QDir(m_root + "/acct").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
    }
}

// A store closed right after writes were asked for answers them as cancelled instead of crashing.
void TestCalendarStoreWrites::closedWithWritesOnTheirWay()
{
    // The event loop does not run between the saves and the reset, so the answers have to come
    // from closing the store.
    auto store = open();
    StoreEvent e;
    e.calendarIdentifier = "acct/cal";
    e.title = "Late";
    e.startDate = QDateTime(QDate(2025, 3, 10), QTime(9, 0), Qt::UTC);
    e.endDate = e.startDate.addSecs(3600);
    QList<QFuture<tl::expected<StoreEvent, CalendarStoreError>>> saves;
    for (int i = 0; i < 3; ++i)
        saves.append(store->save(e, CalendarSpan::thisEvent));
    store.reset();
    for (const auto& save : saves) {
        // Finished as well as cancelled, since code waiting for the answer would otherwise hang.
        // The result is not read, as a cancelled future has none.
        QVERIFY(save.isFinished());
        QVERIFY(save.isCanceled());
    }
}

// The helper is recognised by six arguments: the program, the flag, the defaults file, the
// operation, the step and the occurrence. mid(2) drops the first two, so the defaults file is at
// index 0 in runWriteChild(). The application object comes first because both roles need an event
// loop.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 6 && qstrcmp(argv[1], "--write-child") == 0)
        return runWriteChild(app.arguments().mid(2));
    TestCalendarStoreWrites test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "test_calendar_store_writes.moc"
