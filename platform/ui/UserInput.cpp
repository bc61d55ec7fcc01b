/*
 * Sorts events into input and everything else by type alone, and calls a callback for the input
 * ones through a filter on the application.
 */
#include "platform/ui/UserInput.h"

#include <QCoreApplication>

namespace kairu::ui {

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
        return true;
    // Paints, timers, hover and focus changes land here, so activity the app causes itself does
    // not count.
    default:
        return false;
    }
}

// `used` must hold a function, as it is called unchecked.
UserInputFilter::UserInputFilter(QCoreApplication& application, std::function<void()> used)
    : m_used(std::move(used))
{
    application.installEventFilter(this);
}

bool UserInputFilter::eventFilter(QObject*, QEvent* event)
{
    if (isUserInput(event->type()))
        m_used();
    // False passes the event on; true would swallow it for the whole application.
    return false;
}

} // namespace kairu::ui
