#pragma once

#include "app/automation/types/AppleScriptHook.h"
#include "app/engine/ActiveSessionRepresentable.h"
#include "app/engine/CountdownTimer.h"
#include "app/engine/SessionEvent.h"
#include "app/engine/SessionMachineObservable.h"
#include "app/engine/SessionMachineServiceable.h"
#include "app/engine/SessionStateProvidable.h"
#include "app/engine/machine/AbandonSessionStatusUndoModel.h"
#include "app/engine/machine/SessionMetadataShortcutPayload.h"
#include "app/engine/types/SessionStatusType.h"
#include "app/guards/types/RunningApplication.h"
#include "app/model/session/SessionMeta.h"
#include "app/model/session/SessionTaskType.h"
#include "app/settings/types/WebsiteBlockerType.h"
#include "app/store/MigrationOperations.h"
#include "platform/time/Scheduler.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace kairu {

class AppNotification;
class AppState;
class ApplicationWorkspace;
class Clock;
class DataControllerPublisher;
class EventControllable;
class EventDispatchable;
class FeatureFlagManagable;
class GetSessionForLastLast8Hour;
class IdleDurationIncrementable;
class Instrumentable;
class MacStatusBarUpdatable;
class OverflowTimer;
class PresenceSoundLoopable;
class ProjectService;
class SettingModelContainer;
class SoundPlayable;
class StoreReviewManagable;
class ToastManagable;
class UpdateSettingModelHandler;
class WebsiteBlockable;
class localNotificationType;

// The one focus and break machine of the process. Every timer command ends in `event`, which runs the row of
// the current state and event and ends in `transition`, which moves the state and runs what depends on the
// old and the new state: profile switch, guards, menu bar, window, notifications and reminders. Every start,
// change and end of a countdown is committed to the event log as a status; every finished focus and every
// break worth keeping as a session record. GUI thread only; the code is split by concern:
// dispatch and transition (SessionMachineService.cpp), timers and statuses (SessionMachineTimers.cpp), tick,
// pause and session end (SessionMachineSessionEnd.cpp), hooks and guards (SessionMachineHooks.cpp), abandon,
// undo and restoration (SessionMachineRestore.cpp).
class SessionMachineService final : public SessionMachineObservable,
                                    public SessionMachineServiceable,
                                    public SessionStateProvidable,
                                    public OnboardingStateSettable
{
    Q_OBJECT

public:
    // A member that is absent leaves the value unchanged.
    struct UpdateFreeActiveSessionParams
    {
        std::optional<QString> name;
        std::optional<Project> project;
        std::optional<QString> notes;
    };
    using AbandonSessionStatusUndoModel = kairu::AbandonSessionStatusUndoModel;
    using Intent = AppleScriptHook::Intent;

    // What the machine drives and reads; all outlive it.
    struct Collaborators
    {
        CountdownTimer& countdownTimer;
        GetSessionForLastLast8Hour& sessionTaskRepository;
        AppState& appState;
        EventControllable& eventController;
        EventDispatchable& eventControllerRepository;
        ProjectService& projectService;
        SettingModelContainer& settingModelContainer;
        UpdateSettingModelHandler& settingModelCommandHandler;
        AppleScriptHook& applescriptHook;
        IdleDurationIncrementable& idleViewModel;
        Instrumentable& instr;
        FeatureFlagManagable& featureFlagManager;
        AppNotification& appNotification;
        PresenceSoundLoopable& presenceTimer;
        OverflowTimer& overflowTimer;
        WebsiteBlockable& websiteBlocker;
        ApplicationWorkspace& workspace;
        StoreReviewManagable& storeReviewManager;
        SoundPlayable& soundPlayer;
        ToastManagable& toastQueue;
        DataControllerPublisher& dataControllerPublisher;
        const Clock& clock;
        Scheduler& scheduler;
    };

    // Standard-domain keys.
    inline static const QString dailyStreakTargetKey = QStringLiteral("dailyStreakTarget");
    inline static const QString originActorIdKey = QStringLiteral("originActorId");
    inline static const QString abandonSessionKey = QStringLiteral("__TEMP_ABANDON_SESSION__");
    static constexpr qint64 defaultDailyStreakTarget = 8;
    // How long after an abandon the undo toast is offered.
    static constexpr qint64 abandonUndoWindowSecond = 15;
    // The app's own identifiers, which are never blocked.
    static const QStringList& ownBundleIdentifiers();

    SessionMachineService(const Collaborators& collaborators,
                          std::shared_ptr<ActiveSessionRepresentable> activeSession,
                          QObject* parent = nullptr);
    ~SessionMachineService() override;

    // Published values.
    SessionState state() const override { return m_state; }
    std::shared_ptr<const ActiveSessionRepresentable> activeSession() const override
    {
        return m_activeSession;
    }
    const QString& formReflectNotes() const { return m_formReflectNotes; }
    qint64 dailyStreakTarget() const { return m_dailyStreakTarget; }
    // Stored under "dailyStreakTarget".
    void setDailyStreakTarget(qint64 target);
    const QString& originActorId() const { return m_originActorId; }

    // Fields.
    SessionState prevState() const { return m_prevState; }
    const std::optional<QDateTime>& endDate() const { return m_endDate; }
    void setEndDate(std::optional<QDateTime> date) { m_endDate = std::move(date); }
    SessionTaskType sessionTaskType() const { return m_sessionTaskType; }
    void setSessionTaskType(SessionTaskType type) { m_sessionTaskType = type; }
    const QList<SessionMeta>& meta() const { return m_meta; }
    void setMeta(QList<SessionMeta> meta) { m_meta = std::move(meta); }
    const QString& sessionId() const { return m_sessionId; }
    const std::optional<SessionEvent>& formReflectSubmitEvent() const { return m_formReflectSubmitEvent; }
    const std::optional<AbandonSessionStatusUndoModel>& abandonSessionUndoModel() const
    {
        return m_abandonSessionUndoModel;
    }
    // Also stored under "__TEMP_ABANDON_SESSION__" at once.
    void setAbandonSessionUndoModel(std::optional<AbandonSessionStatusUndoModel> model);
    const CountdownTimer& countdownTimer() const override { return m_countdownTimer; }
    CountdownTimer& countdownTimer() { return m_countdownTimer; }
    MacStatusBarUpdatable* menubar() const { return m_menubar; }
    // The app shell hands over its menu-bar item once it exists.
    void setMenubar(MacStatusBarUpdatable* menubar) { m_menubar = menubar; }

    // Derived values.
    QString mainTask() const;
    QString displayedMainTaskName() const override;
    qint64 sessionDuration() const override;
    qint64 shortRestDuration() const;
    qint64 longRestDuration() const;
    bool disableMenuNavigation() const;
    bool enableAppBlocker() const;
    bool enableWebsiteBlocker() const;
    WebsiteBlockerType websiteBlockerType() const;
    bool overrideWithBreakAppBlocker() const;
    bool overrideWithBreakWebsiteBlocker() const;
    QStringList bundleIdentifierToBlock() const;
    QString websitesToBlock() const { return generateWebsiteListByType(WebsiteBlockerType::DenyList); }
    QString websitesToAllow() const { return generateWebsiteListByType(WebsiteBlockerType::AllowList); }

    // Operations.
    void invalidateMenubarState();
    void maybeBlockApp(const RunningApplication& app);
    // The app blocker's step of `maybeBlockApp`: true when it ended there (the app hidden, or none to judge).
    bool blockApp(const RunningApplication& app);
    // The website blocker's step: the phase's lists, or the end of blocking.
    void handWebsiteBlocker(const RunningApplication& app);
    void updateFreeActiveSession(const UpdateFreeActiveSessionParams& params);
    void updateTodoActiveSession(const TodoStruct& todo);
    QString generateWebsiteListByType(WebsiteBlockerType type) const;
    void onTick(CountdownTimer::State countdownState);
    void resetStatus();
    void stopTimer();
    void stopTimerAndSyncStatus();
    void onSessionEnd();
    void propagateTask();
    void resetDataOnReflectionSubmit();
    void incrementBy5();
    void decrementBy5();
    SessionMetadataShortcutPayload currentStateToPayload(CurrentStateToPayloadVariant variant,
                                                         bool fromAnotherDevice) const;
    void clearAllScheduledSoundNotifications();
    void triggerAppleScriptHook(Intent intent, bool fromAnotherDevice);
    void transition(SessionState newState, const std::optional<QString>& originActorId = std::nullopt);
    // Whether onboarding is done, for the next start; a refused write is logged once (the next start then
    // shows onboarding as it stood).
    static void storeOnboarded(bool onboarded);
    void maybeLogRest();
    QString createAndSetNewSessionId();
    void invalidatePausedSessionStatus(const std::optional<QDateTime>& pauseDate, double pauseBuffer);
    void invalidateSessionStatus();
    // The start defaults to now; the length to the active profile's focus length.
    void startTimer(std::optional<QDateTime> startDate = std::nullopt,
                    std::optional<qint64> forSecond = std::nullopt);
    void startSessionTimerAndSyncState(const QString& taskName, std::optional<qint64> forSecond,
                                       const std::optional<QString>& notes);
    void extendRestTimerAndSyncState(qint64 minutes);
    void overrideRestTimerAndSyncState(const QDateTime& startDate, qint64 totalSecond);
    void overrideLocalRestTimer(const QDateTime& startDate, qint64 forSecond);
    void extendSessionTimerAndSyncState(double minutes);
    void overrideSessionTimerAndSyncState(const QDateTime& startDate, qint64 totalSecond);
    void startRestTimerAndSyncState(const std::optional<QDateTime>& startDate,
                                    std::optional<qint64> forSecond);
    std::optional<SessionStatusType> convertCurrentSessionStateToSessionStatusType(bool localAction);
    void handleSubmitSession(SessionTaskType type, const QString& name, const QString& notes,
                             const QDateTime& startDate, const QDateTime& endDate);
    void handlePause();
    void handleUnpause();
    void onPauseEnd(const QDateTime& pauseDate, const QDateTime& now, double pauseBuffer);
    void event(const SessionEvent& event) override;
    // QObject's own event handler stays reachable beside the machine's entry point.
    using SessionMachineObservable::event;
    void persistUndoAbandonModel();
    void maybeShowAbandonedSessionNotification();
    // The data migration's step back to onboarding: the state is set and announced, nothing else runs.
    void setOnboardingState() override { setState(SessionState::onboarding); }
    void restoreTimerState(const SessionStatusType& sessionStatusType, bool force);

Q_SIGNALS:
    void formReflectNotesChanged(const QString& notes);
    void dailyStreakTargetChanged(qint64 target);
    void originActorIdChanged(const QString& actorId);

private:
    void setState(SessionState state);
    void setFormReflectNotes(const QString& notes);
    void setOriginActorId(const QString& actorId);
    void setActiveSession(std::shared_ptr<ActiveSessionRepresentable> session);
    const FreeActiveSession* freeActiveSession() const;

    // The rows of the event table; each returns false when the pair has no row.
    bool runRow(const SessionEvent& e);
    void runInitFocus(const InitFocusParams& params);
    void runAbandon();
    void runTimerByFive(int sign);
    // Records the ended focus with the reflection's kind, then forgets that kind.
    void submitEndedFocus(const QString& notes, const QDateTime& endDate);

    SessionStatusPayload statusPayload(const QString& name, const std::optional<QString>& notes,
                                       const QDateTime& startDate, qint64 durationSecond,
                                       const std::optional<QDateTime>& pauseDate, double pauseBuffer,
                                       const QList<SessionMeta>& meta, const QString& actorId);
    void commitStatus(const SessionStatusType& status);
    qint64 countdownTotalWholeSeconds() const;
    qint64 countdownTotalMovedBy(double minutes) const;
    bool endStaysPassed(qint64 totalSecond) const;
    // The countdown's new start and length, sent as the status; no transition.
    void syncSessionCountdown(const QDateTime& startDate, qint64 totalSecond);
    void syncRestCountdown(const QDateTime& startDate, qint64 totalSecond);

    void registerNotification(const localNotificationType& type, double secondRemaining,
                              double relativeSecondElapsed);
    qint64 endingSoonLeadSecond() const;
    void undoAbandon(const AbandonSessionStatusUndoModel& model);

    CountdownTimer& m_countdownTimer;
    AppState& m_appState;
    SessionState m_prevState = SessionState::idle;
    GetSessionForLastLast8Hour& m_dataController;
    ProjectService& m_projectService;
    std::optional<QDateTime> m_endDate;
    DataControllerPublisher& m_dataControllerPublisher;
    PresenceSoundLoopable& m_presenceTimer;
    OverflowTimer& m_overflowTimer;
    AppNotification& m_appNotification;
    IdleDurationIncrementable& m_idleViewModel;
    AppleScriptHook& m_applescriptHook;
    EventControllable& m_eventController;
    EventDispatchable& m_eventControllerRepository;
    SettingModelContainer& m_settingModelContainer;
    UpdateSettingModelHandler& m_settingModelCommandHandler;
    SessionTaskType m_sessionTaskType = SessionTaskType::partialFocus;
    FeatureFlagManagable& m_featureFlagManager;
    MacStatusBarUpdatable* m_menubar = nullptr;
    WebsiteBlockable& m_websiteBlocker;
    Instrumentable& m_instr;
    ApplicationWorkspace& m_workspace;
    StoreReviewManagable& m_storeReviewManager;
    SoundPlayable& m_soundPlayer;
    ToastManagable& m_toastQueue;
    const Clock& m_clock;
    Scheduler& m_scheduler;

    SessionState m_state = SessionState::idle;
    QString m_formReflectNotes;
    std::shared_ptr<ActiveSessionRepresentable> m_activeSession;
    qint64 m_dailyStreakTarget = defaultDailyStreakTarget;
    QString m_sessionId;
    QString m_originActorId;
    QList<SessionMeta> m_meta;
    std::optional<SessionEvent> m_formReflectSubmitEvent;
    std::optional<AbandonSessionStatusUndoModel> m_abandonSessionUndoModel;

    Cancellable m_menubarRefresh;
    Cancellable m_websiteBlockerRun;
    Cancellable m_activationObserver;
};

} // namespace kairu
