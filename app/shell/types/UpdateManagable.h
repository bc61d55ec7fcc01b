#pragma once

namespace kairu {

// The check for a newer version of the app. The update issue gives the real one.
class UpdateManagable
{
public:
    virtual ~UpdateManagable() = default;
};

class NullUpdateManager final : public UpdateManagable
{
};

} // namespace kairu
