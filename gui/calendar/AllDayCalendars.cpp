/*
 * Keeps one row widget for each event in the list and reconciles them with every new list. A row
 * whose id comes again is given the new model, an id without a row gets a new widget, and rows
 * left over are hidden and deleted later. The layout is then put in the order of the list, which
 * is also the order rows() returns.
 */
#include "gui/calendar/AllDayCalendars.h"

#include "gui/calendar/CalendarItemAllDayNewView.h"

#include <QVBoxLayout>
#include <variant>

namespace kairu {

AllDayCalendars::AllDayCalendars(QWidget* parent) : QWidget(parent), m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(1);
}

void AllDayCalendars::setItems(const QList<NewCalendarItemModel>& items)
{
    QList<std::pair<QString, CalendarItemAllDayNewView*>> rows;
    for (const NewCalendarItemModel& item : items) {
        if (!std::holds_alternative<NewCalendarItemModel::Calendar>(item.variant))
            continue;
        CalendarItemAllDayNewView* row = nullptr;
        for (auto it = m_rows.begin(); it != m_rows.end(); ++it) {
            if (it->first == item.id) {
                row = it->second;
                // Taken out of m_rows, so that after the loop only the rows without an item are
                // left there. A second item with the same id finds nothing and gets a row of its
                // own.
                m_rows.erase(it);
                break;
            }
        }
        if (row) {
            row->setModel(item);
        } else {
            row = new CalendarItemAllDayNewView(item, this);
            row->setFocusPolicy(Qt::NoFocus);
            // m_rows still holds the remains of the old list here, so a slot that calls rows()
            // does not find the new row in it yet.
            Q_EMIT rowAdded(row);
        }
        rows.append({item.id, row});
    }
    // A row may be the one being dragged from: it goes once the drag is over.
    for (const auto& [id, row] : m_rows) {
        m_column->removeWidget(row);
        row->hide();
        row->deleteLater();
    }
    m_rows = std::move(rows);
    for (int i = 0; i < m_rows.size(); ++i) {
        m_column->removeWidget(m_rows.at(i).second);
        m_column->insertWidget(i, m_rows.at(i).second);
        m_rows.at(i).second->show();
    }
}

QList<CalendarItemAllDayNewView*> AllDayCalendars::rows() const
{
    QList<CalendarItemAllDayNewView*> views;
    for (const auto& [id, row] : m_rows)
        views.append(row);
    return views;
}

} // namespace kairu
