#pragma once

#include <QByteArray>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>
#include <optional>

class QLocalServer;
class QLocalSocket;

namespace kairu {

class Scheduler;

// One Kairu per user. The first start holds a lock and listens on a local socket that only the user can
// reach, named after the bundle identifier in the runtime folder; a later start hands its wish to it
// ("activate", or "open" with a link of the app's scheme) and ends. The socket and lock of an instance that
// died are taken over. A message is one line of at most `maxMessageBytes`; a longer or unknown one is
// refused.
class SingleInstance final : public QObject
{
    Q_OBJECT

public:
    static constexpr qsizetype maxMessageBytes = 4096;

    struct Message
    {
        enum class Kind { activate, open };
        Kind kind = Kind::activate;
        QUrl url;
        friend bool operator==(const Message&, const Message&) = default;
    };

    enum class Claim {
        first,      // this process runs the app
        handedOver, // the running instance took the message
        failed      // an instance runs but did not take the message
    };

    // `socketPath` is the socket's full path; the lock file lies beside it. `scheduler` times the hand-over.
    SingleInstance(QString socketPath, QString urlScheme, Scheduler& scheduler, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The bundle identifier in the user's runtime folder.
    static QString defaultSocketPath();
    // What a start with these arguments (without the program's name) hands over: "open" for a first argument
    // that is a link of the app's scheme, "activate" otherwise.
    static Message messageFor(const QStringList& arguments, const QString& urlScheme);
    static QByteArray encode(const Message& message);
    // The message of one line (without its line end); none for an unknown one or a link of another scheme.
    static std::optional<Message> decode(const QByteArray& line, const QString& urlScheme);

    // Becomes the running instance, or hands `message` to the one that runs.
    Claim claim(const Message& message);

Q_SIGNALS:
    void activateRequested();
    void openRequested(const QUrl& url);

private:
    bool listen();
    Claim handOver(const Message& message);
    void serve(QLocalSocket* connection);
    void answer(QLocalSocket* connection, const QByteArray& line);
    void refuse(QLocalSocket* connection, const char* why);

    QString m_socketPath;
    QString m_urlScheme;
    Scheduler& m_scheduler;
    QLockFile m_lock;
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace kairu
