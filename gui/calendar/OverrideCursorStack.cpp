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
    // Without a graphical application there is no pointer to change.
    if (!qGuiApp)
        return;
    QGuiApplication::setOverrideCursor(QCursor(shape));
    ++m_pushed;
}

void OverrideCursorStack::pop()
{
    if (m_pushed == 0)
        return;
    --m_pushed;
    if (qGuiApp)
        QGuiApplication::restoreOverrideCursor();
}

} // namespace kairu
