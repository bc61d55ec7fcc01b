// The extensions' way back into the app: links through the app's program, intents through its bus interface,
// against a stand-in app that the private bus starts on the first call (this test program, run with
// "--fake-app") and a stand-in program that records its arguments.
#include "app/automation/types/IntentsBusNames.h"
#include "app/automation/types/RunningAppChannel.h"
#include "platform/widgetkit/DesktopAppChannel.h"
#include "support/FakeApp.h"
#include "support/PrivateBus.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kairu;

namespace {

const QString kBundle = QStringLiteral("com.example.kairu-channel");
// fakeApp() answers this one name with an error reply; each other name gets a normal reply.
const QString kRefused = QStringLiteral("RefusedAppIntent");

// QVERIFY in a helper returns only from the helper. A failure here is recorded against the running
// test, but the caller carries on with its next statement.
void writeExecutable(const QString& path, const QByteArray& text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    // The execute bit is added to the bits the file already has, because the shell must still be
    // able to read the script it runs.
    QVERIFY(file.setPermissions(file.permissions() | QFile::ExeOwner));
}

// The app's intents interface in miniature: records each intent it is asked to perform, one per line, and
// refuses one, as the app refuses a command the timer's state does not take.
test::FakeApp::Behaviour fakeApp()
{
    // The second lambda captures the names by value, since it is called long after this function
    // has returned.
    const IntentsBusNames names = IntentsBusNames::forBundleIdentifier(kBundle);
    return {names, QStringLiteral("PerformIntent"),
            [](const QDBusMessage& message) { return message.arguments().value(0).toString().toUtf8(); },
            [names](const QDBusMessage& message) {
                // Refusal is a D-Bus error, not a reply with a special text. The intent's name is
                // recorded in both cases, which lets a test tell a refused call from one that did
                // not arrive.
                return message.arguments().value(0).toString() == kRefused
                           ? message.createErrorReply(names.serviceName + QStringLiteral(".Error.Transition"),
                                                      QStringLiteral("Not now"))
                           : message.createReply(QString());
            },
            true};
}

} // namespace

class TestAppChannel : public QObject
{
    Q_OBJECT

private:
    // Declared before the bus, so it is destroyed after it: the service file and the records stay
    // on disk until the bus object is gone.
    QTemporaryDir m_dir;
    test::PrivateBus m_bus;
    IntentsBusNames m_names = IntentsBusNames::forBundleIdentifier(kBundle);
    QString m_appRecord;
    QString m_programRecord;

    AppChannelTarget target() const
    {
        return {QStringLiteral("kairu"), m_dir.filePath(QStringLiteral("kairu")), m_names.serviceName,
                m_names.objectPath, m_names.interfaceName};
    }

    // Runs the event loop until the future ends. False means either a false result or no result
    // within 20 seconds, while true needs a finished future that holds true.
    static bool finishedWith(QFuture<bool> future)
    {
        if (!QTest::qWaitFor([&] { return future.isFinished(); }, 20'000))
            return false;
        // Reached only once the future has finished, because result() on an unfinished one would
        // block this thread and its event loop.
        return future.result();
    }

private Q_SLOTS:
    // A skip here skips every test of the class, so the tests themselves need not ask whether the
    // daemon is installed.
    void initTestCase()
    {
        if (!test::PrivateBus::available())
            QSKIP("dbus-daemon is not installed");
        // Both paths are set before the service file and the script are written, since each of
        // those has its record's path written into it.
        m_appRecord = m_dir.filePath(QStringLiteral("app-record"));
        m_programRecord = m_dir.filePath(QStringLiteral("program-record"));
        const QString services = m_dir.filePath(QStringLiteral("services"));
        QVERIFY(QDir().mkpath(services));
        QVERIFY(test::writeFakeAppService(services, m_names.serviceName, m_appRecord));
        // The app's program as the channel starts it: its arguments, one per line, after their count.
        writeExecutable(
            target().program,
            QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '%1'\n").arg(m_programRecord).toUtf8());
        QVERIFY2(m_bus.startActivating(services), "dbus-daemon did not start");
    }

    // The first intent starts the app through the bus; later ones reach the same app.
    void intentsStartTheAppAndReachIt()
    {
        QDBusConnection bus = m_bus.connect(QStringLiteral("widgets"));
        // The app must not be running yet. Qt Test runs the slots in the order they are declared,
        // so a test that performs an intent on this bus has to stand after this one.
        QVERIFY(!bus.interface()->isServiceRegistered(m_names.serviceName).value());
        DesktopAppChannel channel(target(), bus);
        QVERIFY(finishedWith(channel.performIntent(QStringLiteral("TakeABreakAppIntent"))));
        QVERIFY(finishedWith(channel.performIntent(QStringLiteral("TogglePauseSessionAppIntent"))));
        // The whole record is compared: a single "started" line followed by two intents shows that
        // the second call did not start another app.
        QCOMPARE(test::recordedLines(m_appRecord),
                 (QStringList{QStringLiteral("started"), QStringLiteral("TakeABreakAppIntent"),
                              QStringLiteral("TogglePauseSessionAppIntent")}));
    }

    void refusedIntentEndsFalse()
    {
        DesktopAppChannel channel(target(), m_bus.connect(QStringLiteral("widgets")));
        // The expected warning has to be registered before the call that logs it, and the test
        // fails if it does not appear.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("did not perform RefusedAppIntent")));
        QVERIFY(!finishedWith(channel.performIntent(kRefused)));
        // Only the last line is checked, because the record also holds what earlier tests sent to
        // the same app.
        QCOMPARE(test::recordedLines(m_appRecord).last(), kRefused);
    }

    void noBusEndsFalseAtOnce()
    {
        // Nothing listens at this path, so the connection object exists but is not connected.
        const QDBusConnection none = QDBusConnection::connectToBus(
            QStringLiteral("unix:path=") + m_dir.filePath(QStringLiteral("no-bus")), QStringLiteral("none"));
        DesktopAppChannel channel(target(), none);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("No session bus")));
        const QFuture<bool> future = channel.performIntent(QStringLiteral("StopWorkingAppIntent"));
        // Checked without running the event loop: the future must already be finished when
        // performIntent() returns.
        QVERIFY(future.isFinished());
        QVERIFY(!future.result());
    }

    void linksReachTheProgramAsOneArgument_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::newRow("main screen") << QUrl(QStringLiteral("kairu://main"));
        // Unquoted in a shell command, the space and the semicolon would split this link and $(id)
        // would run a command.
        QTest::newRow("query with shell characters")
            << QUrl(QStringLiteral("kairu:///start?categoryId=a b;touch x&notes=$(id)"));
    }

    void linksReachTheProgramAsOneArgument()
    {
        QFETCH(QUrl, url);
        // The rows share one record file. Without the removal, a row could read what the row
        // before it left behind.
        QFile::remove(m_programRecord);
        DesktopAppChannel channel(target(), m_bus.connect(QStringLiteral("widgets")));
        QVERIFY(channel.openURL(url));
        QTRY_COMPARE(test::recordedLines(m_programRecord),
                     (QStringList{QStringLiteral("1"), url.toString(QUrl::FullyEncoded)}));
    }

    void otherSchemesAreRefused_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::newRow("web") << QUrl(QStringLiteral("https://example.com/main"));
        QTest::newRow("file") << QUrl(QStringLiteral("file:///etc/passwd"));
        // Begins with the accepted scheme, so a comparison by prefix alone would let it through.
        QTest::newRow("longer scheme") << QUrl(QStringLiteral("kairux://main"));
        QTest::newRow("no scheme") << QUrl(QStringLiteral("main"));
    }

    void otherSchemesAreRefused()
    {
        QFETCH(QUrl, url);
        QFile::remove(m_programRecord);
        DesktopAppChannel channel(target(), m_bus.connect(QStringLiteral("widgets")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Refused to open a link")));
        QVERIFY(!channel.openURL(url));
        // There is no event to wait for when nothing should happen, so a wrongly started program
        // gets 100 ms to leave a record.
        QTest::qWait(100);
        QVERIFY(!QFile::exists(m_programRecord));
    }

    void programPathFollowsTheEnvironment()
    {
        qputenv("KAIRU_APP_PROGRAM", target().program.toLocal8Bit());
        QCOMPARE(appProgramPath(), target().program);
        // The variable belongs to the whole process, so it is removed again. Without it the test
        // asks only for some non-empty path.
        qunsetenv("KAIRU_APP_PROGRAM");
        QVERIFY(!appProgramPath().isEmpty());
    }
};

int main(int argc, char** argv)
{
    // The bus starts this same binary as the app, and that run must end here, before the tests'
    // own application object is made. An empty result means an ordinary test run.
    if (const auto code = test::FakeApp::runIfAsked(argc, argv, fakeApp()))
        return *code;
    QCoreApplication app(argc, argv);
    TestAppChannel test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_appchannel.moc"
