#pragma once

#include "app/engine/SessionTimerServicable.h"

#include <QFuture>
#include <functional>
#include <memory>

namespace kairu {

// Runs `command` on the GUI thread and answers its outcome: at once when called there, else queued to the
// GUI thread. When `owner` is gone before a queued command runs, the command is skipped and the answer is
// the general error, so no caller waits forever and nothing runs on a destroyed service.
QFuture<SessionCommandResult> runCommandOnMainThread(std::weak_ptr<void> owner,
                                                     std::function<SessionCommandResult()> command);

// Whether the caller is on the GUI thread (true when there is no application object yet).
bool isOnMainThread();

} // namespace kairu
