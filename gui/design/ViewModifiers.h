#pragma once

#include "gui/design/AnyShape.h"
#include "platform/ui/LayerMask.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QDrag;
class QMimeData;
class QWidget;

namespace kairu {

// Shows only what of `widget` (and everything in it) lies inside `mask`, laid out in the widget's rectangle
// and following its size. Masking again replaces the mask.
void preventCrashMask(QWidget* widget, const AnyShape& mask);
// The same with one of the layer's own masks (a rounded rectangle or an alpha gradient over the widget).
void preventCrashMask(QWidget* widget, const ui::LayerMask& mask);

// The data a drag carries, asked for when the drag starts.
using DragItemProvider = std::function<std::unique_ptr<QMimeData>()>;

// Makes `widget` a drag source: a press of the left button and a move past the desktop's drag distance
// start a drag carrying what `handler` returns, which shows nothing under the pointer.
void onDragWithEmptyView(QWidget* widget, DragItemProvider handler);

// The drag source behind `onDragWithEmptyView`; `run` performs the drag (the desktop's drag session in the
// app). Lives as long as the widget.
class EmptyViewDrag final : public QObject
{
    Q_OBJECT

public:
    using DragRunner = std::function<void(QDrag& drag)>;

    EmptyViewDrag(QWidget* widget, DragItemProvider handler, DragRunner run);

    // A fully transparent picture, so nothing visible follows the pointer (an empty one would make the
    // toolkit draw its default).
    static QPixmap emptyPixmap();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void start();

    QWidget* m_widget;
    DragItemProvider m_handler;
    DragRunner m_run;
    std::optional<QPoint> m_pressedAt;
};

// Shows the text of `key` as `widget`'s tool tip while the pointer rests on it.
void maybeShowHelpTooltip(QWidget* widget, const QString& key);

} // namespace kairu
