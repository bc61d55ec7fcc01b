#pragma once

namespace kairu {

// Exports the stored sessions as CSV or JSON. The exports come with the settings screens' issue.
class SessionExportable
{
public:
    virtual ~SessionExportable() = default;
};

} // namespace kairu
