// A click on the running-session widget's coffee button until the intent call has left the process, over a
// private bus to a registered stand-in app (target: at most 2 ms of GUI-thread work). Each press is answered
// before the next, so every one sends.
#include "app/automation/types/IntentsBusNames.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "platform/widgetkit/DesktopAppChannel.h"
#include "support/PrivateBus.h"
#include "widgets/view/CircularIconButton.h"
#include "widgets/view/RunningSessionView.h"
#include "widgets/view/RunningSessionWidget.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QLayout>
#include <QTest>
#include <benchmark/benchmark.h>

using namespace kairu;

namespace {

// Answers every intent at once.
class AnsweringApp final : public QDBusVirtualObject
{
public:
    QString introspect(const QString&) const override { return {}; }
    // Replies with an empty string whatever the method or arguments. Returning true tells QtDBus
    // the message is dealt with; on false it would send an error reply of its own.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        connection.send(message.createReply(QString()));
        return true;
    }
};

void BM_ButtonClickToIntentCall(benchmark::State& state)
{
    // Declared first so that it is destroyed last, after the objects below that use its
    // connections.
    test::PrivateBus bus;
    if (!bus.start()) {
        state.SkipWithError("dbus-daemon did not start");
        return;
    }
    const IntentsBusNames names =
        IntentsBusNames::forBundleIdentifier(QStringLiteral("com.example.kairu-click"));
    QDBusConnection appBus = bus.connect(QStringLiteral("app"));
    AnsweringApp app;
    // The object goes up before the service name, so whoever finds the name also finds something
    // that answers.
    appBus.registerVirtualObject(names.objectPath, &app);
    appBus.registerService(names.serviceName);
    DesktopAppChannel channel(AppChannelTarget{QStringLiteral("kairu"), QString(), names.serviceName,
                                               names.objectPath, names.interfaceName},
                              bus.connect(QStringLiteral("widgets")));
    // Nothing here advances this clock, so the widget's time stands still through the run.
    ManualClock clock;
    ManualScheduler scheduler(clock);
    const RunningSessionModel running{
        Project{}, RunningSessionModel::State::session, QStringLiteral("Write"), clock.now(), clock.now(), 0,
        1500};
    const RunningSessionView view(WidgetFamily::systemMedium, RunningSessionEntry{clock.now(), running, 0});
    // The channel, scheduler and clock handed over here are declared earlier and so outlive the
    // widget.
    auto widget = view.body().body(WidgetViewServices{channel, scheduler, clock});
    widget->show();
    CircularIconButton* coffee = nullptr;
    // The button is picked by the type name of its intent, not by its position, so a changed
    // layout does not matter; with several matches the last one is kept.
    for (CircularIconButton* button : widget->findChildren<CircularIconButton*>())
        if (button->intent().typeName == QLatin1String("TakeABreakAppIntent"))
            coffee = button;
    for (auto _ : state) {
        QTest::mouseClick(coffee, Qt::LeftButton, {}, coffee->rect().center());
        state.PauseTiming();
        while (coffee->isPending())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ButtonClickToIntentCall)->Unit(benchmark::kMicrosecond);

} // namespace
