#include "app/automation/types/AppleScriptHook.h"

namespace kairu {

QString AppleScriptHook::fileName(Intent intent)
{
    switch (intent) {
    case Intent::sessionStart:
        return QStringLiteral("session_start");
    case Intent::sessionEnd:
        return QStringLiteral("session_end");
    case Intent::sessionPause:
        return QStringLiteral("session_pause");
    case Intent::sessionUnpause:
        return QStringLiteral("session_unpause");
    case Intent::sessionWentTooLong:
        return QStringLiteral("session_went_too_long");
    case Intent::breakStart:
        return QStringLiteral("break_start");
    case Intent::breakWentTooLong:
        return QStringLiteral("break_went_too_long");
    case Intent::breakEnd:
        return QStringLiteral("break_end");
    case Intent::stopWorking:
        return QStringLiteral("stop_working");
    }
    return {};
}

QString AppleScriptHook::description(Intent intent)
{
    switch (intent) {
    case Intent::sessionStart:
        return QStringLiteral("Ran when Session is started");
    case Intent::sessionEnd:
        return QStringLiteral("Ran when Session is ended");
    case Intent::sessionPause:
        return QStringLiteral("Ran when Session is paused");
    case Intent::sessionUnpause:
        return QStringLiteral("Ran when Session is unpaused");
    case Intent::sessionWentTooLong:
        return QStringLiteral("Ran when session timer finished");
    case Intent::breakStart:
        return QStringLiteral("Ran when Break is started");
    case Intent::breakWentTooLong:
        return QStringLiteral("Ran when break timer is finished");
    case Intent::breakEnd:
        return QStringLiteral("Ran when Break is ended");
    case Intent::stopWorking:
        return QStringLiteral(
            "Ran when either (Session end & Break end ) not called. Probably when Session is "
            "abandoned / you've stopped Session from another device");
    }
    return {};
}

} // namespace kairu
