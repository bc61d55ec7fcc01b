/*
 * Builds the animator and the colour scheme resolver that live as long as the context, over
 * services it only borrows.
 */
#include "gui/shell/ViewContext.h"

#include "gui/design/AppStateAnimationSettings.h"
#include "gui/shell/ResolveColorScheme.h"
#include "platform/ui/Animator.h"

namespace kairu {

ViewContext::ViewContext(const ViewBuilders& builders, ViewServices services, ui::Theme& theme,
                         const Clock& clock, Scheduler& scheduler)
    : m_builders(builders), m_services(services), m_clock(clock), m_scheduler(scheduler),
      m_animationSettings(std::make_unique<AppStateAnimationSettings>(m_services.appState)),
      m_animator(std::make_unique<ui::Animator>(clock, scheduler, *m_animationSettings)),
      m_resolveColorScheme(std::make_unique<ResolveColorScheme>(m_services.appTheme, theme))
{
}

// Defined here, where the types behind the unique_ptr members are complete; the header only
// declares them.
ViewContext::~ViewContext() = default;

} // namespace kairu
