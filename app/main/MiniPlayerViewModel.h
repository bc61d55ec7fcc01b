#pragma once

#include "app/shell/types/WindowManagerSettable.h"

#include <QObject>
#include <memory>

namespace kairu {

// The mini player's model. Its state and commands come with the screen models' issue; until then it keeps
// the window manager it will switch the window form with.
class MiniPlayerViewModel : public QObject, public WindowManagerSettable
{
    Q_OBJECT

public:
    explicit MiniPlayerViewModel(std::shared_ptr<WindowManagable> windowManager, QObject* parent = nullptr)
        : QObject(parent), m_windowManager(std::move(windowManager))
    {
    }

    const std::shared_ptr<WindowManagable>& windowManager() const { return m_windowManager; }
    void setWindowManager(std::shared_ptr<WindowManagable> windowManager) override
    {
        m_windowManager = std::move(windowManager);
    }

private:
    std::shared_ptr<WindowManagable> m_windowManager;
};

} // namespace kairu
