/*
 * Tests the handover between two starts of the app through a local socket. The first to claim the
 * path becomes the running instance and listens; a later one sends it a one-line message and
 * learns that it was handed over. Both ends live in this process, so the tests either write raw
 * lines as a client or claim twice on the same path. Every test uses the same socket path, which
 * cleanup clears together with its lock file.
 */
#include "gui/kairu/SingleInstance.h"
#include "platform/time/Scheduler.h"

#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace kairu;
using Message = SingleInstance::Message;
using Claim = SingleInstance::Claim;

// Lets a Message be a data column, which QtTest keeps in a QVariant.
Q_DECLARE_METATYPE(kairu::SingleInstance::Message)

namespace {

const QString scheme = u"kairu"_qs;

Message openMessage(const QString& url)
{
    return {Message::Kind::open, QUrl(url)};
}

// A socket file whose listener is gone, as a killed instance leaves it.
void leaveStaleSocket(const QString& path)
{
    // Uses the system calls directly: bind creates the file and closing the descriptor does not
    // remove it, whereas a QLocalServer would tidy up after itself.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(fd >= 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = QFile::encodeName(path);
    // Strictly smaller, so a zero byte remains after the path in the zeroed address.
    QVERIFY(size_t(encoded.size()) < sizeof address.sun_path);
    std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
    QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    QVERIFY(QFileInfo::exists(path));
}

// The first start, with the requests it heard from later ones.
struct RunningInstance
{
    // Claims the path as it is built, so a test must check claim before relying on the rest. The
    // connected lambdas hold this object's address, so it has to stay where it was made.
    RunningInstance(const QString& socketPath, Scheduler& scheduler) : instance(socketPath, scheme, scheduler)
    {
        claim = instance.claim(Message{});
        QObject::connect(&instance, &SingleInstance::activateRequested,
                         [this] { requests << u"activate"_qs; });
        QObject::connect(&instance, &SingleInstance::openRequested,
                         [this](const QUrl& url) { requests << u"open "_qs + url.toString(); });
    }

    SingleInstance instance;
    Claim claim;
    QStringList requests;
};

} // namespace

// QtTest runs init and cleanup around each data row, so every row begins without a socket or lock
// file.
class TestSingleInstance : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { m_socketPath = m_folder.filePath(u"com.example.kairu.socket"_qs); }

    // What a start hands over: a link of the app's scheme as its first argument is opened, anything else
    // only activates.
    void messageFor_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Message>("expected");
        QTest::newRow("none") << QStringList{} << Message{};
        QTest::newRow("link") << QStringList{u"kairu:///start?categoryId=7"_qs}
                              << openMessage(u"kairu:///start?categoryId=7"_qs);
        // The scheme is matched whatever its case.
        QTest::newRow("scheme in capitals")
            << QStringList{u"KAIRU://analytics/week"_qs} << openMessage(u"KAIRU://analytics/week"_qs);
        // Only the first argument counts: a valid link in second place merely activates.
        QTest::newRow("link second") << QStringList{u"--verbose"_qs, u"kairu:///start"_qs} << Message{};
        QTest::newRow("other scheme") << QStringList{u"https://example.com"_qs} << Message{};
        QTest::newRow("file name") << QStringList{u"notes.txt"_qs} << Message{};
    }

    void messageFor()
    {
        QFETCH(QStringList, arguments);
        QFETCH(Message, expected);
        QCOMPARE(SingleInstance::messageFor(arguments, scheme), expected);
    }

    // A running instance answers each message on its own connection: known ones with "ok" and their
    // request, the rest with "refused" and nothing else.
    void messages_data()
    {
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QByteArray>("answer");
        // What the running instance should hear, or an empty string when it should hear nothing.
        QTest::addColumn<QString>("request");
        QTest::newRow("activate") << QByteArray("activate\n") << QByteArray("ok\n") << u"activate"_qs;
        QTest::newRow("open") << QByteArray("open kairu:///start?categoryId=7\n") << QByteArray("ok\n")
                              << u"open kairu:///start?categoryId=7"_qs;
        QTest::newRow("open, other scheme")
            << QByteArray("open https://example.com/\n") << QByteArray("refused\n") << QString();
        QTest::newRow("open, nothing") << QByteArray("open \n") << QByteArray("refused\n") << QString();
        QTest::newRow("unknown") << QByteArray("quit\n") << QByteArray("refused\n") << QString();
        QTest::newRow("longest line")
            << "open kairu:///" + QByteArray(SingleInstance::maxMessageBytes - 14, 'a') + '\n'
            << QByteArray("ok\n")
            << u"open kairu:///"_qs + QString(SingleInstance::maxMessageBytes - 14, u'a');
        QTest::newRow("one byte more")
            << "open kairu:///" + QByteArray(SingleInstance::maxMessageBytes - 13, 'a') + '\n'
            << QByteArray("refused\n") << QString();
        // Without a line end the instance cannot wait for one: it has to refuse once the limit is
        // passed.
        QTest::newRow("oversize, no line end")
            << QByteArray(SingleInstance::maxMessageBytes * 4, 'a') << QByteArray("refused\n") << QString();
    }

    void messages()
    {
        QFETCH(QByteArray, sent);
        QFETCH(QByteArray, answer);
        QFETCH(QString, request);
        QtScheduler scheduler;
        RunningInstance running(m_socketPath, scheduler);
        QCOMPARE(running.claim, Claim::first);

        QLocalSocket client;
        client.connectToServer(m_socketPath);
        QVERIFY(client.waitForConnected(5000));
        client.write(sent);
        QByteArray received;
        // The answer may come in pieces, so each try adds what has arrived. Retrying also runs the
        // event loop, which this client and the running instance share.
        QTRY_VERIFY((received += client.readAll()).endsWith('\n'));
        QCOMPARE(received, answer);
        // The instance closes the connection after its answer, so a client sends one message per
        // connection.
        QTRY_COMPARE(client.state(), QLocalSocket::UnconnectedState);
        QCOMPARE(running.requests, request.isEmpty() ? QStringList() : QStringList{request});
    }

    // A second start hands its message over and is done; the running one hears it.
    void secondStartHandsOver_data()
    {
        QTest::addColumn<Message>("message");
        QTest::addColumn<QString>("heard");
        QTest::newRow("activate") << Message{} << u"activate"_qs;
        QTest::newRow("open") << openMessage(u"kairu:///pause"_qs) << u"open kairu:///pause"_qs;
    }

    void secondStartHandsOver()
    {
        QFETCH(Message, message);
        QFETCH(QString, heard);
        QtScheduler scheduler;
        RunningInstance running(m_socketPath, scheduler);
        QCOMPARE(running.claim, Claim::first);

        SingleInstance second(m_socketPath, scheme, scheduler);
        QCOMPARE(second.claim(message), Claim::handedOver);
        // Compared without waiting: the running instance has heard the message by the time claim
        // returns.
        QCOMPARE(running.requests, QStringList{heard});
    }

    // An instance that died leaves its socket behind: the next start takes it over and then answers.
    void staleSocketIsTakenOver()
    {
        leaveStaleSocket(m_socketPath);
        QtScheduler scheduler;
        SingleInstance next(m_socketPath, scheme, scheduler);
        // The file exists but nobody listens behind it, so this start becomes the first instead of
        // handing over.
        QCOMPARE(next.claim(Message{}), Claim::first);
        QSignalSpy activated(&next, &SingleInstance::activateRequested);
        SingleInstance later(m_socketPath, scheme, scheduler);
        // Shows that the path taken over really works: a later start reaches the new listener.
        QCOMPARE(later.claim(Message{}), Claim::handedOver);
        QCOMPARE(activated.count(), 1);
    }

    // The socket is the user's alone.
    void socketIsPrivate()
    {
        QtScheduler scheduler;
        SingleInstance running(m_socketPath, scheme, scheduler);
        QCOMPARE(running.claim(Message{}), Claim::first);
        const QFileInfo socket(m_socketPath);
        QVERIFY(socket.exists());
        // The mask keeps the read and write bits of group and others, and none may be set. The
        // owner's bits are not looked at.
        QCOMPARE(socket.permissions() &
                     (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());
    }

    void cleanup()
    {
        // The folder lasts for all the tests, so a file left here would meet the next one as a
        // stale socket or lock.
        QFile::remove(m_socketPath);
        QFile::remove(m_socketPath + u".lock"_qs);
    }

private:
    QTemporaryDir m_folder;
    QString m_socketPath;
};

// Needs an event loop but no display, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestSingleInstance)
#include "test_singleinstance.moc"
