/*
 * Declares the command-line options and turns parsed arguments into checked settings. Defaults
 * come from a default-built settings object and are handed to the parser as text, so given and
 * default values take the same path through the checks. The first problem found ends the work with
 * a message for the operator, and no partly filled settings are returned. The options must be
 * added to a parser before it parses and before settings are read from it.
 */
#include "server/ServerSettings.h"

#include <QCommandLineParser>
#include <QRegularExpression>
#include <QStandardPaths>

namespace kairu::server {
namespace {

const QString dataOption = QStringLiteral("data");
const QString httpPortOption = QStringLiteral("http-port");
const QString websocketPortOption = QStringLiteral("ws-port");
const QString newslettersOption = QStringLiteral("newsletters");
const QString accessLifetimeOption = QStringLiteral("access-token-lifetime");
const QString refreshLifetimeOption = QStringLiteral("refresh-token-lifetime");
const QString codeLifetimeOption = QStringLiteral("code-lifetime");
const QString maxEventsOption = QStringLiteral("max-events-per-reply");
const QString slackSchemeOption = QStringLiteral("slack-callback-scheme");

// Reads one option as a whole number within min and max, both included. Text that is no number, an
// empty value and an out-of-range value share one message: "--http-port 70000" gives "--http-port
// takes a whole number from 0 to 65535".
tl::expected<qint64, QString> number(const QCommandLineParser& parser, const QString& option, qint64 min,
                                     qint64 max)
{
    bool ok = false;
    const qint64 value = parser.value(option).toLongLong(&ok);
    if (!ok || value < min || value > max)
        return tl::unexpected(
            QStringLiteral("--%1 takes a whole number from %2 to %3").arg(option).arg(min).arg(max));
    return value;
}

} // namespace

void addServerOptions(QCommandLineParser& parser)
{
    parser.setApplicationDescription(
        QStringLiteral("Kairu's stand-in account and sync server, on 127.0.0.1."));
    parser.addHelpOption();
    // Defaults are read from ServerSettings, so the help text and the struct cannot drift apart.
    // The data folder has no default here; its fallback is worked out when the settings are read.
    parser.addOptions({
        {dataOption, QStringLiteral("Folder of the database and the outbox."), QStringLiteral("folder")},
        {httpPortOption, QStringLiteral("HTTP API port (0: the previous run's, else any free one)."),
         QStringLiteral("port"), QStringLiteral("0")},
        {websocketPortOption, QStringLiteral("Websocket port (0: the previous run's, else any free one)."),
         QStringLiteral("port"), QStringLiteral("0")},
        {newslettersOption, QStringLiteral("Newsletter variants, comma-separated."),
         QStringLiteral("variants"), ServerSettings{}.newsletterVariants.join(u',')},
        {accessLifetimeOption, QStringLiteral("Seconds an access token lives."), QStringLiteral("seconds"),
         QString::number(ServerSettings{}.accessTokenLifetime.count())},
        {refreshLifetimeOption, QStringLiteral("Seconds a refresh token lives."), QStringLiteral("seconds"),
         QString::number(ServerSettings{}.refreshTokenLifetime.count())},
        {codeLifetimeOption, QStringLiteral("Seconds a one-time code lives."), QStringLiteral("seconds"),
         QString::number(ServerSettings{}.codeLifetime.count())},
        {maxEventsOption, QStringLiteral("Most new events in one sync reply."), QStringLiteral("count"),
         QString::number(ServerSettings{}.maxEventsPerReply)},
        {slackSchemeOption, QStringLiteral("URL scheme the Slack registration returns to."),
         QStringLiteral("scheme"), ServerSettings{}.slackCallbackScheme},
    });
}

// Expects a parser that was set up by addServerOptions() and has already parsed.
tl::expected<ServerSettings, QString> serverSettingsFromParser(const QCommandLineParser& parser)
{
    // Fields without an option, such as the lockout and the PBKDF2 rounds, keep the struct's
    // defaults.
    ServerSettings settings;
    settings.dataFolder = parser.isSet(dataOption)
                              ? parser.value(dataOption)
                              : QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                                    QStringLiteral("/kairu-server");
    // Reached with an empty value only when --data was given one, since the fallback always ends
    // in "/kairu-server".
    if (settings.dataFolder.isEmpty())
        return tl::unexpected(QStringLiteral("--data needs a folder"));

    const auto httpPort = number(parser, httpPortOption, 0, 65535);
    const auto websocketPort = number(parser, websocketPortOption, 0, 65535);
    // Lifetimes start at 1 second, so 0 is refused and cannot mean "no expiry". The upper bounds
    // are 365 days for access tokens, 3650 days for refresh tokens and one day for codes.
    const auto accessLifetime = number(parser, accessLifetimeOption, 1, 365LL * 24 * 3600);
    const auto refreshLifetime = number(parser, refreshLifetimeOption, 1, 10LL * 365 * 24 * 3600);
    const auto codeLifetime = number(parser, codeLifetimeOption, 1, 24 * 3600);
    const auto maxEvents = number(parser, maxEventsOption, 1, 1'000'000);
    // All six are checked before any is dereferenced below. When several are wrong, the first in
    // this order is reported.
    for (const auto* value :
         {&httpPort, &websocketPort, &accessLifetime, &refreshLifetime, &codeLifetime, &maxEvents})
        if (!*value)
            return tl::unexpected(value->error());
    // The range check up to 65535 makes the narrowing to 16 bits lossless.
    settings.httpPort = quint16(*httpPort);
    settings.websocketPort = quint16(*websocketPort);
    // Both may be 0, because 0 asks for a port to be picked and is not a port itself.
    if (settings.httpPort != 0 && settings.httpPort == settings.websocketPort)
        return tl::unexpected(QStringLiteral("--http-port and --ws-port must differ"));
    settings.accessTokenLifetime = std::chrono::seconds(*accessLifetime);
    settings.refreshTokenLifetime = std::chrono::seconds(*refreshLifetime);
    settings.codeLifetime = std::chrono::seconds(*codeLifetime);
    settings.maxEventsPerReply = int(*maxEvents);

    // A scheme as RFC 3986 has it, so the callback address is always a URL.
    static const QRegularExpression schemeSyntax(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*$"));
    // An empty value fails as well, because the pattern needs a leading letter; "my_app" fails on
    // the underscore.
    settings.slackCallbackScheme = parser.value(slackSchemeOption);
    if (!schemeSyntax.match(settings.slackCallbackScheme).hasMatch())
        return tl::unexpected(QStringLiteral("--%1 takes a URL scheme").arg(slackSchemeOption));

    // The built-in list goes first, or it would be merged with the operator's. The parser supplies
    // it again when the option is absent.
    settings.newsletterVariants.clear();
    // Keeps the order of first mention and drops blanks and repeats: "a, b,,a" gives "a" and "b".
    // An empty value leaves no newsletters at all.
    for (const QString& variant : parser.value(newslettersOption).split(u',', Qt::SkipEmptyParts)) {
        const QString trimmed = variant.trimmed();
        if (!trimmed.isEmpty() && !settings.newsletterVariants.contains(trimmed))
            settings.newsletterVariants.append(trimmed);
    }
    return settings;
}

tl::expected<ServerSettings, QString> serverSettingsFromArguments(const QStringList& arguments)
{
    QCommandLineParser parser;
    addServerOptions(parser);
    // parse() reports a bad command line through its result, where process() would end the
    // program.
    if (!parser.parse(arguments))
        return tl::unexpected(parser.errorText());
    // The server takes options only, so a stray word is an error and is not silently ignored.
    if (!parser.positionalArguments().isEmpty())
        return tl::unexpected(
            QStringLiteral("unexpected argument %1").arg(parser.positionalArguments().first()));
    return serverSettingsFromParser(parser);
}

} // namespace kairu::server
