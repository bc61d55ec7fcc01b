#pragma once

#include "app/analytics/types/ProgressChart.h"
#include "gui/analytics/ChartTable.h"
#include "gui/design/PillShell.h"

#include <QList>
#include <QSet>

namespace kairu {

class AnalyticsMenu;

// How a period's time splits over the categories, one row each with its share, its change against the
// previous period, the time and a bar. Each row is also the category's filter: a tap hides the category from
// every statistic of the screen, a second tap shows it again; a hidden category is unticked and dimmed.
class ProgressChartDistribution : public PillShell
{
    Q_OBJECT

public:
    static constexpr int horizontalPadding = 16;
    static constexpr int topPadding = 12;
    static constexpr int bottomPadding = 40;
    static constexpr int spacing = 20;

    // The menu outlives the card.
    ProgressChartDistribution(AnalyticsMenu& analyticsMenu, QList<ProgressChart> data,
                              QWidget* parent = nullptr);

    static ChartTableFormat format();
    // A row as drawn while `projectIdsToHide` is the menu's set of hidden categories.
    static ChartTableRow row(const ProgressChart& item, const QSet<QString>& projectIdsToHide);

    ChartTable* table() const { return m_table; }
    const QList<ProgressChart>& data() const { return m_data; }

private:
    QList<ChartTableRow> rows() const;

    AnalyticsMenu& m_menu;
    QList<ProgressChart> m_data;
    ChartTable* m_table;
};

} // namespace kairu
