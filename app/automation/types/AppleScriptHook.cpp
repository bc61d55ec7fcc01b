/*
 * Supplies the fixed texts of the automation hooks: for each intent a file name, a label, a
 * description and an example of use. The lookups are separate switches without a default, so a new
 * intent has to be added to each of them and to the list in allIntents. An intent missing from a
 * switch gives a null string, not an error. Nothing here runs a script.
 */
#include "app/automation/types/AppleScriptHook.h"

namespace kairu {

// The names carry no extension. They identify files, so changing one changes which file is meant,
// whereas the other texts can be reworded freely.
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
    // Reached only by a value without a case. Without this return the function would run off its
    // end, which is undefined for a non-void function.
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
    // Both "went too long" hooks are described by the moment their timer finishes, not by some
    // later overrun.
    case Intent::sessionWentTooLong:
        return QStringLiteral("Ran when session timer finished");
    case Intent::breakStart:
        return QStringLiteral("Ran when Break is started");
    case Intent::breakWentTooLong:
        return QStringLiteral("Ran when break timer is finished");
    case Intent::breakEnd:
        return QStringLiteral("Ran when Break is ended");
    case Intent::stopWorking:
        // The adjacent literals join into one string, so the space that ends the first piece is
        // needed between "is" and "abandoned".
        return QStringLiteral(
            "Ran when either (Session end & Break end ) not called. Probably when Session is "
            "abandoned / you've stopped Session from another device");
    }
    return {};
}

const QList<AppleScriptHook::Intent>& AppleScriptHook::allIntents()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The compiler does not compare this list with the enum: an intent left out would
    // simply be absent for callers that go through it.
    static const QList<Intent> intents{
        Intent::sessionStart,     Intent::sessionEnd,         Intent::sessionPause,
        Intent::sessionUnpause,   Intent::sessionWentTooLong, Intent::breakStart,
        Intent::breakWentTooLong, Intent::breakEnd,           Intent::stopWorking};
    return intents;
}

// At present each label is the file name with spaces for underscores and a capital first letter,
// as "session_went_too_long" and "Session went too long". The two are written out separately, so
// rewording a label leaves the file name alone.
QString AppleScriptHook::name(Intent intent)
{
    switch (intent) {
    case Intent::sessionStart:
        return QStringLiteral("Session start");
    case Intent::sessionEnd:
        return QStringLiteral("Session end");
    case Intent::sessionPause:
        return QStringLiteral("Session pause");
    case Intent::sessionUnpause:
        return QStringLiteral("Session unpause");
    case Intent::sessionWentTooLong:
        return QStringLiteral("Session went too long");
    case Intent::breakStart:
        return QStringLiteral("Break start");
    case Intent::breakWentTooLong:
        return QStringLiteral("Break went too long");
    case Intent::breakEnd:
        return QStringLiteral("Break end");
    case Intent::stopWorking:
        return QStringLiteral("Stop working");
    }
    return {};
}

// Suggestions to show to the user; no code here acts on the apps or devices they mention.
QString AppleScriptHook::example(Intent intent)
{
    switch (intent) {
    case Intent::sessionStart:
        return QStringLiteral(
            "Turn on Do not Disturb, start Spotify playlist, change bulb to blue, force close "
            "Slack if exists.");
    case Intent::sessionEnd:
        return QStringLiteral("Turn off Do not Disturb, Record session data to another app");
    case Intent::sessionPause:
        return QStringLiteral("Play custom playlist on pause");
    case Intent::sessionUnpause:
        return QStringLiteral("Play back music for Session");
    case Intent::sessionWentTooLong:
        return QStringLiteral("Play different playlist to remind you timer has ended and went too long");
    case Intent::breakStart:
        return QStringLiteral("Start Spotify playlist, change bulb to warm yellow.");
    case Intent::breakWentTooLong:
        return QStringLiteral("Play different playlist to remind you break has ended and it went too long");
    case Intent::breakEnd:
        return QStringLiteral("Record rest data to another app");
    case Intent::stopWorking:
        return QStringLiteral("Turn off Do not Disturb, stop Spotify playlist. Reopen Slack if not open.");
    }
    return {};
}

QString AppleScriptHook::toString(Variant variant)
{
    // Anything other than Applescript is told as AppleShortcut, so a third variant would get that
    // name too until it has a case of its own.
    return variant == Variant::Applescript ? QStringLiteral("Applescript") : QStringLiteral("AppleShortcut");
}

} // namespace kairu
