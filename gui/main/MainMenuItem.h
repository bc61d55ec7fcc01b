#pragma once

#include "gui/main/MenuEntry.h"

namespace kairu {

// An entry of the side rail: the destination's icon 18 points large.
class MainMenuItem : public MenuEntry
{
    Q_OBJECT

public:
    using Model = MenuItemModel;
    static constexpr qreal iconSize = 18;

    MainMenuItem(ui::Animator& animator, Model model, QWidget* parent = nullptr)
        : MenuEntry(animator, std::move(model), iconSize, parent)
    {
    }
};

} // namespace kairu
