// The built program, run as a person would: in the test's temporary HOME and XDG tree, offscreen and, when
// Xvfb is there, on an X server with a private D-Bus.
#include "app/store/AppGroup.h"
#include "app/store/DataController.h"
#include "platform/defaults/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>
#include <csignal>

using namespace kairu;

namespace {

constexpr int startTimeout = 120'000; // a sanitizer build over a cold cache
const QByteArray firstWindowLine = "kairu.startup: first window shown";

QString programPath()
{
    return qEnvironmentVariable("KAIRU_BINARY_DIR") + u"/gui/kairu/kairu"_qs;
}

// A helper process whose first output line is what the test needs of it (an address, a display).
class Helper
{
public:
    ~Helper()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            m_process.waitForFinished(10'000);
        }
    }

    QString start(const QString& program, const QStringList& arguments)
    {
        m_process.start(program, arguments);
        if (!m_process.waitForStarted())
            return QString();
        QDeadlineTimer deadline(30'000);
        while (!m_process.canReadLine() && !deadline.hasExpired())
            m_process.waitForReadyRead(100);
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }

private:
    QProcess m_process;
};

// One run of the program; its standard error is kept for the checks.
class Run
{
public:
    explicit Run(const QProcessEnvironment& environment, const QStringList& arguments = {})
    {
        m_process.setProcessEnvironment(environment);
        m_process.start(programPath(), arguments);
    }
    ~Run()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    bool waitForLine(const QByteArray& line)
    {
        QDeadlineTimer deadline(startTimeout);
        while (!m_errors.contains(line) && !deadline.hasExpired() &&
               m_process.state() != QProcess::NotRunning) {
            m_process.waitForReadyRead(100);
            m_errors += m_process.readAllStandardError();
        }
        m_errors += m_process.readAllStandardError();
        return m_errors.contains(line);
    }

    void terminate() { ::kill(pid_t(m_process.processId()), SIGTERM); }

    // The exit code of a normal exit; -1 for a crash or no exit in time.
    int exitCode()
    {
        if (!m_process.waitForFinished(startTimeout) || m_process.exitStatus() != QProcess::NormalExit)
            return -1;
        m_errors += m_process.readAllStandardError();
        return m_process.exitCode();
    }

    const QByteArray& errors() const { return m_errors; }

private:
    QProcess m_process;
    QByteArray m_errors;
};

} // namespace

class TestProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY2(QFile::exists(programPath()), qPrintable(programPath())); }

    void offscreen() { lifecycle(offscreenEnvironment()); }

    // A link given to the first start runs once it has launched; one given to a second start runs in the
    // first: the session the first link started pauses by the second.
    void secondStartRunsItsLink()
    {
        wipeData();
        {
            // Past the welcome, so the timer takes commands.
            UserDefaults defaults(configFolder() + u"/defaults.json"_qs);
            QVERIFY(defaults.setBool(u"onboarded"_qs, true) && defaults.flush());
        }
        const QProcessEnvironment environment = offscreenEnvironment();
        Run first(environment, {u"kairu:///start?intent=Write&duration=25"_qs});
        QVERIFY2(first.waitForLine(firstWindowLine), first.errors().constData());
        QVERIFY2(first.waitForLine("intent triggered, Ran when Session is started"),
                 first.errors().constData());
        // A session pauses once its breathing is over.
        QVERIFY2(first.waitForLine("kairu.engine: breathe startFocus"), first.errors().constData());
        QCOMPARE(Run(environment, {u"kairu:///pause"_qs}).exitCode(), 0);
        QVERIFY2(first.waitForLine("intent triggered, Ran when Session is paused"),
                 first.errors().constData());
        QVERIFY2(first.errors().contains("URL scheme /pause: done"), first.errors().constData());
        first.terminate();
        QCOMPARE(first.exitCode(), 0);
        QVERIFY2(!first.errors().contains("Sanitizer"), first.errors().constData());
    }

    void xvfb()
    {
        const QString xvfb = QStandardPaths::findExecutable(u"Xvfb"_qs);
        if (xvfb.isEmpty())
            QSKIP("Xvfb is not installed (scripts/install-deps.sh installs it)");
        Helper server;
        const QString display = server.start(xvfb, {u"-displayfd"_qs, u"1"_qs, u"-screen"_qs, u"0"_qs,
                                                    u"1280x900x24"_qs, u"-nolisten"_qs, u"tcp"_qs});
        QVERIFY2(!display.isEmpty(), "Xvfb did not name its display");
        Helper bus;
        const QString address =
            bus.start(u"dbus-daemon"_qs, {u"--session"_qs, u"--nofork"_qs, u"--print-address=1"_qs});
        QVERIFY2(!address.isEmpty(), "dbus-daemon did not start");

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QT_QPA_PLATFORM"_qs, u"xcb"_qs);
        environment.insert(u"DISPLAY"_qs, u":"_qs + display);
        environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_qs, address);
        // The private bus has no logind: the sleep handler stays inert.
        environment.insert(u"DBUS_SYSTEM_BUS_ADDRESS"_qs, address);
        lifecycle(environment);
    }

    // A feed address the app does not read turns the update check off with one line; the program runs on and
    // ends as usual.
    void disallowedFeed()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen"_qs);
        environment.insert(u"DBUS_SYSTEM_BUS_ADDRESS"_qs, u"unix:path=/nonexistent/system_bus_socket"_qs);
        environment.remove(u"DBUS_SESSION_BUS_ADDRESS"_qs);
        environment.insert(u"KAIRU_SUFeedURL"_qs, u"http://example.org/appcast.xml"_qs);
        Run run(environment);
        QVERIFY2(run.waitForLine(firstWindowLine), run.errors().constData());
        run.terminate();
        QCOMPARE(run.exitCode(), 0);
        QCOMPARE(run.errors().count("kairu.update: The update feed's address is not https"), 1);
    }

private:
    static QProcessEnvironment offscreenEnvironment()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen"_qs);
        // No system bus: the sleep handler says it does not watch, and nothing reaches the machine's logind.
        environment.insert(u"DBUS_SYSTEM_BUS_ADDRESS"_qs, u"unix:path=/nonexistent/system_bus_socket"_qs);
        environment.remove(u"DBUS_SESSION_BUS_ADDRESS"_qs);
        return environment;
    }

    // First window; a second start, with and without a link, hands over quietly and ends with 0; SIGTERM ends
    // the first with 0 and no sanitizer report; a new start reopens the store and the defaults, and ends the
    // same way.
    void lifecycle(const QProcessEnvironment& environment)
    {
        wipeData();
        {
            Run first(environment);
            QVERIFY2(first.waitForLine(firstWindowLine), first.errors().constData());
            // The sleep handler learns that logind is missing from an answer of the bus, which may come after
            // the first window.
            QVERIFY2(first.waitForLine("kairu.sleep: Sleep is not watched"), first.errors().constData());
            for (const QStringList& arguments : {QStringList{}, QStringList{u"kairu:///start"_qs}}) {
                Run second(environment, arguments);
                QCOMPARE(second.exitCode(), 0);
                QVERIFY2(!second.errors().contains(firstWindowLine), second.errors().constData());
                // Handing over loads no fonts first, and says nothing of them.
                QVERIFY2(!second.errors().contains("kairu.ui.fonts"), second.errors().constData());
            }
            first.terminate();
            QCOMPARE(first.exitCode(), 0);
            QVERIFY2(!first.errors().contains("Sanitizer"), first.errors().constData());
        }
        QVERIFY(QFile::exists(DataController::appGroupURL()));
        const QString defaults = configFolder() + u"/defaults.json"_qs;
        QVERIFY(QFile::exists(defaults));
        QFile written(defaults);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.readAll().contains("\"initialized\""));

        Run again(environment);
        QVERIFY2(again.waitForLine(firstWindowLine), again.errors().constData());
        again.terminate();
        QCOMPARE(again.exitCode(), 0);
        QVERIFY2(!again.errors().contains("moved aside") && !again.errors().contains("damaged"),
                 again.errors().constData());
    }

    static QString configFolder()
    {
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u"/Kairu"_qs;
    }

    static void wipeData()
    {
        QDir(configFolder()).removeRecursively();
        QDir(AppGroup::groupURL()).removeRecursively();
    }
};

QTEST_GUILESS_MAIN(TestProgram)
#include "test_program.moc"
