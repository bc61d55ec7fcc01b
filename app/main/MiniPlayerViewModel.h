#pragma once

#include "app/engine/SessionEventParams.h"
#include "app/engine/SessionState.h"
#include "app/engine/SessionTimerServicable.h"
#include "app/growth/types/Instrumentable.h"
#include "app/input/TaskSuggestionInput.h"
#include "app/input/TypeaheadInputStyling.h"
#include "app/model/LocalizedKey.h"
#include "app/model/todo/TodoStruct.h"
#include "app/shell/types/WindowManagerSettable.h"
#include "platform/time/Scheduler.h"

#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace kairu {

class ActiveSessionRepresentable;
class AppTheme;
class AppState;
class CountdownTimer;
class FeatureFlagManagable;
class IdleViewModel;
class ProjectService;
class ReflectionViewModel;
class SessionMachineService;
class TodoSortableList;
class WindowManagable;

// The mini player's model: the compact form of the main window that mirrors and drives the running session.
// It holds no session state of its own. Every timer command goes through the timer service; a refused command
// is dropped silently and a command that happened is reported as a usage event, most with the source
// "MiniPlayer". It switches the window between its standard and mini-player forms, keeps the window title in
// step with the state while minimised, blinks a frame right after the switch, and runs the reflection input.
// One for the process, built by the composition root; GUI thread only. Its delays run on the scheduler and
// end with it.
class MiniPlayerViewModel : public QObject, public WindowManagerSettable
{
    Q_OBJECT
    Q_PROPERTY(bool contextMenuActive READ contextMenuActive NOTIFY contextMenuActiveChanged)
    Q_PROPERTY(
        QString reflectionText READ reflectionText WRITE setReflectionText NOTIFY reflectionTextChanged)
    Q_PROPERTY(QString projectName READ projectName WRITE setProjectName NOTIFY projectNameChanged)
    Q_PROPERTY(double blinkingOpacity READ blinkingOpacity NOTIFY blinkingOpacityChanged)
    Q_PROPERTY(bool showBlinkingFrame READ showBlinkingFrame NOTIFY showBlinkingFrameChanged)

public:
    // The mini player's popovers.
    enum class PopoverToggle { intention, project, notes };
    Q_ENUM(PopoverToggle)

    // A two-way flag a popover's view binds to.
    struct IsActiveBinding
    {
        std::function<bool()> get;
        std::function<void(bool)> set;
    };

    // What the model reads and drives; all outlive it.
    struct Collaborators
    {
        SessionTimerServicable& sessionTimerService;
        Instrumentable& instr;
        AppState& appState;
        ProjectService& projectService;
        SessionMachineService& store;
        AppTheme& appTheme;
        TodoSortableList& todoList;
        FeatureFlagManagable& featureFlagManager;
        IdleViewModel& idleViewModel;
        CountdownTimer& countdownTimer;
        ReflectionViewModel& reflectionModel;
        Scheduler& scheduler;
    };

    // A frame blink is six ticks of a sixth of a second.
    static constexpr std::chrono::milliseconds BLINK_INTERVAL{167};
    static constexpr int BLINK_TICKS = 6;
    // Switching popovers opens the second one this long after closing the first.
    static constexpr std::chrono::milliseconds POPOVER_SWITCH_DELAY{150};

    MiniPlayerViewModel(const Collaborators& collaborators, std::shared_ptr<WindowManagable> windowManager,
                        QObject* parent = nullptr);
    ~MiniPlayerViewModel() override;

    // Published values.
    bool contextMenuActive() const { return m_contextMenuActive; }
    const QString& reflectionText() const { return m_reflectionText; }
    // Every assignment, the empty text included, pushes the reflection's deadline back.
    void setReflectionText(const QString& text);
    const QString& projectName() const { return m_projectName; }
    void setProjectName(const QString& name);
    double blinkingOpacity() const { return m_blinkingOpacity; }
    bool showBlinkingFrame() const { return m_showBlinkingFrame; }
    const std::optional<PopoverToggle>& activePopover() const { return m_activePopover; }
    int currentBlinkingTime() const { return m_currentBlinkingTime; }
    bool isBlinking() const { return m_blinkingTimer.isActive(); }

    SessionState state() const;
    std::shared_ptr<const ActiveSessionRepresentable> activeSession() const;
    // The idle screen's intention.
    QString taskName() const;
    void setTaskName(const QString& name);

    void onAppear() {}
    void onDisappear() { clearActivePopover(); }
    void setWindowManager(std::shared_ptr<WindowManagable> windowManager) override;

    // The main button: start, take a break, resume or submit the reflection, by state.
    void mainButtonAction();
    void invalidateWindowTitleBySessionState(SessionState state);
    // The mini player's title key by state; empty for the states without a title.
    static LocalizedKey getWindowTitleBySessionState(SessionState state);
    // Starts what the idle screen prepares: a focus, or a break of the chosen length.
    void startSessionOnIdleState();
    bool isTryingToStartABreak() const;
    bool isNotAutoBreakMode() const;
    void toggleContextMenuActive(bool active);
    void toggleContextMenuActive();
    bool isMiniPlayerWindow() const;
    // Stores the other window form and switches the window to it.
    void toggleMiniPlayerWindow();
    bool isBackgroundSoundPlayed() const;
    ui::NamedColor activeColor() const;
    Project getActiveProject() const;
    // The intention as plain text: the idle intention (or "—" when there is none) while idle, else the
    // running session's; trimmed either way.
    QString currentTaskDisplay() const;
    // The category's title, followed by ": " and the running intention when there is one.
    QString normalizeTaskNameAndProjectName() const;
    void onMiniPlayerClick();
    bool isTodoEnabled() const;

    // Timer commands.
    void startSession(const QString& title);
    void stopWorking();
    void toggleBackgroundSound();
    void takeBreak(const TakeRestParams& payload);
    void togglePlayPause();
    void abandonSession();
    void skipBreathe();
    void incrementBy5();
    void decrementBy5();

    double normalizedProgress() const;
    QString clockString() const;
    double secondElapsed() const;

    // State tests, reading the state at the call.
    bool isSessionWithoutPause() const;
    bool isSession() const;
    bool isPaused() const;
    bool isRest() const;
    bool isBreathe() const;
    bool isSessionReflect() const;
    bool isSessionEnd() const;
    bool isRestEnd() const;
    bool isIdleState() const;
    bool isSessionOrIdle() const;
    bool isRunning() const;

    // Reflection input (state session_reflect).
    void transitionToSessionFromReflection();
    void initReflectionModel();
    void deinitReflectionModel();

    std::optional<TodoStruct> getActiveTodo() const;
    // The look of the mini player's inputs: rounded in the states that show them on a card.
    TypeaheadInputStyling getInputStyling() const;

    // Intention and category editing from the mini player.
    void handleSubmitTaskName(const QString& name);
    void handleSubmitTaskSuggestion(const TaskSuggestionInput::SessionSuggestion& suggestion);
    std::function<void(const Project&)> handleProjectSuggestionClick(bool immediatelyClosePopover);
    void invalidateTaskName();

    // Popovers: a switch from one to another passes through none for `POPOVER_SWITCH_DELAY`.
    void setActivePopover(PopoverToggle popover);
    void clearActivePopover();
    // Reads whether `popover` is open; writing false closes it while it is the open one, writing true does
    // nothing.
    IsActiveBinding createIsActiveBindingFor(PopoverToggle popover);

    void resetBlinkingTimer();

Q_SIGNALS:
    void contextMenuActiveChanged(bool active);
    void reflectionTextChanged(const QString& text);
    void projectNameChanged(const QString& name);
    void blinkingOpacityChanged(double opacity);
    void showBlinkingFrameChanged(bool shown);
    void activePopoverChanged(std::optional<kairu::MiniPlayerViewModel::PopoverToggle> popover);
    // Any published value of this model or of the services it mirrors changed.
    void changed();

private:
    // Runs a timer command; only when it happened, reports `event` with the source "MiniPlayer" and `extra`.
    void runCommand(const std::function<SessionCommandResult()>& command,
                    std::optional<UsageInstrumentation::EventName> event,
                    const std::function<QVariantMap()>& extra = {});
    void onSessionReflectSubmit();
    void toggleWindowBehavior();
    void triggerBlinkingTimer();
    void setContextMenuActive(bool active);
    void setBlinkingOpacity(double opacity);
    void setShowBlinkingFrame(bool shown);
    void setActivePopoverValue(std::optional<PopoverToggle> popover);

    SessionTimerServicable& m_sessionTimerService;
    Instrumentable& m_instr;
    AppState& m_appState;
    ProjectService& m_projectService;
    SessionMachineService& m_store;
    AppTheme& m_appTheme;
    TodoSortableList& m_todoList;
    FeatureFlagManagable& m_featureFlagManager;
    IdleViewModel& m_idleViewModel;
    CountdownTimer& m_countdownTimer;
    ReflectionViewModel& m_reflectionModel;
    Scheduler& m_scheduler;
    std::shared_ptr<WindowManagable> m_windowManager;

    bool m_contextMenuActive = false;
    QString m_reflectionText;
    QString m_projectName;
    double m_blinkingOpacity = 0.5;
    bool m_showBlinkingFrame = false;
    std::optional<PopoverToggle> m_activePopover;
    int m_currentBlinkingTime = 0;
    Cancellable m_blinkingTimer;
    Cancellable m_popoverSwitch;
    // This model's arming of the shared reflection.
    quint64 m_reflectionArming = 0;
};

} // namespace kairu
