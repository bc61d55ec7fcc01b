/*
 * Exercises the store-backed calendar manager against real calendar folders in a temporary
 * directory. A test writes folders and settings, calls open() to build the app state and then the
 * manager, and compares the manager's answers, the app state and the stored settings. Two clocks
 * are at work: the store notices folder changes in real time, through the event loop, while the
 * manager's delayed work runs on the fixture's scheduler, which moves only when a test advances
 * it. So a test first waits for the store and then steps the scheduler, which settle() does in one
 * call.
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

// Lets the enum travel in a QVariant, which the data tables' status column, QFETCH and the
// arguments recorded by QSignalSpy depend on.
Q_DECLARE_METATYPE(kairu::CalendarAuthorizationStatus)

namespace {

// 08:00 on the test day, an hour before the first event that writeCalendar() can place. All times
// here are UTC, so the literal `Z` in the written event files is true.
const QDateTime now(QDate(2025, 3, 10), QTime(8, 0), Qt::UTC);
const QDateTime dayStart(QDate(2025, 3, 10), QTime(0, 0), Qt::UTC);
const QDateTime dayEnd = dayStart.addDays(1);
// The title by which the manager knows the app's own calendar. Tests give it to a folder to make
// that folder the app's own.
const QString own = CalendarManager::calendarName();

// Keeps the order of the calendars, so comparing the result checks sorting as well as membership.
QStringList ids(const QList<UserCalendar>& calendars)
{
    QStringList list;
    for (const UserCalendar& c : calendars)
        list.append(c.calendarIdentifier);
    return list;
}

} // namespace

// One object serves all the tests, so whatever must not leak from one to the next is rebuilt in
// init() and released in cleanup(). The members destroy in reverse order of declaration, which
// puts the manager before the app state, undo and toasts it was built with.
class TestStoreCalendarManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void statusPerFolderState_data();
    void statusPerFolderState();
    void integrationNeedsTheSwitch();
    void permissionAlertOncePerRefusal_data();
    void permissionAlertOncePerRefusal();
    void statusIsAnnouncedAtEverySet();
    void visibilityFollowsTheStore_data();
    void visibilityFollowsTheStore();
    void badStoredVisibilityIsCleaned();
    void ownCalendarIsNeverTheUsers();
    void ownCalendarAndSourceInTheStore();
    void groupedBySourceTitle();
    void defaultFallsBackFromAChoiceGone();
    void eventsOfShownCalendarsOnly();
    void requestAccess_data();
    void requestAccess();
    void requestWithAccessAsksNothing();
    void settingsPageChoosesAnotherFolder();
    void addSheetNeedsIntegration();

private:
    // A calendar folder `id` ("source/name") titled `title`, with one event per title in `events` at 9:00,
    // 10:00, ... on the test day.
    void writeCalendar(const QString& id, const QString& title, const QStringList& events = {});
    // Stored settings that a test wants in place at start-up must be written before this call.
    // Pass false to keep the folder setting as the test left it; the default overwrites it with
    // `m_root`.
    StoreCalendarManager& open(bool withFolder = true);
    // Waits until the store shows `done`, then lets the quiet period pass.
    void settle(const std::function<bool()>& done);
    // Asks the manager at each use instead of holding a reference, so a test that changes the
    // folder sees the store the manager has now.
    CalendarStore& store() { return m_manager->calendarStore(); }

    QTemporaryDir m_domains;
    // Replaced for each test, unlike `m_domains`, which lives as long as the test object.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_root;
    std::unique_ptr<AppStateFixture> m_app;
    std::shared_ptr<FakeFolderChooser> m_chooser;
    RecordingUndo m_undo;
    RecordingToastManager m_toasts;
    std::unique_ptr<StoreCalendarManager> m_manager;
};

// Runs before each test and each data row. It stops short of building the manager, so a test can
// still write folders and settings first.
void TestStoreCalendarManager::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Moves the user data directory into the test's own folder. The folder proposed to the chooser
    // is derived from it, which is why requestAccess() can expect `data/calendars` below `m_dir`.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir->path() + QStringLiteral("/data")));
    m_root = m_dir->path() + QStringLiteral("/calendars");
    // The folder exists even when a test writes no calendar, so open() alone is enough for full
    // access with an empty store.
    QDir().mkpath(m_root);
    // A domain of its own per test, kept to the end so its late writes land.
    Defaults::setStandard(std::make_shared<UserDefaults>(
        m_domains.filePath(QStringLiteral("standard-%1.json").arg(QTest::currentTestFunction()) +
                           QString::fromUtf8(QTest::currentDataTag()))));
    // A plain file where a folder is expected, used by the "a file" rows of both data tables.
    QFile notes(m_dir->path() + QStringLiteral("/notes.txt"));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    m_app = std::make_unique<AppStateFixture>(now);
    m_chooser = std::make_shared<FakeFolderChooser>();
}

// The order matters: the manager goes before the app state and scheduler it works on, then pending
// settings are flushed, and the folder is deleted last, when no store is left to watch it.
void TestStoreCalendarManager::cleanup()
{
    m_manager.reset();
    m_app.reset();
    Defaults::standard()->flush();
    m_dir.reset();
}

void TestStoreCalendarManager::writeCalendar(const QString& id, const QString& title,
                                             const QStringList& events)
{
    // The id is also the relative path: `acct/work` becomes `<root>/acct/work`, with the account
    // as the outer folder and the calendar as the inner one.
    const QString folder = m_root + u'/' + id;
    QDir().mkpath(folder);
    QFile name(folder + QStringLiteral("/displayname"));
    // A failed check here leaves only this helper. The failure is recorded, but the calling test
    // runs on.
    QVERIFY(name.open(QIODevice::WriteOnly));
    name.write(title.toUtf8());
    name.close();
    for (int i = 0; i < events.size(); ++i) {
        // The uid also serves as a file name, so the slash has to go: the first event of
        // `acct/work` is `acct-work0`. The copy is needed because replace() changes the string in
        // place.
        const QString uid = QString(id).replace(u'/', u'-') + QString::number(i);
        // Event 0 starts at 9:00 and event 1 at 10:00, written as `20250310T100000Z`. The quotes
        // in the format keep `T` and `Z` as literal letters.
        const QString start = dayStart.addSecs((9 + i) * 3600).toString(u"yyyyMMdd'T'HHmmss'Z'"_qs);
        // Each event lasts 1800 seconds, so event 1 ends at 10:30 and events of one calendar do
        // not overlap.
        const QString end = dayStart.addSecs((9 + i) * 3600 + 1800).toString(u"yyyyMMdd'T'HHmmss'Z'"_qs);
        writeReplacing(
            folder + u'/' + uid + u".ics",
            icsFile(vevent(
                uid, QStringLiteral("SUMMARY:%1\nDTSTART:%2\nDTEND:%3").arg(events.at(i), start, end))));
    }
}

// Builds the state in the order it depends on: folder setting, app state, manager. It then lets
// the store finish its first read and the manager its delayed rebuild, so the test starts from a
// settled state.
StoreCalendarManager& TestStoreCalendarManager::open(bool withFolder)
{
    if (withFolder)
        Defaults::standard()->setString(CalendarStore::folderKey(), m_root);
    m_app->make();
    m_manager = std::make_unique<StoreCalendarManager>(*m_app->appState, Defaults::standard(), m_app->clock,
                                                       m_app->scheduler, m_chooser, m_undo, m_toasts);
    // Only a readable folder is waited for. With the other statuses the wait for `idle` is
    // skipped, and those tests go straight on.
    if (store().status() == CalendarAuthorizationStatus::fullAccess) {
        QSignalSpy idle(&store(), &CalendarStore::idle);
        // QVERIFY expands to a plain `return;` on failure, which would not compile in a function
        // returning a reference, so it sits in a lambda. After a timeout the failure is recorded
        // and open() still returns the manager.
        [&] { QVERIFY(idle.wait(20'000)); }();
    }
    // Steps over the 50 ms quiet period after which the manager rebuilds;
    // visibilityFollowsTheStore() shows that 49 ms are not enough.
    m_app->scheduler.advance(std::chrono::milliseconds(50));
    return *m_manager;
}

// Needed after a change on disk, because the change has to pass both clocks before the manager
// shows it. Advancing the scheduler before the store has seen the change would leave the rebuild
// still to come.
void TestStoreCalendarManager::settle(const std::function<bool()>& done)
{
    // The lambda confines the early return of a timeout, so the scheduler is advanced in that case
    // too.
    [&] { QTRY_VERIFY_WITH_TIMEOUT(done(), 20'000); }();
    m_app->scheduler.advance(std::chrono::milliseconds(50));
}

// The folder is the permission: none chosen, one that is not there or not a folder, or a readable one. Only
// the last serves reads; the others answer empty without a word.
void TestStoreCalendarManager::statusPerFolderState_data()
{
    QTest::addColumn<QString>("folder"); // "-": none chosen; relative to the test's folder
    QTest::addColumn<CalendarAuthorizationStatus>("status");
    QTest::newRow("none chosen") << "-" << CalendarAuthorizationStatus::notDetermined;
    QTest::newRow("missing") << "missing" << CalendarAuthorizationStatus::denied;
    QTest::newRow("a file") << "notes.txt" << CalendarAuthorizationStatus::denied;
    QTest::newRow("readable") << "calendars" << CalendarAuthorizationStatus::fullAccess;
}

void TestStoreCalendarManager::statusPerFolderState()
{
    QFETCH(QString, folder);
    QFETCH(CalendarAuthorizationStatus, status);
    writeCalendar(QStringLiteral("acct/work"), QStringLiteral("Work"), {QStringLiteral("Standup")});
    // Set for each row and then removed again for "-", so that row runs with no folder key at all.
    Defaults::standard()->setString(CalendarStore::folderKey(), m_dir->path() + u'/' + folder);
    if (folder == u"-")
        Defaults::standard()->removeObject(CalendarStore::folderKey());
    // False keeps the folder just stored; the default would replace it with the readable one.
    StoreCalendarManager& manager = open(false);
    // The switch is on and the calendar shown, so the folder's state is the only thing left that
    // can empty the answers below.
    m_app->appState->setShowUserCalendar(true);
    m_app->appState->setShownCalendarIdentifiers({{QStringLiteral("acct/work"), true}});

    QCOMPARE(manager.authorizationStatus(), status);
    const bool full = status == CalendarAuthorizationStatus::fullAccess;
    QCOMPARE(manager.hasFullCalendarAccess(), full);
    QCOMPARE(manager.allCalendars().size(), full ? 1 : 0);
    QCOMPARE(manager.getAllCalendarsGroupedBySource(false).size(), full ? 1 : 0);
    QCOMPARE(manager.getDefaultCalendar().has_value(), full);
    const QList<EventCalendarDomain> events = manager.getCalendarEvents(dayStart, dayEnd);
    QCOMPARE(events.size(), full ? 1 : 0);
    // Only the chosen branch is evaluated, so the empty event list is not indexed when access is
    // missing. Any id must then find nothing.
    QCOMPARE(manager.getEKEventById(full ? events.at(0).id : QStringLiteral("x")).has_value(), full);

    QCOMPARE(manager.isCalendarIntegrated(), full);
    QVERIFY(!m_app->appState->alert()); // one turn later
    // The alert is posted through the scheduler, not set inside the call, so it appears only once
    // due work has run.
    m_app->scheduler.runDue();
    QCOMPARE(m_app->appState->alert().has_value(), !full);
    if (!full)
        QCOMPARE(m_app->appState->alert()->kind(), AlertType::Kind::giveKairuPermissionToAccessCalendar);
}

// Access without the user's switch is not integration, and says so.
void TestStoreCalendarManager::integrationNeedsTheSwitch()
{
    StoreCalendarManager& manager = open();
    m_app->appState->setShowUserCalendar(false);
    QVERIFY(manager.hasFullCalendarAccess());
    QVERIFY(!manager.isCalendarIntegrated());
    m_app->scheduler.runDue();
    QVERIFY(m_app->appState->alert());
    QCOMPARE(m_app->appState->alert()->kind(), AlertType::Kind::giveKairuPermissionToAccessCalendar);

    // The store is asked afresh, not the status last announced: a folder gone is no integration.
    m_app->appState->displayAlert(std::nullopt);
    m_app->appState->setShowUserCalendar(true);
    QVERIFY(manager.isCalendarIntegrated());
    QVERIFY(QDir(m_root).removeRecursively());
    // Neither the event loop nor the scheduler has run since the removal, so this still answers
    // from the remembered status, while the integration check below looks at the folder.
    QVERIFY(manager.hasFullCalendarAccess());
    QVERIFY(!manager.isCalendarIntegrated());
}

// The permission alert tells of a refusal once, however often the calendar is reached while it lasts; the
// calendar usable again ends it (asked about or not), and the next refusal is told anew. Steps: "off" and
// "on" set the user's switch, "gone" and "back" move the calendar folder away and back, "ask" asks whether
// the calendar is integrated and "ask!" does so expecting the alert.
void TestStoreCalendarManager::permissionAlertOncePerRefusal_data()
{
    QTest::addColumn<QString>("steps");
    QTest::newRow("refused, asked again") << u"off ask! ask ask"_qs;
    QTest::newRow("refused, granted, refused") << u"off ask! on ask off ask!"_qs;
    // Here "on" is not followed by "ask", so the refusal has to end through the switch itself.
    // Ending it only when asked would leave the last "ask!" without its alert.
    QTest::newRow("granted unasked ends the refusal") << u"off ask! on off ask!"_qs;
    QTest::newRow("granted from the start") << u"on ask ask off ask! ask"_qs;
    QTest::newRow("folder gone, back, gone") << u"on gone ask! ask back ask gone ask!"_qs;
    // The folder stays away throughout. Turning the switch off and on changes the reason but not
    // the fact that the calendar is unusable, so no second alert comes.
    QTest::newRow("another reason, same refusal") << u"on gone ask! off ask on ask"_qs;
    // The folder's return alone does not end the refusal, since the switch is still off. Only "on"
    // makes the calendar usable, and the "off" after it starts a new refusal.
    QTest::newRow("folder back, switch still off") << u"off gone ask! back ask on ask off ask!"_qs;
}

// Plays the row's steps in order against one manager, so the memory of a refusal carries from step
// to step. Every row opens with "off" or "on", so the switch's initial value does not matter.
void TestStoreCalendarManager::permissionAlertOncePerRefusal()
{
    QFETCH(QString, steps);
    writeCalendar(QStringLiteral("acct/work"), QStringLiteral("Work"));
    StoreCalendarManager& manager = open();
    // A sibling inside the same temporary directory, so moving the folder is a plain rename and
    // its contents come back unchanged.
    const QString away = m_root + QStringLiteral("-away");
    for (const QString& step : steps.split(u' ')) {
        if (step == u"off" || step == u"on") {
            m_app->appState->setShowUserCalendar(step == u"on");
        } else if (step == u"gone") {
            QVERIFY(QDir().rename(m_root, away));
        } else if (step == u"back") {
            QVERIFY(QDir().rename(away, m_root));
        } else {
            const bool told = step.endsWith(u'!');
            // The expected answer is worked out from the switch and the disk, independently of the
            // manager: both must be in order.
            QCOMPARE(manager.isCalendarIntegrated(),
                     m_app->appState->showUserCalendar() && QFileInfo(m_root).isDir());
            m_app->scheduler.runDue();
            QVERIFY2(m_app->appState->alert().has_value() == told, qPrintable(step));
            if (told)
                QCOMPARE(m_app->appState->alert()->kind(),
                         AlertType::Kind::giveKairuPermissionToAccessCalendar);
            // Clears the alert after each question, so one found at the next question must have
            // been raised by it.
            m_app->appState->displayAlert(std::nullopt);
        }
    }
}

// The status is the same both times, yet two signals are expected: the announcement is made on
// each set, not only on a change. The second signal's first argument carries the status.
void TestStoreCalendarManager::statusIsAnnouncedAtEverySet()
{
    StoreCalendarManager& manager = open();
    QSignalSpy announced(&manager, &CalendarManager::authorizationStatusChanged);
    manager.invalidateCalendarAuthorizationStatus();
    manager.invalidateCalendarAuthorizationStatus();
    QCOMPARE(announced.count(), 2);
    QCOMPARE(announced.at(1).at(0).value<CalendarAuthorizationStatus>(),
             CalendarAuthorizationStatus::fullAccess);
}

// A calendar made or removed outside the app reaches the visibility map 50 ms after the store saw it: new
// ones hidden, gone ones dropped, the user's other choices kept.
void TestStoreCalendarManager::visibilityFollowsTheStore_data()
{
    QTest::addColumn<bool>("add");
    QTest::newRow("added") << true;
    QTest::newRow("removed") << false;
}

// Runs the same timing check for a calendar added and one removed. The removed one is the shown
// one, so its `true` entry has to vanish while the hidden one stays.
void TestStoreCalendarManager::visibilityFollowsTheStore()
{
    QFETCH(bool, add);
    writeCalendar(QStringLiteral("acct/work"), QStringLiteral("Work"), {QStringLiteral("Standup")});
    writeCalendar(QStringLiteral("acct/home"), QStringLiteral("Home"), {QStringLiteral("Dentist")});
    StoreCalendarManager& manager = open();
    m_app->appState->setShownCalendarIdentifiers({{QStringLiteral("acct/work"), true}});
    // Rebuilds at once, with no scheduler step. The map set above names only `acct/work`; the
    // rebuild adds `acct/home` as hidden.
    manager.invalidateShownCalendars();
    const QMap<QString, bool> before{{QStringLiteral("acct/home"), false},
                                     {QStringLiteral("acct/work"), true}};
    QCOMPARE(m_app->appState->shownCalendarIdentifiers(), before);

    QMap<QString, bool> after = before;
    if (add) {
        writeCalendar(QStringLiteral("acct/gym"), QStringLiteral("Gym"), {QStringLiteral("Run")});
        after.insert(QStringLiteral("acct/gym"), false);
        // Waits for the store alone. settle() would also advance the scheduler by 50 ms and skip
        // the moment tested below.
        QTRY_VERIFY_WITH_TIMEOUT(store().calendar(QStringLiteral("acct/gym")), 20'000);
    } else {
        QVERIFY(QDir(m_root + QStringLiteral("/acct/work")).removeRecursively());
        after.remove(QStringLiteral("acct/work"));
        QTRY_VERIFY_WITH_TIMEOUT(!store().calendar(QStringLiteral("acct/work")), 20'000);
    }
    // Stops 1 ms short of the quiet period: the store already knows of the change, but the map
    // must still be the old one.
    m_app->scheduler.advance(std::chrono::milliseconds(49));
    QCOMPARE(m_app->appState->shownCalendarIdentifiers(), before);
    // Connected this late so that the count covers only the last millisecond, where the rebuild
    // and a single announcement are due.
    QSignalSpy announced(&manager, &CalendarManager::authorizationStatusChanged);
    m_app->scheduler.advance(std::chrono::milliseconds(1));
    QCOMPARE(m_app->appState->shownCalendarIdentifiers(), after);
    QCOMPARE(announced.count(), 1);
}

// A stored map naming calendars that are gone, or holding values that are not Bool, is rewritten whole at
// the next rebuild.
void TestStoreCalendarManager::badStoredVisibilityIsCleaned()
{
    writeCalendar(QStringLiteral("acct/work"), QStringLiteral("Work"));
    writeCalendar(QStringLiteral("acct/home"), QStringLiteral("Home"));
    // Written before open(), so the app state starts from it. The `true` of `acct/work` survives,
    // the string "yes" counts as hidden, and `gone` is dropped because no such calendar exists.
    Defaults::standard()->setData(QStringLiteral("shownCalendarIdentifiers"),
                                  R"({"acct/work": true, "acct/home": "yes", "gone": true})");
    open();
    const QMap<QString, bool> map = m_app->appState->shownCalendarIdentifiers();
    // QMap keeps its keys sorted, so the order of this list is fixed.
    QCOMPARE(map.keys(), (QStringList{"acct/home", "acct/work"}));
    QCOMPARE(map.value(QStringLiteral("acct/home")), false);
    QCOMPARE(map.value(QStringLiteral("acct/work")), true);
    // Reads the settings back, since a map corrected only in memory would pass the checks above.
    const auto stored = Defaults::parseData<QMap<QString, bool>>(QStringLiteral("shownCalendarIdentifiers"));
    QVERIFY(stored);
    QCOMPARE(*stored, map);
}

// The app's own calendar is in no list, no map and never the default, even when the stored default names
// it; only the own-calendar lookup finds it.
void TestStoreCalendarManager::ownCalendarIsNeverTheUsers()
{
    writeCalendar(QStringLiteral("iCloud/kairu"), own, {QStringLiteral("Writing")});
    writeCalendar(QStringLiteral("iCloud/personal"), QStringLiteral("Personal"));
    writeCalendar(QStringLiteral("work/team"), QStringLiteral("Team"));
    // Both stored values point at the app's own calendar, the strongest case for it to slip
    // through: chosen as default and marked as shown.
    Defaults::standard()->setString(QStringLiteral("defaultCalendarIdentifier"),
                                    QStringLiteral("iCloud/kairu"));
    Defaults::standard()->setData(QStringLiteral("shownCalendarIdentifiers"), R"({"iCloud/kairu": true})");
    StoreCalendarManager& manager = open();

    QCOMPARE(ids(manager.allCalendars()), (QStringList{"iCloud/personal", "work/team"}));
    QVERIFY(!m_app->appState->shownCalendarIdentifiers().contains(QStringLiteral("iCloud/kairu")));
    for (bool modifiableOnly : {false, true})
        QCOMPARE(ids(manager.getAllCalendarsGroupedBySource(modifiableOnly).value(QStringLiteral("iCloud"))),
                 QStringList{"iCloud/personal"});
    QCOMPARE(manager.getDefaultCalendar()->calendarIdentifier, QStringLiteral("iCloud/personal"));
    // The own calendar holds an event on this day and was stored as shown, and the other two have
    // none, so any event returned would be its own.
    QVERIFY(manager.getCalendarEvents(dayStart, dayEnd).isEmpty());
    QCOMPARE(manager.getIcloudCalendar()->calendarIdentifier, QStringLiteral("iCloud/kairu"));
}

// The lookups over the real store: the exact account over one containing the word, the own calendar found
// again after its folder went and came back.
void TestStoreCalendarManager::ownCalendarAndSourceInTheStore()
{
    // This account only contains the word, while the account below matches it exactly. The source
    // lookup must prefer the exact one, yet the own calendar is found in the other, by its title.
    writeCalendar(QStringLiteral("My iCloud/kairu"), own);
    writeCalendar(QStringLiteral("iCloud/personal"), QStringLiteral("Personal"));
    StoreCalendarManager& manager = open();
    QVERIFY(manager.hasAtLeastOneiCloud());
    QCOMPARE(
        StoreCalendarManager::getUserIcloudCalendarInstance(store(), manager.getDefaultCalendar())->title,
        QStringLiteral("iCloud"));
    QCOMPARE(manager.getIcloudCalendar()->calendarIdentifier, QStringLiteral("My iCloud/kairu"));

    writeCalendar(QStringLiteral("iCloud/kairu"), own);
    settle([&] { return store().calendar(QStringLiteral("iCloud/kairu")).has_value(); });
    // Cached while it is there.
    QCOMPARE(manager.getIcloudCalendar()->calendarIdentifier, QStringLiteral("My iCloud/kairu"));
    QVERIFY(QDir(m_root + QStringLiteral("/My iCloud")).removeRecursively());
    settle([&] { return !store().calendar(QStringLiteral("My iCloud/kairu")).has_value(); });
    // With the remembered calendar gone, the lookup searches again and finds the second one
    // instead of answering empty.
    QCOMPARE(manager.getIcloudCalendar()->calendarIdentifier, QStringLiteral("iCloud/kairu"));
    QVERIFY(QDir(m_root + QStringLiteral("/iCloud/kairu")).removeRecursively());
    settle([&] { return !store().calendar(QStringLiteral("iCloud/kairu")).has_value(); });
    QVERIFY(!manager.getIcloudCalendar());
    // `iCloud/personal` is still there, so the account outlives the app's own calendar in it.
    QVERIFY(manager.hasAtLeastOneiCloud());
    // No cloud account at all: the default calendar's account is the one.
    QVERIFY(QDir(m_root + QStringLiteral("/iCloud")).removeRecursively());
    writeCalendar(QStringLiteral("work/team"), QStringLiteral("Team"));
    // Comparing the whole source list waits for two changes at once: the old account gone and the
    // new one there.
    settle([&] {
        return store().sources() == QList<StoreSource>{{QStringLiteral("work"), QStringLiteral("work")}};
    });
    QVERIFY(!manager.hasAtLeastOneiCloud());
    QCOMPARE(
        StoreCalendarManager::getUserIcloudCalendarInstance(store(), manager.getDefaultCalendar())->title,
        QStringLiteral("work"));
}

void TestStoreCalendarManager::groupedBySourceTitle()
{
    // Each title is the id in upper case, such as `B/10`, so ordering by title and by id agree.
    for (const char* id : {"b/2", "b/10", "a/1", "b/3"})
        writeCalendar(QString::fromLatin1(id), QString::fromLatin1(id).toUpper());
    StoreCalendarManager& manager = open();
    const auto groups = manager.getAllCalendarsGroupedBySource(true);
    QCOMPARE(groups.keys(), (QStringList{"a", "b"}));
    // The order is descending by plain text. `b/3`, `b/2` and `b/10` first differ in their third
    // character, and `3` > `2` > `1`, so 10 comes last though it is the largest number.
    QCOMPARE(ids(groups.value(QStringLiteral("b"))), (QStringList{"b/3", "b/2", "b/10"}));
}

// Covers three cases in turn: a stored choice that exists is used, one whose folder is gone gives
// way to the remaining calendar, and no choice gives that same calendar.
void TestStoreCalendarManager::defaultFallsBackFromAChoiceGone()
{
    writeCalendar(QStringLiteral("acct/a"), QStringLiteral("A"));
    writeCalendar(QStringLiteral("acct/b"), QStringLiteral("B"));
    StoreCalendarManager& manager = open();
    m_app->appState->setDefaultCalendarIdentifier(QStringLiteral("acct/b"));
    QCOMPARE(manager.getDefaultCalendar()->calendarIdentifier, QStringLiteral("acct/b"));
    QVERIFY(QDir(m_root + QStringLiteral("/acct/b")).removeRecursively());
    settle([&] { return !store().calendar(QStringLiteral("acct/b")).has_value(); });
    QCOMPARE(manager.getDefaultCalendar()->calendarIdentifier, QStringLiteral("acct/a"));
    m_app->appState->setDefaultCalendarIdentifier(std::nullopt);
    QCOMPARE(manager.getDefaultCalendar()->calendarIdentifier, QStringLiteral("acct/a"));
}

// Only the shown calendars' events are read, as records with their calendar; nothing shown reads nothing.
void TestStoreCalendarManager::eventsOfShownCalendarsOnly()
{
    writeCalendar(QStringLiteral("acct/work"), QStringLiteral("Work"),
                  {QStringLiteral("Standup"), QStringLiteral("Review")});
    writeCalendar(QStringLiteral("acct/home"), QStringLiteral("Home"), {QStringLiteral("Dentist")});
    StoreCalendarManager& manager = open();
    // No calendar has been marked as shown yet, so both the raw and the converted read are empty
    // although events exist on this day.
    QVERIFY(manager.getEKCalendarEvents(dayStart, dayEnd).isEmpty());
    QVERIFY(manager.getCalendarEvents(dayStart, dayEnd).isEmpty());

    m_app->appState->setShownCalendarIdentifiers({{QStringLiteral("acct/work"), true}});
    const QList<EventCalendarDomain> events = manager.getCalendarEvents(dayStart, dayEnd);
    QCOMPARE(events.size(), 2);
    QCOMPARE(events.at(0).title, QStringLiteral("Standup"));
    QCOMPARE(events.at(0).startDate, dayStart.addSecs(9 * 3600));
    QCOMPARE(events.at(0).calendar.title, QStringLiteral("Work"));
    QCOMPARE(events.at(1).title, QStringLiteral("Review"));
    // The id of a converted record must lead back to the store's event, so a caller can keep the
    // record alone.
    QCOMPARE(manager.getEKEventById(events.at(1).id)->title, QStringLiteral("Review"));
    // The calendar is still shown here, so it is the time range that leaves nothing to return.
    QVERIFY(manager.getCalendarEvents(dayEnd, dayEnd.addDays(1)).isEmpty());
}

// The chooser's answer is taken only when it names a local folder (the proposal made when missing); any
// other answer changes nothing and gives false.
void TestStoreCalendarManager::requestAccess_data()
{
    QTest::addColumn<QString>(
        "answer"); // "-": cancelled; "proposal"; else a path under the test folder or a URL
    QTest::addColumn<bool>("granted");
    // The start of the expected warning, whose remainder is the path or URL. Empty means that no
    // warning is expected.
    QTest::addColumn<QString>("message");
    QTest::newRow("cancelled") << "-" << false << "Error";
    QTest::newRow("a file") << "notes.txt" << false << "The calendar folder is not a folder: ";
    QTest::newRow("not local") << "https://example.com/calendars" << false
                               << "The calendar folder must be a local folder: ";
    QTest::newRow("missing, not the proposal")
        << "elsewhere" << false << "The calendar folder is not a folder: ";
    QTest::newRow("the proposal, missing") << "proposal" << true << "";
    QTest::newRow("an existing folder") << "calendars" << true << "";
}

// Starts with no folder chosen, plays one chooser answer and checks the result, the stored setting
// and the status. A refused answer must leave the setting absent.
void TestStoreCalendarManager::requestAccess()
{
    QFETCH(QString, answer);
    QFETCH(bool, granted);
    QFETCH(QString, message);
    writeCalendar(QStringLiteral("acct/work"), QStringLiteral("Work"));
    StoreCalendarManager& manager = open(false);
    QCOMPARE(manager.authorizationStatus(), CalendarAuthorizationStatus::notDetermined);
    const QString proposal = m_dir->path() + QStringLiteral("/data/calendars");
    // The colon tells a URL from a path below the test's folder. For "-" the chooser's answer
    // stays unset, which stands for a cancelled dialog.
    if (answer == u"proposal")
        m_chooser->answer = QUrl::fromLocalFile(proposal);
    else if (answer.contains(u':'))
        m_chooser->answer = QUrl(answer);
    else if (answer != u"-")
        m_chooser->answer = QUrl::fromLocalFile(m_dir->path() + u'/' + answer);
    // An expected message that never arrives fails the test, so this also checks that the warning
    // is given. The text is escaped because it is a literal and anchored because only its start is
    // known.
    if (!message.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u'^' + QRegularExpression::escape(message)));

    QFuture<bool> result = manager.requestAccess();
    QTRY_VERIFY_WITH_TIMEOUT(result.isFinished(), 20'000);
    QCOMPARE(result.result(), granted);
    // Exactly one proposal is made, whatever the answer turns out to be.
    QCOMPARE(m_chooser->proposals, QStringList{proposal});
    const std::optional<QString> folder = Defaults::standard()->stringForKey(CalendarStore::folderKey());
    QCOMPARE(folder.has_value(), granted);
    if (!granted) {
        QCOMPARE(store().status(), CalendarAuthorizationStatus::notDetermined);
        return;
    }
    // In the proposal row this folder did not exist before, so granting access must have created
    // it.
    QVERIFY(QFileInfo(*folder).isDir());
    QCOMPARE(store().status(), CalendarAuthorizationStatus::fullAccess);
    // Rebuilt while the status still read the old one: empty, so every calendar stays hidden.
    QCOMPARE(m_app->appState->shownCalendarIdentifiers(), (QMap<QString, bool>{}));
    // The store has full access already, but the manager's remembered status follows only after
    // the quiet period that settle() steps over.
    QCOMPARE(manager.authorizationStatus(), CalendarAuthorizationStatus::notDetermined);
    // The existing folder holds `acct/work`, and the newly made proposal is empty, hence 1 or 0
    // calendars.
    settle([&] { return store().calendars().size() == (answer == u"calendars" ? 1 : 0); });
    QCOMPARE(manager.authorizationStatus(), CalendarAuthorizationStatus::fullAccess);
}

void TestStoreCalendarManager::requestWithAccessAsksNothing()
{
    StoreCalendarManager& manager = open();
    const CalendarStore* before = &store();
    QFuture<bool> result = manager.requestAccess();
    // Finished on return, with no event loop turn: existing access is answered directly.
    QVERIFY(result.isFinished());
    QVERIFY(result.result());
    QVERIFY(m_chooser->proposals.isEmpty());
    // The same address shows that the request did not put a new store in place of the working one.
    QCOMPARE(&store(), before);
}

// No privacy page here: the settings page asks for the folder again, access or not.
void TestStoreCalendarManager::settingsPageChoosesAnotherFolder()
{
    writeCalendar(QStringLiteral("acct/work"), QStringLiteral("Work"));
    StoreCalendarManager& manager = open();
    const QString other = m_dir->path() + QStringLiteral("/other");
    // Has no `displayname` file, unlike the folders from writeCalendar(); the folder alone is
    // enough to count as a calendar.
    QDir().mkpath(other + QStringLiteral("/acct/gym"));
    m_chooser->answer = QUrl::fromLocalFile(other);
    manager.openOSSettingCalendarPage();
    QCOMPARE(m_chooser->proposals.size(), 1);
    settle([&] { return store().calendar(QStringLiteral("acct/gym")).has_value(); });
    // The new folder replaces the old one instead of adding to it: `acct/work` is gone from the
    // list, and from the visibility map below.
    QCOMPARE(ids(manager.allCalendars()), QStringList{"acct/gym"});
    QCOMPARE(m_app->appState->shownCalendarIdentifiers(),
             (QMap<QString, bool>{{QStringLiteral("acct/gym"), false}}));
}

void TestStoreCalendarManager::addSheetNeedsIntegration()
{
    StoreCalendarManager& manager = open();
    m_app->appState->setShowUserCalendar(true);
    manager.showAddCalendarModal(std::nullopt);
    QVERIFY(m_app->appState->sheet());
    // With no dates given, the sheet proposes one hour from the current time. The expected value
    // reads the fixture's clock instead of the constant `now`, so it holds even if the clock has
    // moved.
    QCOMPARE(m_app->appState->sheet()->payload<SheetType::AddCalendar>()->initialData,
             (StartAndEndDate{m_app->clock.now(), m_app->clock.now().addSecs(3600)}));
}

// Runs without a GUI but still with an application object, which the event loop behind the waits
// and signal spies needs.
QTEST_GUILESS_MAIN(TestStoreCalendarManager)
#include "test_storecalendarmanager.moc"
