#pragma once

#include "app/preferences/types/SessionExportable.h"

namespace kairu {

class SessionTaskQueryServiceable;

// CSV and JSON export over the session queries; the formats come with the settings screens' issue.
class SessionExporter final : public SessionExportable
{
public:
    explicit SessionExporter(SessionTaskQueryServiceable& queryService) : m_queryService(queryService) {}

private:
    [[maybe_unused]] SessionTaskQueryServiceable& m_queryService;
};

} // namespace kairu
