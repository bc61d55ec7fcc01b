/*
 * Checks the window tracker with real parts around it: an X display, a private message bus, a
 * desktop entry on disk and the notification service. A window title changed through the fake
 * window manager passes through the X11 window list and the workspace to the tracker, whose
 * suggestion goes over the bus to a fake notification server. The tracker runs on real time here,
 * so the test waits instead of advancing a clock. The display is started in main() before the test
 * object exists, and its name is handed over through the constructor.
 */
#include "app/engine/FakeSessionMachine.h"
#include "app/guards/DesktopApplicationWorkspace.h"
#include "app/guards/WindowTracker.h"
#include "app/model/FixedProjectService.h"
#include "app/model/Localization.h"
#include "app/notify/AppNotificationService.h"
#include "app/settings/AppStateFixture.h"
#include "platform/desktopapps/DesktopApplicationCatalog.h"
#include "platform/notifications/DBusNotificationCenter.h"
#include "platform/windowlist/X11WindowList.h"
#include "support/FakeNotificationServer.h"
#include "support/PrivateBus.h"
#include "xdisplay/FakeEwmhWindowManager.h"
#include "xdisplay/XDisplay.h"

#include <QDir>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace kairu;
using namespace kairu::test;

// The whole road on a desktop: a window retitled to hold a rule's keyword becomes one notification on the
// desktop's notification server, and a session starting withdraws it.
class TestWindowTrackerOnDesktop : public QObject
{
    Q_OBJECT

public:
    // An empty name means the display did not start. It is passed on so that the test reports a
    // failure under its own name.
    explicit TestWindowTrackerOnDesktop(QByteArray display) : m_display(std::move(display)) {}

private Q_SLOTS:
    void retitledWindowPostsOneSuggestion()
    {
        if (m_display.isEmpty())
            QFAIL("Xvfb did not start");
        if (!PrivateBus::available())
            QSKIP("dbus-daemon is not installed (scripts/install-deps.sh installs it)");
        PrivateBus bus;
        QVERIFY(bus.start());
        FakeNotificationServer server(bus.connect(QStringLiteral("server")));
        QVERIFY(server.start());
        QTemporaryDir folder;
        const QString apps = folder.filePath(QStringLiteral("applications"));
        QVERIFY(QDir().mkpath(apps));
        QFile entry(apps + QStringLiteral("/org.gnome.TextEditor.desktop"));
        QVERIFY(entry.open(QIODevice::WriteOnly));
        // The entry's file name matches the "org.gnome.TextEditor" given to the window below, and
        // its Exec matches the window's "gnome-text-editor". Keep them in step when changing
        // either, so the window still belongs to this entry.
        entry.write("[Desktop Entry]\nType=Application\nName=Text Editor\nExec=gnome-text-editor\n");
        entry.close();
        auto catalog = std::make_shared<DesktopApplicationCatalog>(QStringList{apps}, QStringList{});
        // The spy is attached before start(), so a reading that finishes at once is still
        // recorded.
        QSignalSpy loaded(catalog.get(), &DesktopApplicationCatalog::loaded);
        catalog->start();
        QTRY_VERIFY(!loaded.isEmpty()); // a quick reading may end before the wait begins

        FakeEwmhWindowManager wm(m_display);
        wm.start();
        DesktopApplicationWorkspace workspace(std::make_unique<X11WindowList>(m_display), catalog,
                                              QStringLiteral("org.kairu.test"));
        AppStateFixture state;
        AppStateFixture::clearDefaults();
        state.make();
        state.appState->setEnableWindowTracker(true);
        state.appState->setWindowTrackers({{QStringLiteral("r1"), QStringLiteral("Report"),
                                            {QStringLiteral("Write it"), QStringLiteral("P1")}}});
        // The rule refers to its project by the id "P1" only. This project supplies the title
        // "Work" that the notification's summary is expected to show.
        const Project work{QStringLiteral("P1"), QStringLiteral("Work"), {}, ProjectStatus::active, {}};
        testing::FixedProjectService projects{{work}, work};
        auto center = std::make_shared<DBusNotificationCenter>(
            bus.connect(QStringLiteral("app")), state.clock, state.scheduler,
            DBusNotificationCenter::Options{QStringLiteral("Kairu"), QStringLiteral("com.kairuhq.test"),
                                            folder.filePath(QStringLiteral("schedule.json")),
                                            [](const QString& name) { return name; }, {}});
        AppNotificationService notifications(center, projects);
        FakeSessionMachine machine(state.clock, state.scheduler);
        // The tracker gets a real scheduler, while the session machine and the notification center
        // keep the virtual one. Its delays pass only while the event loop runs, which the waits
        // below provide.
        QtScheduler scheduler;
        WindowTracker tracker(machine, *state.appState, notifications, workspace, scheduler);
        tracker.setup();

        const auto window = wm.addWindow({"gnome-text-editor", "Gnome-text-editor", "org.gnome.TextEditor", {},
                                          "notes.txt", 4242});
        wm.activate(window);
        // 600 ms is longer than the tracker's debounce and throttle together, so the absence of a
        // notification means that "notes.txt" was evaluated and did not match.
        QTest::qWait(600);
        QCOMPARE(server.notifications.size(), 0);

        // "Q3 report.odt" holds the keyword "Report" when case is ignored. The body shows the
        // keyword as written in the rule, not as it stands in the title.
        wm.setTitle(window, QStringLiteral("Q3 report.odt"));
        QTRY_COMPARE(server.notifications.size(), 1);
        QCOMPARE(server.notifications.first().summary, QStringLiteral("Start now: Work: Write it"));
        QCOMPARE(server.notifications.first().body, QStringLiteral("This looks like Report"));
        // Still in view: no second one.
        wm.setTitle(window, QStringLiteral("Q3 report.odt — saved"));
        QTest::qWait(600);
        QCOMPARE(server.notifications.size(), 1);

        // Leaving idle makes the tracker withdraw its suggestion, which reaches the server as one
        // closed notification.
        machine.setState(SessionState::session);
        QTRY_COMPARE(server.closed.size(), 1);
    }

private:
    QByteArray m_display;
};

// Written out because QTEST_MAIN would create the test object without arguments, and this one
// needs the display's name. The display is declared first and so outlives the application and the
// test.
int main(int argc, char** argv)
{
    Xvfb xvfb;
    const bool started = xvfb.start(QSize(320, 240));
    QGuiApplication app(argc, argv);
    installTranslations(app);
    TestWindowTrackerOnDesktop test(started ? xvfb.display() : QByteArray());
    return QTest::qExec(&test, argc, argv);
}

#include "test_windowtrackerondesktop.moc"
