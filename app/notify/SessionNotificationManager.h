#pragma once

#include "app/engine/SessionTimerServicable.h"
#include "app/growth/types/Instrumentable.h"
#include "app/notify/types/SessionNotificationManageable.h"

#include <QObject>
#include <functional>
#include <optional>

namespace kairu {

class SessionMachineService;

// Answers the buttons of delivered notifications with timer commands and records each command that happened
// as a usage event. A command the timer refuses (a button of a session that has moved on) records nothing.
// GUI thread; the commands are awaited, never waited for.
class SessionNotificationManager final : public QObject, public SessionNotificationManageable
{
    Q_OBJECT

public:
    SessionNotificationManager(AsyncSessionTimerServicable& asyncSessionTimerService, Instrumentable& instr,
                               SessionMachineService& store, QObject* parent = nullptr);

    QFuture<void> handleUserNotificationCenter(const NotificationResponse& response) override;

private:
    // The command of one row of the table and its usage event, sent once the command has happened.
    struct Command
    {
        std::function<QFuture<SessionCommandResult>()> run;
        std::function<void()> report;
    };

    std::optional<Command> commandFor(const NotificationResponse& response);
    std::optional<Command> startFromWindowTracker(const QVariantMap& payload);
    Command startAfterBreak();
    Command extendByFive();
    Command continueFromPause();
    Command stopWorking();
    Command abandon();
    // The event with "source" "PushNotificationAction".
    std::function<void()> track(UsageInstrumentation::EventName event);

    AsyncSessionTimerServicable& m_asyncSessionTimerService;
    Instrumentable& m_instr;
    SessionMachineService& m_store;
};

} // namespace kairu
