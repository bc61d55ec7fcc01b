#include "gui/calendar/OverrideCursorStack.h"

#include <QCursor>
#include <QGuiApplication>

namespace kairu {

OverrideCursorStack::~OverrideCursorStack()
{
    while (m_pushed > 0)
        pop();
}

void OverrideCursorStack::push(Qt::CursorShape shape)
{
    QGuiApplication::setOverrideCursor(QCursor(shape));
    ++m_pushed;
}

void OverrideCursorStack::pop()
{
    if (m_pushed == 0)
        return;
    --m_pushed;
    QGuiApplication::restoreOverrideCursor();
}

} // namespace kairu
