#pragma once

#include "app/main/types/MainMenuSelector.h"
#include "gui/main/MenuEnvironment.h"

#include <QList>
#include <QWidget>

class QPushButton;
class QVBoxLayout;

namespace kairu {

class MainMenuItem;

// The narrow rail along the leading edge of the main window: a 48-point column drawn as a card inside a
// one-point border, the destination entries from 80 points below its top, the settings entry at its bottom,
// 5 points in from the window's leading and bottom edges. Entries answer to Ctrl and their position and do
// nothing while the timer keeps the user on its screen; the settings entry, and Ctrl+comma with it, always
// navigate.
class MainMenuContainer : public QWidget
{
    Q_OBJECT

public:
    // The gap to the window's leading and bottom edges; it also enters the corner radii.
    static constexpr qreal PADDING_FROM_WINDOW_SIDE = 5;
    static constexpr qreal width = 48;
    static constexpr qreal firstEntryTop = 80;
    static constexpr qreal settingsBottom = 40;
    // The corner radius the rail's radii derive from.
    static constexpr qreal outerRadius = 10;
    static constexpr qreal borderRadius = outerRadius - PADDING_FROM_WINDOW_SIDE;
    static constexpr qreal cardRadius = borderRadius - 1;

    explicit MainMenuContainer(const MenuEnvironment& environment, QWidget* parent = nullptr);

    const QList<MainMenuItem*>& menuItems() const { return m_menuItems; }
    MainMenuItem* settingItem() const { return m_settingItem; }
    // The invisible button that carries Ctrl+comma over the settings entry.
    QPushButton* settingShortcut() const { return m_settingShortcut; }
    // The rail's border shape and its card, in the widget's coordinates.
    QRectF railRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void sync();
    void rebuild(const QList<MainMenuSelector>& items);
    MainMenuSelector settingsDestination() const;

    MenuEnvironment m_environment;
    QVBoxLayout* m_column;
    QList<MainMenuSelector> m_items;
    QList<MainMenuItem*> m_menuItems;
    MainMenuItem* m_settingItem;
    QPushButton* m_settingShortcut;
    bool m_built = false;
};

} // namespace kairu
