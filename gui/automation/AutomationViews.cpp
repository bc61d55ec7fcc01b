/*
 * Registers one shared factory for the settings pages of the two hook variants. The copies of the
 * factory differ only in the variant they capture. Each run creates a new SettingAutomationView
 * with a model of its own.
 */
#include "gui/automation/AutomationViews.h"
#include "app/automation/AutomationToggle.h"
#include "app/automation/SettingAutomationModel.h"
#include "app/automation/types/AppleScriptHook.h"
#include "app/design/AppTheme.h"
#include "app/growth/types/Instrumentable.h"
#include "gui/automation/RevealFolder.h"
#include "gui/automation/SettingAutomationView.h"
#include "gui/shell/ViewBuilders.h"
#include "gui/shell/ViewContext.h"
#include "gui/shell/ViewServices.h"

namespace kairu {

void registerAutomationViews(ViewBuilders& builders)
{
    // One page for each kind of hook.
    for (const auto& [page, variant] :
         {std::pair{&builders.settingAppleScript, AppleScriptHook::Variant::Applescript},
          std::pair{&builders.settingAppleShortcut, AppleScriptHook::Variant::AppleShortcut}})
        page->registerBuilder([variant = variant](const ViewContext& context, QWidget* parent) {
            // Services are taken from the context when a page is built, not at registration, so
            // the factory holds nothing but the variant.
            const ViewServices& services = context.services();
            // The model is made for this one page and its ownership moves into the view.
            // revealFolder goes in as a plain function.
            return new SettingAutomationView(
                context.animator(), services.appTheme, services.automationSettings,
                std::make_unique<SettingAutomationModel>(
                    SettingAutomationModel::Services{services.automationSettings, services.applescriptHook,
                                                     services.instr, context.clock(), revealFolder},
                    variant),
                parent);
        });
}

} // namespace kairu
