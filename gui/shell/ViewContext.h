#pragma once

#include "gui/shell/ViewServices.h"

#include <memory>

namespace kairu {

class ResolveColorScheme;
struct ViewBuilders;

namespace ui {
class Theme;
}

// What every view of the app is given at construction, in place of reaching for the composition root: the
// root's services and the table of views that later subsystems build. A sheet, a popover or any other
// window presented apart from the root view is given the same context. While it exists, the app's windows
// paint in the colour scheme the user chose.
class ViewContext
{
public:
    // The builders, the services and the theme outlive the context.
    ViewContext(const ViewBuilders& builders, ViewServices services, ui::Theme& theme);
    ~ViewContext();
    ViewContext(const ViewContext&) = delete;
    ViewContext& operator=(const ViewContext&) = delete;

    const ViewBuilders& builders() const { return m_builders; }
    const ViewServices& services() const { return m_services; }

private:
    const ViewBuilders& m_builders;
    ViewServices m_services;
    std::unique_ptr<ResolveColorScheme> m_resolveColorScheme;
};

} // namespace kairu
