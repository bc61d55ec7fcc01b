/*
 * Catches the Quit event sent to the application object and passes it to the delegate; other
 * events take their normal way.
 */
#include "gui/kairu/QuitEventRouter.h"

#include "gui/kairu/AppDelegate.h"

#include <QCoreApplication>
#include <QEvent>

namespace kairu {

QuitEventRouter::QuitEventRouter(AppDelegate& delegate, QObject* parent)
    : QObject(parent), m_delegate(delegate)
{
}

bool QuitEventRouter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit) {
        m_delegate.requestQuit(AppDelegate::QuitOrigin::system);
        // True stops the event before QCoreApplication acts on it and leaves its loop.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kairu
