/*
 * Checks that a TimeZoneWatcher emits timeZoneChanged when the zone really changes and stays
 * silent otherwise, through each of its two sources. One test swaps a symbolic link in a temporary
 * folder and gives the watcher no usable bus. The other sends PropertiesChanged signals over a
 * private D-Bus daemon between two connections, one playing timedated and one the application.
 * Proving silence is the harder half: the link test waits a fixed time, while the bus test sends a
 * marker after the message under test. The daemon and the folder are shared by the rows, and
 * init() resets the link before each.
 */
#include "support/PrivateBus.h"

#include "platform/workspace/TimeZoneWatcher.h"

#include <QDBusMessage>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>

using namespace kairu;
using namespace kairu::test;

namespace {

// Hears the marker that closes a row's messages.
class MarkerListener final : public QObject
{
    Q_OBJECT

public:
    bool seen = false;

public Q_SLOTS:
    void onPropertiesChanged(const QString&, const QVariantMap& changed, const QStringList&)
    {
        // The message under test reaches this slot too and leaves the flag false, because it has
        // no Marker entry. Once set, the flag stays set, so QTRY_VERIFY can poll it.
        seen = seen || changed.contains(u"Marker"_qs);
    }
};

} // namespace

class TestTimeZoneWatcher : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // A skip in initTestCase() skips the whole class, so the link rows do not run without
        // dbus-daemon either, though they need no bus.
        if (!test::PrivateBus::available())
            QSKIP("dbus-daemon is not installed (scripts/install-deps.sh installs it)");
        QVERIFY2(m_bus.start(), "dbus-daemon did not start");
    }

    void init()
    {
        m_link = m_folder.filePath(u"localtime"_qs);
        // QFile::link() does not replace an existing file, so the link left by the previous row
        // has to go first. Each row then starts from UTC, which "same zone again" relies on.
        QFile::remove(m_link);
        QVERIFY(QFile::link(u"/usr/share/zoneinfo/UTC"_qs, m_link));
    }

    // Only a new zone behind the local-time link counts, however the link was replaced.
    void localTimeLink_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("signals");
        QTest::newRow("new zone") << u"Europe/Berlin"_qs << 1;
        QTest::newRow("same zone again") << u"UTC"_qs << 0;
        QTest::newRow("another file in the folder") << QString() << 0;
    }

    void localTimeLink()
    {
        QFETCH(QString, change);
        QFETCH(int, signals);
        // No connection named "none" is opened here, so this one is not connected and a signal can
        // come from the link alone.
        TimeZoneWatcher watcher(QDBusConnection(u"none"_qs), m_link);
        watcher.start();
        // The spy is attached after start(), so whatever start() might emit while reading the
        // first zone is not counted.
        QSignalSpy changed(&watcher, &TimeZoneWatcher::timeZoneChanged);
        if (change.isEmpty()) {
            // The file is closed at the end of this block, so the folder has seen both its
            // creation and its write before the wait below begins.
            QFile other(m_folder.filePath(u"adjtime"_qs));
            QVERIFY(other.open(QIODevice::WriteOnly));
            other.write("0.0 0 0.0\n");
        } else {
            relink(change);
        }
        // With 0 expected, QTRY_COMPARE would succeed at once and prove nothing, so those rows
        // depend on the wait below. With 1 expected, the same wait catches a second, surplus
        // signal.
        if (signals > 0)
            QTRY_COMPARE(changed.count(), signals);
        // The folder's watcher may report late; what is not heard by then is not heard.
        QTest::qWait(200);
        QCOMPARE(changed.count(), signals);
    }

    // timedated's announcement of its Timezone property.
    void timedated_data()
    {
        QTest::addColumn<QString>("interface");
        QTest::addColumn<QVariantMap>("changed");
        QTest::addColumn<QStringList>("invalidated");
        QTest::addColumn<int>("signals");
        const QString timedate = u"org.freedesktop.timedate1"_qs;
        QTest::newRow("zone changed")
            << timedate << QVariantMap{{u"Timezone"_qs, u"Asia/Tokyo"_qs}} << QStringList{} << 1;
        QTest::newRow("zone invalidated") << timedate << QVariantMap{} << QStringList{u"Timezone"_qs} << 1;
        QTest::newRow("other property") << timedate << QVariantMap{{u"NTP"_qs, true}} << QStringList{} << 0;
        // The message still travels as PropertiesChanged on timedate1's path; just its first
        // argument differs. A watcher that ignored that argument would count 1 here instead of 0.
        QTest::newRow("other interface")
            << u"org.example.Other"_qs << QVariantMap{{u"Timezone"_qs, u"UTC"_qs}} << QStringList{} << 0;
    }

    void timedated()
    {
        QFETCH(QString, interface);
        QFETCH(QVariantMap, changed);
        QFETCH(QStringList, invalidated);
        QFETCH(int, signals);
        QDBusConnection timedateBus = m_bus.connect(u"timedated"_qs);
        QVERIFY(timedateBus.registerService(u"org.freedesktop.timedate1"_qs));
        QDBusConnection appBus = m_bus.connect(u"app"_qs);
        TimeZoneWatcher watcher(appBus, m_link);
        MarkerListener marker;
        // The marker listens on the same connection and to the same signal as the watcher, so both
        // depend on one stream of messages. It is connected before anything is sent.
        QVERIFY(appBus.connect(u"org.freedesktop.timedate1"_qs, u"/org/freedesktop/timedate1"_qs,
                               u"org.freedesktop.DBus.Properties"_qs, u"PropertiesChanged"_qs, &marker,
                               SLOT(onPropertiesChanged(QString, QVariantMap, QStringList))));
        watcher.start();
        QSignalSpy spy(&watcher, &TimeZoneWatcher::timeZoneChanged);
        QDBusMessage announcement = QDBusMessage::createSignal(
            u"/org/freedesktop/timedate1"_qs, u"org.freedesktop.DBus.Properties"_qs, u"PropertiesChanged"_qs);
        announcement << interface << changed << invalidated;
        QVERIFY(timedateBus.send(announcement));
        // A marker follows on the same connection, which delivers in order: once it arrived, so had the
        // first.
        QDBusMessage last = QDBusMessage::createSignal(
            u"/org/freedesktop/timedate1"_qs, u"org.freedesktop.DBus.Properties"_qs, u"PropertiesChanged"_qs);
        last << u"org.freedesktop.timedate1"_qs << QVariantMap{{u"Marker"_qs, true}} << QStringList{};
        QVERIFY(timedateBus.send(last));
        QTRY_VERIFY(marker.seen);
        // The marker's slot may run before the watcher's work for earlier messages is done, so
        // events still pending are handled before counting.
        QCoreApplication::processEvents();
        QCOMPARE(spy.count(), signals);
        // The next row registers this name again from its own timedateBus.
        timedateBus.unregisterService(u"org.freedesktop.timedate1"_qs);
    }

private:
    // As timedated does it: a new link moved over the old one.
    void relink(const QString& zone)
    {
        // The new link is made in the same folder, hence on the same file system, as rename()
        // needs. The rename replaces the old link in one step, so there is no moment at which the
        // watched path is missing.
        const QString fresh = m_link + u".new"_qs;
        QVERIFY(QFile::link(u"/usr/share/zoneinfo/"_qs + zone, fresh));
        QCOMPARE(::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(m_link).constData()), 0);
    }

    PrivateBus m_bus;
    QTemporaryDir m_folder;
    QString m_link;
};

QTEST_GUILESS_MAIN(TestTimeZoneWatcher)
#include "test_timezonewatcher.moc"
