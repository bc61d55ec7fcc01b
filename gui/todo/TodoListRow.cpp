#include "gui/todo/TodoListRow.h"

#include "gui/design/ViewModifiers.h"
#include "gui/todo/TodoActiveSessionView.h"
#include "gui/todo/TodoItemProps.h"
#include "gui/todo/TodoSectionMark.h"
#include "platform/ui/PaletteColor.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <cmath>

namespace kairu {

namespace {

const QString nowKey = QStringLiteral("NOW");
const QString upNextKey = QStringLiteral("UP NEXT");

} // namespace

TodoListRow::TodoListRow(const ViewContext& context, TodoStruct todo, QWidget* parent)
    : QWidget(parent), m_context(context), m_todo(std::move(todo)), m_indicator(new QWidget(this))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setAcceptDrops(true);
    // The indicator is a bare widget, visible only through the window colour of its palette, which
    // configure sets.
    m_indicator->setAutoFillBackground(true);
    m_indicator->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_indicator->hide();
    // No place in the list yet: -1 differs from each real index, so the first configure announces
    // a new geometry.
    m_config.index = -1;
}

void TodoListRow::configure(Config config, Facts facts)
{
    m_facts = facts;
    const int oldIndex = m_config.index;
    m_config = std::move(config);
    const int index = m_config.index;
    // The class of the content depends on this: moving from index 2 to 1 keeps the widget, moving
    // from 1 to 0 replaces it.
    const bool running = index == 0;
    if (!m_content || running != m_running)
        rebuildContent(running);
    if (running) {
        static_cast<TodoActiveSessionView*>(m_content)->setTodo(m_todo, m_config.onCheckboxClick,
                                                                m_config.onClick, m_config.variant);
    } else {
        TodoItemView::Props props = todoItemProps(m_todo);
        props.onCheckboxClick = m_config.onCheckboxClick;
        props.onClick = m_config.onClick;
        props.variant = m_config.variant;
        m_content->setProps(std::move(props));
    }

    const QString label = index == 0 ? nowKey : index == 1 ? upNextKey : QString();
    // Moving from index 1 to 3 empties the label, which removes the mark. Without a mark, the
    // delete does nothing.
    if (!m_mark || m_mark->label() != label) {
        delete m_mark;
        m_mark = label.isEmpty() ? nullptr : new TodoSectionMark(label, this);
        if (m_mark)
            m_mark->show();
    }

    // Rows can be dragged only while nothing is being edited.
    if (m_config.dragData && !m_drag) {
        // The source goes through dragData, which reads m_config at that moment, so a later
        // configuration needs no new source.
        m_drag = new EmptyViewDrag(
            m_content, [this] { return dragData(); },
            [](QDrag& drag) { drag.exec(Qt::CopyAction | Qt::MoveAction); });
    } else if (!m_config.dragData && m_drag) {
        delete m_drag.data();
    }

    const DropIndicator& indicator = m_config.indicator;
    if (!(m_indicatorColor == m_config.indicatorColor)) {
        m_indicatorColor = m_config.indicatorColor;
        ui::setPaletteColor(m_indicator, QPalette::Window, m_indicatorColor);
    }
    m_indicator->setVisible(indicator.present && indicator.opacity > 0);
    m_indicator->raise();
    // A new place, or an editor in the row or out of it, changes the row's height.
    if (index != oldIndex || m_content->heightForWidth(width()) != m_content->height())
        updateGeometry();
    place();
}

std::unique_ptr<QMimeData> TodoListRow::dragData() const
{
    return m_config.dragData ? m_config.dragData() : nullptr;
}

void TodoListRow::rebuildContent(bool running)
{
    // The drag source is tied to the old content, so it goes first; configure then makes one for
    // the new content if rows can be dragged.
    delete m_drag.data();
    // The old row may be the one whose action led here.
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    m_running = running;
    if (running)
        m_content = new TodoActiveSessionView(m_context, m_todo, {}, {}, TodoItemVariant::idle(), this);
    else
        m_content = new TodoItemView(m_context, todoItemProps(m_todo), this);
    // Beneath the mark and the indicator, which may be older than this content and would otherwise
    // be covered.
    m_content->lower();
    m_content->show();
}

qreal TodoListRow::topPadding() const
{
    return m_config.index == 0 || m_config.index == 1 ? markPadding : 0;
}

qreal TodoListRow::bottomPadding() const
{
    return m_config.index == 0 ? markPadding : 0;
}

// With content 60 high, index 0 gives 24 + 60 + 24 = 108, index 1 gives 84 and other places give
// 60.
int TodoListRow::heightForWidth(int width) const
{
    const int content = m_content ? m_content->heightForWidth(width) : 0;
    return int(std::ceil(topPadding() + content + bottomPadding()));
}

QSize TodoListRow::sizeHint() const
{
    constexpr int width = 320;
    return {width, heightForWidth(width)};
}

QSize TodoListRow::minimumSizeHint() const
{
    const int content = m_content ? m_content->minimumSizeHint().height() : 0;
    return {0, int(std::ceil(topPadding() + content + bottomPadding()))};
}

void TodoListRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void TodoListRow::place()
{
    if (!m_content)
        return;
    const int top = int(topPadding());
    const int contentHeight = m_content->heightForWidth(width());
    m_content->setGeometry(0, top, width(), contentHeight);
    if (m_mark)
        m_mark->setGeometry(0, 0, width(), m_mark->sizeHint().height());
    // Worked out from the content's frame rather than the whole row, so the padding for the mark
    // is left out of account.
    m_indicator->setGeometry(m_config.indicator.rect(QRectF(0, top, width(), contentHeight)).toRect());
}

void TodoListRow::dragEnterEvent(QDragEnterEvent* event)
{
    if (!event->mimeData()->hasText() || !m_config.dropDelegate.onDropEnter)
        return;
    // Unless the enter event is accepted, Qt sends this row no move or drop events for the drag.
    event->acceptProposedAction();
    m_config.dropDelegate.dropEntered();
}

void TodoListRow::dragMoveEvent(QDragMoveEvent* event)
{
    // The desktop's own proposal stands.
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
}

void TodoListRow::dragLeaveEvent(QDragLeaveEvent*)
{
    if (m_config.dropDelegate.onExit)
        m_config.dropDelegate.dropExited();
}

void TodoListRow::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasText() || !m_config.dropDelegate.onDropEnd)
        return;
    // A copy: the drop reloads the list, which may reconfigure this row.
    const DragDropDelegate delegate = m_config.dropDelegate;
    // Accepted only when the delegate reports success, so that the drag's source learns the
    // outcome.
    if (delegate.performDrop())
        event->acceptProposedAction();
}

} // namespace kairu
