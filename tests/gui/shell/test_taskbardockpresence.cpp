/*
 * Checks when the app's window leaves the taskbar: the policy in effect follows from the wanted
 * policy and the presence of a tray, and on X11 it reaches the window manager as skip-taskbar
 * requests. The policy rules are tested in this process on offscreen screens. For X11 the test
 * starts Xvfb and runs its own executable again with --x11; that child drives a real window,
 * listens on the root window over a second connection and prints a line per step for the parent to
 * compare. main chooses between the two roles before a QApplication exists.
 */
#include "ShellTest.h"

#include "gui/shell/TaskbarDockPresence.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

using namespace kairu;
using Policy = DockPresence::ActivationPolicy;

// Lets the enum be a column type for addColumn and QFETCH. The macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(kairu::DockPresence::ActivationPolicy)

namespace {

// Watches the root window as a window manager would, without being one, for the state requests of the app.
class StateRequests
{
public:
    StateRequests() : m_connection(xcb_connect(nullptr, nullptr))
    {
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        // Clients send state requests to the root window as client messages, which reach whoever
        // selected this mask. Unlike the redirect mask, which a single client may hold, it can be
        // selected without taking the window manager's role.
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        m_state = atom("_NET_WM_STATE");
        m_skipTaskbar = atom("_NET_WM_STATE_SKIP_TASKBAR");
        xcb_flush(m_connection);
    }
    ~StateRequests() { xcb_disconnect(m_connection); }

    // The requests about the taskbar for `window` since the last call, "add" or "remove", after the app's
    // queued work has run.
    QStringList take(xcb_window_t window)
    {
        QStringList requests;
        // The loop runs the full 500 ms even after a request has come, since an absence of
        // requests, or a second one, can only be seen by waiting.
        const QDeadlineTimer deadline(500);
        while (!deadline.hasExpired()) {
            QCoreApplication::processEvents();
            while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
                // The top bit marks an event sent by another client, as these are: a client
                // message arrives as 33 + 128 = 161, and the mask brings it back to 33.
                if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                    const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
                    // Only the first property of the message is looked at. Action 1 means add, and
                    // anything else is recorded as "remove".
                    if (message->type == m_state && message->window == window &&
                        message->data.data32[1] == m_skipTaskbar)
                        requests << (message->data.data32[0] == 1 ? u"add"_qs : u"remove"_qs);
                }
                // xcb hands over ownership of each event, so those that did not match are freed
                // here too.
                std::free(event);
            }
        }
        return requests;
    }

private:
    xcb_atom_t atom(const char* name)
    {
        // The 0 asks the server to create the atom if it does not exist yet, so the ids are valid
        // even before the app has used the names.
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(m_connection,
                                  xcb_intern_atom(m_connection, 0, uint16_t(strlen(name)), name), nullptr),
            &std::free);
        return reply->atom;
    }

    xcb_connection_t* m_connection;
    xcb_window_t m_root = 0;
    xcb_atom_t m_state = 0;
    xcb_atom_t m_skipTaskbar = 0;
};

// Run on an X server (the test starts it): what the app asks of the window manager, step by step, also for
// the new native window that a changed window flag brings. Prints each step's requests.
int checkOnX11()
{
    // Built before the window, so that it is already listening when the first request goes out.
    StateRequests requests;
    QWidget window;
    TaskbarDockPresence dock;
    dock.watch(window);
    QStringList steps;
    const auto step = [&](const QString& name) {
        // The id is read anew at each step because a changed window flag can replace the native
        // window, and take() ignores messages about any other id.
        const QStringList taken = requests.take(xcb_window_t(window.winId()));
        steps << name + u": "_qs + (taken.isEmpty() ? u"nothing"_qs : taken.join(u','));
    };
    window.show();
    step(u"shown"_qs);
    dock.setActivationPolicy(Policy::accessory);
    step(u"accessory without tray"_qs);
    dock.setHasTray(true);
    step(u"tray"_qs);
    // Setting the flags hides the window, hence the second show().
    window.setWindowFlags(window.windowFlags() | Qt::WindowStaysOnTopHint);
    window.show();
    step(u"new native window"_qs);
    dock.setHasTray(false);
    step(u"tray gone"_qs);
    window.hide();
    dock.setHasTray(true);
    step(u"hidden"_qs);
    std::fputs(qPrintable(steps.join(u'\n') + u'\n'), stdout);
    return dock.isDockRunning() ? 0 : 1;
}

} // namespace

class TestTaskbarDockPresence : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Leaving the taskbar needs a tray to come back from.
    void policyInEffect_data()
    {
        QTest::addColumn<Policy>("wanted");
        QTest::addColumn<bool>("tray");
        QTest::addColumn<Policy>("inEffect");
        QTest::newRow("regular, no tray") << Policy::regular << false << Policy::regular;
        QTest::newRow("regular, tray") << Policy::regular << true << Policy::regular;
        QTest::newRow("accessory, no tray: refused") << Policy::accessory << false << Policy::regular;
        QTest::newRow("accessory, tray") << Policy::accessory << true << Policy::accessory;
    }

    void policyInEffect()
    {
        QFETCH(Policy, wanted);
        QFETCH(bool, tray);
        QFETCH(Policy, inEffect);
        TaskbarDockPresence dock;
        dock.setHasTray(tray);
        dock.setActivationPolicy(wanted);
        QCOMPARE(dock.activationPolicy(), inEffect);
        // A refused wish is remembered: accessory without a tray gives regular, and once the tray
        // comes the same wish takes effect without being set again.
        dock.setHasTray(!tray); // the tray coming or going decides again
        QCOMPARE(dock.activationPolicy(), tray ? Policy::regular : wanted);
    }

    // Offscreen there is no taskbar to leave.
    void noDockOffscreen() { QVERIFY(!TaskbarDockPresence().isDockRunning()); }

    void onX11()
    {
        const QString xvfb = QStandardPaths::findExecutable(u"Xvfb"_qs);
        if (xvfb.isEmpty())
            QSKIP("Xvfb is not installed (scripts/install-deps.sh installs it)");
        QProcess server;
        // With -displayfd 1 the server picks a free display number itself and writes it to its
        // standard output when it is ready, so the line read below also tells that clients may
        // connect.
        server.start(xvfb, {u"-displayfd"_qs, u"1"_qs, u"-nolisten"_qs, u"tcp"_qs});
        QVERIFY(server.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(server.canReadLine(), 30'000);
        const QString display = QString::fromUtf8(server.readLine()).trimmed();

        // Qt chooses its platform when the application object is created, and this process already
        // runs offscreen, so the X11 part needs a process of its own.
        QProcess check;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QT_QPA_PLATFORM"_qs, u"xcb"_qs);
        environment.insert(u"DISPLAY"_qs, u":"_qs + display);
        check.setProcessEnvironment(environment);
        check.start(QCoreApplication::applicationFilePath(), {u"--x11"_qs});
        QVERIFY(check.waitForFinished(60'000));
        QVERIFY2(check.exitStatus() == QProcess::NormalExit && check.exitCode() == 0,
                 check.readAllStandardError().constData());
        // Trimming drops the final newline, which would otherwise add an empty seventh entry.
        const QStringList steps = QString::fromUtf8(check.readAllStandardOutput()).trimmed().split(u'\n');
        // A visible window is told its state even when a policy was refused, and a new native
        // window is told again. The hidden one gets no request, although the tray is back by then.
        QCOMPARE(steps,
                 (QStringList{u"shown: remove"_qs, u"accessory without tray: remove"_qs, u"tray: add"_qs,
                              u"new native window: add"_qs, u"tray gone: remove"_qs, u"hidden: nothing"_qs}));
        server.terminate();
        server.waitForFinished();
    }
};

int main(int argc, char** argv)
{
    // Decided first, because the child must keep the xcb platform from its environment and not
    // reach the offscreen setup below.
    if (argc == 2 && qstrcmp(argv[1], "--x11") == 0) {
        QApplication application(argc, argv);
        return checkOnX11();
    }
    kairu::useOffscreenScreens(kairu::test::testScreens());
    QApplication application(argc, argv);
    TestTaskbarDockPresence test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_taskbardockpresence.moc"
