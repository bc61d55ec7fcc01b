#pragma once

#include <QList>
#include <QString>

namespace kairu {

// The user's automation hooks: at fixed points of the focus and break cycle the timer hands over an intent
// and the running session as JSON text; the hook runs the user's script for that intent and/or calls the
// user's shortcut with the JSON as input, as the user's automation switches say.
//
// Contract for the runner (built with automation): a script runs as a program with an argument list, never
// through a shell, and the JSON text is passed whole as one argument or on standard input; it is never
// pasted into a command line.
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

    virtual ~AppleScriptHook() = default;

    // Queues the intent's script run and/or shortcut call when the user's switch for it is on, or always
    // when `alwaysRun`. Returns at once.
    virtual void resolve(Intent intent, const QString& stringifiedDict, bool alwaysRun) = 0;

    // The script's file name: "session_start", "session_end", … .
    static QString fileName(Intent intent);
    // The line written to the log when the hook fires.
    static QString description(Intent intent);
};

// Runs nothing.
class NullAppleScriptHook final : public AppleScriptHook
{
public:
    void resolve(Intent, const QString&, bool) override {}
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
    QList<Call> calls;
};

} // namespace kairu
