#pragma once

namespace kairu {

// Turns the background sounds on or off.
class BackgroundNoiseToggleable
{
public:
    virtual ~BackgroundNoiseToggleable() = default;
    virtual void toggleBackgroundNoise() = 0;
};

} // namespace kairu
