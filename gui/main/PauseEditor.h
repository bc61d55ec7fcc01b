#pragma once

#include "app/main/RenderPauses.h"
#include "platform/ui/Binding.h"

#include <QDateTime>
#include <QList>
#include <QWidget>

class QDateTimeEdit;
class QVBoxLayout;

namespace kairu {

class FormItem;

namespace ui {
class Text;
}

// The pauses of the session being edited: one row per pause with its start and end editors, a remove button
// and its length. Shows nothing while the list is empty. It keeps no pauses of its own: every change goes
// straight through the binding, and the session's bounds only colour the rows, they never refuse a date.
class PauseEditor : public QWidget
{
    Q_OBJECT

public:
    static constexpr int rowSpacing = 20;
    static constexpr int verticalPadding = 12;
    static constexpr int removeButtonSide = 20;

    PauseEditor(ui::Binding<QList<RenderPauses::PauseTuple>> pauses, QDateTime startDate, QDateTime endDate,
                QWidget* parent = nullptr);

    // New session bounds, or a list changed by its owner: the rows are built again from the current count.
    void setSessionBounds(const QDateTime& startDate, const QDateTime& endDate);
    void rebuild();

    FormItem* formItem() const { return m_formItem; }
    int rowCount() const { return int(m_rows.size()); }
    QDateTimeEdit* startEditor(int row) const { return m_rows.at(row).start; }
    QDateTimeEdit* endEditor(int row) const { return m_rows.at(row).end; }
    QWidget* removeButton(int row) const { return m_rows.at(row).remove; }
    ui::Text* lengthText(int row) const { return m_rows.at(row).length; }

private:
    struct Row
    {
        ui::Binding<RenderPauses::PauseTuple> pause;
        QDateTimeEdit* start;
        QDateTimeEdit* end;
        QWidget* remove;
        ui::Text* length;
    };

    QWidget* buildRow(int index, QWidget* parent);
    // Ranges, colours and length after the pause changed.
    void refreshRow(Row& row);
    void removePause(int index);

    ui::Binding<QList<RenderPauses::PauseTuple>> m_pauses;
    QDateTime m_startDate;
    QDateTime m_endDate;
    QVBoxLayout* m_layout;
    FormItem* m_formItem = nullptr;
    QList<Row> m_rows;
};

} // namespace kairu
