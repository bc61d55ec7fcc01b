/*
 * Decides by a lock file which start runs the app, and carries one message from a later start to
 * it over a local socket. The holder of the lock listens, reads one line per connection, answers
 * it and emits a signal. A later start connects, sends its line and waits in a local event loop
 * for the answer, with retries and a time limit. Both sides share encode(), decode() and the
 * answer words, so a change to the format concerns old and new processes alike.
 */
#include "gui/kairu/SingleInstance.h"

#include "Environment/AppConstant.h"
#include "platform/time/Scheduler.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QStandardPaths>

namespace kairu {

namespace {
Q_LOGGING_CATEGORY(lcInstance, "kairu.instance")

const QByteArray activateWord = QByteArrayLiteral("activate");
const QByteArray openWord = QByteArrayLiteral("open ");
const QByteArray okAnswer = QByteArrayLiteral("ok\n");
const QByteArray refusedAnswer = QByteArrayLiteral("refused\n");

// A start that finds the lock taken while the running instance is still opening its socket tries again
// for a while; the whole hand-over gives up after a few seconds.
constexpr auto connectRetry = std::chrono::milliseconds(100);
// The first try counts: 30 failures in a row mean 29 pauses of 100 ms, about 2.9 s, which fits
// within the 5 s limit below.
constexpr int connectAttempts = 30;
constexpr auto handOverTimeout = std::chrono::seconds(5);

std::optional<QUrl> linkOfScheme(const QString& text, const QString& urlScheme)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().compare(urlScheme, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return url;
}
} // namespace

// The lock's path is made from m_socketPath, not from the moved-out parameter, so m_socketPath
// must stay declared before m_lock.
SingleInstance::SingleInstance(QString socketPath, QString urlScheme, Scheduler& scheduler, QObject* parent)
    : QObject(parent), m_socketPath(std::move(socketPath)), m_urlScheme(std::move(urlScheme)),
      m_scheduler(scheduler), m_lock(m_socketPath + QStringLiteral(".lock"))
{
    // Only an instance that died leaves its lock behind; age alone never makes it stale.
    m_lock.setStaleLockTime(0);
}

// Defined here because the unique_ptr needs the complete QLocalServer, which the header only
// declares.
SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultSocketPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation))
        .filePath(AppConstant::bundleIdentifier() + QStringLiteral(".socket"));
}

SingleInstance::Message SingleInstance::messageFor(const QStringList& arguments, const QString& urlScheme)
{
    if (!arguments.isEmpty())
        if (const auto url = linkOfScheme(arguments.first(), urlScheme))
            return {Message::Kind::open, *url};
    return {};
}

QByteArray SingleInstance::encode(const Message& message)
{
    // The encoded form has no raw line break, so the '\n' added here is the only one and marks the
    // end.
    if (message.kind == Message::Kind::open)
        return openWord + message.url.toEncoded() + '\n';
    return activateWord + '\n';
}

// "activate" must match the whole line, so "activate now" gives none. A link is checked against
// the scheme again here, whatever the sender has checked.
std::optional<SingleInstance::Message> SingleInstance::decode(const QByteArray& line,
                                                              const QString& urlScheme)
{
    if (line == activateWord)
        return Message{};
    if (!line.startsWith(openWord))
        return std::nullopt;
    if (const auto url = linkOfScheme(QString::fromUtf8(line.mid(openWord.size())), urlScheme))
        return Message{Message::Kind::open, *url};
    return std::nullopt;
}

SingleInstance::Claim SingleInstance::claim(const Message& message)
{
    if (m_lock.tryLock(0))
        return listen() ? Claim::first : Claim::failed;
    // LockFailedError means that another process holds the lock. With other errors, such as a
    // folder that cannot be written, there may be nobody to hand the message to.
    if (m_lock.error() != QLockFile::LockFailedError) {
        qCWarning(lcInstance).noquote() << "Cannot lock" << m_lock.fileName();
        return Claim::failed;
    }
    return handOver(message);
}

bool SingleInstance::listen()
{
    // The lock is ours, so a socket left there belongs to an instance that died.
    QLocalServer::removeServer(m_socketPath);
    m_server = std::make_unique<QLocalServer>();
    // Must be set before listen(), which creates the socket with these access rights.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_socketPath)) {
        qCWarning(lcInstance).noquote()
            << "Cannot listen on" << m_socketPath << ":" << m_server->errorString();
        return false;
    }
    connect(m_server.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* connection = m_server->nextPendingConnection())
            serve(connection);
    });
    return true;
}

void SingleInstance::serve(QLocalSocket* connection)
{
    // The socket itself is the receiver here, so the disconnect(this) in answer() and refuse()
    // leaves this connection in place and the socket is still deleted.
    connect(connection, &QLocalSocket::disconnected, connection, &QObject::deleteLater);
    connect(connection, &QLocalSocket::readyRead, this, [this, connection] {
        // Peeking leaves an unfinished line in the buffer for the next readyRead. The one byte
        // more is for the line end: 4096 bytes and a '\n' at index 4096 pass, while 4097 bytes
        // without one are refused.
        const qsizetype end = connection->peek(maxMessageBytes + 1).indexOf('\n');
        if (end < 0) {
            if (connection->bytesAvailable() > maxMessageBytes)
                refuse(connection, "too long");
            return;
        }
        QByteArray line = connection->read(end + 1);
        line.chop(1);
        answer(connection, line);
    });
}

void SingleInstance::answer(QLocalSocket* connection, const QByteArray& line)
{
    // One message per connection.
    connection->disconnect(this);
    const auto message = decode(line, m_urlScheme);
    if (!message) {
        refuse(connection, "unknown");
        return;
    }
    // The answer goes out before the signal, so the waiting start does not depend on how long the
    // receivers take. disconnectFromServer() still sends what is written.
    connection->write(okAnswer);
    connection->disconnectFromServer();
    if (message->kind == Message::Kind::open)
        Q_EMIT openRequested(message->url);
    else
        Q_EMIT activateRequested();
}

void SingleInstance::refuse(QLocalSocket* connection, const char* why)
{
    qCWarning(lcInstance) << "A message from another start was refused:" << why;
    connection->disconnect(this);
    connection->write(refusedAnswer);
    connection->disconnectFromServer();
}

// Turns the asynchronous exchange into one blocking call by running an event loop of its own,
// since the application's loop has not started yet.
SingleInstance::Claim SingleInstance::handOver(const Message& message)
{
    QLocalSocket socket;
    QEventLoop loop;
    bool finished = false;
    const auto finish = [&] {
        finished = true;
        loop.quit();
    };
    QByteArray reply;
    int attempts = 0;
    Cancellable retry;
    connect(&socket, &QLocalSocket::connected, &loop, [&] { socket.write(encode(message)); });
    connect(&socket, &QLocalSocket::readyRead, &loop, [&] {
        reply += socket.readAll();
        // Anything longer than the three bytes of "ok\n" can no longer be a yes, so there is no
        // need to wait for its line end.
        if (reply.contains('\n') || reply.size() > okAnswer.size())
            finish();
    });
    connect(&socket, &QLocalSocket::errorOccurred, &loop, [&](QLocalSocket::LocalSocketError error) {
        const bool notListeningYet =
            error == QLocalSocket::ServerNotFoundError || error == QLocalSocket::ConnectionRefusedError;
        if (notListeningYet && ++attempts < connectAttempts) {
            retry = m_scheduler.after(connectRetry, [&] { socket.connectToServer(m_socketPath); });
            return;
        }
        finish();
    });
    {
        const Cancellable timeout = m_scheduler.after(handOverTimeout, finish);
        socket.connectToServer(m_socketPath);
        // Connecting can fail at once and call finish() before the loop runs. A quit() then has no
        // effect, and exec() would wait for an end that has already come.
        if (!finished)
            loop.exec();
        // The callbacks of both timers refer to locals of this function, so neither may fire after
        // it returns.
        retry.cancel();
    }
    // The timers let go above are deleted later; the program ends before a loop would get to it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Picks up bytes that arrived together with the end of the connection, when the error handler
    // finished first.
    reply += socket.readAll();
    if (reply == okAnswer)
        return Claim::handedOver;
    qCWarning(lcInstance).noquote() << "The running Kairu did not take the message:"
                                    << (reply.isEmpty() ? QStringLiteral("no answer")
                                                        : QString::fromUtf8(reply.trimmed()));
    return Claim::failed;
}

} // namespace kairu
