#pragma once

#include "app/model/session/SessionTaskType.h"
#include "gui/design/PillShell.h"

#include <QList>

namespace kairu {

class AnalyticsMenu;
class DailyReportEmoji;

// The counts of sessions that ended focused, neutral and distracted, side by side in a card. A tap anywhere
// on a counter hides its kind from every statistic, or shows it again; a hidden kind keeps its count, dimmed
// and unticked.
class TotalFocusPill : public PillShell
{
    Q_OBJECT

public:
    static constexpr int verticalPadding = 20;
    static constexpr int horizontalPadding = 16;

    // The menu outlives the pill.
    TotalFocusPill(AnalyticsMenu& analyticsMenu, int totalFocus, int totalNeutral, int totalDistracted,
                   QWidget* parent = nullptr);

    // Full focus, partial focus, ended early.
    static const QList<SessionTaskType>& types();
    const QList<DailyReportEmoji*>& counters() const { return m_counters; }

private:
    QList<DailyReportEmoji*> m_counters;
};

} // namespace kairu
