// A press on the running-session widget, through the app and back: the app's intents interface served over
// the real session machine, timer service and snapshot manager, the real reloader and reload service, and the
// widget redrawn from the timeline the reload brings, all on one private bus and on virtual time.
#include "app/automation/IntentsFixture.h"

#include "app/automation/DBusWidgetTimelineReloader.h"
#include "app/automation/WrittenFirstWidgetTimelineReloader.h"
#include "app/automation/types/URLSchemeGenerator.h"
#include "app/engine/services/SessionRunningStateManager.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/widgetkit/DesktopAppChannel.h"
#include "platform/widgetkit/WidgetReloadService.h"
#include "viewtest/ViewTest.h"
#include "widgets/timeline/RunningSessionProvider.h"
#include "widgets/view/CircularIconButton.h"
#include "widgets/view/RunningSessionView.h"
#include "widgets/view/RunningSessionWidget.h"

#include <QApplication>
#include <QTest>

using namespace kairu;
using namespace std::chrono_literals;
using State = RunningSessionModel::State;

namespace {

QStringList rowOf(QWidget& widget)
{
    auto* row = widget.findChild<QWidget*>(QStringLiteral("actionRow"));
    QList<CircularIconButton*> buttons = row->findChildren<CircularIconButton*>();
    std::sort(buttons.begin(), buttons.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
    QStringList intents;
    for (CircularIconButton* button : buttons)
        intents.append(button->intent().typeName);
    return intents;
}

CircularIconButton* buttonFor(QWidget& widget, const QString& typeName)
{
    for (CircularIconButton* button : widget.findChildren<CircularIconButton*>())
        if (button->intent().typeName == typeName)
            return button;
    return nullptr;
}

// The two processes' sides in one: the app with its snapshot manager and reloader, the widget host with its
// reload service, provider and the widget it shows.
struct Chain
{
    explicit Chain(test::PrivateBus& bus)
        : f(bus), reloader(std::make_shared<WrittenFirstWidgetTimelineReloader>(
                      std::make_shared<UserDefaults>(f.machine.dir.filePath(QStringLiteral("group.json"))),
                      std::make_shared<DBusWidgetTimelineReloader>(bus.connect(QStringLiteral("app-ping")),
                                                                   f.names, f.machine.app.scheduler))),
          manager(f.running, *f.machine.app.appState, f.machine.m(), *f.machine.projects, reloader,
                  f.machine.app.scheduler),
          host(bus.connect(QStringLiteral("host")), f.names.widgetsServiceName(), f.names.objectPath,
               f.names.widgetsInterfaceName(), f.machine.app.scheduler),
          hostSuite(std::make_shared<UserDefaults>(f.machine.dir.filePath(QStringLiteral("group.json")),
                                                   UserDefaults::Access::readOnly)),
          provider(runningSessionModelRepository(f.machine.app.clock, hostSuite), nullptr, nullptr,
                   f.machine.app.clock),
          channel(AppChannelTarget{QStringLiteral("kairu"), QString(), f.names.serviceName,
                                   f.names.objectPath, f.names.interfaceName},
                  bus.connect(QStringLiteral("widgets")))
    {
        // The host's quiet period passes in a few real milliseconds here: the app's suite is in the file by
        // then only because the app's reloader waits for its write, as it does for a real host.
        QObject::connect(&host, &WidgetReloadService::reloadRequested, &host, [this] { redraw(); });
    }

    void redraw()
    {
        provider.getTimeline({}, [this](Timeline<RunningSessionEntry> timeline) {
            shownEntry = timeline.entries.first();
            const RunningSessionView view(WidgetFamily::systemMedium, *shownEntry);
            shown =
                view.body().body(WidgetViewServices{channel, f.machine.app.scheduler, f.machine.app.clock});
            shown->show();
            ++redraws;
        });
    }

    // Lets the bus and virtual time run until the widget has been drawn `count` times in all.
    bool waitForRedraw(int count)
    {
        for (int i = 0; i < 400 && redraws < count; ++i) {
            QCoreApplication::processEvents();
            f.machine.app.scheduler.advance(25ms);
            QTest::qWait(5);
        }
        return redraws >= count;
    }

    // Lets things run until the widget shows `state`; the states it showed on the way are logged on failure.
    bool waitForState(State state)
    {
        QStringList seen;
        for (int i = 0; i < 40; ++i) {
            if (shownEntry && shownEntry->model.state == state)
                return true;
            if (!waitForRedraw(redraws + 1))
                break;
            seen.append(toString(shownEntry->model.state));
        }
        qWarning().noquote() << "the widget showed" << seen << "and the machine is in"
                             << toString(f.machine.state());
        return false;
    }

    test::IntentsFixture f;
    std::shared_ptr<WrittenFirstWidgetTimelineReloader> reloader;
    SessionRunningStateManager manager;
    WidgetReloadService host;
    std::shared_ptr<UserDefaults> hostSuite;
    RunningSessionProvider provider;
    DesktopAppChannel channel;
    std::optional<RunningSessionEntry> shownEntry;
    std::unique_ptr<RunningSessionWidget> shown;
    int redraws = 0;
};

} // namespace

class TestWidgetChain : public QObject
{
    Q_OBJECT

private:
    test::PrivateBus m_bus;

private Q_SLOTS:
    void initTestCase()
    {
        initViewTests();
        URLSchemeGenerator::setROOT_URL(QStringLiteral("kairu://"));
        if (!test::PrivateBus::available())
            QSKIP("dbus-daemon is not installed");
        QVERIFY2(m_bus.start(), "dbus-daemon did not start");
    }

    void coffeeLeadsToTheBreakRow()
    {
        Chain c(m_bus);
        c.f.machine.app.appState->setShowReflectionOnTaskEnd(false); // straight into the break
        QVERIFY(c.f.service->start());
        QVERIFY(c.host.start());
        QVERIFY(c.waitForRedraw(1)); // the manager's first write
        QVERIFY(c.shownEntry->model.state == State::idle);

        c.f.machine.reach(SessionState::session);
        QVERIFY(c.waitForState(State::session));
        QCOMPARE(rowOf(*c.shown), (QStringList{QStringLiteral("StopWorkingAppIntent"),
                                               QStringLiteral("TakeABreakAppIntent")}));

        const int before = c.redraws;
        CircularIconButton* coffee = buttonFor(*c.shown, QStringLiteral("TakeABreakAppIntent"));
        QTest::mouseClick(coffee, Qt::LeftButton, {}, coffee->rect().center());
        QVERIFY(c.waitForRedraw(before + 1));
        QVERIFY(c.waitForState(State::rest));
        QCOMPARE(toString(c.f.machine.state()), toString(SessionState::rest));
        QCOMPARE(rowOf(*c.shown), (QStringList{QStringLiteral("StopWorkingAppIntent"),
                                               QStringLiteral("StartRecentSessionAppIntent")}));
        saveScreenshot(*c.shown, QStringLiteral("after-coffee"));
    }

    void pauseAndResume()
    {
        Chain c(m_bus);
        QVERIFY(c.f.service->start());
        QVERIFY(c.host.start());
        QVERIFY(c.waitForRedraw(1));
        c.f.machine.reach(SessionState::session);
        QVERIFY(c.waitForState(State::session));

        c.f.call(QStringLiteral("TogglePauseSession"));
        QVERIFY(c.waitForState(State::pause));
        QCOMPARE(rowOf(*c.shown), QStringList{QStringLiteral("TogglePauseSessionAppIntent")});

        CircularIconButton* resume = buttonFor(*c.shown, QStringLiteral("TogglePauseSessionAppIntent"));
        QTest::mouseClick(resume, Qt::LeftButton, {}, resume->rect().center());
        QVERIFY(c.waitForState(State::session));
        QCOMPARE(rowOf(*c.shown), (QStringList{QStringLiteral("StopWorkingAppIntent"),
                                               QStringLiteral("TakeABreakAppIntent")}));
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestWidgetChain test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_widgetchain.moc"
