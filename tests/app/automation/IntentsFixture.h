#pragma once

#include "app/engine/MachineFixture.h"
#include "support/PrivateBus.h"

#include "app/automation/IntentionPromptable.h"
#include "app/automation/IntentsService.h"
#include "app/engine/RunningSessionModelRepository.h"
#include "app/engine/services/SessionTimerService.h"
#include "app/growth/types/FeatureFlagManagable.h"
#include "app/growth/types/Instrumentable.h"
#include "app/shell/types/WindowManagable.h"
#include "app/store/MainActorSessionTaskCoreDataRepository.h"
#include "app/store/SessionTaskQueryService.h"
#include "app/sync/types/KairuSyncable.h"
#include "app/todo/types/TodoProvidable.h"
#include "platform/objectstore/Context.h"

#include <QDBusMessage>
#include <QPromise>
#include <QTest>
#include <memory>

namespace kairu::test {

// A shared pointer to an object the fixture owns.
template <typename T> std::shared_ptr<T> borrowed(T& object)
{
    return std::shared_ptr<T>(&object, [](T*) {});
}

// The prompt as a test answers it: each request is kept until the test answers, closes or dismisses it.
class FakeIntentionPrompt final : public IntentionPromptable
{
public:
    QFuture<std::optional<QString>> ask(const QString& text, const QString& current) override
    {
        dismiss();
        asked.append({text, current});
        m_open = std::make_shared<QPromise<std::optional<QString>>>();
        m_open->start();
        return m_open->future();
    }
    void dismiss() override { answer(std::nullopt); }
    // Ends the open request, if any, with `value` (none: closed).
    void answer(const std::optional<QString>& value)
    {
        if (!m_open)
            return;
        m_open->addResult(value);
        m_open->finish();
        m_open.reset();
    }
    bool isOpen() const { return m_open != nullptr; }
    QList<std::pair<QString, QString>> asked;

private:
    std::shared_ptr<QPromise<std::optional<QString>>> m_open;
};

// The app's side: the real machine with a real store, its timer service, the query service over the same
// store, the widgets' snapshot in a temporary app group, served on `bus`;
// `call` is the caller's blocking call on a connection of its own.
struct IntentsFixture
{
    explicit IntentsFixture(PrivateBus& bus)
        : client(bus.connect(QStringLiteral("caller"))), names(IntentsBusNames::ofRunningBundle())
    {
        Context& context = machine.dataController->context();
        sessions = std::make_shared<MainActorSessionTaskCoreDataRepository>(context, machine.app.clock);
        timer = std::make_unique<SessionTimerService>(
            borrowed(machine.m()), std::shared_ptr<ProjectServicable>(borrowed(*machine.projects)), sessions,
            std::make_shared<MockTodoList>(), std::make_shared<MockFeatureFlagManager>(), machine.container,
            std::shared_ptr<AppStateable>(borrowed(*machine.app.appState)),
            std::make_shared<NullWindowManager>(), machine.app.scheduler);
        query = std::make_unique<SessionTaskQueryService>(*sessions, *machine.projects, context);
        running = runningSessionModelRepository(
            machine.app.clock,
            std::make_shared<UserDefaults>(machine.dir.filePath(QStringLiteral("group.json"))));
        service = std::make_unique<IntentsService>([this] { return services(sync); },
                                                   bus.connect(QStringLiteral("app")), names);
    }

    // The services as the app gives them, with `kairuSync` for the server exchange.
    AppIntentServices services(KairuSyncable& kairuSync)
    {
        return AppIntentServices{timer->async(),
                                 instr,
                                 machine.m(),
                                 *machine.projects,
                                 *query,
                                 kairuSync,
                                 *running,
                                 prompt,
                                 machine.app.scheduler,
                                 machine.app.clock,
                                 *machine.dataController};
    }

    QDBusMessage call(const QString& method, const QVariantList& arguments = {})
    {
        QDBusMessage message =
            QDBusMessage::createMethodCall(names.serviceName, names.objectPath, names.interfaceName, method);
        message.setArguments(arguments);
        return client.call(message, QDBus::BlockWithGui, 10'000);
    }

    // Lets the delayed start reach the machine.
    void settle() { machine.app.scheduler.advance(SessionTimerService::startDelay); }

    void store(const QString& name, const QString& projectId, SessionTaskType type, qint64 startMinutesAgo,
               qint64 endMinutesAgo)
    {
        const QDateTime now = machine.app.clock.now();
        SessionTaskStruct task;
        task.id = QStringLiteral("record-%1").arg(++stored);
        task.name = name;
        task.projectId = projectId;
        task.type = type;
        task.startDate = now.addSecs(-60 * startMinutesAgo);
        task.endDate = now.addSecs(-60 * endMinutesAgo);
        QVERIFY(machine.storeRepo->add(task, QStringLiteral("1")).has_value());
        QVERIFY(machine.dataController->context().save().has_value());
    }

    MachineFixture machine{true};
    RecordingInstrumentation instr;
    RecordingKairuSync sync;
    FakeIntentionPrompt prompt;
    std::shared_ptr<MainActorSessionTaskCoreDataRepository> sessions;
    std::unique_ptr<SessionTimerService> timer;
    std::unique_ptr<SessionTaskQueryService> query;
    std::shared_ptr<Repository<RunningSessionModel>> running;
    QDBusConnection client;
    IntentsBusNames names;
    std::unique_ptr<IntentsService> service;
    int stored = 0;
};

} // namespace kairu::test
