#pragma once

#include "app/calendar/CursorStack.h"

#include <QList>

namespace kairu::test {

// Notes every push and pop; `depth` is what is left pushed.
class RecordingCursorStack final : public CursorStack
{
public:
    void push(Qt::CursorShape shape) override
    {
        pushes << shape;
        ++depth;
    }
    void pop() override
    {
        ++pops;
        --depth;
    }
    QList<Qt::CursorShape> pushes;
    int pops = 0;
    int depth = 0;
};

} // namespace kairu::test
