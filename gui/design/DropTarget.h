#pragma once

#include "app/design/DragDropDelegate.h"

#include <QObject>
#include <functional>

class QWidget;

namespace kairu {

// Makes `widget` a drop target for plain text: entering, leaving and dropping reach the delegate that
// `delegate` returns at that moment (a row's index changes as its list does). Any text is accepted, from
// this list or from another application; the desktop's own drop proposal stands. Lives as long as the widget.
class DropTarget final : public QObject
{
    Q_OBJECT

public:
    DropTarget(QWidget* widget, std::function<DragDropDelegate()> delegate);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<DragDropDelegate()> m_delegate;
};

} // namespace kairu
