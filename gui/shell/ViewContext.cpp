#include "gui/shell/ViewContext.h"

#include "gui/shell/ResolveColorScheme.h"

namespace kairu {

ViewContext::ViewContext(const ViewBuilders& builders, ViewServices services, ui::Theme& theme)
    : m_builders(builders), m_services(services),
      m_resolveColorScheme(std::make_unique<ResolveColorScheme>(m_services.appTheme, theme))
{
}

ViewContext::~ViewContext() = default;

} // namespace kairu
