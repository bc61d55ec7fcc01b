/*
 * Turns a widget's drag events into delegate calls through an event filter. The delegate is
 * fetched anew for each event, and handled drag events stop here, so the widget's own handlers
 * don't see them.
 */
#include "gui/design/DropTarget.h"

#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

namespace kairu {

DropTarget::DropTarget(QWidget* widget, std::function<DragDropDelegate()> delegate)
    : QObject(widget), m_delegate(std::move(delegate))
{
    widget->setAcceptDrops(true);
    widget->installEventFilter(this);
}

bool DropTarget::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!drop->mimeData() || !drop->mimeData()->hasText()) {
            drop->ignore();
            return true;
        }
        // Moves are accepted too but call nothing on the delegate; `dropEntered` runs once per
        // entry. A drop that `performDrop` turns down is ignored again below.
        drop->acceptProposedAction();
        // A copy: the drop reloads the list, which may reuse this row for another index.
        const DragDropDelegate delegate = m_delegate();
        if (event->type() == QEvent::DragEnter)
            delegate.dropEntered();
        else if (event->type() == QEvent::Drop && !delegate.performDrop())
            drop->ignore();
        return true;
    }
    case QEvent::DragLeave:
        m_delegate().dropExited();
        return true;
    default:
        return false;
    }
}

} // namespace kairu
