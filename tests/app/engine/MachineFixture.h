/*
 * Builds a complete session machine for tests and writes down what it does to the world around it.
 * The small logging classes stand in for the machine's collaborators, and most of them append
 * short texts to one shared MachineLog that they hold by reference. MachineFixture owns the log,
 * the loggers, the settings and the virtual time, and wires them into the machine in make(). A
 * test usually brings the machine to a state with startFocus() or reach(), clears the log, sends
 * an event or advances time, and then compares the log's lists.
 */
#pragma once

#include "app/settings/AppStateFixture.h"

#include "app/automation/types/AppleScriptHook.h"
#include "app/design/types/ToastManagable.h"
#include "app/engine/CountdownTimer.h"
#include "app/engine/OverflowSettingReadable.h"
#include "app/engine/OverflowTimer.h"
#include "app/engine/machine/SessionMachineService.h"
#include "app/growth/types/FeatureFlagManagable.h"
#include "app/growth/types/Instrumentable.h"
#include "app/guards/types/ApplicationWorkspace.h"
#include "app/guards/types/WebsiteBlockable.h"
#include "app/main/IdleViewModel.h"
#include "app/notify/types/AppNotification.h"
#include "app/notify/types/PresenceSoundLoopable.h"
#include "app/notify/types/SoundPlayable.h"
#include "app/settings/Defaults.h"
#include "app/settings/DefaultsRepositories.h"
#include "app/settings/profile/SettingModelContainer.h"
#include "app/shell/types/MacStatusBarUpdatable.h"
#include "app/shell/types/StoreReviewManagable.h"
#include "app/store/BaseSessionTaskCoreDataRepository.h"
#include "app/store/DataController.h"
#include "app/store/GetSessionForLastLast8Hour.h"
#include "app/store/LegacySessionTaskRepository.h"
#include "app/store/ProjectService.h"
#include "app/sync/types/DataControllerPublisher.h"
#include "app/sync/types/EventControllable.h"
#include "app/sync/types/EventDispatchable.h"
#include "platform/codable/Json.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace kairu::test {

// Takes the text from the hook's own file name, so expected entries in tests follow that name if
// it changes.
inline QString hookName(AppleScriptHook::Intent intent)
{
    return AppleScriptHook::fileName(intent);
}

inline QString notificationName(const localNotificationType& type)
{
    // Indexed by the kind's integer value, so the order here has to follow the enum's declaration.
    // A kind added or moved there needs the same change here, because the lookup below has no
    // bounds check.
    static const char* names[] = {"appBlock",     "windowTracker", "session", "sessionEndingSoon",
                                  "sessionEnded", "sessionPaused", "rest",    "restEndingSoon",
                                  "restEnded"};
    return QString::fromLatin1(names[int(type.kind())]);
}

// What the machine hands to the outside, in order, as short texts: hooks, statuses, records, usage events,
// the idle dial and toasts ("effects"), and notifications, reminders, blocking and the menu bar ("side").
struct MachineLog
{
    // Two separate lists: order is kept within each, but nothing records whether an effect came
    // before or after a side entry. A test that needs such an order must have both entries in the
    // same list.
    QStringList effects;
    QStringList side;
    QList<SessionStatusPayload> statuses;
    QList<SessionTaskStruct> records;
    QList<RecordingAppleScriptHook::Call> hooks;

    // Meant to be called once the machine is in its starting state, so that later comparisons see
    // just the entries of the step under test. It empties all five lists together; clearing one
    // alone would leave texts and payloads out of step.
    void clear()
    {
        effects.clear();
        side.clear();
        statuses.clear();
        records.clear();
        hooks.clear();
    }
};

// Records a hook twice: as a short text in the effects, for checking order, and as a full call
// with payload and run flag, for checking content. Nothing is executed.
class LoggingHook final : public AppleScriptHook
{
public:
    explicit LoggingHook(MachineLog& log) : m_log(log) {}
    void resolve(Intent intent, const QString& json, bool alwaysRun) override
    {
        m_log.effects << u"hook:"_qs + fileName(intent);
        m_log.hooks.append({intent, json, alwaysRun});
    }
    // The engine only reports events; the settings page's test runs never reach it.
    void resolveApplescript(Intent, const QString&, bool) override {}
    void maybeAddToShortcutQueue(const IntentAndPayload&, bool) override {}

private:
    MachineLog& m_log;
};

// Keeps statuses and records; with a store, adds each record to it as the event log would.
class LoggingEventLog final : public EventDispatchable
{
public:
    explicit LoggingEventLog(MachineLog& log) : m_log(log) {}
    void dispatch(const EventObject& event) override
    {
        // A status ends the handling here. The text goes to the effects and the payload to its own
        // list, so the two can be checked apart.
        if (const SessionStatusType* status = event.sessionStatus()) {
            m_log.effects << u"status:"_qs + status->stringifiedType();
            m_log.statuses.append(status->payload());
            return;
        }
        if (const SessionType* session = event.session()) {
            // A session event has to carry an added session. With another alternative get_if
            // yields null, QVERIFY marks the test as failed and returns from this function, and
            // nothing is logged.
            const auto* add = std::get_if<SessionType::AddSession>(&session->value());
            QVERIFY(add);
            m_log.effects << u"record:"_qs + toString(add->task.type);
            m_log.records.append(add->task);
            // Without a store the record stays in the log. With one, it is added and the context
            // saved before dispatch returns, so a query made right afterwards can already find it.
            // QVERIFY leaves only this function, so the caller runs on after a failure.
            if (store) {
                QVERIFY(store->add(add->task, u"v1"_qs));
                QVERIFY(dataController->saveContext());
            }
        }
    }
    // Borrowed pointers, null by default. They have to be set as a pair, because dispatch checks
    // the store alone before it uses both.
    BaseSessionTaskCoreDataRepository* store = nullptr;
    DataController* dataController = nullptr;

private:
    MachineLog& m_log;
};

// Logs the event name in order and keeps the properties of the latest event apart.
class LoggingInstrumentation final : public Instrumentable
{
public:
    using Instrumentable::track;
    explicit LoggingInstrumentation(MachineLog& log) : m_log(log) {}
    void track(UsageInstrumentation::EventName name, std::optional<QVariantMap> properties) override
    {
        m_log.effects << u"track:"_qs + toString(name);
        // Overwritten by each call, and emptied when an event has no properties, so values from an
        // earlier event cannot be mistaken for this one's.
        last = properties.value_or(QVariantMap());
    }
    QVariantMap last;

private:
    MachineLog& m_log;
};

// Logs which kind of notification is registered or cleared. Texts and timings are dropped, so a
// test of those needs another notification service.
class LoggingNotification final : public AppNotification
{
public:
    explicit LoggingNotification(MachineLog& log) : m_log(log) {}
    void register_(const localNotificationType& type, const QString&, const QString&, double, double, double,
                   double) override
    {
        m_log.side << u"register:"_qs + notificationName(type);
    }
    void clear(const localNotificationType& type) override
    {
        m_log.side << u"clear:"_qs + notificationName(type);
    }
    QFuture<void> clearTimerNotifications() override
    {
        m_log.side << u"clearTimerNotifications"_qs;
        // The future is already finished, so a caller that waits for it or chains onto it is not
        // held up by pending work.
        return QtFuture::makeReadyFuture();
    }
    void clearAll() override {}
    void sendReminderToStart(const QString&, const QString&, const QString&) override {}
    void registerDailyReminder(const DailyReminder&, const QDateTime&) override {}
    void clearDailyReminders() override {}

private:
    MachineLog& m_log;
};

class LoggingPresence final : public PresenceSoundLoopable
{
public:
    explicit LoggingPresence(MachineLog& log) : m_log(log) {}
    void setPresenceTimer() override { m_log.side << u"presence:set"_qs; }
    void clearPresenceTimer() override { m_log.side << u"presence:clear"_qs; }

private:
    MachineLog& m_log;
};

// Overflow is off for every variant. The two durations are still plain positive numbers, for code
// that reads them without asking whether overflow is enabled.
struct NoOverflowSettings final : OverflowSettingReadable
{
    bool overflowEnabled(OverflowTimerVariant) const override { return false; }
    qint64 overflowIntervalMinute(OverflowTimerVariant) const override { return 10; }
    qint64 endingSoonDurationMinute() const override { return 2; }
};

// Derives from the working timer but overrides both setting and clearing, so these calls leave a
// log entry and schedule nothing. The base still needs its settings, notification, player and
// scheduler to be constructed.
class LoggingOverflowTimer final : public OverflowTimer
{
public:
    LoggingOverflowTimer(MachineLog& log, const OverflowSettingReadable& settings,
                         AppNotification& notification, SoundPlayable& player, Scheduler& scheduler)
        : OverflowTimer(settings, notification, player, scheduler), m_log(log)
    {
    }
    void setOverflowTimer(Variant variant, const TEMPORARY_APP_NOTIF_PARAMS&) override
    {
        // Indexed by the variant's integer value, so the order must match the enum: value 0 logs
        // "overflow:session_end".
        static const char* names[] = {"session_end", "session_paused", "rest_end"};
        m_log.side << u"overflow:"_qs + QString::fromLatin1(names[int(variant)]);
    }
    void clearOverflowTimer() override { m_log.side << u"overflow:clear"_qs; }

private:
    MachineLog& m_log;
};

class LoggingWebsiteBlocker final : public WebsiteBlockable
{
public:
    explicit LoggingWebsiteBlocker(MachineLog& log) : m_log(log) {}
    void runWebsiteBlocker() override { m_log.side << u"blocker:run"_qs; }
    void clearWebsiteBlocker() override { m_log.side << u"blocker:clear"_qs; }
    // Exactly one identifier counts as a browser. A test that wants a script update has to put an
    // application with this bundle identifier in front.
    bool isSupportedBrowser(const QString& id) const override { return id == u"org.browser"_qs; }
    void updateWebBlockerScript(const RunningApplication&, const QString&, const QString&, WebsiteBlockerType,
                                const QString& block, const QString&) override
    {
        m_log.side << u"blocker:script"_qs;
        // Keeps the block list of the latest update; dropping the script does not clear it.
        lastBlockList = block;
    }
    void clearWebsiteBlockerScript() override { m_log.side << u"blocker:drop"_qs; }
    QString lastBlockList;

private:
    MachineLog& m_log;
};

// Plays the desktop: a test sets `front` to choose the frontmost application and calls `activate`
// to imitate a switch to another one.
class FakeWorkspace final : public ApplicationWorkspace
{
public:
    explicit FakeWorkspace(MachineLog& log) : m_log(log) {}
    std::optional<RunningApplication> frontmostApplication() const override { return front; }
    std::optional<QString> mainBundleIdentifier() const override { return u"org.kairu.test"_qs; }
    void hide(const RunningApplication& app) override
    {
        // An application without a bundle identifier is logged as "hide:" with nothing after it.
        m_log.side << u"hide:"_qs + app.bundleIdentifier.value_or("");
    }
    Cancellable
    observeDidActivateApplication(std::function<void(const RunningApplication&)> onActivate) override
    {
        // There is one slot, so a later observer replaces the earlier one. Cancelling empties the
        // slot whoever filled it last, and the Cancellable captures `this`, so the workspace has
        // to outlive it. Check `activate` before calling it, since an empty std::function throws.
        activate = std::move(onActivate);
        return Cancellable([this] { activate = nullptr; });
    }
    std::optional<RunningApplication> front;
    std::function<void(const RunningApplication&)> activate;

private:
    MachineLog& m_log;
};

class LoggingMenubar final : public MacStatusBarUpdatable
{
public:
    explicit LoggingMenubar(MachineLog& log) : m_log(log) {}
    void resetMenubar() override { m_log.side << u"menubar:reset"_qs; }
    void invalidateFocusItem(SessionState s) override { m_log.side << u"menubar:focus:"_qs + toString(s); }
    void updateMenubarItems(SessionState s) override { m_log.side << u"menubar:items:"_qs + toString(s); }
    // Leaves no entry, so title or progress updates of the button do not show up in the expected
    // lists.
    void updateMenuBarButton(double, const QString&, SessionState) override {}

private:
    MachineLog& m_log;
};

class LoggingReview final : public StoreReviewManagable
{
public:
    explicit LoggingReview(MachineLog& log) : m_log(log) {}
    void askForReview() override { m_log.side << u"review"_qs; }

private:
    MachineLog& m_log;
};

// The whole machine with logging collaborators on virtual time, over a fresh standard domain. With
// `realStore`, records go into a real SQLite store in a temporary folder and the long-break rule reads it
// back.
struct MachineFixture
{
    explicit MachineFixture(bool realStore = false, bool onboarded = true)
        : app(QDateTime::fromString(u"2024-03-04T09:00:00Z"_qs, Qt::ISODate))
    {
        // Comes first, so that the onboarding flag saved next is not wiped and the settings
        // container starts from cleared defaults.
        AppStateFixture::clearDefaults();
        DefaultsRepositories::onboardingRepository()->save(onboarded);
        container = std::make_shared<SettingModelContainer>(Defaults::standard(), &profileToasts);
        handler = std::make_unique<UpdateSettingModelHandler>(*container);
        // The application state is built around the same container that the machine and the update
        // handler get, so a setting changed through one is seen by the others.
        app.make(container);
        // Reflection is switched on for the whole fixture; reach() relies on it to get from
        // stopping work to the reflect state.
        app.appState->setShowReflectionOnTaskEnd(true);
        projects = generateMockProjectService(
            app.scheduler, Defaults::standard(),
            {Project::makeDefault(),
             Project{u"W"_qs, u"Work"_qs, 1.0, ProjectStatus::active, ColorHash::two}});
        countdown = std::make_unique<CountdownTimer>(app.clock, app.scheduler);
        overflow =
            std::make_unique<LoggingOverflowTimer>(log, overflowSettings, notification, sound, app.scheduler);
        if (realStore) {
            dataController = std::make_unique<DataController>(dir.filePath(u"Kairu.sqlite"_qs),
                                                              dir.filePath(u"old/Kairu.sqlite"_qs));
            // The repository wants a shared pointer, but the fixture already owns the project
            // service through a unique_ptr. The empty deleter lends it out without a second
            // delete, which is valid as long as `projects` outlives `legacy`; the member order
            // sees to that.
            legacy = std::make_unique<LegacySessionTaskRepository>(
                *dataController,
                std::shared_ptr<ProjectServicable>(projects.get(), [](ProjectServicable*) {}), app.clock);
            storeRepo =
                std::make_unique<BaseSessionTaskCoreDataRepository>(dataController->context(), app.clock);
            // Connects the log to the same database the long-break rule reads, so a focus finished
            // in the test counts in later decisions.
            eventLog.store = storeRepo.get();
            eventLog.dataController = dataController.get();
        }
        make();
    }

    // Replaces the machine but keeps the log, countdown, settings and store, as if the application
    // had restarted around them. The constructor has already called it once, so a test that sets
    // one of the replacement pointers has to call it again for the pointer to take effect.
    void make()
    {
        // The old machine goes before the new one is built. Plain assignment would construct the
        // new one first, and for a moment two machines would share one countdown and one workspace
        // observer slot.
        machine.reset();
        // The cast gives both branches the common base type; the two concrete classes are
        // unrelated, and the conditional would not compile without it.
        GetSessionForLastLast8Hour& recent =
            legacy ? static_cast<GetSessionForLastLast8Hour&>(*legacy) : noRecent;
        // The collaborators are given by position, so their order must follow the struct's
        // members. The three replacement pointers are read here once. The overflow timer keeps the
        // logging notification it was built with, even when `appNotification` is set.
        machine = std::make_unique<SessionMachineService>(
            SessionMachineService::Collaborators{*countdown,
                                                 recent,
                                                 *app.appState,
                                                 eventController,
                                                 eventLog,
                                                 *projects,
                                                 *container,
                                                 *handler,
                                                 hook,
                                                 dial,
                                                 instr,
                                                 flags,
                                                 appNotification ? *appNotification : notification,
                                                 presence,
                                                 *overflow,
                                                 websiteBlocker ? *websiteBlocker : blocker,
                                                 desktop ? *desktop : workspace,
                                                 review,
                                                 sound,
                                                 toasts,
                                                 publisher,
                                                 app.clock,
                                                 app.scheduler},
            std::make_shared<FreeActiveSession>(QString(), std::nullopt));
        machine->setMenubar(&menubar);
    }

    SessionMachineService& m() { return *machine; }
    SessionState state() const { return machine->state(); }
    void advance(qint64 seconds) { app.scheduler.advance(std::chrono::seconds(seconds)); }

    // A focus started now for `title`, breathing skipped unless asked.
    void startFocus(const QString& title = u"Write"_qs, bool skipBreathe = true,
                    std::optional<qint64> totalSecond = std::nullopt)
    {
        // An empty `totalSecond` leaves the length to the machine; a value sets it for this focus
        // alone.
        InitFocusParams p;
        p.variant = InitFocusParams::Free{title, std::nullopt, std::nullopt};
        p.totalSecond = totalSecond;
        p.skipBreathe = skipBreathe;
        machine->event(SessionEvent::initFocus(p));
    }

    // Brings the machine into `target` by ordinary events; two minutes pass in it before the caller goes on.
    void reach(SessionState target)
    {
        using S = SessionState;
        // Each road assumes a machine that is still idle, as after construction, because the
        // events are sent without looking at the current state.
        switch (target) {
        case S::idle:
        // No event leads here: the fixture has to be built with `onboarded` false to be in this
        // state.
        case S::onboarding:
            break;
        case S::breathe:
            startFocus(u"Write"_qs, false);
            break;
        case S::session:
            startFocus();
            break;
        case S::session_paused:
            startFocus();
            machine->event(SessionEvent(SessionEventKind::togglePauseTimer));
            break;
        case S::session_end:
            startFocus();
            // One second past a 25-minute focus: at exactly 1500 s the countdown has not
            // overflowed yet, at 1501 s it has.
            advance(25 * 60 + 1);
            break;
        case S::session_reflect:
            // Ten minutes of work first, so that there is a focus of some length to reflect on
            // when it is stopped.
            startFocus();
            advance(10 * 60);
            machine->event(SessionEvent::stopWorking({false}));
            break;
        case S::rest:
            machine->event(SessionEvent::takeRest({}));
            break;
        case S::rest_end:
            machine->event(SessionEvent::takeRest({}));
            // The same extra second for a 5-minute break: 301 s in place of 300.
            advance(5 * 60 + 1);
            break;
        default:
            // QFAIL returns at once, so the two minutes below do not pass for an unknown target.
            QFAIL("no road to that state");
        }
        advance(120);
    }

    // Member order matters: members are destroyed from the bottom up, so the machine goes first,
    // while everything it refers to is still alive. The log stands above the loggers that refer to
    // it, and the data controller above the repositories that use its context. Add new
    // collaborators above `machine`.
    RecordingToastManager profileToasts;
    AppStateFixture app;
    QTemporaryDir dir;
    MachineLog log;
    std::shared_ptr<SettingModelContainer> container;
    std::unique_ptr<UpdateSettingModelHandler> handler;
    std::unique_ptr<ProjectService> projects;
    std::unique_ptr<CountdownTimer> countdown;
    SequentialEventController eventController{u"this-device"_qs};
    LoggingEventLog eventLog{log};
    LoggingHook hook{log};
    IdleViewModel dial{app.scheduler};
    LoggingInstrumentation instr{log};
    MockFeatureFlagManager flags;
    LoggingNotification notification{log};
    LoggingPresence presence{log};
    NoOverflowSettings overflowSettings;
    NullSoundPlayer overflowSound;
    RecordingSoundPlayer sound;
    std::unique_ptr<LoggingOverflowTimer> overflow;
    LoggingWebsiteBlocker blocker{log};
    FakeWorkspace workspace{log};
    // A real desktop's workspace in place of the fake one, when set before `make()`.
    ApplicationWorkspace* desktop = nullptr;
    // A real notification service in place of the logging one, when set before `make()`.
    AppNotification* appNotification = nullptr;
    // The real website blocker in place of the logging one, when set before `make()`.
    WebsiteBlockable* websiteBlocker = nullptr;
    LoggingReview review{log};
    LoggingMenubar menubar{log};
    RecordingToastManager toasts;
    DataControllerPublisher publisher;
    // Used when there is no store: an empty history, so earlier sessions have no say in the choice
    // of break.
    struct NoRecent final : GetSessionForLastLast8Hour
    {
        QList<SessionTaskStruct> getLast8HourSessions(const std::optional<QDateTime>&) override { return {}; }
    } noRecent;
    std::unique_ptr<DataController> dataController;
    std::unique_ptr<LegacySessionTaskRepository> legacy;
    std::unique_ptr<BaseSessionTaskCoreDataRepository> storeRepo;
    std::unique_ptr<SessionMachineService> machine;
};

} // namespace kairu::test
