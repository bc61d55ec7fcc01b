// Every way to quit, from every form of the window: the program's own run (the real app, its delegate, the
// store), each in a process of its own, which must end with 0, no sanitizer report, and the store closed as
// a clean shutdown leaves it. The form is reached as the user does, through the mini player's toggle.
#include "app/main/MiniPlayerViewModel.h"
#include "app/store/DataController.h"
#include "gui/kairu/App.h"
#include "gui/kairu/AppDelegate.h"
#include "gui/kairu/KairuProgram.h"
#include "gui/shell/MacStatusBar.h"
#include "gui/shell/MainMenu.h"
#include "gui/shell/MainWindow.h"
#include "platform/objectstore/StoreRunMarker.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>
#include <csignal>
#include <memory>
#include <unistd.h>

using namespace kairu;

namespace {

constexpr int runTimeout = 120'000; // a sanitizer build over a cold cache
const char* const scenarioVariable = "KAIRU_QUIT_SCENARIO";

// The user's steps in the running program, one per event-loop turn once the window is up.
class Steps : public QObject
{
public:
    Steps(AppDelegate& delegate, int toggles, QString path)
        : QObject(&delegate), m_delegate(delegate), m_toggles(toggles), m_path(std::move(path))
    {
        connect(&delegate, &AppDelegate::firstWindowShown, this, &Steps::next, Qt::SingleShotConnection);
    }

private:
    void later() { QMetaObject::invokeMethod(this, &Steps::next, Qt::QueuedConnection); }

    void next()
    {
        if (m_toggles > 0) {
            --m_toggles;
            // What the mini player's button and its global shortcut do.
            App::shared().miniPlayerViewModel().toggleMiniPlayerWindow();
            later();
            return;
        }
        if (!m_settled) {
            // The root view builds the form's content on its own turn.
            m_settled = true;
            later();
            return;
        }
        if (m_path == u"app menu") {
            m_delegate.mainMenu()->quitAction()->trigger();
        } else if (m_path == u"tray menu") {
            for (QAction* action : m_delegate.statusBar()->statusMenu().actions()) {
                if (action->text() == u"Quit")
                    action->trigger();
            }
        } else if (m_path == u"Ctrl+Q") {
            QTest::keyClick(m_delegate.window()->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
        } else {
            ::kill(::getpid(), SIGTERM);
        }
    }

    AppDelegate& m_delegate;
    int m_toggles;
    QString m_path;
    bool m_settled = false;
};

// The child's side: the program, driven from its launch.
int runScenario(int& argc, char** argv, const QString& scenario)
{
    QApplication application(argc, argv);
    prepareApplication(application);
    const QStringList parts = scenario.split(u'|');
    const int toggles = parts.value(0).toInt();
    const QString path = parts.value(1);
    return runKairu(application,
                    [toggles, path](AppDelegate& delegate) { new Steps(delegate, toggles, path); });
}

QString storeLockPath()
{
    return DataController::appGroupURL() + u"-lock"_qs;
}

// An X server of the test's own, for the runs on X11, where a change of the window's form makes a new native
// window.
class Xvfb
{
public:
    ~Xvfb()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            m_process.waitForFinished(10'000);
        }
    }

    // The display's name (":N"), or empty when there is no Xvfb.
    QString start()
    {
        const QString program = QStandardPaths::findExecutable(u"Xvfb"_qs);
        if (program.isEmpty())
            return {};
        m_process.start(program, {u"-displayfd"_qs, u"1"_qs, u"-screen"_qs, u"0"_qs, u"1280x900x24"_qs,
                                  u"-nolisten"_qs, u"tcp"_qs});
        if (!m_process.waitForStarted())
            return {};
        QDeadlineTimer deadline(30'000);
        while (!m_process.canReadLine() && !deadline.hasExpired())
            m_process.waitForReadyRead(100);
        const QString number = QString::fromUtf8(m_process.readLine()).trimmed();
        return number.isEmpty() ? QString() : u':' + number;
    }

private:
    QProcess m_process;
};

} // namespace

class TestQuitPaths : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { m_display = m_xvfb.start(); }

    void quits_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<int>("toggles");
        QTest::addColumn<QString>("path");
        const QList<std::pair<const char*, int>> forms{{"full window", 0}, {"floating mini player", 1}};
        for (const char* platform : {"offscreen", "xcb"}) {
            for (const auto& [form, toggles] : forms) {
                for (const char* path : {"app menu", "tray menu", "Ctrl+Q", "SIGTERM"})
                    QTest::addRow("%s: %s, %s", platform, form, path)
                        << QString::fromLatin1(platform) << toggles << QString::fromLatin1(path);
            }
            // Switched back and forth: each switch builds the other form anew.
            QTest::addRow("%s: floating, back, floating again, app menu", platform)
                << QString::fromLatin1(platform) << 3 << u"app menu"_qs;
            QTest::addRow("%s: floating, back to the full window, SIGTERM", platform)
                << QString::fromLatin1(platform) << 2 << u"SIGTERM"_qs;
        }
    }

    void quits()
    {
        QFETCH(QString, platform);
        QFETCH(int, toggles);
        QFETCH(QString, path);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(scenarioVariable), QString::number(toggles) + u'|' + path);
        environment.insert(u"QT_QPA_PLATFORM"_qs, platform);
        if (platform == u"xcb") {
            if (m_display.isEmpty())
                QSKIP("Xvfb is not installed (scripts/install-deps.sh installs it)");
            environment.insert(u"DISPLAY"_qs, m_display);
        }
        // No buses: the sleep handler does not watch, the tray is Qt's own, nothing reaches the machine's
        // logind.
        environment.insert(u"DBUS_SYSTEM_BUS_ADDRESS"_qs, u"unix:path=/nonexistent/system_bus_socket"_qs);
        environment.remove(u"DBUS_SESSION_BUS_ADDRESS"_qs);
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(program.waitForFinished(runTimeout));
        const QByteArray errors = program.readAllStandardError();
        QVERIFY2(program.exitStatus() == QProcess::NormalExit, errors.constData());
        QVERIFY2(program.exitCode() == 0, errors.constData());
        QVERIFY2(!errors.contains("Sanitizer") && !errors.contains("runtime error"), errors.constData());
        // The store was closed: the next opener finds it left clean.
        StoreRunMarker marker(storeLockPath());
        QVERIFY(marker.first());
        QCOMPARE(marker.previous(), StoreRunMarker::State::clean);
    }

private:
    Xvfb m_xvfb;
    QString m_display;
};

int main(int argc, char** argv)
{
    if (const QString scenario = qEnvironmentVariable(scenarioVariable); !scenario.isEmpty())
        return runScenario(argc, argv, scenario);
    QCoreApplication application(argc, argv);
    TestQuitPaths test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_quitpaths.moc"
