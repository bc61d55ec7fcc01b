/*
 * Keeps one blank override cursor on the application from hideCursor until a mouse move reaches
 * the application-wide event filter, which queues the restore. The hidden flag pairs each push on
 * Qt's override cursor stack with one pop, and the filter is installed only while the pointer is
 * hidden.
 */
#include "gui/shell/CursorManager.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>

namespace kairu {

CursorManager::CursorManager(QObject* parent) : QObject(parent) {}

CursorManager::~CursorManager()
{
    // The hide and the show of the pointer stay balanced one to one.
    showCursorIfHidden();
}

void CursorManager::hideCursor()
{
    if (m_isHidden || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
    m_isHidden = true;
    startMonitoringMouseMovement();
}

void CursorManager::startMonitoringMouseMovement()
{
    if (m_monitoring)
        return;
    QCoreApplication::instance()->installEventFilter(this);
    m_monitoring = true;
}

void CursorManager::stopMonitoringMouseMovement()
{
    if (!m_monitoring)
        return;
    // The application object may already be gone when the destructor gets here.
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
    m_monitoring = false;
}

bool CursorManager::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove)
        QMetaObject::invokeMethod(this, &CursorManager::showCursorIfHidden, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}

void CursorManager::showCursorIfHidden()
{
    // Further calls queued by the same burst of moves end here, so they pop no cursor that other
    // code pushed.
    if (!m_isHidden)
        return;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::restoreOverrideCursor();
    m_isHidden = false;
    stopMonitoringMouseMovement();
}

} // namespace kairu
