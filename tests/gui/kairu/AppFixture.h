#pragma once

#include "Environment/AppConstant.h"
#include "app/account/types/AuthMachine.h"
#include "app/automation/types/WidgetTimelineReloadable.h"
#include "app/calendar/CalendarFolderChooser.h"
#include "app/growth/types/UsageAnalyticsClient.h"
#include "app/guards/types/ApplicationWorkspace.h"
#include "app/notify/types/AppNotification.h"
#include "app/notify/types/SoundPlayable.h"
#include "app/notify/types/UserNotificationCenter.h"
#include "app/preferences/SavePanelPresentable.h"
#include "app/settings/Defaults.h"
#include "app/settings/DefaultsRepositories.h"
#include "app/shell/types/CrashReportable.h"
#include "app/shell/types/DockPresence.h"
#include "app/shell/types/WorkspaceEvents.h"
#include "app/store/AppGroup.h"
#include "app/store/DataController.h"
#include "app/todo/TodoMemory.h"
#include "gui/kairu/App.h"
#include "platform/autostart/LoginItem.h"
#include "platform/defaults/DiskValueStorage.h"
#include "platform/desktopapps/DesktopApplicationCatalog.h"
#include "platform/notifications/NotificationCenter.h"
#include "platform/sound/SoundSystem.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/SystemAppearance.h"

#include <QApplication>
#include <QPromise>
#include <QStringList>
#include <QTest>
#include <functional>
#include <memory>

namespace kairu::test {

// What the app handed to the desktop and the outside, in order, as short texts. A test that cares what the
// app looked like at a call describes it with `look`, and the description follows the call.
struct Trace
{
    QStringList calls;
    std::function<QString()> look;
    int count(const QString& call) const { return int(calls.count(call)); }
    void record(const QString& call) { calls << (look ? call + u' ' + look() : call); }
};

class TracingUsageClient final : public UsageAnalyticsClient
{
public:
    explicit TracingUsageClient(Trace& trace) : m_trace(trace) {}
    void initialize(const QString&, std::chrono::seconds flushInterval) override
    {
        m_trace.calls << u"usage:initialize "_qs + QString::number(flushInterval.count());
    }
    void track(const QString& event, const std::optional<QVariantMap>& properties) override
    {
        m_trace.calls << u"usage:"_qs + event;
        lastProperties = properties.value_or(QVariantMap());
        events.append({event, lastProperties});
    }
    void identify(const QString&) override {}
    void reset(std::function<void()> completion) override
    {
        m_trace.calls << u"usage:reset"_qs;
        completion();
    }
    void setProfileProperties(const QVariantMap&) override {}
    void incrementProfileProperty(const QString&, double) override {}
    // Sent at once, unless the test holds it until `finishFlush`.
    QFuture<void> flushAtQuit() override
    {
        ++flushes;
        if (!holdFlush)
            return QtFuture::makeReadyFuture();
        m_flush.start();
        return m_flush.future();
    }
    void finishFlush() { m_flush.finish(); }
    bool holdFlush = false;
    int flushes = 0;
    QVariantMap lastProperties;
    QList<std::pair<QString, QVariantMap>> events;

private:
    Trace& m_trace;
    QPromise<void> m_flush;
};

class TracingCrashReporter final : public CrashReportable
{
public:
    explicit TracingCrashReporter(Trace& trace) : m_trace(trace) {}
    void start(const QList<Service>& services) override
    {
        QStringList names;
        for (Service service : services)
            names << (service == Service::usageReports ? u"usage"_qs : u"crash"_qs);
        m_trace.calls << u"crash:start "_qs + names.join(u',');
    }

private:
    Trace& m_trace;
};

class TracingNotificationCenter final : public UserNotificationCenter
{
public:
    explicit TracingNotificationCenter(Trace& trace) : m_trace(trace) {}
    QFuture<NotificationAuthorizationStatus> authorizationStatus() override
    {
        m_trace.calls << u"center:status"_qs;
        return QtFuture::makeReadyFuture(status);
    }
    void registerForRemoteNotifications() override { m_trace.calls << u"center:registerRemote"_qs; }
    void setDelegate(UserNotificationCenterDelegate* delegate) override
    {
        if (delegate)
            m_trace.record(u"center:delegate"_qs);
        this->delegate = delegate;
    }
    NotificationAuthorizationStatus status = NotificationAuthorizationStatus::notDetermined;
    UserNotificationCenterDelegate* delegate = nullptr;

private:
    Trace& m_trace;
};

class TracingAppNotification final : public AppNotification
{
public:
    explicit TracingAppNotification(Trace& trace) : m_trace(trace) {}
    void register_(const localNotificationType&, const QString&, const QString&, double, double, double,
                   double) override
    {
        m_trace.calls << u"notification:register"_qs;
    }
    void clear(const localNotificationType&) override { m_trace.calls << u"notification:clear"_qs; }
    // Finishes at once, unless the test holds the clearing back until it calls `finishClearing()`.
    QFuture<void> clearTimerNotifications() override
    {
        m_trace.calls << u"notification:clearTimers"_qs;
        if (!holdClearing)
            return QtFuture::makeReadyFuture();
        m_clearing = std::make_shared<QPromise<void>>();
        m_clearing->start();
        return m_clearing->future();
    }
    void clearAll() override {}
    void sendReminderToStart(const QString&, const QString&, const QString&) override {}
    void registerDailyReminder(const DailyReminder&, const QDateTime&) override
    {
        m_trace.calls << u"notification:daily"_qs;
    }
    void clearDailyReminders() override {}

    void finishClearing()
    {
        if (m_clearing)
            m_clearing->finish();
    }
    bool holdClearing = false;

private:
    Trace& m_trace;
    std::shared_ptr<QPromise<void>> m_clearing;
};

// The app over a real store and the real standard domain of the test's temporary XDG tree, with tracing
// desktop services, on virtual time. Each test starts from a first launch: empty domain, suite, store and
// category file, unless `fresh` is false. The todo memory starts empty, not with the built-in todos, so a
// test holds exactly the todos it adds.
struct AppFixture
{
    explicit AppFixture(std::optional<QUrl> serverAddress = std::nullopt, bool fresh = true)
        : serverAddress(std::move(serverAddress))
    {
        if (!fresh)
            return;
        clearDomain(*Defaults::standard());
        DefaultsRepositories::onboardingRepository()->save(true); // the timer starts idle
        AppGroup::resetAll();
        QFile::remove(diskstorage::defaultFolder(AppConstant::bundleIdentifier()) + u"/Projects.json"_qs);
        auto emptied = DataController::shared().resetAllEntity();
        emptied.waitForFinished();
        QVERIFY(emptied.result().has_value());
    }

    static void clearDomain(UserDefaults& domain)
    {
        const QVariantMap all = domain.dictionaryRepresentation();
        for (auto it = all.cbegin(); it != all.cend(); ++it)
            domain.removeObject(it.key());
    }

    AppPlatform platform()
    {
        AppPlatform p;
        p.clock = clock;
        p.scheduler = scheduler;
        p.usageClient = usage;
        p.crashReporter = std::make_shared<TracingCrashReporter>(trace);
        p.notificationCenter = userNotificationCenter ? userNotificationCenter : center;
        p.appNotification = appNotification;
        p.widgetCenter = widgets;
        p.dock = dock;
        p.loginItem = loginItem;
        p.savePanel = savePanel;
        p.calendarFolderChooser = calendarFolderChooser;
        p.workspace = std::make_shared<NullApplicationWorkspace>();
        p.soundSystem = sounds;
        p.soundPlayer = soundPlayer;
        p.workspaceEvents = workspaceEvents;
        p.serverAddress = serverAddress;
        p.systemAppearance = systemAppearance;
        p.networkMonitor = networkMonitor;
        p.todoMemory = todoMemory;
        p.updateManager = updateManager;
        p.globalShortcutBackend = globalShortcutBackend;
        p.applicationCatalog = applicationCatalog;
        if (desktopNotifications) {
            p.appNotification = nullptr;
            p.desktopNotifications = desktopNotifications;
        }
        return p;
    }

    // A new app, as at a new launch; the previous one, if any, is gone first.
    App& start()
    {
        app.reset();
        app = std::make_unique<App>(platform());
        return *app;
    }

    // Lets the queued start-up work run: the migration ends by storing the build number.
    void settle()
    {
        QTRY_VERIFY(Defaults::standard()->stringForKey(u"lastVersion"_qs) == App::getCurrentVersion());
        QCoreApplication::processEvents();
    }

    template <class T> static void await(const QFuture<T>& future)
    {
        QTRY_VERIFY_WITH_TIMEOUT(future.isFinished(), 20'000);
    }

    std::optional<QUrl> serverAddress;
    // Set: the network as the app sees it; none: no monitor, so the app counts itself offline.
    std::shared_ptr<NetworkMonitor> networkMonitor;
    // Set: the desktop's system-wide shortcut backend as the app finds it; none: no backend.
    std::function<QFuture<std::shared_ptr<GlobalShortcutBackend>>()> globalShortcutBackend;
    // Set: the app asks this about newer releases instead of the build's feed.
    std::shared_ptr<UpdateManagable> updateManager;
    // Set: the app builds its own notification service over this centre instead of using `appNotification`.
    std::shared_ptr<NotificationCenter> desktopNotifications;
    // The desktop's dock as the app sees it; a test that watches the taskbar switch records it.
    std::shared_ptr<DockPresence> dock = std::make_shared<NullDockPresence>();
    // Set: the login item instead of the autostart entry in the test's temporary configuration folder.
    std::shared_ptr<LoginItem> loginItem;
    // Set: where the export asks for a file, instead of the desktop's dialog.
    std::shared_ptr<SavePanelPresentable> savePanel;
    // Set: where the user chooses the calendar folder, instead of the desktop's chooser.
    std::shared_ptr<CalendarFolderChooser> calendarFolderChooser;
    // Set: the app's notification centre instead of `center`.
    std::shared_ptr<UserNotificationCenter> userNotificationCenter;
    // Set: the installed applications the app-blocker page lists; none: no application is known.
    std::shared_ptr<DesktopApplicationCatalog> applicationCatalog;
    // None: the views' theme has no desktop appearance to follow and stays light.
    std::function<std::unique_ptr<ui::SystemAppearance>()> systemAppearance;
    Trace trace;
    std::shared_ptr<ManualClock> clock =
        std::make_shared<ManualClock>(QDateTime::fromString(u"2024-03-04T09:00:00Z"_qs, Qt::ISODate));
    std::shared_ptr<ManualScheduler> scheduler = std::make_shared<ManualScheduler>(*clock);
    std::shared_ptr<TracingUsageClient> usage = std::make_shared<TracingUsageClient>(trace);
    std::shared_ptr<TracingNotificationCenter> center = std::make_shared<TracingNotificationCenter>(trace);
    std::shared_ptr<TracingAppNotification> appNotification = std::make_shared<TracingAppNotification>(trace);
    std::shared_ptr<RecordingWidgetTimelineReloader> widgets =
        std::make_shared<RecordingWidgetTimelineReloader>();
    std::shared_ptr<WorkspaceEvents> workspaceEvents = std::make_shared<WorkspaceEvents>();
    std::shared_ptr<RecordingSoundSystem> sounds = std::make_shared<RecordingSoundSystem>();
    std::shared_ptr<RecordingSoundPlayer> soundPlayer = std::make_shared<RecordingSoundPlayer>();
    std::shared_ptr<TodoMemory> todoMemory = std::make_shared<TodoMemory>(QMap<QString, Todo>{});
    std::unique_ptr<App> app;
};

// The process's store outlives `main`; its worker thread is stopped through the event queue, so the
// application object must outlive it too.
inline QCoreApplication& keptApplication(int& argc, char** argv)
{
    static QCoreApplication* const application = new QCoreApplication(argc, argv);
    return *application;
}

// The same for tests that show views.
inline QApplication& keptGuiApplication(int& argc, char** argv)
{
    static QApplication* const application = new QApplication(argc, argv);
    return *application;
}

// The account in `state`, for a signed-in user where it has one.
inline AuthMachine accountIn(AuthState state)
{
    const LoggedInState signedIn{User{QStringLiteral("u-1"), QStringLiteral("ada@example.com"), std::nullopt},
                                 QStringLiteral("a"), QStringLiteral("r")};
    switch (state) {
    case AuthState::loggedIn:
        return AuthMachine::loggedIn(signedIn);
    case AuthState::loggedInExpired:
        return AuthMachine::loggedInExpired(signedIn.toExpiredState(), LoggedOutMachine::idle());
    case AuthState::loggedInTransition:
        return AuthMachine::loggedInTransition(signedIn, LoggedInTransitionMachine::idle());
    case AuthState::loggedOut:
        break;
    }
    return AuthMachine::initialState();
}

} // namespace kairu::test
