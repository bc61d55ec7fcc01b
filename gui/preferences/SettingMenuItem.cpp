/*
 * Translates a sidebar row's two flags into SettingAnyItem's parameters and keeps them for later
 * queries; they are set only here, so SettingMenuList replaces the item when its state changes.
 */
#include "gui/preferences/SettingMenuItem.h"

namespace kairu {

// `isPage` picks between the Page and Modal types, `isActive` between the Selected and Base looks.
SettingMenuItem::SettingMenuItem(ui::Animator& animator, const ThemeProvider* theme, const DisplayText& title,
                                 const QString& systemName, const ui::NamedColor& tintColor, bool isPage,
                                 bool isActive, int indentation, QWidget* trailingView, QWidget* parent)
    : SettingAnyItem(animator, theme,
                     {.title = title,
                      .systemName = systemName,
                      .tintColor = tintColor,
                      .itemType = isPage ? ItemType::Page : ItemType::Modal,
                      .variant = isActive ? Variant::Selected : Variant::Base,
                      .withHover = false,
                      .indentation = indentation,
                      .content = trailingView},
                     parent),
      m_isPage(isPage), m_isActive(isActive)
{
    setObjectName(QStringLiteral("settingMenuItem"));
}

} // namespace kairu
