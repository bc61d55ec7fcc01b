/*
 * Gives the column its vertical padding and ties its layout to the two observed objects.
 */
#include "gui/preferences/SettingPage.h"

#include "app/main/MainWindowObserver.h"
#include "app/settings/appstate/AppState.h"
#include "platform/ui/EveryChange.h"

namespace kairu {

SettingPage::SettingPage(const AppState& appState, const MainWindowObserver& mainWindowObserver,
                         const QList<QWidget*>& content, std::optional<int> verticalPadding, QWidget* parent)
    : SettingPageColumn(content, verticalPadding.value_or(defaultVerticalPadding), parent)
{
    // relayout() asks each view for its size again, so even a view that announced no change is
    // measured.
    ui::onEveryChange(appState, this, [this] { relayout(); });
    ui::onEveryChange(mainWindowObserver, this, [this] { relayout(); });
}

} // namespace kairu
