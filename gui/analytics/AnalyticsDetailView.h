#pragma once

#include "app/analytics/types/SessionStatisticSummary.h"
#include "gui/timeline/GroupedByDateTimelineView.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

class QHBoxLayout;

namespace kairu {

class MainWindowObserver;
class TimelineView;
class ViewContext;

// A day's analytics page: the period's timeline screen, and in double-pane mode the day's sessions by day in
// a scrolling column of their own right of a divider, the two sharing the width. The list moves between the
// two as the window crosses the breakpoint.
class AnalyticsDetailView : public QWidget
{
    Q_OBJECT

public:
    // The context and the observer outlive the view.
    AnalyticsDetailView(const ViewContext& context, MainWindowObserver& mainWindowObserver,
                        SessionStatisticSummary sessionStatistic, QDateTime firstDate, QDateTime lastDate,
                        QWidget* parent = nullptr);

    TimelineView* timeline() const { return m_timeline; }
    // The list's own column; none while the window shows one pane.
    GroupedByDateTimelineView* sessionList() const { return m_list; }
    const SessionStatisticSummary& sessionStatistic() const { return m_sessionStatistic; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void placeList(bool doublePane);

    const ViewContext& m_context;
    SessionStatisticSummary m_sessionStatistic;
    QDateTime m_firstDate;
    QDateTime m_lastDate;
    QHBoxLayout* m_row;
    TimelineView* m_timeline;
    QPointer<QWidget> m_divider;
    QPointer<GroupedByDateTimelineView> m_list;
    bool m_doublePane = false;
};

} // namespace kairu
