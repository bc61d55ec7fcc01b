#pragma once

#include "app/design/types/DisplayText.h"
#include "app/preferences/types/SettingStruct.h"

#include <QList>
#include <QWidget>
#include <optional>

class QVBoxLayout;

namespace kairu {

class AppState;
class CalendarManager;
class NotificationManager;
class SettingMenuItem;
class SettingModelContainer;
class ThemeProvider;

namespace ui {
class Animator;
}

// One section of the settings sidebar: its rows stacked in a card, each tinted a step darker down the card,
// the active page's row selected, a warning on rows whose page lacks a permission. A click on a row opens its
// page (or the profile editor for a per-profile row). The rows follow the active page and both permissions
// as they change; keyboard focus stays with the page, never on a row.
class SettingMenuList : public QWidget
{
    Q_OBJECT

public:
    static constexpr int padding = 4;

    struct Environment
    {
        AppState& appState; // the active page and the sheets
        const SettingModelContainer& settingModelContainer;
        NotificationManager& notificationManager;
        CalendarManager& calendarManager;
        ui::Animator& animator;
        const ThemeProvider* theme = nullptr; // the selected row's colour
    };

    // The title names the section; sections are told apart by their cards, so it is not drawn.
    SettingMenuList(const Environment& environment, const DisplayText& title,
                    const QList<SettingStruct>& items, const QString& colorScheme, QWidget* parent = nullptr);

    const DisplayText& title() const { return m_title; }
    const QList<SettingStruct>& items() const { return m_items; }
    const QString& colorScheme() const { return m_colorScheme; }
    QWidget* card() const { return m_card; }
    // The rows in order.
    QList<SettingMenuItem*> rows() const { return m_rows; }

    // The row for `item` at position `idx` (from 0) of the section, as the current state shows it.
    SettingMenuItem* generateItem(int idx, const SettingStruct& item) const;
    void navigateTo(const std::optional<PreferenceMenu>& page);

private:
    SettingMenuItem* makeRow(int idx);
    bool showsBadge(PreferenceMenu page) const;
    // Swaps in a new row where its selection or warning no longer matches; a row clicked just now goes only
    // after its click has been handled.
    void refresh();

    Environment m_environment;
    DisplayText m_title;
    QList<SettingStruct> m_items;
    QString m_colorScheme;
    QWidget* m_card;
    QVBoxLayout* m_stack;
    QList<SettingMenuItem*> m_rows;
};

} // namespace kairu
