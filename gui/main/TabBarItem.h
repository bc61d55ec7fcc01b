#pragma once

#include "app/automation/types/ScaleFactor.h"
#include "gui/main/MenuEntry.h"

namespace kairu {

// A button of the tab bar: the destination's icon 20 points large, times the global scale factor.
class TabBarItem : public MenuEntry
{
    Q_OBJECT

public:
    static constexpr qreal iconSize = 20 * SCALE_FACTOR;

    TabBarItem(ui::Animator& animator, TabBarItemModel model, QWidget* parent = nullptr)
        : MenuEntry(animator, std::move(model), iconSize, parent)
    {
    }
};

} // namespace kairu
