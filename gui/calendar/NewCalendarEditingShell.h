#pragma once

#include "app/calendar/types/NewCalendarItemModel.h"

#include <QWidget>
#include <optional>

namespace kairu {

class CursorStack;
class NewCalendarItemView;

namespace ui {
class Animator;
}

// The block being created or edited, drawn over its column of the editing layer, with a handle strip on
// each edge: a clear strip 20 high across the block, centred on the edge, with a round knob. It only draws;
// the day calendar routes the handles' and the block's pointer events.
class NewCalendarEditingShell : public QWidget
{
    Q_OBJECT

public:
    // The animator and cursors outlive the shell.
    NewCalendarEditingShell(ui::Animator& animator, CursorStack& cursors, QWidget* parent = nullptr);

    // The block as the edit has it now; y = 0 is the start of `day`, the day shown.
    void setModel(NewCalendarItemModel model, const QDateTime& day);
    const std::optional<NewCalendarItemModel>& model() const { return m_model; }

    NewCalendarItemView* block() const { return m_block; }
    QWidget* startHandle() const { return m_startHandle; }
    QWidget* endHandle() const { return m_endHandle; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    ui::Animator& m_animator;
    CursorStack& m_cursors;
    std::optional<NewCalendarItemModel> m_model;
    QDateTime m_day;
    NewCalendarItemView* m_block = nullptr;
    QWidget* m_startHandle;
    QWidget* m_endHandle;
};

} // namespace kairu
