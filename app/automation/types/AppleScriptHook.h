#pragma once

#include <QList>
#include <QString>

namespace kairu {

// The user's automation hooks: at fixed points of the focus and break cycle the timer hands over an intent
// and the running session as JSON text; the hook runs the user's script for that intent and/or the user's
// shortcut with the JSON as input, as the user's automation switches say.
//
// Contract for the runner: a script runs as a program without arguments, never through a shell; the JSON
// text reaches a shortcut whole on its standard input and is never pasted into a command line.
class AppleScriptHook
{
public:
    enum class Intent {
        sessionStart,
        sessionEnd,
        sessionPause,
        sessionUnpause,
        sessionWentTooLong,
        breakStart,
        breakWentTooLong,
        breakEnd,
        stopWorking
    };

    // The kind of automation: the script learns only that its event happened, the shortcut gets the JSON.
    enum class Variant { Applescript, AppleShortcut };

    struct IntentAndPayload
    {
        Intent intent = Intent::sessionStart;
        QString payload;
        // A test run from the settings: it runs when its turn comes, whatever its switch says by then.
        bool alwaysRun = false;
        friend bool operator==(const IntentAndPayload&, const IntentAndPayload&) = default;
    };

    virtual ~AppleScriptHook() = default;

    // Queues the intent's script run and/or shortcut run when the user's switch for it is on, or always
    // when `alwaysRun`. Returns at once.
    virtual void resolve(Intent intent, const QString& stringifiedDict, bool alwaysRun) = 0;
    // Starts the intent's script now when its switch is on or `alwaysRun`.
    virtual void resolveApplescript(Intent intent, const QString& stringifiedDict, bool alwaysRun) = 0;
    // Adds the run to the pending shortcut runs when its switch is on or `alwaysRun`.
    virtual void maybeAddToShortcutQueue(const IntentAndPayload& item, bool alwaysRun) = 0;

    // The nine events in the order the settings page lists them.
    static const QList<Intent>& allIntents();
    // The script's file name, also the shortcut's: "session_start", "session_end", … .
    static QString fileName(Intent intent);
    // The event's display name: "Session start", … .
    static QString name(Intent intent);
    // The line written to the log when the hook fires.
    static QString description(Intent intent);
    // What the hook could be used for.
    static QString example(Intent intent);
    // "Applescript" or "AppleShortcut".
    static QString toString(Variant variant);
};

// Runs nothing.
class NullAppleScriptHook final : public AppleScriptHook
{
public:
    void resolve(Intent, const QString&, bool) override {}
    void resolveApplescript(Intent, const QString&, bool) override {}
    void maybeAddToShortcutQueue(const IntentAndPayload&, bool) override {}
};

// Keeps every call in order, for tests.
class RecordingAppleScriptHook final : public AppleScriptHook
{
public:
    struct Call
    {
        Intent intent = Intent::sessionStart;
        QString stringifiedDict;
        bool alwaysRun = false;
        friend bool operator==(const Call&, const Call&) = default;
    };
    void resolve(Intent intent, const QString& stringifiedDict, bool alwaysRun) override
    {
        calls.append(Call{intent, stringifiedDict, alwaysRun});
    }
    void resolveApplescript(Intent intent, const QString& stringifiedDict, bool alwaysRun) override
    {
        scriptRuns.append(Call{intent, stringifiedDict, alwaysRun});
    }
    void maybeAddToShortcutQueue(const IntentAndPayload& item, bool alwaysRun) override
    {
        shortcutRuns.append(Call{item.intent, item.payload, alwaysRun});
    }
    QList<Call> calls;
    QList<Call> scriptRuns;
    QList<Call> shortcutRuns;
};

} // namespace kairu
