#pragma once

#include "app/calendar/CursorStack.h"

namespace kairu {

// The calendar's cursors on the application's override-cursor stack. It pops only what it pushed, so a pop
// with none of its own outstanding leaves alone a cursor something else set, such as the one hidden while
// typing.
class OverrideCursorStack final : public CursorStack
{
public:
    ~OverrideCursorStack() override;

    void push(Qt::CursorShape shape) override;
    void pop() override;

private:
    int m_pushed = 0;
};

} // namespace kairu
