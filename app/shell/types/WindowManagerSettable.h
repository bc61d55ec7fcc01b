#pragma once

#include <memory>

namespace kairu {

class WindowManagable;

// Services that act on the main window receive its manager once the window exists.
class WindowManagerSettable
{
public:
    virtual ~WindowManagerSettable() = default;
    virtual void setWindowManager(std::shared_ptr<WindowManagable> windowManager) = 0;
};

} // namespace kairu
