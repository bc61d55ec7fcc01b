#include "Environment/ProcessEnvironment.h"

namespace kairu {

QHash<QString, QString> ProcessEnv::resolve(const QList<QPair<QString, QString>>& builtIn,
                                            const QProcessEnvironment& environment)
{
    QHash<QString, QString> settings;
    for (const auto& [key, value] : builtIn) {
        const QString variable = QStringLiteral("KAIRU_") + key;
        const QString resolved = environment.contains(variable) ? environment.value(variable) : value;
        if (!resolved.isEmpty())
            settings.insert(key, resolved);
    }
    return settings;
}

const QHash<QString, QString>& ProcessEnv::infoDictionary()
{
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
