/*
 * Adds behaviour to existing widgets from outside: a mask, a drag source and a tool tip. The shape
 * mask and the drag source are each a child object of the widget that filters its events, so the
 * widget owns them and they go when it does. Both filters return false, so the widget still gets
 * its events.
 */
#include "gui/design/ViewModifiers.h"

#include "app/model/Localization.h"
#include "platform/ui/Layer.h"

#include <QApplication>
#include <QDrag>
#include <QEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QWidget>

namespace kairu {

namespace {

// Lays the shape of a mask out in the widget's rectangle again at every size change.
class ShapeMask final : public QObject
{
    Q_OBJECT

public:
    ShapeMask(QWidget* widget, AnyShape shape) : QObject(widget), m_widget(widget), m_shape(std::move(shape))
    {
        widget->installEventFilter(this);
        apply();
    }

    static void set(QWidget* widget, const AnyShape& shape)
    {
        // One ShapeMask per widget: two would overwrite each other's mask at every resize. Only
        // direct children are searched, so the mask of a nested widget is left alone.
        if (auto* existing = widget->findChild<ShapeMask*>(QString(), Qt::FindDirectChildrenOnly)) {
            existing->m_shape = shape;
            existing->apply();
            return;
        }
        new ShapeMask(widget, shape);
    }
    static void remove(QWidget* widget)
    {
        delete widget->findChild<ShapeMask*>(QString(), Qt::FindDirectChildrenOnly);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The widget already has its new size when this event arrives, so apply() reads the
        // current rectangle.
        if (event->type() == QEvent::Resize)
            apply();
        return false;
    }

private:
    void apply()
    {
        ui::layer(m_widget)->setMask(ui::LayerMask::path(m_shape.path(QRectF(m_widget->rect()))));
    }

    QWidget* m_widget;
    AnyShape m_shape;
};

} // namespace

void preventCrashMask(QWidget* widget, const AnyShape& mask)
{
    ShapeMask::set(widget, mask);
}

void preventCrashMask(QWidget* widget, const ui::LayerMask& mask)
{
    // Left in place, the shape's watcher would put its own mask back at the next resize.
    ShapeMask::remove(widget);
    ui::layer(widget)->setMask(mask);
}

void onDragWithEmptyView(QWidget* widget, DragItemProvider handler)
{
    new EmptyViewDrag(widget, std::move(handler),
                      [](QDrag& drag) { drag.exec(Qt::CopyAction | Qt::MoveAction); });
}

EmptyViewDrag::EmptyViewDrag(QWidget* widget, DragItemProvider handler, DragRunner run)
    : QObject(widget), m_widget(widget), m_handler(std::move(handler)), m_run(std::move(run))
{
    widget->installEventFilter(this);
}

QPixmap EmptyViewDrag::emptyPixmap()
{
    QPixmap pixmap(1, 1);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

bool EmptyViewDrag::eventFilter(QObject*, QEvent* event)
{
    // Presses and moves pass on, so a click on the same widget still works.
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton)
            m_pressedAt = mouse->position().toPoint();
        break;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The distance adds both axes: with a start distance of 10, a move of 6 across and 4 down
        // starts the drag.
        if (m_pressedAt && (mouse->buttons() & Qt::LeftButton) &&
            (mouse->position().toPoint() - *m_pressedAt).manhattanLength() >=
                QApplication::startDragDistance()) {
            // Cleared before start(), which may run a nested event loop: further moves can't start
            // a second drag without a new press.
            m_pressedAt.reset();
            start();
        }
        break;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::Hide:
        m_pressedAt.reset();
        break;
    default:
        break;
    }
    return false;
}

void EmptyViewDrag::start()
{
    // On the heap: the toolkit deletes a finished drag itself.
    auto* drag = new QDrag(m_widget);
    // Without a handler, or when it returns null, the drag still runs with empty data. The drag
    // takes ownership, hence release().
    std::unique_ptr<QMimeData> data = m_handler ? m_handler() : nullptr;
    drag->setMimeData(data ? data.release() : new QMimeData);
    drag->setPixmap(emptyPixmap());
    m_run(*drag);
}

void maybeShowHelpTooltip(QWidget* widget, const QString& key)
{
    // The text is looked up once, at this call.
    widget->setToolTip(localizedString(key));
}

} // namespace kairu

#include "ViewModifiers.moc"
