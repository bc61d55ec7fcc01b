/*
 * Merges the built-in settings with the process environment into one table and answers lookups
 * from it. infoDictionary() builds the table on first use through resolve(), and infoValue() reads
 * it for everyone else. The named getters go through requiredValue(), so asking for one that is
 * missing ends the process.
 */
#include "Environment/ProcessEnvironment.h"

namespace kairu {

namespace {

QString requiredValue(const QString& key, const char* message)
{
    const auto value = ProcessEnv::infoValue(key);
    // qFatal does not return, so the dereference below is reached only with a value.
    if (!value)
        qFatal("%s", message);
    return *value;
}

} // namespace

QString ProcessEnv::baseAPIURL()
{
    static const QString value =
        requiredValue(QStringLiteral("BASE_API_URL"), "Base URL API not set on this environment");
    return value;
}

QString ProcessEnv::bundleIdentifier()
{
    static const QString value =
        requiredValue(QStringLiteral("CFBundleIdentifier"), "Bundle identifier not set on this environment");
    return value;
}

QString ProcessEnv::wsUrl()
{
    static const QString value =
        requiredValue(QStringLiteral("WS_URL"), "WebSocket URL not set on this environment");
    return value;
}

QString ProcessEnv::URL_SCHEME()
{
    static const QString value =
        requiredValue(QStringLiteral("URL_SCHEME"), "URLScheme not set on this environment");
    return value;
}

bool ProcessEnv::hasServerAddresses()
{
    return infoValue(QStringLiteral("BASE_API_URL")).has_value() &&
           infoValue(QStringLiteral("WS_URL")).has_value();
}

QHash<QString, QString> ProcessEnv::resolve(const QList<QPair<QString, QString>>& builtIn,
                                            const QProcessEnvironment& environment)
{
    QHash<QString, QString> settings;
    for (const auto& [key, value] : builtIn) {
        const QString variable = QStringLiteral("KAIRU_") + key;
        // A variable that is set but empty still wins over the built-in value, and the entry is
        // then left out. Setting KAIRU_WS_URL to nothing thus removes WS_URL, and
        // hasServerAddresses() turns false.
        const QString resolved = environment.contains(variable) ? environment.value(variable) : value;
        if (!resolved.isEmpty())
            settings.insert(key, resolved);
    }
    return settings;
}

const QHash<QString, QString>& ProcessEnv::infoDictionary()
{
    // The environment is captured here once; variables changed later in the process have no
    // effect.
    static const QHash<QString, QString> settings =
        resolve(builtInSettings(), QProcessEnvironment::systemEnvironment());
    return settings;
}

std::optional<QString> ProcessEnv::infoValue(const QString& key)
{
    const auto& settings = infoDictionary();
    const auto it = settings.constFind(key);
    if (it == settings.constEnd())
        return std::nullopt;
    return *it;
}

} // namespace kairu
