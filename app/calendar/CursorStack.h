#pragma once

#include <Qt>

namespace kairu {

// The application's stack of pointer shapes that the calendar's drags push and pop; the widgets own the real
// one. A pop with none of this stack's own pushes outstanding does nothing.
class CursorStack
{
public:
    virtual ~CursorStack() = default;
    virtual void push(Qt::CursorShape shape) = 0;
    virtual void pop() = 0;
};

} // namespace kairu
