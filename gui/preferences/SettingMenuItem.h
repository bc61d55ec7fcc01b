#pragma once

#include "gui/preferences/SettingAnyItem.h"

namespace kairu {

// A row of the settings sidebar: the page's symbol on its tint, its title, what leads where (a page of its
// own, or a sheet for rows under another) and the selected look of the active page. The trailing view (the
// permission warning, or none) sits where a settings row keeps its control.
class SettingMenuItem : public SettingAnyItem
{
    Q_OBJECT

public:
    // Takes ownership of `trailingView`, which may be null.
    SettingMenuItem(ui::Animator& animator, const ThemeProvider* theme, const DisplayText& title,
                    const QString& systemName, const ui::NamedColor& tintColor, bool isPage, bool isActive,
                    int indentation, QWidget* trailingView, QWidget* parent = nullptr);

    bool isPage() const { return m_isPage; }
    bool isActive() const { return m_isActive; }
    QWidget* trailingView() const { return content(); }

private:
    bool m_isPage;
    bool m_isActive;
};

} // namespace kairu
