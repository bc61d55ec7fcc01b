/*
 * Builds a card of summary figures in two steps: the summary is first sorted into plain cell
 * records, row by row, and these are then turned into widgets in nested layouts. The constructor
 * hands the finished content to the shell and collects the cells from the object tree.
 */
#include "gui/analytics/OverviewPill.h"

#include "gui/analytics/GenerateRatioString.h"
#include "gui/analytics/OverviewPillCell.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kairu {

namespace {

struct CellFigures
{
    QString meta;
    RatioDirection metaType;
    QString title;
    QString subtitle;
};

// A cell with a change figure when it is shown, a hyphen when it is not.
CellFigures withChange(const OverviewCellData& data, bool renderMeta, const QString& subtitle)
{
    const RatioString change = generateRatioString(data.changeRatio);
    // The change text is passed on even with `renderMeta` off; the `void_` direction is what makes
    // the cell show a hyphen in its place.
    return {change.text, renderMeta ? change.direction : RatioDirection::void_, data.current, subtitle};
}

CellFigures withoutChange(const OverviewCellData& data, const QString& subtitle)
{
    // `unknown` with an empty text keeps a small blank line above the value instead of a hyphen.
    return {QString(), RatioDirection::unknown, data.current, subtitle};
}

// The order here fixes the order on screen. The `$` strings are lookup keys, translated later by
// the cell.
QList<QList<CellFigures>> cellRows(const AnalyticsSummary& summary, bool renderMeta)
{
    return {{withChange(summary.totalFocus, renderMeta, QStringLiteral("$total_focus")),
             withChange(summary.averagePerDay, renderMeta, QStringLiteral("$avg_focus/day")),
             withoutChange(summary.mostFocusedDOT, QStringLiteral("$most_focused"))},
            {withChange(summary.totalBreak, renderMeta, QStringLiteral("$total_break")),
             withoutChange(summary.focusBreakRatio, QStringLiteral("$focus/break")),
             withoutChange(summary.mostDistractedDOT, QStringLiteral("$most_distracted"))}};
}

QWidget* overviewContent(const AnalyticsSummary& summary, bool renderMeta)
{
    auto* content = new QWidget;
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(OverviewPill::horizontalPadding, OverviewPill::verticalPadding,
                               OverviewPill::horizontalPadding, OverviewPill::verticalPadding);
    column->setSpacing(OverviewPill::rowSpacing);
    for (const QList<CellFigures>& figures : cellRows(summary, renderMeta)) {
        auto* row = new QHBoxLayout;
        row->setSpacing(0);
        // Equal shares of the width, the cells standing on one line at their feet.
        for (const CellFigures& cell : figures)
            row->addWidget(new OverviewPillCell(cell.meta, cell.metaType, cell.title, cell.subtitle), 1,
                           Qt::AlignBottom);
        // The cells have no parent until this call puts the row into the column, which reparents
        // them to `content` in row order.
        column->addLayout(row);
    }
    return content;
}

} // namespace

// The base class is initialised before `m_cells`, so the content has been handed over by the time
// the search runs.
OverviewPill::OverviewPill(const AnalyticsSummary& analyticsSummary, bool renderMeta, QWidget* parent)
    : PillShell({overviewContent(analyticsSummary, renderMeta)}, parent),
      m_cells(findChildren<OverviewPillCell*>())
{
}

} // namespace kairu
