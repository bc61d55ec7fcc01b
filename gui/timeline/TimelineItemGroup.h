#pragma once

#include "app/analytics/types/DayOfTime.h"

#include <QList>
#include <QWidget>

class QVBoxLayout;

namespace kairu {

class SmallPill;

// One part of the day's rows under a pill at the trailing edge naming the part and the hour it starts; the
// pill and the bottom padding are there even without rows.
class TimelineItemGroup : public QWidget
{
    Q_OBJECT

public:
    static constexpr int headerPadding = 24; // both sides of the pill's row
    static constexpr int headerBottom = 8;
    static constexpr int bottomPadding = 24;

    // Takes ownership of the rows.
    TimelineItemGroup(DayOfTime type, const QList<QWidget*>& content, QWidget* parent = nullptr);

    DayOfTime type() const { return m_type; }
    // Adds a row under the others; the group takes ownership.
    void addRow(QWidget* row);
    SmallPill* pill() const { return m_pill; }

private:
    DayOfTime m_type;
    QVBoxLayout* m_column;
    SmallPill* m_pill;
};

} // namespace kairu
