/*
 * Shows intention data as a table inside a card. The constructor passes each item through row(),
 * which formats its figures and picks their colours, and takes the column layout from format().
 * Figures and columns are matched by position only, so the two functions must change together.
 */
#include "gui/analytics/IntentionChart.h"

#include "app/design/Palette.h"
#include "app/model/LocalizedKey.h"
#include "app/model/date/ConvertSecondToHHMM.h"
#include "gui/analytics/ChartCardContent.h"
#include "gui/analytics/GenerateRatioString.h"
#include "gui/design/PillShell.h"

#include <QVBoxLayout>

namespace kairu {

namespace {

QList<ChartTableRow> intentionRows(const QList<IntentionData>& data)
{
    QList<ChartTableRow> rows;
    rows.reserve(data.size());
    for (const IntentionData& item : data)
        rows << IntentionChart::row(item);
    return rows;
}

} // namespace

// The table is created in the initialiser list because the card built in the body wraps it. Adding
// the card to the column layout makes it a child of this widget, which then owns it.
IntentionChart::IntentionChart(QList<IntentionData> data, QWidget* parent)
    : QWidget(parent), m_table(new ChartTable(format(), intentionRows(data), false))
{
    m_card = new PillShell({chartCardContent(LocalizedKey{QStringLiteral("$by_intention"), {}}, m_table)});
    // Tells an outer layout that the preferred height depends on the width it gives.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, bottomMargin);
    column->setSpacing(0);
    column->addWidget(m_card);
}

ChartTableFormat IntentionChart::format()
{
    ChartTableFormat format;
    format.firstColumnTitle = LocalizedKey{QStringLiteral("$intention"), {}}.text();
    format.columns = {ChartTableColumn{LocalizedKey{QStringLiteral("$ratio"), {}}.text(), 60},
                      // Never translated.
                      ChartTableColumn{QStringLiteral("Session"), 40},
                      ChartTableColumn{LocalizedKey{QStringLiteral("$time_spent"), {}}.text(), 60}};
    format.spacing = 8;
    format.spacerMinimum = 0;
    format.rowPadding = 0;
    format.rowSpacing = 20;
    format.headerSpacing = 20;
    format.hasChecks = false;
    return format;
}

ChartTableRow IntentionChart::row(const IntentionData& item)
{
    ChartTableRow row;
    row.title = item.title;
    // One figure for each column of format(), in the same order, with the colours below in step.
    // The ratio is a share here, not a change, so only the figure without its arrow is used; a
    // share of 0 reads as a dash.
    row.figures = {generateRatioString(item.ratio).figure, QString::number(item.sessionCount),
                   convertSecondToHHMM(item.totalSecond, true, false, true)};
    row.figureColors = {DSGray(), DSGray(), DSBlack()};
    // Project::color gives the break category its grey.
    row.barColor = item.project.color();
    row.ratio = item.ratio;
    return row;
}

} // namespace kairu
