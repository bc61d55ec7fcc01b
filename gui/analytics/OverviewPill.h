#pragma once

#include "app/analytics/types/AnalyticsSummary.h"
#include "gui/design/PillShell.h"

#include <QList>

namespace kairu {

class OverviewPillCell;

// The six figures of a period in a card, two rows of three sharing the width: total focus, average focus a
// day and the most focused part of the day; total break, focus to break and the most distracted part of the
// day. The three durations carry their change against the previous period while `renderMeta` is on.
class OverviewPill : public PillShell
{
    Q_OBJECT

public:
    static constexpr int rowSpacing = 20;
    static constexpr int verticalPadding = 20;
    static constexpr int horizontalPadding = 16;

    OverviewPill(const AnalyticsSummary& analyticsSummary, bool renderMeta, QWidget* parent = nullptr);

    // Row by row, left to right.
    const QList<OverviewPillCell*>& cells() const { return m_cells; }

private:
    QList<OverviewPillCell*> m_cells;
};

} // namespace kairu
