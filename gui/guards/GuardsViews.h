#pragma once

#include <memory>

namespace kairu {

class ApplicationWorkspace;
class DesktopApplicationCatalog;
class KairuSlackService;
class SlackAuthCompletion;
class WebsiteBlocker;
struct ViewBuilders;

// What the guards' pages need beyond the views' services.
struct GuardsViewDeps
{
    // The desktop's window list, and why blocking cannot work when it is missing; may be null.
    std::shared_ptr<ApplicationWorkspace> workspace;
    // The installed applications, as last read; may be null.
    std::shared_ptr<DesktopApplicationCatalog> applicationCatalog;
    WebsiteBlocker& websiteBlocker;
    KairuSlackService& slackService;
    // Awaits the Slack callback once the page sent the user to the registration address.
    SlackAuthCompletion& slackCallback;
};

// Registers how the window tracker's page, the profile editor's website and app-blocker pages and the Slack
// page are built.
void registerGuardsViews(ViewBuilders& builders, GuardsViewDeps deps);

} // namespace kairu
