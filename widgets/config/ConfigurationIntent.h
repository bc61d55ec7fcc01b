#pragma once

#include "app/automation/types/LegacyIntent.h"

namespace kairu {

// The widget extension's own configuration intent, which no handler in the shared dispatch takes: asked for
// its handler, an extension gives the one that handles nothing.
class ConfigurationIntent final : public LegacyIntent
{
public:
    static QString staticClassName();
    QString className() const override { return staticClassName(); }
};

} // namespace kairu
