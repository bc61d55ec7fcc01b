/*
 * Tests X11WindowList against an X server started for the run, with a fake window manager
 * providing the windows. main starts the server and hands its display name to the test object; the
 * manager is created once, left stopped, and shared by the cases. QtTest runs the slots in
 * declaration order, so the case without a manager has to stay ahead of those that call
 * ensureManager. Cases that add windows remove them at the end.
 */
#include "platform/windowlist/X11WindowList.h"
#include "xdisplay/FakeEwmhWindowManager.h"
#include "xdisplay/XDisplay.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

using namespace kairu;
using test::FakeEwmhWindowManager;

class TestX11WindowList : public QObject
{
    Q_OBJECT

public:
    explicit TestX11WindowList(QByteArray display) : m_display(std::move(display)) {}

private Q_SLOTS:
    void initTestCase()
    {
        // main passes an empty name when Xvfb did not start. Failing here makes QtTest skip the
        // test functions, which would otherwise use a null m_wm.
        if (m_display.isEmpty())
            QFAIL("Xvfb did not start");
        m_wm = std::make_unique<FakeEwmhWindowManager>(m_display);
    }

    void noDisplay()
    {
        X11WindowList list(":65000");
        QVERIFY(!list.isAvailable());
        QVERIFY(list.unavailableReason().contains(":65000"));
        QVERIFY(!list.activeWindow());
        QVERIFY(list.clientWindows().isEmpty());
    }

    // Runs before the manager starts; a manager starting later makes the list available.
    void noWindowManagerUntilOneStarts()
    {
        QVERIFY(!m_wm->isStarted());
        X11WindowList list(m_display);
        QVERIFY(!list.isAvailable());
        QVERIFY(list.unavailableReason().contains(u"EWMH"));
        QSignalSpy availability(&list, &X11WindowList::availabilityChanged);
        m_wm->start();
        QVERIFY(availability.wait());
        QVERIFY(list.isAvailable());
    }

    void frontWindowAndItsTitle()
    {
        ensureManager();
        X11WindowList list(m_display);
        QVERIFY(list.isAvailable());
        QSignalSpy front(&list, &X11WindowList::activeWindowChanged);
        QSignalSpy title(&list, &X11WindowList::activeTitleChanged);
        const auto editor = m_wm->addWindow({"gedit", "Gedit", "org.gnome.gedit", {}, "notes.txt", 4242});
        const auto player = m_wm->addWindow({"vlc", "vlc", {}, "vlc", "Film", 4343});
        // Only the last two entries are compared, so windows already in the list do not matter.
        // The order expected is the order of adding.
        QCOMPARE(list.clientWindows().mid(list.clientWindows().size() - 2), (QList<quint32>{editor, player}));

        m_wm->activate(editor);
        QVERIFY(front.wait());
        // The two structs order their fields differently: 4242 comes last in the client given to
        // addWindow but second here, where the title is last.
        const X11Window expected{editor, 4242, "gedit", "Gedit", "org.gnome.gedit", {}, "notes.txt"};
        QCOMPARE(*list.activeWindow(), expected);

        m_wm->setTitle(editor, QStringLiteral("plan — Ünïcode"));
        QVERIFY(title.wait());
        QCOMPARE(list.activeWindow()->title, QStringLiteral("plan — Ünïcode"));

        // A window behind the front one is not followed.
        m_wm->setTitle(player, QStringLiteral("Other film"));
        m_wm->activate(player);
        QVERIFY(front.wait());
        // Still 1, from the earlier title change of the editor: the player's new title arrives
        // with activeWindowChanged and raises no activeTitleChanged of its own.
        QCOMPARE(title.size(), 1);
        QCOMPARE(list.activeWindow()->kdeDesktopFile, QStringLiteral("vlc"));
        QCOMPARE(list.activeWindow()->title, QStringLiteral("Other film"));
        m_wm->setTitle(editor, QStringLiteral("changed behind"));
        m_wm->activate(XCB_WINDOW_NONE);
        QVERIFY(front.wait());
        QCOMPARE(title.size(), 1);
        QVERIFY(!list.activeWindow());

        m_wm->removeWindow(editor);
        m_wm->removeWindow(player);
    }

    void minimising()
    {
        ensureManager();
        X11WindowList list(m_display);
        const auto window = m_wm->addWindow({"a", "A", {}, {}, "A", 1});
        list.iconify(window);
        // The request reaches the manager through the X server, so it is polled for. Comparing the
        // whole list also rules out a second request.
        QTRY_COMPARE(m_wm->iconifyRequests(), QList<xcb_window_t>{window});
        m_wm->removeWindow(window);
    }

    // A window that sets none of the hints is still one, with nothing known of it.
    void windowWithoutProperties()
    {
        ensureManager();
        X11WindowList list(m_display);
        const auto bare = m_wm->addWindow(FakeEwmhWindowManager::Client{});
        QSignalSpy front(&list, &X11WindowList::activeWindowChanged);
        m_wm->activate(bare);
        QVERIFY(front.wait());
        X11Window expected;
        expected.id = bare;
        QCOMPARE(*list.activeWindow(), expected);
        m_wm->removeWindow(bare);
        m_wm->activate(XCB_WINDOW_NONE);
    }

private:
    void ensureManager()
    {
        if (!m_wm->isStarted())
            m_wm->start();
    }

    QByteArray m_display;
    std::unique_ptr<FakeEwmhWindowManager> m_wm;
};

// QTEST_MAIN cannot serve here because the test object needs the display name. Locals are
// destroyed in reverse order, so the test object and its manager go first, then the application,
// and the Xvfb object last.
int main(int argc, char** argv)
{
    test::Xvfb xvfb;
    const bool started = xvfb.start(QSize(320, 240));
    QCoreApplication app(argc, argv);
    TestX11WindowList test(started ? xvfb.display() : QByteArray());
    return QTest::qExec(&test, argc, argv);
}

#include "test_x11windowlist.moc"
