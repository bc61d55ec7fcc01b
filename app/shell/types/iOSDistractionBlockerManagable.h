#pragma once

namespace kairu {

// Blocking distractions on the user's phone while a session runs; this desktop app has no such blocker.
class iOSDistractionBlockerManagable
{
public:
    virtual ~iOSDistractionBlockerManagable() = default;
    virtual bool isApproved() const = 0;
};

class NulliOSDistractionBlockerManager final : public iOSDistractionBlockerManagable
{
public:
    bool isApproved() const override { return false; }
};

} // namespace kairu
