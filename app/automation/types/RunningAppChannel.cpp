/*
 * Bundles what is needed to reach the app, looking up its program and bus names afresh on each
 * call.
 */
#include "app/automation/types/RunningAppChannel.h"

#include "Environment/ProcessEnvironment.h"
#include "app/automation/types/IntentsBusNames.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace kairu {

QString appProgramPath()
{
    const QString chosen = qEnvironmentVariable("KAIRU_APP_PROGRAM");
    if (!chosen.isEmpty())
        return chosen;
    // The directory lookup needs an application object. Without one it gives an empty path, and
    // the candidate would become "/kairu" at the file system root.
    if (QCoreApplication::instance()) {
        const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/kairu");
        if (QFileInfo(beside).isExecutable())
            return beside;
    }
    return QStringLiteral(KAIRU_INSTALLED_PROGRAM);
}

AppChannelTarget runningAppChannelTarget()
{
    const IntentsBusNames names = IntentsBusNames::ofRunningBundle();
    return {ProcessEnv::URL_SCHEME(), appProgramPath(), names.serviceName, names.objectPath,
            names.interfaceName};
}

} // namespace kairu
