// The Calendar page's state and rules over a recording calendar gateway, the real app state and a real store
// read through its background repository: access, the two switches and their superseded tasks, the shown
// calendars, the accounts' order and the default duration.
#include "app/settings/AppStateFixture.h"

#include "app/calendar/CalendarLookup.h"
#include "app/calendar/types/CalendarManager.h"
#include "app/design/types/AlertType.h"
#include "app/growth/types/Instrumentable.h"
#include "app/preferences/CalendarSettingsModel.h"
#include "app/store/BackgroundSessionTaskCoreDataRepository.h"
#include "app/store/BaseSessionTaskCoreDataRepository.h"
#include "app/store/DataController.h"
#include "app/store/ProjectService.h"
#include "platform/objectstore/Context.h"

#include <QPromise>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace kairu;
using namespace kairu::test;

// Needed for these types to be carried as test data by addColumn and QFETCH.
Q_DECLARE_METATYPE(kairu::CalendarAuthorizationStatus)
Q_DECLARE_METATYPE(kairu::AlertType::Kind)
Q_DECLARE_METATYPE(std::optional<bool>)

namespace {

using Status = CalendarAuthorizationStatus;

UserCalendar calendar(const QString& id, const QString& title, const QString& source)
{
    return UserCalendar{id, title, QStringLiteral("#336699"), source, true};
}

// A gateway over calendars the test sets, that answers access requests when the test says and notes what the
// page asks of it. The visibility map is rebuilt by the real rule.
class RecordingCalendars final : public NullCalendarManager
{
public:
    explicit RecordingCalendars(AppState& appState) : m_appState(appState) {}

    // storeStatus is what the store would say now, the inherited status what was last published. A
    // test that sets storeStatus alone has a change nobody has noticed yet; this call publishes
    // it.
    void invalidateCalendarAuthorizationStatus() override
    {
        ++statusReads;
        setAuthorizationStatus(storeStatus);
    }
    // Rereads the status first. With full access the future is finished at once, and otherwise it
    // stays open until answer(). Both ways count as a request, so a count of 1 does not mean that
    // the user was asked.
    QFuture<bool> requestAccess() override
    {
        ++requests;
        invalidateCalendarAuthorizationStatus();
        if (authorizationStatus() == Status::fullAccess)
            return QtFuture::makeReadyFuture(true);
        m_answer = std::make_shared<QPromise<bool>>();
        m_answer->start();
        return m_answer->future();
    }
    // Answers the request still open, as the user did.
    void answer(bool granted)
    {
        // Fails the test when no request is open, as after a second answer or when access was
        // already there.
        QVERIFY(m_answer);
        if (granted) {
            storeStatus = Status::fullAccess;
            invalidateShownCalendars();
            setAuthorizationStatus(storeStatus);
        }
        // Comes after the status is published, so whatever continues on the future already finds
        // access granted. A refusal leaves the status as it was.
        m_answer->addResult(granted);
        m_answer->finish();
        m_answer.reset();
    }
    void openOSSettingCalendarPage() override { ++settingsOpened; }
    QList<UserCalendar> allCalendars() const override
    {
        // Without access the list is empty, whatever the test has put into calendars.
        return hasFullCalendarAccess() ? calendars : QList<UserCalendar>();
    }
    void invalidateShownCalendars() override
    {
        // Counted so that a test can tell how many subscriptions reacted to one announcement.
        ++invalidations;
        m_appState.setShownCalendarIdentifiers(
            calendarlookup::visibility(allCalendars(), m_appState.shownCalendarIdentifiers()));
    }
    QMap<QString, QList<UserCalendar>> getAllCalendarsGroupedBySource(bool userModifiableOnly) const override
    {
        return calendarlookup::groupedBySource(allCalendars(), sources, userModifiableOnly);
    }
    bool hasAtLeastOneiCloud() const override { return calendarlookup::hasCloudSource(sources); }
    std::optional<UserCalendar> getDefaultCalendar() const override
    {
        if (!hasFullCalendarAccess())
            return std::nullopt;
        return calendarlookup::defaultCalendar(allCalendars(), m_appState.defaultCalendarIdentifier(),
                                               calendarName());
    }
    void initSessionEventsCalendar(const QList<SessionTaskViewStruct>& sessions) override
    {
        written.append(sessions);
        // Noted because the sessions are read on another thread but must be handed over on the GUI
        // thread.
        writeThreads.append(QThread::currentThread());
    }

    Status storeStatus = Status::notDetermined;
    QList<UserCalendar> calendars;
    QList<StoreSource> sources;
    int statusReads = 0;
    int requests = 0;
    int settingsOpened = 0;
    int invalidations = 0;
    QList<QList<SessionTaskViewStruct>> written;
    QList<QThread*> writeThreads;

private:
    AppState& m_appState;
    std::shared_ptr<QPromise<bool>> m_answer;
};

// Test times end in Z, so they are read as UTC and do not depend on the machine's time zone.
QDateTime at(const char* iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

// A settings model over a store with four sessions, one project and two calendars from two
// sources. It starts without access; a test calls grant() or sets storeStatus to change that.
// Members are declared in the order they depend on each other, so the model goes first on
// destruction and the folder holding the store last.
struct ModelFixture
{
    ModelFixture()
    {
        AppStateFixture::clearDefaults();
        // Nothing is written until the store's integrity check is done.
        store.integrityChecked().waitForFinished();
        // Adds through store.context(), while the model reads through the background context; the
        // rows are therefore saved before any test asks for them.
        BaseSessionTaskCoreDataRepository writer(store.context(), app.clock);
        const auto add = [&](const char* id, const char* start, SessionTaskType type) {
            (void)writer.add(SessionTaskStruct{QString::fromLatin1(id),
                                               QString::fromLatin1(id),
                                               QString(),
                                               at(start),
                                               at(start).addSecs(1500),
                                               type,
                                               u"A"_qs,
                                               {}},
                             u"1"_qs);
        };
        // Two kinds of focus with a rest and a pause between them, so that a filter by type shows.
        // The focus sessions lie a day apart, which makes their order visible too. Each lasts 1500
        // seconds: this one runs from 08:00 to 08:25.
        add("early", "2024-03-01T08:00:00Z", SessionTaskType::fullFocus);
        add("break", "2024-03-01T09:00:00Z", SessionTaskType::rest);
        add("pause", "2024-03-01T09:30:00Z", SessionTaskType::pause);
        add("late", "2024-03-02T08:00:00Z", SessionTaskType::partialFocus);
        (void)store.context().save();
        // Made before the gateway and the model, which both take a reference to it.
        appState = &app.make();
        // The id matches the "A" the sessions were stored with, which is how they come to carry
        // the title Alpha.
        projects = generateMockProjectService(
            app.scheduler, Defaults::standard(),
            {Project{u"A"_qs, u"Alpha"_qs, 0, ProjectStatus::active, ColorHash::one}});
        calendars = std::make_unique<RecordingCalendars>(*appState);
        calendars->sources = {{u"cloud"_qs, u"iCloud"_qs}, {u"work"_qs, u"Work"_qs}};
        calendars->calendars = {calendar(u"cloud/home"_qs, u"Home"_qs, u"cloud"_qs),
                                calendar(u"work/team"_qs, u"Team"_qs, u"work"_qs)};
        model = std::make_unique<CalendarSettingsModel>(
            CalendarSettingsModel::Services{*calendars, *appState, sessions, *projects, instr});
        // The signal also comes when an alert is cleared, with an empty value; those are left out,
        // so the list holds the alerts raised, in order.
        QObject::connect(appState, &AppState::alertChanged, [this](const std::optional<AlertType>& alert) {
            if (alert)
                alerts.append(alert->kind());
        });
    }

    // Gives access and publishes it without a request, so the count of requests stays at 0.
    void grant()
    {
        calendars->storeStatus = Status::fullAccess;
        calendars->invalidateCalendarAuthorizationStatus();
    }

    // The usage events sent, as "name enabled".
    QStringList events() const
    {
        QStringList out;
        // An event without an "enabled" property would read as false.
        for (const auto& [name, properties] : instr.events)
            out << UsageInstrumentation::toString(name) + u' ' +
                       (properties.value(u"enabled"_qs).toBool() ? u"true"_qs : u"false"_qs);
        return out;
    }

    QTemporaryDir dir;
    DataController store{dir.filePath(u"Kairu.sqlite"_qs), dir.filePath(u"old/Kairu.sqlite"_qs)};
    // The clock starts after the last stored session has ended.
    AppStateFixture app{at("2024-03-05T00:00:00Z")};
    AppState* appState = nullptr;
    BackgroundSessionTaskCoreDataRepository sessions{store.backgroundContext(), app.clock};
    std::unique_ptr<ProjectService> projects;
    RecordingInstrumentation instr;
    std::unique_ptr<RecordingCalendars> calendars;
    std::unique_ptr<CalendarSettingsModel> model;
    QList<AlertType::Kind> alerts;
};

QStringList ids(const QList<SessionTaskViewStruct>& sessions)
{
    QStringList out;
    for (const SessionTaskViewStruct& session : sessions)
        out << session.id;
    return out;
}

} // namespace

class TestCalendarSettingsModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void askForFullAccess_data();
    void askForFullAccess();
    void sessionSwitchOnWritesEveryFocusSession();
    void sessionSwitchOnStopsEarly_data();
    void sessionSwitchOnStopsEarly();
    void sessionSwitchOff();
    void sessionSwitchOnThenOffWhileAskingEndsOff();
    void displaySwitch_data();
    void displaySwitch();
    void displaySwitchOnThenOffWhileAskingEndsOff();
    void shownFlags();
    void newCalendarListedHidden();
    void followingEndsWithItsSubscription();
    void hideAllWritesEachKey();
    void sourceOrder_data();
    void sourceOrder();
    void durations();
    void defaultCalendar();
};

// Each status before the question: full access asks nothing more, no folder asks for one, an unreadable one
// opens the chooser for another.
void TestCalendarSettingsModel::askForFullAccess_data()
{
    QTest::addColumn<Status>("status");
    QTest::addColumn<std::optional<bool>>("userAnswer");
    QTest::addColumn<bool>("granted");
    QTest::addColumn<int>("requests");
    QTest::addColumn<int>("settingsOpened");
    QTest::addColumn<bool>("alerted");
    // An empty userAnswer means that no question is left open for the user. The request is still
    // counted, since the gateway is asked and answers at once.
    QTest::newRow("full access") << Status::fullAccess << std::optional<bool>() << true << 1 << 0 << false;
    QTest::newRow("no folder, chosen")
        << Status::notDetermined << std::optional(true) << true << 1 << 0 << false;
    QTest::newRow("no folder, refused")
        << Status::notDetermined << std::optional(false) << false << 1 << 0 << true;
    // Denied and restricted make no request: the settings page is opened, the answer is false and
    // no alert is raised.
    QTest::newRow("unreadable folder") << Status::denied << std::optional<bool>() << false << 0 << 1 << false;
    QTest::newRow("restricted") << Status::restricted << std::optional<bool>() << false << 0 << 1 << false;
}

void TestCalendarSettingsModel::askForFullAccess()
{
    QFETCH(Status, status);
    QFETCH(std::optional<bool>, userAnswer);
    QFETCH(bool, granted);
    QFETCH(int, requests);
    QFETCH(int, settingsOpened);
    QFETCH(bool, alerted);
    ModelFixture f;
    // Set without being published, so the outcome rests on the status read when access is asked
    // for.
    f.calendars->storeStatus = status;
    QFuture<bool> answer = f.model->askForFullAccess();
    if (userAnswer) {
        // The answer has to wait for the user; a future finished by now would have been decided
        // without them.
        QVERIFY(!answer.isFinished());
        f.calendars->answer(*userAnswer);
    }
    // Polled, as the result may arrive through the event loop.
    QTRY_VERIFY(answer.isFinished());
    QCOMPARE(answer.result(), granted);
    QCOMPARE(f.calendars->requests, requests);
    QCOMPARE(f.calendars->settingsOpened, settingsOpened);
    QCOMPARE(f.alerts, alerted ? QList{AlertType::Kind::giveFullAccessToCalendar} : QList<AlertType::Kind>());
    QCOMPARE(f.model->hasFullCalendarAccess(), granted);
}

// Off until every focus session, read on the store's worker, is handed over on the GUI thread; then on. The
// worker is held busy meanwhile: the GUI thread goes on without waiting for it.
void TestCalendarSettingsModel::sessionSwitchOnWritesEveryFocusSession()
{
    ModelFixture f;
    f.grant();
    // Starts on, so that the check below proves the model turned it off while the sessions are
    // still being read.
    f.appState->setSyncSessionEventOnUserCalendar(true);
    auto busy = std::make_shared<QSemaphore>();
    // The semaphore has no permits, so the worker blocks here until the release below, and the
    // read the model asks for has to queue behind it.
    QFuture<void> held = f.store.backgroundContext().perform([busy] { busy->acquire(); });
    f.model->setSyncSessionEventOnUserCalendar(true);
    // Lets the event loop run, so that a switch turned on or a write made too early would show in
    // the next two checks.
    QTest::qWait(50);
    QVERIFY(!f.appState->syncSessionEventOnUserCalendar());
    QVERIFY(f.calendars->written.isEmpty());
    busy->release();
    QTRY_COMPARE(f.calendars->written.size(), 1);
    // Newest first, with the rest and the pause left out.
    QCOMPARE(ids(f.calendars->written.first()), (QStringList{u"late"_qs, u"early"_qs}));
    // The session was stored with just the project's id; the title comes from the project service.
    QCOMPARE(f.calendars->written.first().first().project.title, u"Alpha"_qs);
    QCOMPARE(f.calendars->writeThreads.first(), QThread::currentThread());
    QVERIFY(f.appState->syncSessionEventOnUserCalendar());
    QCOMPARE(f.events(), QStringList{u"SetShowSessionOnUserCalendar true"_qs});
    QVERIFY(f.alerts.isEmpty());
    // The worker's task is over before the fixture and its store are destroyed.
    held.waitForFinished();
}

void TestCalendarSettingsModel::sessionSwitchOnStopsEarly_data()
{
    QTest::addColumn<Status>("status");
    QTest::addColumn<bool>("withCloud");
    QTest::addColumn<QList<AlertType::Kind>>("alerts");
    QTest::addColumn<int>("settingsOpened");
    // A withdrawn access leads to the settings page without an alert, a refusal to an alert
    // without the page, and a missing cloud account to an alert of its own although access is
    // there.
    QTest::newRow("access withdrawn") << Status::denied << true << QList<AlertType::Kind>() << 1;
    QTest::newRow("refused") << Status::notDetermined << true
                             << QList{AlertType::Kind::giveFullAccessToCalendar} << 0;
    QTest::newRow("no cloud account")
        << Status::fullAccess << false << QList{AlertType::Kind::appleCalendarNeedAtLeastOneICloud} << 0;
}

void TestCalendarSettingsModel::sessionSwitchOnStopsEarly()
{
    QFETCH(Status, status);
    QFETCH(bool, withCloud);
    QFETCH(QList<AlertType::Kind>, alerts);
    QFETCH(int, settingsOpened);
    ModelFixture f;
    // The page last saw access; the folder has changed since.
    f.grant();
    f.calendars->storeStatus = status;
    if (!withCloud)
        f.calendars->sources = {{u"work"_qs, u"Work"_qs}};
    f.model->setSyncSessionEventOnUserCalendar(true);
    // Only this status leaves a question open; with the others answer() would find no promise and
    // fail the test.
    if (status == Status::notDetermined)
        f.calendars->answer(false);
    // The expected outcome is that nothing happens, which cannot be polled for, so a fixed wait
    // gives a late write or event the time to appear.
    QTest::qWait(50);
    QCoreApplication::processEvents();
    QVERIFY(!f.appState->syncSessionEventOnUserCalendar());
    QCOMPARE(f.alerts, alerts);
    QCOMPARE(f.calendars->settingsOpened, settingsOpened);
    QVERIFY(f.calendars->written.isEmpty());
    QVERIFY(f.instr.events.isEmpty());
}

// The prompt tells how to remove the calendar; the page removes nothing.
void TestCalendarSettingsModel::sessionSwitchOff()
{
    ModelFixture f;
    f.grant();
    f.appState->setSyncSessionEventOnUserCalendar(true);
    f.model->setSyncSessionEventOnUserCalendar(false);
    QVERIFY(!f.appState->syncSessionEventOnUserCalendar());
    QCOMPARE(f.alerts, QList{AlertType::Kind::appleCalendarPromptToDelete});
    QCOMPARE(f.events(), QStringList{u"SetShowSessionOnUserCalendar false"_qs});
    QVERIFY(f.calendars->written.isEmpty());
    // Switching off needs no access, so none is asked for.
    QCOMPARE(f.calendars->requests, 0);
}

// The user switches on, then off while the folder is still being asked for, then grants it: the earlier
// change ends without writing anything or turning the switch back on.
void TestCalendarSettingsModel::sessionSwitchOnThenOffWhileAskingEndsOff()
{
    ModelFixture f;
    // No access was granted, so this change is still waiting for the user's answer when the next
    // line switches off.
    f.model->setSyncSessionEventOnUserCalendar(true);
    f.model->setSyncSessionEventOnUserCalendar(false);
    f.calendars->answer(true);
    QTest::qWait(50);
    QCoreApplication::processEvents();
    QVERIFY(!f.appState->syncSessionEventOnUserCalendar());
    QVERIFY(f.calendars->written.isEmpty());
    // The superseded change sends no event either; the one for switching off stands alone.
    QCOMPARE(f.events(), QStringList{u"SetShowSessionOnUserCalendar false"_qs});
}

void TestCalendarSettingsModel::displaySwitch_data()
{
    QTest::addColumn<Status>("status");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<std::optional<bool>>("userAnswer");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QStringList>("events");
    QTest::newRow("on with access") << Status::fullAccess << true << std::optional<bool>() << true
                                    << QStringList{u"SetShowCalendarOnSession true"_qs};
    QTest::newRow("on, folder chosen") << Status::notDetermined << true << std::optional(true) << true
                                       << QStringList{u"SetShowCalendarOnSession true"_qs};
    // A refusal leaves the switch off and reports nothing, as no change took place.
    QTest::newRow("on, refused") << Status::notDetermined << true << std::optional(false) << false
                                 << QStringList{};
    QTest::newRow("off") << Status::fullAccess << false << std::optional<bool>() << false
                         << QStringList{u"SetShowCalendarOnSession false"_qs};
    // Switching off works and is reported without access too.
    QTest::newRow("off without access") << Status::denied << false << std::optional<bool>() << false
                                        << QStringList{u"SetShowCalendarOnSession false"_qs};
}

void TestCalendarSettingsModel::displaySwitch()
{
    QFETCH(Status, status);
    QFETCH(bool, enabled);
    QFETCH(std::optional<bool>, userAnswer);
    QFETCH(bool, shown);
    QFETCH(QStringList, events);
    ModelFixture f;
    f.calendars->storeStatus = status;
    f.calendars->invalidateCalendarAuthorizationStatus();
    // Starts from the opposite value, so the final one must have been written by the model. In the
    // refused row it starts off and has to stay off.
    f.appState->setShowUserCalendar(!enabled);
    f.model->setShowUserCalendar(enabled);
    if (userAnswer)
        f.calendars->answer(*userAnswer);
    QTRY_COMPARE(f.appState->showUserCalendar(), shown);
    // Runs what is still queued before the events are compared, so that a surplus one would be
    // caught.
    QCoreApplication::processEvents();
    QCOMPARE(f.events(), events);
}

void TestCalendarSettingsModel::displaySwitchOnThenOffWhileAskingEndsOff()
{
    ModelFixture f;
    // The same race as with the session switch: on waits for the answer, off overtakes it, and the
    // grant that follows must not turn the display on again.
    f.model->setShowUserCalendar(true);
    f.model->setShowUserCalendar(false);
    f.calendars->answer(true);
    QTest::qWait(50);
    QCoreApplication::processEvents();
    QVERIFY(!f.appState->showUserCalendar());
    QCOMPARE(f.events(), QStringList{u"SetShowCalendarOnSession false"_qs});
}

// A calendar never switched reads as shown; a write adds exactly its entry.
void TestCalendarSettingsModel::shownFlags()
{
    ModelFixture f;
    // Stores a key for one calendar only; work/team has none, which is the case that reads as
    // shown.
    f.appState->setShownCalendarIdentifiers({{u"cloud/home"_qs, false}});
    QVERIFY(!f.model->isCalendarShown(u"cloud/home"_qs));
    QVERIFY(f.model->isCalendarShown(u"work/team"_qs));
    f.model->setCalendarShown(u"work/team"_qs, false);
    f.model->setCalendarShown(u"cloud/home"_qs, true);
    QCOMPARE(f.appState->shownCalendarIdentifiers(),
             (TutorialState{{u"cloud/home"_qs, true}, {u"work/team"_qs, false}}));
}

// Once the list is on screen a calendar never seen is stored hidden, and so is one added to the store later.
void TestCalendarSettingsModel::newCalendarListedHidden()
{
    ModelFixture f;
    f.grant();
    // Covers three cases of the rebuild: cloud/home has a key and a calendar and keeps its true,
    // gone/old has no calendar and is dropped, and work/team has no key and is added as false.
    f.appState->setShownCalendarIdentifiers({{u"cloud/home"_qs, true}, {u"gone/old"_qs, true}});
    QVERIFY(f.model->isCalendarShown(u"work/team"_qs));
    // Following rebuilds the map at once, as the next check shows. The returned object is held in
    // a variable because following ends when it is destroyed.
    const std::unique_ptr<QObject> following = f.model->followStore();
    QCOMPARE(f.appState->shownCalendarIdentifiers(),
             (TutorialState{{u"cloud/home"_qs, true}, {u"work/team"_qs, false}}));
    f.calendars->calendars.append(calendar(u"work/new"_qs, u"New"_qs, u"work"_qs));
    // The status is full access before and after, so it is the announcement and not a changed
    // value that leads to the rebuild.
    f.calendars->invalidateCalendarAuthorizationStatus(); // the store's change, announced
    QVERIFY(!f.model->isCalendarShown(u"work/new"_qs));
}

// Each showing of the list follows through its own subscription, and only while that lives.
void TestCalendarSettingsModel::followingEndsWithItsSubscription()
{
    ModelFixture f;
    f.grant();
    std::unique_ptr<QObject> first = f.model->followStore();
    // Read after following has begun, so the rebuild made at its start is not counted.
    const int before = f.calendars->invalidations;
    f.calendars->invalidateCalendarAuthorizationStatus();
    QCOMPARE(f.calendars->invalidations, before + 1);
    std::unique_ptr<QObject> second = f.model->followStore();
    first.reset();
    // Taken with both rebuilds at the start already counted and the first subscription gone. Were
    // that one still alive, the next announcement would add 2 and not 1.
    const int during = f.calendars->invalidations;
    f.calendars->invalidateCalendarAuthorizationStatus();
    QCOMPARE(f.calendars->invalidations, during + 1);
    second.reset();
    f.calendars->invalidateCalendarAuthorizationStatus();
    // The same total as before: with both subscriptions gone the last announcement rebuilds
    // nothing.
    QCOMPARE(f.calendars->invalidations, during + 1);
}

// Every stored key is set to false, one write each; calendars without a key are left.
void TestCalendarSettingsModel::hideAllWritesEachKey()
{
    ModelFixture f;
    f.appState->setShownCalendarIdentifiers({{u"a"_qs, true}, {u"b"_qs, false}, {u"c"_qs, true}});
    int writes = 0;
    QObject::connect(f.appState, &AppState::shownCalendarIdentifiersChanged, [&writes] { ++writes; });
    f.model->hideAll();
    // Three writes for three keys, though b was already false: unchanged entries are written and
    // signalled as well.
    QCOMPARE(writes, 3);
    QCOMPARE(f.appState->shownCalendarIdentifiers(),
             (TutorialState{{u"a"_qs, false}, {u"b"_qs, false}, {u"c"_qs, false}}));
    // A calendar without a key still reads as shown, even after hiding all.
    QVERIFY(f.model->isCalendarShown(u"d"_qs));

    // With no keys stored there is nothing to write, and the map stays empty.
    ModelFixture empty;
    empty.model->hideAll();
    QVERIFY(empty.appState->shownCalendarIdentifiers().isEmpty());
}

void TestCalendarSettingsModel::sourceOrder_data()
{
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("ordered");
    // Descending by character code, not alphabetical: i is 0x69, Z 0x5A, W 0x57 and G 0x47, so the
    // lower case iCloud leads.
    QTest::newRow("lower case first") << QStringList{u"Work"_qs, u"iCloud"_qs, u"Google"_qs, u"Zed"_qs}
                                      << QStringList{u"iCloud"_qs, u"Zed"_qs, u"Work"_qs, u"Google"_qs};
    // A prefix sorts below the longer title, so in descending order it comes second.
    QTest::newRow("prefix after what extends it")
        << QStringList{u"Work"_qs, u"Work 2"_qs} << QStringList{u"Work 2"_qs, u"Work"_qs};
    // By code point: U+1F4C5 is past U+FFFF, though its UTF-16 units start lower than U+FF21's.
    QTest::newRow("past the basic plane") << QStringList{u"\uFF21"_qs, QString::fromUcs4(U"\U0001F4C5")}
                                          << QStringList{QString::fromUcs4(U"\U0001F4C5"), u"\uFF21"_qs};
}

void TestCalendarSettingsModel::sourceOrder()
{
    QFETCH(QStringList, titles);
    QFETCH(QStringList, ordered);
    // QMap iterates by its own ascending key order, so the order in which titles are inserted is
    // lost and the result must come from the sorting under test.
    QMap<QString, QList<UserCalendar>> bySource;
    for (const QString& title : titles)
        bySource.insert(title, {calendar(title + u"/c"_qs, u"C"_qs, title)});
    QStringList shown;
    for (const CalendarSourceGroup& group : CalendarSettingsModel::sourceGroupsDescending(bySource))
        shown << group.title;
    QCOMPARE(shown, ordered);
}

// Twelve choices; a stored 7 is kept as 7 and matches none of them.
void TestCalendarSettingsModel::durations()
{
    QCOMPARE(CalendarSettingsModel::durationChoices(),
             (QList<int>{5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60}));
    ModelFixture f;
    f.appState->setDefaultCalendarDurationMinute(7);
    // A new state made over the same defaults, so the 7 is read back from storage and not from
    // memory. The fixture's model was built on the earlier state and is not used past this point.
    AppState& reread = f.app.make();
    QCOMPARE(reread.defaultCalendarDurationMinute(), 7);
    QVERIFY(!CalendarSettingsModel::durationChoices().contains(7));
}

void TestCalendarSettingsModel::defaultCalendar()
{
    ModelFixture f;
    // Without access the gateway has no default calendar to offer, and a dash stands in for its
    // title.
    QCOMPARE(f.model->defaultCalendarTitle(), u"\u2014"_qs);
    f.grant();
    f.model->chooseDefaultCalendar(calendar(u"work/team"_qs, u"Team"_qs, u"work"_qs));
    // Choosing stores just the identifier; the title checked next is looked up among the gateway's
    // calendars, which is why access is granted first.
    QCOMPARE(f.appState->defaultCalendarIdentifier(), std::optional(u"work/team"_qs));
    QCOMPARE(f.model->defaultCalendarTitle(), u"Team"_qs);
}

QTEST_GUILESS_MAIN(TestCalendarSettingsModel)
#include "test_calendarsettingsmodel.moc"
