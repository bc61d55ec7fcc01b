#pragma once

namespace kairu {

// Something on the GUI thread that can be emptied, such as the undo history of the main window.
class MainActorResettable
{
public:
    virtual ~MainActorResettable() = default;
    virtual void reset() = 0;
};

class NullMainActorResettable final : public MainActorResettable
{
public:
    void reset() override {}
};

} // namespace kairu
