#include "platform/ui/CaretRest.h"

#include <QApplicationStateChangeEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QStyleHints>
#include <QWindow>

namespace kairu::ui {

CaretRest::CaretRest(QCoreApplication& application, Scheduler& scheduler)
    : m_scheduler(scheduler), m_flashTime(QGuiApplication::styleHints()->cursorFlashTime())
{
    // Nothing blinks before a field has the focus, and taking it arms the rest.
    application.installEventFilter(this);
}

CaretRest::~CaretRest()
{
    if (m_resting)
        QGuiApplication::styleHints()->setCursorFlashTime(m_flashTime);
}

bool CaretRest::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::FocusIn:
        wake();
        break;
    case QEvent::Hide:
        // The window with the focus put away: its caret shows nowhere. The desktop would make the program
        // inactive, but without a window manager the focus stays with the hidden window, and it gets no
        // focus event when it shows again.
        if (watched->isWindowType() && watched == QGuiApplication::focusWindow())
            m_rest.cancel();
        break;
    case QEvent::Show:
        if (watched->isWindowType() && watched == QGuiApplication::focusWindow())
            wake();
        break;
    case QEvent::ApplicationStateChange:
        // No window of ours is active, so no caret blinks: nothing to time until focus comes back.
        if (static_cast<QApplicationStateChangeEvent*>(event)->applicationState() != Qt::ApplicationActive)
            m_rest.cancel();
        break;
    default:
        break;
    }
    return false;
}

void CaretRest::rest()
{
    m_resting = true;
    // Text fields follow the hint at once: no flash time means a caret shown without blinking.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
}

void CaretRest::wake()
{
    if (m_resting) {
        m_resting = false;
        QGuiApplication::styleHints()->setCursorFlashTime(m_flashTime);
    }
    m_rest = m_scheduler.after(restAfter, [this] { rest(); });
}

} // namespace kairu::ui
