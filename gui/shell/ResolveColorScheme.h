#pragma once

#include "app/settings/KairuTheme.h"
#include "platform/ui/Appearance.h"

#include <QObject>

namespace kairu {

class AppTheme;

namespace ui {
class Theme;
}

// Puts the user's colour-scheme preference into the kit's theme, now and at every change: light or dark
// forces that appearance, system follows the desktop. Every window of the app, the main window and each
// presentation, paints in the one theme, so they all switch at once.
class ResolveColorScheme final : public QObject
{
    Q_OBJECT

public:
    // Both outlive this object.
    ResolveColorScheme(AppTheme& appTheme, ui::Theme& theme, QObject* parent = nullptr);

    static ui::AppearancePreference appearancePreference(KairuTheme theme);

private:
    void apply(KairuTheme theme);

    ui::Theme& m_theme;
};

} // namespace kairu
