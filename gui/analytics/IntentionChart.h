#pragma once

#include "app/analytics/types/IntentionData.h"
#include "gui/analytics/ChartTable.h"

#include <QList>
#include <QWidget>

namespace kairu {

class PillShell;

// A period's focus by intention, read only: one row per intention and category with its share, its number
// of sessions, the time and a bar in the category's colour. The card keeps 20 points free below it.
class IntentionChart : public QWidget
{
    Q_OBJECT

public:
    static constexpr int bottomMargin = 20;

    explicit IntentionChart(QList<IntentionData> data, QWidget* parent = nullptr);

    static ChartTableFormat format();
    static ChartTableRow row(const IntentionData& item);

    ChartTable* table() const { return m_table; }
    PillShell* card() const { return m_card; }

private:
    PillShell* m_card;
    ChartTable* m_table;
};

} // namespace kairu
