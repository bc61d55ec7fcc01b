#pragma once

#include <memory>

namespace kairu {

class WindowManagable;

// Runs the commands of the app's URL scheme. The routes come with the automation issue; until then it keeps
// the window manager that a command showing the window would use.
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

private:
    std::shared_ptr<WindowManagable> m_windowManager;
};

} // namespace kairu
