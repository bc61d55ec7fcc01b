/*
 * Turns category statistics into the rows of a checkable table and links that table to the
 * analytics menu's filter. A tap goes to the menu, not to the row itself; the menu's change signal
 * then has the rows rebuilt, which updates the ticks. The data stays as given at construction, so
 * the set of hidden ids is what varies between rebuilds.
 */
#include "gui/analytics/ProgressChartDistribution.h"

#include "app/analytics/AnalyticsMenu.h"
#include "app/design/Palette.h"
#include "app/model/LocalizedKey.h"
#include "app/model/date/ConvertSecondToHHMM.h"
#include "gui/analytics/ChartCardContent.h"
#include "gui/analytics/GenerateRatioString.h"

namespace kairu {

// The table is created inside the base's argument, where no pointer to it is kept, so it is looked
// up among the children afterwards. format() can be called that early because it is static.
ProgressChartDistribution::ProgressChartDistribution(AnalyticsMenu& analyticsMenu, QList<ProgressChart> data,
                                                     QWidget* parent)
    : PillShell({chartCardContent(LocalizedKey{QStringLiteral("$category_distribution"), {}},
                                  new ChartTable(format(), {}, true))},
                parent),
      m_menu(analyticsMenu), m_data(std::move(data)), m_table(findChild<ChartTable*>())
{
    m_table->setRows(rows());
    // The tapped index is used directly on m_data, so rows() must keep one row per item in the
    // same order.
    connect(m_table, &ChartTable::rowTapped, this,
            [this](int index) { m_menu.handleSetFilter(m_data[index].id); });
    // The ticks follow the filter at once; the figures follow when the statistics are made again. Tied to
    // the table: a stack that drops this card deletes its children first.
    connect(&analyticsMenu, &AnalyticsMenu::projectIdsToHideChanged, m_table,
            [this] { m_table->setRows(rows()); });
}

ChartTableFormat ProgressChartDistribution::format()
{
    ChartTableFormat format;
    format.firstColumnTitle = LocalizedKey{QStringLiteral("$category"), {}}.text();
    for (const QString& key : {u"$ratio"_qs, u"$change"_qs, u"$time_spent"_qs})
        format.columns << ChartTableColumn{LocalizedKey{key, {}}.text(), 60};
    format.spacing = 4;
    format.spacerMinimum = 1;
    format.rowPadding = 10;
    format.rowSpacing = 0;
    format.headerSpacing = 20;
    format.hasChecks = true;
    return format;
}

ChartTableRow ProgressChartDistribution::row(const ProgressChart& item, const QSet<QString>& projectIdsToHide)
{
    // The change is a fraction of the previous total: 5400 seconds after 3600 gives 1800 / 3600 =
    // 0.5.
    const RatioString change =
        generateRatioString((item.totalSecond - item.lastTotalSecond) / item.lastTotalSecond);
    ChartTableRow row;
    row.title = item.title;
    row.figures = {generateRatioString(item.ratio).figure, change.text,
                   convertSecondToHHMM(item.totalSecond, true, false, true)};
    // Figures and colours are matched by position with the columns of format(): ratio, change,
    // time. Only an increase turns the change green; any other direction stays grey.
    row.figureColors = {DSGray(), change.direction == RatioDirection::increased ? DSGreen() : DSGray(),
                        DSBlack()};
    row.barColor = ui::NamedColor::fixed(item.color);
    row.ratio = item.ratio;
    row.active = projectIdsToHide.isEmpty() || !projectIdsToHide.contains(item.id);
    return row;
}

QList<ChartTableRow> ProgressChartDistribution::rows() const
{
    QList<ChartTableRow> rows;
    rows.reserve(m_data.size());
    // With no project to filter, the menu's set is ignored and an empty one used, which makes
    // every row active.
    const QSet<QString> hidden = m_menu.hasProjectToFilter() ? m_menu.projectIdsToHide() : QSet<QString>();
    for (const ProgressChart& item : m_data)
        rows << row(item, hidden);
    return rows;
}

} // namespace kairu
