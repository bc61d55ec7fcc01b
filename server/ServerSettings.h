#pragma once

#include <QString>
#include <QStringList>
#include <chrono>
#include <tl/expected.hpp>

class QCommandLineParser;

namespace kairu::server {

// Everything an operator may choose. Nothing secret is built in: keys are made at random in the data folder.
struct ServerSettings
{
    QString dataFolder;
    // 0: the port of the previous run on this data folder, or any free port on the first run.
    quint16 httpPort = 0;
    quint16 websocketPort = 0;
    // The newsletters "/newsletters" offers, in this order.
    QStringList newsletterVariants{QStringLiteral("weekly"), QStringLiteral("product_updates")};
    std::chrono::seconds accessTokenLifetime{3600};
    std::chrono::seconds refreshTokenLifetime{30 * 24 * 3600};
    std::chrono::seconds codeLifetime{600};
    // The app's URL scheme: the Slack registration page sends the browser back to "<scheme>://slack/auth".
    QString slackCallbackScheme = QStringLiteral("kairu");
    std::chrono::seconds slackCodeLifetime{600};
    // After this many wrong codes from one address, logins from it are refused for `lockoutDuration`.
    int maxWrongCodes = 5;
    std::chrono::seconds lockoutDuration{900};
    // The largest HTTP body and websocket message taken in: the app's own limit.
    qint64 maxMessageBytes = 104'857'600;
    // A reply carries at most this many new events; the device fetches the rest with its next exchange.
    int maxEventsPerReply = 5000;
    // PBKDF2-HMAC-SHA256 rounds over a one-time code.
    int codeHashIterations = 20'000;
    std::chrono::seconds handshakeTimeout{10};
};

// The command-line options of kairu-server, for `--help` and parsing.
void addServerOptions(QCommandLineParser& parser);
tl::expected<ServerSettings, QString> serverSettingsFromParser(const QCommandLineParser& parser);
// Parses a whole command line (the program name first).
tl::expected<ServerSettings, QString> serverSettingsFromArguments(const QStringList& arguments);

} // namespace kairu::server
