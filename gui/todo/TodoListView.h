#pragma once

#include "app/model/todo/TodoStruct.h"
#include "platform/time/Scheduler.h"

#include <QList>
#include <QWidget>
#include <memory>

class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace kairu {

class BorderedItem;
class BorderedPieProgressView;
class TodoListRow;
class TodoPill;
class TodoRepositable;
class TodoSortableList;
class TodoViewModel;
class ViewContext;

// The todo page of the main window: a scrolling column with the projected end time and the totals at its
// head, then the todos, the first marked NOW (the running row) and the second UP NEXT. Everything is done
// from the keyboard through the page's hidden shortcuts (arrows select, Alt with an arrow or N reorders,
// Return edits, Space adds, Delete or Backspace removes) or on the rows (a click selects, a click on the
// selected row edits, the box ticks off, a drag moves the todo while nothing is edited). The page owns its
// view model and loads the todos each time it is shown; a todo that changes gets a new row, the others keep
// theirs.
class TodoListView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int paddingHorizontal = 12;
    static constexpr int paddingTop = 24;
    static constexpr int paddingBottom = 40;
    static constexpr int rowsTopPadding = 24;
    static constexpr int headerSpacing = 12;
    static constexpr int endTimeTrailingPadding = 30;

    // The context, the list and the repository's memory outlive the page.
    TodoListView(const ViewContext& context, TodoSortableList& sortableList,
                 std::shared_ptr<TodoRepositable> repository, QWidget* parent = nullptr);
    ~TodoListView() override;

    TodoViewModel& vm() const { return *m_vm; }
    // Whether the row at `idx` shows the editor: while editing and shortly after, the selected row.
    bool isEditing(int idx) const;

    // In list order.
    const QList<TodoListRow*>& rows() const { return m_rows; }
    TodoPill* endTime() const { return m_endTime; }
    BorderedItem* totals() const { return m_totals; }
    BorderedPieProgressView* totalsPie() const { return m_totalsPie; }
    QScrollArea* scrollArea() const { return m_scroll; }
    // The hidden shortcut buttons, by title.
    QPushButton* keyButton(const QString& title) const;

    // The header's texts.
    static QString endTimeText(const QString& projectedDisplayedEndDate);
    static QString totalsText(int totalDurationSpent, int totalGoalDuration);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildHeader(QVBoxLayout* column);
    void buildKeys();
    void refresh();
    void refreshHeader();
    void refreshRows();
    void refreshRowStates();

    const ViewContext& m_context;
    TodoViewModel* m_vm;
    QScrollArea* m_scroll;
    TodoPill* m_endTime = nullptr;
    BorderedItem* m_totals = nullptr;
    BorderedPieProgressView* m_totalsPie = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
    QList<TodoListRow*> m_rows;
    QList<QPushButton*> m_keys;
    // Keeps the projected end time moving with the clock while the page shows.
    Cancellable m_watchingProjection;
};

} // namespace kairu
