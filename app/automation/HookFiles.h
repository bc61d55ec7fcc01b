#pragma once

#include "app/automation/types/AppleScriptHook.h"

#include <QString>
#include <optional>

namespace kairu {

// Where the user keeps the hook programs: "scripts" and "shortcuts" in the app's config folder.
QString hookFolder(const QString& configFolder, AppleScriptHook::Variant variant);
// The same under this user's config folder.
QString hookFolder(AppleScriptHook::Variant variant);

enum class HookFileState { runnable, missing, unsafe };

struct HookFileCheck
{
    HookFileState state = HookFileState::missing;
    // Why an unsafe file is not run, for the warning.
    QString reason;
};

// Runs only a regular file of this user, executable, that nobody else can write, in a folder of this user
// that nobody else can write: anyone else able to change it could run code as this user.
HookFileCheck checkHookFile(const QString& path);

} // namespace kairu
