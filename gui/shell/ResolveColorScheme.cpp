/*
 * Translates the app's theme setting into the kit's appearance preference and pushes it through
 * one private slot, run once on construction and again at each change.
 */
#include "gui/shell/ResolveColorScheme.h"

#include "app/design/AppTheme.h"
#include "platform/ui/Theme.h"

namespace kairu {

ResolveColorScheme::ResolveColorScheme(AppTheme& appTheme, ui::Theme& theme, QObject* parent)
    : QObject(parent), m_theme(theme)
{
    connect(&appTheme, &AppTheme::currentThemeChanged, this, &ResolveColorScheme::apply);
    // The signal covers later changes; without this call the kit would miss the theme already
    // chosen.
    apply(appTheme.currentTheme());
}

ui::AppearancePreference ResolveColorScheme::appearancePreference(KairuTheme theme)
{
    switch (theme) {
    case KairuTheme::light:
        return ui::AppearancePreference::light;
    case KairuTheme::dark:
        return ui::AppearancePreference::dark;
    case KairuTheme::system:
        break;
    }
    // The system case breaks out to here, which also gives a value outside the enum a defined
    // result.
    return ui::AppearancePreference::system;
}

void ResolveColorScheme::apply(KairuTheme theme)
{
    m_theme.setPreference(appearancePreference(theme));
}

} // namespace kairu
