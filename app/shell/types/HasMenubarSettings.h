/*
 * An interface of four independent on-off choices for the menu-bar title, each read and written
 * through its own pair of methods. It stores nothing itself; an implementer supplies the values.
 */
#pragma once

namespace kairu {

// What the menu-bar item's title shows.
class HasMenubarSettings
{
public:
    virtual ~HasMenubarSettings() = default;
    virtual bool showTaskOnMenuBar() const = 0;
    virtual void setShowTaskOnMenuBar(bool value) = 0;
    virtual bool showCategoryOnMenuBar() const = 0;
    virtual void setShowCategoryOnMenuBar(bool value) = 0;
    virtual bool showDurationOnMenuBar() const = 0;
    virtual void setShowDurationOnMenuBar(bool value) = 0;
    virtual bool showTotalFocusTimeTodayOnMenubar() const = 0;
    virtual void setShowTotalFocusTimeTodayOnMenubar(bool value) = 0;
};

} // namespace kairu
