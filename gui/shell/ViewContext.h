#pragma once

#include "gui/shell/ViewServices.h"

#include <memory>

namespace kairu {

class AppStateAnimationSettings;
class Clock;
class ResolveColorScheme;
class Scheduler;
struct ViewBuilders;

namespace ui {
class Animator;
class Theme;
} // namespace ui

// What every view of the app is given at construction, in place of reaching for the composition root: the
// root's services, the table of views the feature libraries build, the clock and scheduler views time
// themselves with, and the one animator of the views (it follows the user's switch that turns animation
// off). A sheet, a popover or any other window presented apart from the root view is given the same context.
// While it exists, the app's windows paint in the colour scheme the user chose.
class ViewContext
{
public:
    // The builders, the services, the theme, the clock and the scheduler outlive the context.
    ViewContext(const ViewBuilders& builders, ViewServices services, ui::Theme& theme, const Clock& clock,
                Scheduler& scheduler);
    ~ViewContext();
    ViewContext(const ViewContext&) = delete;
    ViewContext& operator=(const ViewContext&) = delete;

    const ViewBuilders& builders() const { return m_builders; }
    const ViewServices& services() const { return m_services; }
    const Clock& clock() const { return m_clock; }
    Scheduler& scheduler() const { return m_scheduler; }
    ui::Animator& animator() const { return *m_animator; }

private:
    const ViewBuilders& m_builders;
    ViewServices m_services;
    const Clock& m_clock;
    Scheduler& m_scheduler;
    std::unique_ptr<AppStateAnimationSettings> m_animationSettings;
    std::unique_ptr<ui::Animator> m_animator;
    std::unique_ptr<ResolveColorScheme> m_resolveColorScheme;
};

} // namespace kairu
