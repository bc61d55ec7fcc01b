#pragma once

#include "app/main/types/MainMenuSelector.h"
#include "gui/main/MenuEnvironment.h"

#include <QList>
#include <QWidget>
#include <functional>

class QHBoxLayout;

namespace kairu {

class TabBarItem;

// The row of destination buttons along the bottom of the main window, on the app's background. The buttons
// share the width equally; each switches the window to its destination, answers to Ctrl and its position
// (Ctrl+1 …) and does nothing while the timer keeps the user on its screen (breathing, reflection,
// onboarding). Past six destinations the sixth button is More, which opens the rest in the floating list.
// The bar follows the tutorial state, the window form, the page on screen, the accent colour and the timer
// state; it has no height of its own (the root view gives it 48 points).
class TabBarMenuContainer : public QWidget
{
    Q_OBJECT

public:
    // Carried only: the bar is a row either way.
    enum class Direction { Vertical, Horizontal };
    static constexpr qreal DEFAULT_WIDTH = 48;
    // Between two buttons.
    static constexpr int spacing = 8;
    // More is always the sixth button.
    static constexpr int moreShortcutNumber = 6;

    struct Params
    {
        Direction direction = Direction::Vertical;
        // Runs first when a destination button is clicked.
        std::function<void()> onItemClick{};
        // The destination list, read at every update; unset, the standard one (`tabBarItems`). A longer
        // list brings the More button.
        std::function<QList<MainMenuSelector>()> destinations{};
    };

    TabBarMenuContainer(const MenuEnvironment& environment, Params params, QWidget* parent = nullptr);
    // Every parameter at its default.
    explicit TabBarMenuContainer(const MenuEnvironment& environment, QWidget* parent = nullptr);

    Direction direction() const { return m_params.direction; }
    // The destination buttons in order, and More when the list is long enough for it.
    const QList<TabBarItem*>& menuItems() const { return m_menuItems; }
    TabBarItem* moreItem() const { return m_moreItem; }
    // The destinations that have no button of their own; what More opens.
    const QList<MainMenuSelector>& overflow() const { return m_overflow; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void sync();
    void rebuild(const QList<MainMenuSelector>& buttons, bool withMore);

    MenuEnvironment m_environment;
    Params m_params;
    QHBoxLayout* m_row;
    QList<MainMenuSelector> m_buttons;
    QList<MainMenuSelector> m_overflow;
    QList<TabBarItem*> m_menuItems;
    TabBarItem* m_moreItem = nullptr;
    bool m_built = false;
};

} // namespace kairu
