#pragma once

#include "gui/design/BaseCheckmarkView.h"

namespace kairu {

class AppTheme;

// The app's standard square check box, display only: checked, it takes the theme's colour of the moment
// (the running category's, grey during a break) and shows a check mark; unchecked, an empty DSInput square.
class KairuCheckmarkView : public BaseCheckmarkView
{
    Q_OBJECT

public:
    KairuCheckmarkView(ui::Animator& animator, const AppTheme& appTheme, bool isActive,
                       QWidget* parent = nullptr);
};

} // namespace kairu
