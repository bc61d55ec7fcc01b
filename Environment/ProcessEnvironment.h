#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QProcessEnvironment>
#include <QString>
#include <optional>

namespace kairu {

// The build settings of the bundle (its "information dictionary"): compiled in at configure time, each
// overridable by the environment variable KAIRU_<key> (key spelled as stored, e.g.
// KAIRU_TeamIdentifierPrefix) so that tests and self-hosting can point the app elsewhere. Read once per
// process.
class ProcessEnv
{
public:
    // The settings the server connection and the URL scheme depend on, each read once. A missing one stops
    // the process with a message naming it; a caller never sees an empty fallback.
    static QString baseAPIURL();
    static QString bundleIdentifier();
    static QString wsUrl();
    static QString URL_SCHEME();
    // Whether the build names both server addresses ("BASE_API_URL" and "WS_URL"). Without them the app
    // runs offline and reads neither, so nothing stops.
    static bool hasServerAddresses();

    static const QHash<QString, QString>& infoDictionary();
    // The setting's text, or nothing when it is missing or empty.
    static std::optional<QString> infoValue(const QString& key);

    // The settings compiled into this build, in a fixed order.
    static QList<QPair<QString, QString>> builtInSettings();
    // The built-in settings with the environment's overrides applied; empty values are left out.
    static QHash<QString, QString> resolve(const QList<QPair<QString, QString>>& builtIn,
                                           const QProcessEnvironment& environment);
};

} // namespace kairu
