/*
 * Lets tests run the mini player's view model while its timer commands are only recorded. The
 * command names land in one list in call order, the parameters of three commands are kept beside
 * it, and a single flag turns each answer into a refusal. The fixture wires that recorder to the
 * machine, the app state and the instrumentation. A test acts on the model, moves virtual time on
 * where needed, and then reads the calls, the events as text and the window state.
 */
#pragma once

#include "app/engine/MachineFixture.h"

#include "app/design/AppTheme.h"
#include "app/design/TodoSortableList.h"
#include "app/main/MiniPlayerViewModel.h"
#include "app/todo/ReflectionViewModel.h"

#include <QStringList>

namespace kairu::test {

// A timer service that notes each command and answers it as told: a refusal, or (for the pause toggle, whose
// event reads the state after it) the real machine's move.
class RecordingTimerService final : public SessionTimerServicable
{
public:
    using SessionTimerServicable::startBreak;
    using SessionTimerServicable::stopWorking;

    // The parameters are kept before the answer is given, so a refused start can still be
    // inspected. Stop and break work the same way.
    SessionCommandResult startSession(const StartSessionParams& params) override
    {
        lastStart = params;
        return answer(QStringLiteral("startSession"));
    }
    SessionCommandResult startPreviousSession() override
    {
        return answer(QStringLiteral("startPreviousSession"));
    }
    SessionCommandResult stopWorking(const StopWorkingParams& payload) override
    {
        lastStop = payload;
        return answer(QStringLiteral("stopWorking"));
    }
    SessionCommandResult abandonSession() override { return answer(QStringLiteral("abandonSession")); }
    SessionCommandResult incrementBy5() override { return answer(QStringLiteral("incrementBy5")); }
    SessionCommandResult decrementBy5() override { return answer(QStringLiteral("decrementBy5")); }
    SessionCommandResult repeatSession() override { return answer(QStringLiteral("repeatSession")); }
    SessionCommandResult updateActiveSession(const UpdateActiveSessionParams&) override
    {
        return answer(QStringLiteral("updateActiveSession"));
    }
    SessionCommandResult skipBreathe() override { return answer(QStringLiteral("skipBreathe")); }
    SessionCommandResult startBreak(const TakeRestParams& payload) override
    {
        lastBreak = payload;
        return answer(QStringLiteral("startBreak"));
    }
    SessionCommandResult togglePause() override
    {
        // Accepted first, then moved: with `refuse` set the call is noted but the machine stays as
        // it was.
        SessionCommandResult result = answer(QStringLiteral("togglePause"));
        if (result && machine)
            machine->event(SessionEvent(SessionEventKind::togglePauseTimer));
        return result;
    }

    QStringList calls;
    bool refuse = false;
    // Not owned. While it is null, a pause toggle is recorded and answered but moves nothing.
    SessionMachineService* machine = nullptr;
    std::optional<StartSessionParams> lastStart;
    std::optional<StopWorkingParams> lastStop;
    std::optional<TakeRestParams> lastBreak;

private:
    SessionCommandResult answer(const QString& call)
    {
        // Noted before the refusal is decided, so `calls` also lists the refused commands.
        calls << call;
        if (refuse)
            return tl::unexpected(SessionTransitionError::general());
        return {};
    }
};

// The mini player over the real machine and app state, on virtual time, with a recording timer service.
struct MiniPlayerFixture
{
    MiniPlayerFixture()
    {
        // The model is built in the body, once the collaborators it is given exist and the
        // recorder knows its machine.
        timer.machine = machine.machine.get();
        model = std::make_unique<MiniPlayerViewModel>(
            MiniPlayerViewModel::Collaborators{timer, instr, *machine.app.appState, *machine.projects,
                                               machine.m(), theme, todoList, machine.flags, machine.dial,
                                               *machine.countdown, reflection, machine.app.scheduler},
            windowManager);
    }

    MiniPlayerViewModel& m() { return *model; }
    SessionMachineService& store() { return machine.m(); }
    AppState& appState() { return *machine.app.appState; }
    void advanceMs(qint64 ms) { machine.app.scheduler.advance(std::chrono::milliseconds(ms)); }
    // Reads the app state's window manager, not the `windowManager` that was handed to the model.
    SessionWindowState windowForm() const { return machine.app.sessionWindowManager->state; }
    // The events the model sent, as "name {key: value, …}".
    QStringList events() const
    {
        QStringList texts;
        for (const auto& [name, properties] : instr.events) {
            QStringList pairs;
            // The map iterates in key order, so expected texts must list their keys sorted. An
            // event without properties reads "name {}".
            for (auto it = properties.cbegin(); it != properties.cend(); ++it)
                pairs << it.key() + QStringLiteral(": ") + it.value().toString();
            texts << toString(name) + QStringLiteral(" {") + pairs.join(QStringLiteral(", ")) +
                         QLatin1Char('}');
        }
        return texts;
    }

    // Comes first because the initializers of later members use it.
    MachineFixture machine;
    RecordingTimerService timer;
    RecordingInstrumentation instr;
    AppTheme theme{*machine.machine, *machine.projects, Defaults::standard()};
    TodoSortableList todoList{{{}, std::nullopt, nullptr}, {}};
    ReflectionViewModel reflection{machine.app.clock, machine.app.scheduler, machine.m(),
                                   machine.eventController};
    // The mini player's own window manager, apart from the app state's.
    std::shared_ptr<FakeWindowManager> windowManager = std::make_shared<FakeWindowManager>(machine.app.log);
    // Declared last and so destroyed first, while everything it was given is still alive.
    std::unique_ptr<MiniPlayerViewModel> model;
};

} // namespace kairu::test
