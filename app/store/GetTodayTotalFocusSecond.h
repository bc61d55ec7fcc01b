#pragma once

namespace kairu {

// Today's focus time, for the menu-bar title.
class GetTodayTotalFocusSecond
{
public:
    virtual ~GetTodayTotalFocusSecond() = default;
    virtual double getTodayTotalFocusSecond() = 0;
};

} // namespace kairu
