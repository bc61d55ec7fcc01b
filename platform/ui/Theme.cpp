/*
 * Decides between light and dark and carries the result to the application palette and to named
 * colours. A new preference or a change in the system's setting leads to refresh(), which acts
 * only when the outcome differs: it sets the palette, repaints the windows and emits
 * appearanceChanged. Painting code goes through color(), which asks appearanceOf() for the nearest
 * forced ancestor and falls back to the current Theme. That Theme is a process-wide pointer, set
 * by the constructor and cleared by the destructor.
 */
#include "platform/ui/Theme.h"

#include "platform/ui/AppStyle.h"

#include <QApplication>
#include <QWidget>

namespace kairu::ui {

namespace {

Theme* currentTheme = nullptr;

// Set on a widget whose subtree is forced into one appearance.
constexpr char forcedProperty[] = "kairuForcedAppearance";

struct PaletteRole
{
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
    NamedColor color;
};

// The palette the standard widgets draw with, in the design system's greys.
const QList<PaletteRole>& paletteRoles()
{
    // Order matters: an All entry writes every colour group, so the Disabled entries must follow
    // it. Light Text is first 0x434343 everywhere, then 0x9A9A9A for disabled widgets alone.
    static const QList<PaletteRole> roles{
        {QPalette::All, QPalette::Window, {QColor(0xF7F7F7), QColor(0x2E2E2E)}},
        {QPalette::All, QPalette::WindowText, {QColor(0x434343), QColor(0xD1D1D1)}},
        {QPalette::All, QPalette::Base, {QColor(0xFFFFFF), QColor(0x222222)}},
        {QPalette::All, QPalette::AlternateBase, {QColor(0xECECEC), QColor(0x282828)}},
        {QPalette::All, QPalette::Text, {QColor(0x434343), QColor(0xD1D1D1)}},
        {QPalette::All, QPalette::PlaceholderText, {QColor(0x848484), QColor(0x9B9B9B)}},
        {QPalette::All, QPalette::Button, {QColor(0xECECEC), QColor(0x363636)}},
        {QPalette::All, QPalette::ButtonText, {QColor(0x434343), QColor(0xD1D1D1)}},
        {QPalette::All, QPalette::BrightText, NamedColor::fixed(Qt::white)},
        {QPalette::All, QPalette::Light, {QColor(0xFFFFFF), QColor(0x4A4A4A)}},
        {QPalette::All, QPalette::Midlight, {QColor(0xF0F0F0), QColor(0x3C3C3C)}},
        {QPalette::All, QPalette::Mid, {QColor(0xC2C2C2), QColor(0x5E5E5E)}},
        {QPalette::All, QPalette::Dark, {QColor(0x9A9A9A), QColor(0x1E1E1E)}},
        {QPalette::All, QPalette::Shadow, {QColor(0x767676), QColor(0x0F0F0F)}},
        {QPalette::All, QPalette::Highlight, {QColor(0xCC4154), QColor(0xC82D42)}},
        {QPalette::All, QPalette::HighlightedText, NamedColor::fixed(Qt::white)},
        {QPalette::All, QPalette::ToolTipBase, {QColor(0xFFFFFF), QColor(0x292929)}},
        {QPalette::All, QPalette::ToolTipText, {QColor(0x434343), QColor(0xD1D1D1)}},
        {QPalette::All, QPalette::Link, {QColor(0x2F6BC4), QColor(0x6EA0F0)}},
        {QPalette::Disabled, QPalette::WindowText, {QColor(0x9A9A9A), QColor(0x6E6E6E)}},
        {QPalette::Disabled, QPalette::Text, {QColor(0x9A9A9A), QColor(0x6E6E6E)}},
        {QPalette::Disabled, QPalette::ButtonText, {QColor(0x9A9A9A), QColor(0x6E6E6E)}},
    };
    return roles;
}

} // namespace

Theme::Theme(std::unique_ptr<SystemAppearance> system, QObject* parent)
    : QObject(parent), m_system(std::move(system))
{
    // The first Theme stays the current one while it lives; a later one does not replace it.
    if (!currentTheme)
        currentTheme = this;
    if (m_system)
        connect(m_system.get(), &SystemAppearance::appearanceChanged, this, &Theme::refresh);
    // Set directly rather than through refresh(), so no signal is emitted during construction.
    m_appearance = wanted();
    // Palette and style need a QApplication; under a plain QCoreApplication, or none, the theme
    // still works out its appearance.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        AppStyle::install();
        QApplication::setPalette(palette(m_appearance));
    }
}

Theme::~Theme()
{
    if (currentTheme == this)
        currentTheme = nullptr;
}

Theme* Theme::current()
{
    return currentTheme;
}

void Theme::setPreference(AppearancePreference preference)
{
    m_preference = preference;
    refresh();
}

Appearance Theme::wanted() const
{
    switch (m_preference) {
    case AppearancePreference::light:
        return Appearance::light;
    case AppearancePreference::dark:
        return Appearance::dark;
    case AppearancePreference::system:
        break;
    }
    // Without a system source, following the system means light.
    return m_system ? m_system->appearance() : Appearance::light;
}

void Theme::refresh()
{
    const Appearance next = wanted();
    if (next == m_appearance)
        return;
    // Stored before the palette and the signal go out, so a handler that calls refresh() again
    // finds nothing changed and returns.
    m_appearance = next;
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QApplication::setPalette(palette(next));
        // Named colours resolve when painted, so every window paints again, in the same frame as the palette.
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget* window : windows)
            window->update();
    }
    Q_EMIT appearanceChanged(next);
}

// Walks from the widget up through its parents, so the nearest forced one wins: a light panel
// inside a dark window gives light. A null widget takes the current theme's appearance.
Appearance Theme::appearanceOf(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        // Asked on every paint: the list of a widget's own properties is mostly empty, where property() would
        // first search the class's declared ones by name.
        if (!w->dynamicPropertyNames().contains(forcedProperty))
            continue;
        const QVariant forced = w->property(forcedProperty);
        if (forced.isValid())
            return forced.toBool() ? Appearance::dark : Appearance::light;
    }
    return currentTheme ? currentTheme->appearance() : Appearance::light;
}

void Theme::forceAppearance(QWidget* widget, std::optional<Appearance> appearance)
{
    if (appearance) {
        widget->setProperty(forcedProperty, *appearance == Appearance::dark);
        widget->setPalette(palette(*appearance));
    } else {
        // An invalid QVariant removes the dynamic property, and a default palette sets no roles of
        // its own, so the widget follows its parents again in both.
        widget->setProperty(forcedProperty, QVariant());
        widget->setPalette(QPalette());
    }
    widget->update();
}

QPalette Theme::palette(Appearance appearance)
{
    QPalette result;
    const bool dark = appearance == Appearance::dark;
    for (const PaletteRole& entry : paletteRoles())
        result.setColor(entry.group, entry.role, entry.color.resolved(dark));
    return result;
}

// Resolved anew at each call, so a result kept across an appearance change goes stale.
QColor color(const NamedColor& named, const QWidget* widget)
{
    return named.resolved(Theme::appearanceOf(widget) == Appearance::dark);
}

} // namespace kairu::ui
