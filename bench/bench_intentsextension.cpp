// The intents extension: the session bus starting the program through its activation file to its first answer
// (target: at most 300 ms), and a month's total focus over a read-only store of 100,000 sessions as the
// extension answers it (target: at most 20 ms).
#include "BenchSessions.h"
#include "app/automation/FocusTotalReader.h"
#include "app/automation/LegacyIntentSteps.h"
#include "app/automation/types/IntentsBusNames.h"
#include "app/store/BaseSessionTaskCoreDataRepository.h"
#include "app/store/ExtensionContext.h"
#include "app/store/ReadOnlyDataController.h"
#include "app/store/StoreSchema.h"
#include "intents/handler/IntentHandler.h"
#include "platform/defaults/InMemoryRepository.h"
#include "platform/objectstore/Context.h"
#include "platform/objectstore/ObjectStore.h"
#include "platform/time/Clock.h"
#include "support/PrivateBus.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

using namespace kairu;

namespace {

constexpr int storedSessions = 100'000;

// A store of 100,000 sessions half an hour apart, the newest ending before `now`.
void fill(const QString& path, const QDateTime& now)
{
    auto store = ObjectStore::open(path, kairuStoreSchema());
    if (!store)
        qFatal("could not open the store");
    Context context(*store);
    const ManualClock clock(now);
    BaseSessionTaskCoreDataRepository repository(context, clock);
    const QDateTime first = now.addSecs(-1800 * qint64(storedSessions));
    for (int i = 0; i < storedSessions; ++i)
        if (!repository.add(bench::reportSession(QStringLiteral("s%1").arg(i), first, i),
                            QStringLiteral("1")))
            qFatal("could not store the sessions");
    if (!context.save())
        qFatal("could not save the sessions");
}

void BM_MonthTotalFocus(benchmark::State& state)
{
    static QTemporaryDir dir;
    static const QDateTime now(QDate(2026, 3, 27), QTime(15, 0));
    static const QString path = dir.filePath(QStringLiteral("Kairu.sqlite"));
    static const bool filled = (fill(path, now), true);
    Q_UNUSED(filled);
    ReadOnlyDataController store(path);
    const ManualClock clock(now);
    const IntentHandler intentHandler(
        {std::make_shared<InMemoryRepository<QList<Project>>>(QList<Project>(), QList<Project>()),
         FocusTotalReader::readOnly([&store] { return store.context(); }), clock});
    TotalFocusTimeIntent month;
    month.period = DatePeriod::thisMonth;
    double minutes = 0;
    for (auto _ : state) {
        const auto handler = intentHandler.handler(month);
        const auto answer = LegacyIntentSteps::handle(month, *handler);
        if (!answer.isFinished() || !answer.result())
            qFatal("the total was not answered");
        minutes = *static_cast<const TotalFocusTimeIntentResponse&>(**answer.result()).durationMinute;
    }
    state.counters["minutes"] = minutes;
}
BENCHMARK(BM_MonthTotalFocus)->Unit(benchmark::kMillisecond)->MinTime(2);

// The extension under its own activation file on a private bus, over the same kind of store in the user's
// container; each iteration waits, untimed, for the previous instance to leave.
void BM_ActivationToFirstAnswer(benchmark::State& state)
{
    static QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    const QString container = ExtensionContext::appContainerFolder();
    QDir().mkpath(container);
    fill(QDir(container).filePath(QStringLiteral("Kairu.sqlite")), QDateTime::currentDateTime());

    const IntentsBusNames names = IntentsBusNames::ofRunningBundle();
    const QString services = home.filePath(QStringLiteral("services"));
    QDir().mkpath(services);
    // The build's activation line, with a short quiet spell so the next iteration starts a new process.
    QFile built(QStringLiteral(KAIRU_INTENTS_SERVICE_FILE));
    QFile service(services + u'/' + names.intentsExtensionServiceName() + QStringLiteral(".service"));
    if (!built.open(QIODevice::ReadOnly) || !service.open(QIODevice::WriteOnly))
        qFatal("could not write the activation file");
    QByteArray text = built.readAll();
    text.replace(QByteArray(KAIRU_INTENTS_PROGRAM),
                 QByteArray(KAIRU_INTENTS_PROGRAM " --idle-exit-seconds=1"));
    service.write(text);
    service.close();

    test::PrivateBus bus;
    if (!bus.startActivating(services))
        qFatal("dbus-daemon did not start");
    QDBusConnection client = bus.connect(QStringLiteral("bench"));
    QDBusMessage call =
        QDBusMessage::createMethodCall(names.intentsExtensionServiceName(), names.objectPath,
                                       names.interfaceName, QStringLiteral("HandleLegacyIntent"));
    call << QStringLiteral("TotalFocusTimeIntent") << QVariantMap{{QStringLiteral("period"), 1}};
    call.setAutoStartService(true);
    for (auto _ : state) {
        state.PauseTiming();
        QElapsedTimer waited;
        waited.start();
        while (client.interface()->isServiceRegistered(names.intentsExtensionServiceName()).value()) {
            if (waited.elapsed() > 10'000)
                qFatal("the previous instance did not leave");
            QThread::msleep(20);
        }
        state.ResumeTiming();
        const QDBusMessage reply = client.call(call, QDBus::Block, 10'000);
        if (reply.type() != QDBusMessage::ReplyMessage)
            qFatal("no answer: %s", qPrintable(reply.errorMessage()));
    }
}
BENCHMARK(BM_ActivationToFirstAnswer)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

} // namespace
