#pragma once

namespace kairu {

class AnalyticsDateSelectable;
class ViewContext;

namespace ui {
class Animator;
}

// What the sheets are built from: the views' context, the animator of the window they open over, and where
// the period picker sends its choice (the shared analytics menu in the app).
struct SheetEnvironment
{
    const ViewContext& context;
    ui::Animator& animator;
    AnalyticsDateSelectable& analyticsMenu;
};

} // namespace kairu
