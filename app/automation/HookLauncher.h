#pragma once

#include "app/automation/types/AppleScriptHook.h"

#include <QByteArray>
#include <functional>
#include <optional>

namespace kairu {

// One run of the user's hook file for an event.
struct HookRun
{
    AppleScriptHook::Variant variant = AppleScriptHook::Variant::Applescript;
    AppleScriptHook::Intent intent = AppleScriptHook::Intent::sessionStart;
    // Written to the program's standard input, then end of file; none: the program gets no input at all.
    std::optional<QByteArray> input;
    friend bool operator==(const HookRun&, const HookRun&) = default;
};

enum class HookOutcome {
    // Exited with status 0.
    succeeded,
    // A status other than 0, a crash, a time-out or a program that would not start.
    failed,
    // No file, or one that is not safe to run: nothing was started.
    skipped
};

// Starts the user's hook programs; each run reports its outcome once, on the GUI thread.
class HookLauncher
{
public:
    using Finished = std::function<void(HookOutcome)>;
    virtual ~HookLauncher() = default;
    virtual void launch(const HookRun& run, Finished finished) = 0;
};

} // namespace kairu
