#pragma once

#include "app/design/DragDropDelegate.h"
#include "app/model/todo/TodoStruct.h"
#include "gui/design/DropIndicator.h"
#include "gui/todo/TodoItemView.h"
#include "platform/color/NamedColor.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QMimeData;

namespace kairu {

class EmptyViewDrag;
class TodoSectionMark;
class ViewContext;

// One todo of the todo page, kept for as long as the todo is unchanged: the running row at index 0 (marked
// "NOW" and padded above and below), the ordinary row elsewhere (index 1 marked "UP NEXT" and padded above),
// a drop target for dragged todos with its 2-point indicator, and, while the page is idle, a drag source
// whose drag carries the title as plain text.
class TodoListRow : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal markPadding = 24;

    using DropIndicator = kairu::DropIndicator;

    // What the row hands its todo's actions and look.
    struct Config
    {
        int index = 0;
        TodoItemVariant variant = TodoItemVariant::idle();
        std::function<void()> onCheckboxClick;
        std::function<void()> onClick;
        DragDropDelegate dropDelegate;
        // Set while rows can be dragged: what the drag carries.
        std::function<std::unique_ptr<QMimeData>()> dragData;
        DropIndicator indicator;
        ui::NamedColor indicatorColor{};
    };

    // What a row was last configured from: the same facts give the same row.
    struct Facts
    {
        int index = -1;
        TodoItemVariant::Kind kind = TodoItemVariant::Kind::idle;
        bool draggable = false;
        DropIndicator indicator;
        ui::NamedColor indicatorColor{};

        friend bool operator==(const Facts& a, const Facts& b)
        {
            return a.index == b.index && a.kind == b.kind && a.draggable == b.draggable &&
                   a.indicator == b.indicator && a.indicatorColor == b.indicatorColor;
        }
    };

    TodoListRow(const ViewContext& context, TodoStruct todo, QWidget* parent = nullptr);

    const TodoStruct& todo() const { return m_todo; }
    int index() const { return m_config.index; }
    void configure(Config config, Facts facts);
    const Facts& facts() const { return m_facts; }

    TodoItemView* content() const { return m_content; }
    // Null at other places than the first two.
    TodoSectionMark* mark() const { return m_mark; }
    QWidget* indicator() const { return m_indicator; }
    const DropIndicator& dropIndicatorState() const { return m_config.indicator; }
    // What a drag of this row would carry, as the drag source asks for it; none while rows cannot be dragged.
    std::unique_ptr<QMimeData> dragData() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    qreal topPadding() const;
    qreal bottomPadding() const;
    void rebuildContent(bool running);
    void place();

    const ViewContext& m_context;
    TodoStruct m_todo;
    Config m_config;
    Facts m_facts;
    TodoItemView* m_content = nullptr;
    bool m_running = false;
    TodoSectionMark* m_mark = nullptr;
    QWidget* m_indicator;
    ui::NamedColor m_indicatorColor{};
    QPointer<EmptyViewDrag> m_drag;
};

} // namespace kairu
