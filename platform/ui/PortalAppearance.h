#pragma once

#include "platform/ui/SystemAppearance.h"

#include <QDBusConnection>
#include <QPalette>
#include <optional>

class QDBusVariant;

namespace kairu::ui {

// The desktop's colour scheme from the settings portal ("color-scheme" in "org.freedesktop.appearance") and
// its change signal. Until the portal answers, and where there is none, the lightness of the desktop's
// palette decides.
class PortalAppearance : public SystemAppearance
{
    Q_OBJECT

public:
    // `desktopPalette` is the palette before the kit sets its own; the composition root builds this first.
    explicit PortalAppearance(QDBusConnection bus, const QPalette& desktopPalette, QObject* parent = nullptr);
    Appearance appearance() const override;

    // The portal's values: 1 prefers dark, 0 (no preference) and 2 prefer light; anything else says nothing.
    static std::optional<Appearance> fromColorScheme(const QVariant& value);
    static Appearance fromPalette(const QPalette& palette);

private Q_SLOTS:
    void onSettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    void setPortalValue(std::optional<Appearance> value);

    QDBusConnection m_bus;
    Appearance m_paletteAppearance;
    std::optional<Appearance> m_portalAppearance;
};

} // namespace kairu::ui
