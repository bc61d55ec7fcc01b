#pragma once

#include <QFuture>
#include <QUrl>
#include <memory>

namespace kairu {

class WindowManagable;

// Runs the commands of the app's URL scheme. The routes come with the automation issue; until then it keeps
// the window manager that a command showing the window would use, and a URL does nothing.
class URLSchemeHandlers
{
public:
    explicit URLSchemeHandlers(std::shared_ptr<WindowManagable> windowManager)
        : m_windowManager(std::move(windowManager))
    {
    }

    const std::shared_ptr<WindowManagable>& windowManager() const { return m_windowManager; }
    void setWindowManager(std::shared_ptr<WindowManagable> windowManager)
    {
        m_windowManager = std::move(windowManager);
    }

    // Runs the URL's command, then opens its "x-success" or "x-error" callback; finishes when done.
    QFuture<void> resolveAndHandleCallback(const QUrl&) { return QtFuture::makeReadyFuture(); }

private:
    std::shared_ptr<WindowManagable> m_windowManager;
};

} // namespace kairu
