#include "AppFixture.h"

#include "app/account/AuthMachineService.h"
#include "app/account/KairuNetworkManager.h"
#include "app/account/TokenStore.h"
#include "app/design/TodoSortableList.h"
#include "app/engine/machine/SessionMachineService.h"
#include "app/engine/services/SessionRunningStateManager.h"
#include "app/engine/services/SessionTimerService.h"
#include "app/growth/FeatureFlagManager.h"
#include "app/main/ActivityMenu.h"
#include "app/main/IdleViewModel.h"
#include "app/main/MainWindowObserver.h"
#include "app/main/MiniPlayerViewModel.h"
#include "app/notify/NotificationManager.h"
#include "app/notify/types/NotificationCategories.h"
#include "app/settings/SessionNotification.h"
#include "app/settings/appstate/AppState.h"
#include "app/settings/profile/SettingModelContainer.h"
#include "app/store/ProjectService.h"
#include "app/sync/WebsocketManager.h"
#include "app/todo/TodoViewModel.h"

#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

using namespace kairu;
using namespace kairu::test;

namespace {

void setTodoFlag(bool on)
{
    FeatureFlagManager::featureFlagRepository(Defaults::standard())
        ->save(on ? FeatureFlagManager::Flags{{u"intention_list"_qs, u"TRUE"_qs}}
                  : FeatureFlagManager::Flags{});
}

Todo todo(const QString& id, const QString& title)
{
    Todo t;
    t.id = id;
    t.title = title;
    return t;
}

// Stores the default profile with a focus length of `minutes`, as a settings edit would.
void storeFocusMinutes(qint64 minutes)
{
    SettingModelContainer container(Defaults::standard());
    Profile profile = SettingModelContainer::DEFAULT_PROFILE();
    profile.setting.sessionDuration = minutes;
    container.setProfiles({profile});
}

void focusThenIdle(App& app, const QString& title)
{
    InitFocusParams params;
    params.variant = InitFocusParams::Free{title, std::nullopt, std::nullopt};
    params.skipBreathe = true;
    app.sessionMachine().event(SessionEvent::initFocus(params));
    QVERIFY(app.sessionMachine().state() == SessionState::session);
    app.idleViewModel().setTaskName(title);
    app.sessionMachine().event(SessionEvent(SessionEventKind::abandonSession));
    QVERIFY(app.sessionMachine().state() == SessionState::idle);
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Construction reaches the desktop in its steps' order; three start-up tasks wait for the event loop and
    // then run in the order they were made.
    void constructionOrder()
    {
        AppFixture f;
        f.center->status = NotificationAuthorizationStatus::authorized;
        f.start();
        const QStringList built{u"usage:initialize 60"_qs, u"crash:start usage,crash"_qs,
                                u"usage:FirstInstall"_qs, u"notification:daily"_qs};
        QCOMPARE(f.trace.calls, built);
        QCOMPARE(f.usage->lastProperties, (QVariantMap{{u"source"_qs, u"AppStore"_qs}}));

        f.settle();
        const QStringList queued{u"notification:clearTimers"_qs, u"center:status"_qs,
                                 u"center:registerRemote"_qs};
        QCOMPARE(f.trace.calls, built + queued);
        QVERIFY(f.app->notificationManager().authorizationStatus() ==
                NotificationAuthorizationStatus::authorized);
    }

    // Without a service of the test's own the app builds the real one over the desktop's centre: the buttons
    // are registered, the first reminder is scheduled (none before tomorrow, so today's waits a week) and the
    // start-up clearing keeps it.
    void realNotificationService()
    {
        AppFixture f;
        auto desktop = std::make_shared<RecordingNotificationCenter>();
        f.desktopNotifications = desktop;
        f.start(); // a Monday
        QCOMPARE(desktop->categories, AppNotificationCategory::all());
        const QStringList reminders{
            u"com.kairuhq.notification_remind_to_work_2"_qs, u"com.kairuhq.notification_remind_to_work_3"_qs,
            u"com.kairuhq.notification_remind_to_work_4"_qs, u"com.kairuhq.notification_remind_to_work_5"_qs,
            u"com.kairuhq.notification_remind_to_work_6"_qs};
        QCOMPARE(desktop->pendingRequestIdentifiers(), reminders);
        const QDateTime tomorrow = f.clock->now().toLocalTime().date().addDays(1).startOfDay();
        for (const NotificationRequest& request : desktop->pending)
            QCOMPARE(std::get<WeeklyTrigger>(request.trigger).notBefore, tomorrow);
        desktop->removals.clear();
        f.settle();
        QVERIFY(desktop->removals.contains(u"delivered:*"_qs));
        QCOMPARE(desktop->pendingRequestIdentifiers(), reminders);
    }

    void firstAndLaterStarts()
    {
        AppFixture f;
        f.start();
        const auto domain = Defaults::standard();
        QCOMPARE(f.trace.count(u"usage:FirstInstall"_qs), 1);
        QVERIFY(domain->boolForKey(u"initialized"_qs));
        QCOMPARE(domain->integerForKey(u"dailyStreakTarget"_qs), 8);
        QVERIFY(f.app->appState()->showTaskOnMenuBar()); // the state sees the defaults of its first run
        f.settle();

        domain->setBool(u"showIconOnDock"_qs, false);
        f.trace.calls.clear();
        f.start();
        QCOMPARE(f.trace.count(u"usage:FirstInstall"_qs), 0);
        QVERIFY(domain->boolForKey(u"initialized"_qs));
        QCOMPARE(domain->boolForKey(u"showIconOnDock"_qs), false); // later starts write only the flag
        f.settle();
    }

    // The idle screen follows the profile's focus length at start and on every return to idle.
    void idleDialFollowsProfile()
    {
        AppFixture f;
        storeFocusMinutes(50);
        App& app = f.start();
        QCOMPARE(app.idleViewModel().totalSecond(), qint64(50 * 60)); // 25 minutes otherwise

        Profile shorter = SettingModelContainer::DEFAULT_PROFILE();
        shorter.setting.sessionDuration = 40;
        app.settingModelContainer().setProfiles({shorter});
        focusThenIdle(app, u"Write"_qs);
        QCOMPARE(app.idleViewModel().taskName(), QString());
        QCOMPARE(app.idleViewModel().totalSecond(), qint64(40 * 60));
        f.settle();
    }

    // The screens' shared models are made once with the root; before any window the observer is double-pane.
    void screenModelsAreShared()
    {
        AppFixture f;
        App& app = f.start();
        QVERIFY(app.mainWindowObserver().isDoublePaneMode());
        QVERIFY(app.activityMenu().activeMenu() == MainMenuSelector::Main());
        QVERIFY(app.miniPlayerViewModel().isIdleState());
        app.miniPlayerViewModel().handleSubmitTaskName(u"Plan"_qs);
        QCOMPARE(app.idleViewModel().taskName(), u"Plan"_qs);
        f.settle();
    }

    void initialActiveSession_data()
    {
        QTest::addColumn<bool>("flag");
        QTest::addColumn<bool>("todos");
        QTest::addColumn<QString>("mainTask");
        QTest::newRow("flag off, todos in memory") << false << true << "";
        QTest::newRow("flag on, no todos") << true << false << "";
        QTest::newRow("flag on, todos in memory") << true << true << "Read";
    }

    void initialActiveSession()
    {
        QFETCH(bool, flag);
        QFETCH(bool, todos);
        QFETCH(QString, mainTask);
        AppFixture f;
        setTodoFlag(flag);
        if (todos) {
            f.todoMemory->write(todo(u"t2"_qs, u"Write"_qs));
            f.todoMemory->write(todo(u"t1"_qs, u"Read"_qs)); // first by id
        }
        App& app = f.start();
        const auto session = app.sessionMachine().activeSession();
        QCOMPARE(session->mainTask(), mainTask);
        if (mainTask.isEmpty()) {
            const auto* free = dynamic_cast<const FreeActiveSession*>(session.get());
            QVERIFY(free);
            QCOMPARE(free->project, std::optional(app.projectService().activeProject()));
        }
        f.settle();
    }

    // The list's first todo becomes the session's todo, only with the feature on and a todo session.
    void todoListRebindsSession_data()
    {
        QTest::addColumn<bool>("flag");
        QTest::addColumn<bool>("todoSession");
        QTest::addColumn<QString>("mainTask");
        QTest::newRow("flag on, todo session") << true << true << "Plan";
        QTest::newRow("flag off") << false << false << "";
        QTest::newRow("flag on, free session") << true << false << "";
    }

    void todoListRebindsSession()
    {
        QFETCH(bool, flag);
        QFETCH(bool, todoSession);
        QFETCH(QString, mainTask);
        AppFixture f;
        setTodoFlag(flag);
        if (todoSession)
            f.todoMemory->write(todo(u"t1"_qs, u"Read"_qs));
        App& app = f.start();
        TodoStruct first;
        first.id = u"t9"_qs;
        first.title = u"Plan"_qs;
        app.todoSortableList().setItems({first});
        QCOMPARE(app.sessionMachine().activeSession()->mainTask(), todoSession ? mainTask : QString());
        f.settle();
    }

    // A todo session works on the first todo of the list as the todo page ordered it, not on the first todo
    // the memory holds.
    void todoSessionTakesTheListsFirstTodo()
    {
        AppFixture f;
        setTodoFlag(true);
        f.todoMemory = std::make_shared<TodoMemory>();
        App& app = f.start();
        TodoViewModel page(*app.appState(), app.makeTodoRepository(), app.projectService(), nullptr,
                           app.todoSortableList(), *f.scheduler);
        QCoreApplication::processEvents(); // the first load
        QCOMPARE(app.todoSortableList().items().size(), 3);
        page.resolveIndex(2);
        page.resolveOptN();
        QCoreApplication::processEvents(); // the new order written and the list reloaded
        QCOMPARE(app.todoSortableList().items().first().id, u"3"_qs);

        StartSessionParams params;
        params.variant = StartSessionParams::Variant::todo;
        params.title = u"Typed"_qs;
        params.skipBreathe = true;
        QVERIFY(app.sessionTimerService().startSession(params).has_value());
        f.scheduler->advance(std::chrono::seconds(1));

        QVERIFY(app.sessionMachine().state() == SessionState::session);
        QCOMPARE(app.sessionMachine().activeSession()->mainTask(),
                 u"Amazing design and marketing challenges"_qs);
        f.settle();
    }

    void loggedInGate_data()
    {
        QTest::addColumn<AuthState>("state");
        QTest::addColumn<bool>("open");
        QTest::newRow("logged in") << AuthState::loggedIn << true;
        QTest::newRow("expired") << AuthState::loggedInExpired << false;
        QTest::newRow("in transition") << AuthState::loggedInTransition << false;
        QTest::newRow("logged out") << AuthState::loggedOut << false;
    }

    void loggedInGate()
    {
        QFETCH(AuthState, state);
        QFETCH(bool, open);
        AppFixture f;
        App& app = f.start();
        QVERIFY(!app.networkManager().isLoggedIn());
        app.authMachineService().setState(accountIn(AuthState::loggedIn));
        QVERIFY(app.networkManager().isLoggedIn());
        app.authMachineService().setState(accountIn(state));
        QCOMPARE(app.networkManager().isLoggedIn(), open);
        f.settle();
    }

    // Coming to the screen, waking and a new time zone each check the day once, after the current work.
    void dayCheck_data()
    {
        QTest::addColumn<int>("source");
        QTest::newRow("screen focus") << 0;
        QTest::newRow("did wake") << 1;
        QTest::newRow("time zone") << 2;
    }

    void dayCheck()
    {
        QFETCH(int, source);
        AppFixture f;
        App& app = f.start();
        f.settle();
        QSignalSpy dayChanges(&SessionNotification::shared(), &SessionNotification::onDayChange);
        f.clock->advance(24 * 3600 * 1000); // the day-change timer does not fire on a moved clock alone
        switch (source) {
        case 0:
            SessionNotification::shared().post(SessionNotificationName::OnScreenFocus);
            break;
        case 1:
            Q_EMIT f.workspaceEvents->didWake();
            break;
        default:
            Q_EMIT f.workspaceEvents->timeZoneChanged();
        }
        QCOMPARE(dayChanges.count(), 0);
        QTRY_COMPARE(dayChanges.count(), 1);
        QCOMPARE(app.appState()->lastOpenTimestamp(), f.clock->now());
    }

    void screenFocusTwice()
    {
        AppFixture f;
        App& app = f.start();
        f.settle();
        f.trace.calls.clear();
        const int reloads = f.widgets->reloadCount;
        QSignalSpy focus(&SessionNotification::shared(), &SessionNotification::onScreenFocus);

        app.onScreenFocus();
        app.onScreenFocus();
        QCOMPARE(focus.count(), 2);
        QCOMPARE(f.widgets->reloadCount, reloads + 2); // the snapshot is written each time
        QTRY_COMPARE(f.trace.count(u"center:status"_qs), 2);
        QCOMPARE(Defaults::standard()->doubleForKey(AuthMachineService::lastInvalidateKey),
                 double(f.clock->now().toMSecsSinceEpoch()) / 1000.0);
    }

    // The sounds are the real ones: a focus started here plays its background sound, the presence sound
    // ticks on the app's timers, and a break applied from another device silences this device.
    void soundsFollowTheMachine()
    {
        AppFixture f;
        SettingModelContainer container(Defaults::standard());
        Profile profile = SettingModelContainer::DEFAULT_PROFILE();
        profile.setting.enableSessionPresence = true;
        profile.setting.sessionPresenceDuration = 1;
        container.setProfiles({profile});
        App& app = f.start();
        f.settle();
        f.sounds->log.clear();
        InitFocusParams params;
        params.variant = InitFocusParams::Free{u"Write"_qs, std::nullopt, std::nullopt};
        params.skipBreathe = true;
        app.sessionMachine().event(SessionEvent::initFocus(params));
        QTRY_VERIFY(f.sounds->log.contains(u"session: play"_qs));
        f.scheduler->advance(std::chrono::seconds(60));
        QCOMPARE(f.soundPlayer->played, QStringList{u"light.wav"_qs});

        f.sounds->log.clear();
        app.sessionMachine().transition(SessionState::rest, u"another-device"_qs);
        QTRY_COMPARE(f.sounds->log.size(), 4);
        QCOMPARE(f.sounds->log,
                 QStringList({"session: stop", "session_end: stop", "rest: stop", "rest_end: stop"}));
    }

    // The default build names no server: nothing is sent, the sync channel is never readied and the network
    // is not watched.
    void offlineStartSendsNothing()
    {
        const AppPlatform platform = AppPlatform::system();
        QVERIFY(!platform.serverAddress);
        QVERIFY(!platform.networkMonitor);
        AppFixture f;
        App& app = f.start();
        f.settle();
        app.onScreenFocus();
        QCoreApplication::processEvents();
        QVERIFY(!app.networkManager().hasServer());
        QVERIFY(app.websocketManager().status() == WebsocketManagerStatus::initializing());
        for (const auto& endpoint : {KairuEndpoint::login(u"code"_qs), KairuEndpoint::getNewsletter()}) {
            auto answer = app.networkManager().request(endpoint);
            AppFixture::await(answer);
            QVERIFY(answer.result().error() == RequestError::networkRequestAvoided);
        }
    }

    void onlineStartReadiesSync()
    {
        AppFixture f(QUrl(u"http://127.0.0.1:9"_qs));
        App& app = f.start();
        QVERIFY(app.networkManager().hasServer());
        QVERIFY(app.websocketManager().status() == WebsocketManagerStatus::initializing());
        f.settle();
        // Readied, then told by the account feed that nobody is signed in.
        QTRY_VERIFY(app.websocketManager().status() == WebsocketManagerStatus::notAuthorized());
        QVERIFY(!app.websocketManager().isAuthorized());

        // Signing in connects with the account's token; an expiry stops the channel again.
        app.authMachineService().setState(accountIn(AuthState::loggedIn));
        QVERIFY(app.websocketManager().isAuthorized());
        QVERIFY(app.websocketManager().status().kind() == WebsocketManagerStatus::Kind::attemptToConnect);
        app.authMachineService().setState(accountIn(AuthState::loggedInExpired));
        QVERIFY(!app.websocketManager().isAuthorized());
        QVERIFY(app.websocketManager().status() == WebsocketManagerStatus::notAuthorized());
    }

    void deviceToken_data()
    {
        QTest::addColumn<QByteArray>("token");
        QTest::addColumn<QString>("text");
        QTest::newRow("low bytes keep their zero") << QByteArray::fromHex("00010f10") << "00010f10";
        QTest::newRow("high bytes in lower case") << QByteArray::fromHex("a0ffBE7f") << "a0ffbe7f";
        QTest::newRow("empty") << QByteArray() << "";
        QTest::newRow("32 bytes in order")
            << QByteArray::fromHex(QByteArray(32, 'c') + "0102") << QString(QString(32, u'c') + u"0102");
    }

    void deviceToken()
    {
        QFETCH(QByteArray, token);
        QFETCH(QString, text);
        QCOMPARE(App::deviceTokenText(token), text);
        AppFixture f;
        App& app = f.start();
        app.maybePostDeviceToken(token);
        // Nobody is signed in: the token waits in the store's queue for a call that finds someone.
        QTRY_COMPARE(app.pushTokenStore().tokenQueues(), QStringList{text});
        QTRY_VERIFY(!app.pushTokenStore().isProcessing());
        QCOMPARE(app.pushTokenStore().token(), QString());
    }

    void categoryStorageThatCannotBeMadeStops()
    {
        QTemporaryDir dir;
        // A file where the app's own data folder should be; the app-group container beside it can still be made,
        // so the category storage is what fails (the container comes first in the launch order).
        QFile blocker(dir.filePath(u"com.quorvel.kairu"_qs));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"XDG_DATA_HOME"_qs, dir.path());
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {u"--start"_qs});
        QVERIFY(child.waitForFinished(60'000));
        QVERIFY(child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0);
        const QByteArray message = "Cannot create the category storage in " +
                                   (blocker.fileName() + u"/Default"_qs).toUtf8();
        const QByteArray output = child.readAllStandardError();
        QVERIFY2(output.contains(message), output.constData());
    }
};

int main(int argc, char** argv)
{
    keptApplication(argc, argv);
    if (argc == 2 && qstrcmp(argv[1], "--start") == 0) {
        AppFixture f(std::nullopt, false);
        f.start();
        return 0;
    }
    TestStartup test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_startup.moc"
