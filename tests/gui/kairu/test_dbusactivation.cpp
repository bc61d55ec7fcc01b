// A call to the intents interface when Kairu does not run: a private bus whose service folder holds the
// build's service file starts the built program (offscreen, in the test's temporary XDG tree), which
// answers the first call.
#include "app/automation/types/IntentsBusNames.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

using namespace kairu;

namespace {

constexpr int startTimeout = 120'000; // a sanitizer build over a cold cache

QString servicesFolder()
{
    return qEnvironmentVariable("KAIRU_BINARY_DIR") + u"/share/dbus-1/services"_qs;
}

} // namespace

class TestDBusActivation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstCallStartsTheProgram();
};

void TestDBusActivation::firstCallStartsTheProgram()
{
    if (QStandardPaths::findExecutable(u"dbus-daemon"_qs).isEmpty())
        QSKIP("dbus-daemon is not installed (scripts/install-deps.sh installs it)");
    const IntentsBusNames names = IntentsBusNames::ofRunningBundle();
    QVERIFY2(QFile::exists(servicesFolder() + u'/' + names.serviceName + u".service"_qs),
             qPrintable(servicesFolder()));

    QTemporaryDir dir;
    QFile config(dir.filePath(u"bus.conf"_qs));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write(
        QStringLiteral(R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <servicedir>%2</servicedir>
  <limit name="service_start_timeout">%3</limit>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)")
            .arg(dir.path(), servicesFolder())
            .arg(startTimeout)
            .toUtf8());
    config.close();

    // The started program inherits the daemon's environment: offscreen, in the test's XDG tree.
    QProcess daemon;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen"_qs);
    daemon.setProcessEnvironment(environment);
    daemon.start(u"dbus-daemon"_qs,
                 {u"--config-file="_qs + config.fileName(), u"--nofork"_qs, u"--print-address=1"_qs});
    QVERIFY(daemon.waitForStarted());
    QVERIFY(daemon.waitForReadyRead(10'000));
    const QString address = QString::fromUtf8(daemon.readLine()).trimmed();
    QDBusConnection bus = QDBusConnection::connectToBus(address, u"caller"_qs);
    QVERIFY(bus.isConnected());
    QVERIFY(!bus.interface()->isServiceRegistered(names.serviceName).value());

    QDBusMessage call = QDBusMessage::createMethodCall(names.serviceName, names.objectPath,
                                                       names.interfaceName, u"TogglePauseSession"_qs);
    const QDBusMessage reply = bus.call(call, QDBus::Block, startTimeout);
    // Nothing runs in the new process, so the timer refuses: the program itself answered.
    QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
    QCOMPARE(reply.errorName(), names.serviceName + u".Error.Transition"_qs);

    const uint pid = bus.interface()->servicePid(names.serviceName).value();
    QVERIFY(pid > 0);
    ::kill(pid_t(pid), SIGTERM);
    QTRY_VERIFY_WITH_TIMEOUT(!bus.interface()->isServiceRegistered(names.serviceName).value(), startTimeout);
    daemon.terminate();
    daemon.waitForFinished();
}

QTEST_MAIN(TestDBusActivation)
#include "test_dbusactivation.moc"
