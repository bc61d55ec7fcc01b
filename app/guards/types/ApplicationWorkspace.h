#pragma once

#include "app/guards/types/RunningApplication.h"
#include "platform/time/Scheduler.h"

#include <functional>
#include <optional>

namespace kairu {

// The running applications of the desktop, as the focus guards need them.
class ApplicationWorkspace
{
public:
    virtual ~ApplicationWorkspace() = default;
    // The application in front, or none when the desktop cannot tell.
    virtual std::optional<RunningApplication> frontmostApplication() const = 0;
    // This process's own identifier, or none.
    virtual std::optional<QString> mainBundleIdentifier() const = 0;
    virtual void hide(const RunningApplication& application) = 0;
    // Calls `onActivate` on the GUI thread each time an application comes to the front, until the handle
    // goes.
    [[nodiscard]] virtual Cancellable
    observeDidActivateApplication(std::function<void(const RunningApplication&)> onActivate) = 0;
    // The title of the process's front window, or none when it shows none the desktop lets us see.
    virtual std::optional<QString> frontWindowTitle(qint64 processId) const
    {
        Q_UNUSED(processId);
        return std::nullopt;
    }
    // Calls `onChange` on the GUI thread each time the title of the window in front changes, until the handle
    // goes.
    [[nodiscard]] virtual Cancellable observeFrontWindowTitle(std::function<void()> onChange)
    {
        Q_UNUSED(onChange);
        return {};
    }
    // Why the desktop's windows cannot be seen, for the pages to show; empty while they can.
    virtual QString unavailableReason() const { return QStringLiteral("No window list on this desktop."); }
};

// No applications, nothing hidden; for previews and headless runs.
class NullApplicationWorkspace final : public ApplicationWorkspace
{
public:
    std::optional<RunningApplication> frontmostApplication() const override { return std::nullopt; }
    std::optional<QString> mainBundleIdentifier() const override { return std::nullopt; }
    void hide(const RunningApplication&) override {}
    Cancellable observeDidActivateApplication(std::function<void(const RunningApplication&)>) override
    {
        return {};
    }
};

} // namespace kairu
