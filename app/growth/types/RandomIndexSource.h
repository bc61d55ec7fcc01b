#pragma once

namespace kairu {

// Uniform choices; the experiments' random assignment draws here, so tests can script it.
class RandomIndexSource
{
public:
    virtual ~RandomIndexSource() = default;
    // An index from 0 to count - 1, each equally likely; count is at least 1.
    virtual int index(int count) = 0;
};

} // namespace kairu
