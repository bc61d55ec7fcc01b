/*
 * Tests LogindSleepSource against a fake logind that lives in the same process but is reached over
 * a private D-Bus daemon. The source's Inhibit call runs the fake's slot, which hands out one end
 * of a pipe as the hold; PrepareForSleep signals travel back the other way. Both directions need
 * the event loop, so results are polled for with the QTRY macros. init and cleanup give each test
 * row a fresh fake, so its record of calls starts empty.
 */
#include "support/PrivateBus.h"

#include "platform/workspace/LogindSleepSource.h"

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QSignalSpy>
#include <QtTest>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

using namespace kairu;
using namespace kairu::test;

namespace {

// logind's manager as far as sleep goes: each inhibitor handed out is a pipe whose other end it keeps, so
// it sees when the inhibitor is let go.
class FakeLogind final : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

public:
    ~FakeLogind() override
    {
        for (int fd : m_keptEnds)
            ::close(fd);
    }

    QStringList inhibits;
    bool namesWhoAndWhy = true;

    // Whether the newest inhibitor is still held by someone.
    bool held() const
    {
        if (m_keptEnds.isEmpty())
            return false;
        char byte;
        // The pipe is non-blocking and nothing is written to it. While a copy of the other end is
        // open, read fails with EAGAIN; once the last copy is closed it returns 0 for end of file,
        // and the result is false.
        return ::read(m_keptEnds.last(), &byte, 1) < 0 && errno == EAGAIN;
    }

public Q_SLOTS:
    QDBusUnixFileDescriptor Inhibit(const QString& what, const QString& who, const QString& why,
                                    const QString& mode)
    {
        inhibits << what + u' ' + mode;
        namesWhoAndWhy = namesWhoAndWhy && !who.isEmpty() && !why.isEmpty();
        int fds[2];
        if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0)
            qFatal("pipe2 failed");
        m_keptEnds << fds[0];
        // QDBusUnixFileDescriptor duplicates the descriptor it is given, so the local copy of the
        // write end is closed next. Left open, it would keep the pipe alive and held() would stay
        // true after the source had let go.
        QDBusUnixFileDescriptor handedOut(fds[1]);
        ::close(fds[1]);
        return handedOut;
    }

Q_SIGNALS:
    void PrepareForSleep(bool start);

private:
    QList<int> m_keptEnds;
};

int infoLinesOf(const QStringList& log, const QString& category)
{
    return int(log.filter(category + u':').size());
}

// A Qt message handler is a plain function with no user pointer, so it finds its list through this
// global. While it is null, capture drops messages.
QStringList* capturedLog = nullptr;

void capture(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    if (capturedLog)
        *capturedLog << QString::fromUtf8(context.category) + u": "_qs + message;
}

} // namespace

class TestLogindSleepSource : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (!test::PrivateBus::available())
            QSKIP("dbus-daemon is not installed (scripts/install-deps.sh installs it)");
        QVERIFY2(m_bus.start(), "dbus-daemon did not start");
    }

    void init()
    {
        m_logindBus = m_bus.connect(u"logind"_qs);
        QVERIFY(m_logindBus.isConnected());
        m_logind = std::make_unique<FakeLogind>();
        QVERIFY(m_logindBus.registerService(u"org.freedesktop.login1"_qs));
        QVERIFY(
            m_logindBus.registerObject(u"/org/freedesktop/login1"_qs, m_logind.get(),
                                       QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
    }

    void cleanup()
    {
        // The object leaves the bus before it is destroyed, and the name is given up so that the
        // next init can register it on another connection.
        m_logindBus.unregisterObject(u"/org/freedesktop/login1"_qs);
        m_logindBus.unregisterService(u"org.freedesktop.login1"_qs);
        m_logind.reset();
    }

    // Watching holds sleep back; allowing lets it go; the wake takes the hold again.
    void delayAcrossSleepAndWake()
    {
        LogindSleepSource source(m_bus.connect(u"app"_qs));
        QSignalSpy willSleep(&source, &SleepSource::willSleep);
        QSignalSpy didWake(&source, &SleepSource::didWake);
        source.start();
        QTRY_VERIFY(source.holdsSleepDelay());
        QCOMPARE(m_logind->inhibits, QStringList{u"sleep delay"_qs});
        QVERIFY(m_logind->namesWhoAndWhy);
        QVERIFY(m_logind->held());

        Q_EMIT m_logind->PrepareForSleep(true);
        QTRY_COMPARE(willSleep.count(), 1);
        QVERIFY(m_logind->held()); // until the app says so
        source.allowSleep();
        QVERIFY(!source.holdsSleepDelay());
        QTRY_VERIFY(!m_logind->held());

        Q_EMIT m_logind->PrepareForSleep(false);
        QTRY_COMPARE(didWake.count(), 1);
        QTRY_VERIFY(source.holdsSleepDelay());
        // allowSleep closed the first pipe, so the wake has to ask for a second one, and held()
        // looks at the newest.
        QCOMPARE(m_logind->inhibits.size(), 2);
        QVERIFY(m_logind->held());
        QCOMPARE(willSleep.count(), 1);
    }

    // Stopping lets the hold go and hears nothing more, even when the answer to the hold comes late.
    void stop_data()
    {
        QTest::addColumn<bool>("beforeTheAnswer");
        QTest::newRow("after the hold") << false;
        QTest::newRow("before the answer") << true;
    }

    void stop()
    {
        QFETCH(bool, beforeTheAnswer);
        LogindSleepSource source(m_bus.connect(u"app"_qs));
        QSignalSpy willSleep(&source, &SleepSource::willSleep);
        source.start();
        // In the second row stop follows start with no turn of the event loop between them, so the
        // fake cannot have answered yet. The hold then arrives after stop and must be released on
        // arrival.
        if (!beforeTheAnswer)
            QTRY_VERIFY(source.holdsSleepDelay());
        source.stop();
        // held() is also false before a hold has been handed out, so the call itself is awaited
        // first.
        QTRY_COMPARE(m_logind->inhibits.size(), 1);
        QTRY_VERIFY(!m_logind->held());
        QVERIFY(!source.holdsSleepDelay());
        Q_EMIT m_logind->PrepareForSleep(true);
        QTest::qWait(50);
        QCOMPARE(willSleep.count(), 0);
    }

    // Without a bus, or without logind on it, sleep is not watched, and that is said once.
    void inert_data()
    {
        QTest::addColumn<bool>("withBus");
        QTest::newRow("no bus") << false;
        QTest::newRow("no logind") << true;
    }

    void inert()
    {
        QFETCH(bool, withBus);
        cleanup(); // logind leaves the bus
        QStringList log;
        capturedLog = &log;
        const QtMessageHandler previous = qInstallMessageHandler(capture);
        {
            LogindSleepSource source(withBus ? m_bus.connect(u"app"_qs) : QDBusConnection(u"none"_qs));
            source.start();
            QTRY_COMPARE(infoLinesOf(log, u"kairu.sleep"_qs), 1);
            // A second start must not repeat the message. The count is taken again after this
            // block, so anything the source logs while being destroyed is included.
            source.stop();
            source.start();
            QTest::qWait(50);
            QVERIFY(!source.holdsSleepDelay());
        }
        qInstallMessageHandler(previous);
        capturedLog = nullptr;
        QCOMPARE(infoLinesOf(log, u"kairu.sleep"_qs), 1);
        QVERIFY(log.filter(u"kairu.sleep"_qs).first().contains(u"not watched"_qs));
        // Brings back the fake that the direct cleanup call removed, since QtTest runs cleanup
        // again after this row.
        init();
    }

private:
    PrivateBus m_bus;
    // QDBusConnection has no default constructor, so an unconnected name fills the member until
    // init assigns a real connection.
    QDBusConnection m_logindBus{u"unset"_qs};
    std::unique_ptr<FakeLogind> m_logind;
};

QTEST_GUILESS_MAIN(TestLogindSleepSource)
#include "test_logindsleepsource.moc"
