#pragma once

#include "gui/shell/SimpleStateMachine.h"

#include <QString>
#include <functional>
#include <variant>

class QAction;
class QMenu;

namespace kairu {

struct FocusMenuItemDismounted
{
    friend bool operator==(const FocusMenuItemDismounted&, const FocusMenuItemDismounted&) = default;
};
struct FocusMenuItemMounted
{
    QAction* item = nullptr;
    friend bool operator==(const FocusMenuItemMounted&, const FocusMenuItemMounted&) = default;
};
using FocusMenuItemState = std::variant<FocusMenuItemDismounted, FocusMenuItemMounted>;
enum class FocusMenuItemAction { DismountItem, UpdateItem };

// Today's total focus time at the top of the tray's menu, with a separator under it: put in by the first
// update, retitled by the next ones, taken out (with its separator) on dismount.
class FocusMenuItem final : public SimpleStateMachine<FocusMenuItemState, FocusMenuItemAction>
{
public:
    using State = FocusMenuItemState;
    using Action = FocusMenuItemAction;
    using Mounted = FocusMenuItemMounted;
    using Dismounted = FocusMenuItemDismounted;

    // The item's tag in the menu.
    static constexpr int tag = 10;

    // `menu` outlives the machine.
    FocusMenuItem(QMenu& menu, std::function<QString()> generateTotalFocusTime);

    const State& state() const { return m_state; }
    QMenu& menu() const { return m_menu; }

    void event(Action action) override;
    void transition(State to) override { m_state = to; }

private:
    QAction* makeItem();

    QMenu& m_menu;
    std::function<QString()> m_generateTotalFocusTime;
    State m_state = Dismounted{};
};

} // namespace kairu
