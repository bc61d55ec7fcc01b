#pragma once

namespace kairu {

class MainModalType;

// Shows and clears the main window's small modal.
class ModalManager
{
public:
    virtual ~ModalManager() = default;
    virtual void setMainPopUp(const MainModalType& type) = 0;
    virtual void clearMainPopUp() = 0;
};

} // namespace kairu
