#pragma once

#include "app/analytics/OverviewXLabel.h"
#include "app/analytics/types/AnalyticsDateRange.h"
#include "app/analytics/types/SessionStatisticSummary.h"
#include "gui/timeline/GroupedByDateTimelineView.h"

#include <QDateTime>
#include <QPointer>
#include <QVariant>
#include <QWidget>

class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;

namespace kairu {

class LLazyVStack;
class MainWindowObserver;
class PillShell;
class StackedBarChart;
class ViewContext;

// The overview of a week, a month or a custom run once its figures are made: a scrolling column of the
// summary (always comparing with the period before), the daily distribution card, the category distribution
// and the focus by intention, then the period's sessions by day. In double-pane mode the sessions stand in a
// scrolling column of their own right of a divider, the two columns sharing the width; the list moves
// between the two places as the window crosses the breakpoint, the charts staying as they are.
class AnalyticsOverviewDetail : public QWidget
{
    Q_OBJECT

public:
    static constexpr int columnSpacing = 12;
    static constexpr int verticalPadding = 12;
    static constexpr int horizontalPadding = 16;
    static constexpr int cardHeight = 240;
    static constexpr int cardSpacing = 20;
    static constexpr int cardHorizontalPadding = 16;
    static constexpr int cardTopPadding = 12;
    static constexpr int cardBottomPadding = 32;
    // Longer periods get their daily chart a turn after the card.
    static constexpr int maxDaysBuiltAtOnce = 31;

    // The context, the observer and their services outlive the pane.
    AnalyticsOverviewDetail(const ViewContext& context, MainWindowObserver& mainWindowObserver,
                            QDateTime firstDate, QDateTime lastDate, AnalyticsDateRange type,
                            SessionStatisticSummary sessionStatistic, QWidget* parent = nullptr);

    // The bar gap of the daily chart: 12 in a week, 2 otherwise.
    double spacing() const;

    // The daily chart's x label under bar `idx` of a week and of a month or a custom run.
    OverviewXLabel weeklyLabelRenderer(int idx, const QDateTime& week) const;
    OverviewXLabel monthlyLabelRenderer(int idx, const QDateTime& day) const;

    const QDateTime& firstDate() const { return m_firstDate; }
    const QDateTime& lastDate() const { return m_lastDate; }
    const AnalyticsDateRange& type() const { return m_type; }
    const SessionStatisticSummary& sessionStatistic() const { return m_sessionStatistic; }
    // New figures of the same period: only the sections whose figures changed are made again, and the list
    // only when its sessions did.
    void setSessionStatistic(SessionStatisticSummary sessionStatistic);

    QScrollArea* chartScrollArea() const { return m_chartScroll; }
    LLazyVStack* stack() const { return m_stack; }
    // The card and its chart once built (no chart for a day).
    PillShell* card() const;
    StackedBarChart* chart() const;
    // The session list wherever it stands now.
    GroupedByDateTimelineView* sessionList() const { return m_list; }
    // In double-pane mode the list has a column and a scroll area of its own.
    bool listHasOwnColumn() const { return m_divider != nullptr; }

    // The dates under the bars: the seven days of a week, every day of a month or a custom run, none for a
    // day.
    static QVariantList xLabels(const AnalyticsDateRange& type, const QDateTime& firstDate,
                                const QDateTime& lastDate);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* summary() const;
    QWidget* dailyDistributionCard() const;
    StackedBarChart* dailyChart() const;
    // The chart and its labels into the card's column, under its title.
    void addDailyChart(QWidget* content, QVBoxLayout* column) const;
    // Builds the list for the mode; its sessions are grouped anew only when they changed.
    void placeList(bool doublePane, bool sessionsChanged = false);

    const ViewContext& m_context;
    QDateTime m_firstDate;
    QDateTime m_lastDate;
    AnalyticsDateRange m_type;
    SessionStatisticSummary m_sessionStatistic;
    QHBoxLayout* m_row;
    QScrollArea* m_chartScroll;
    QVBoxLayout* m_chartColumn = nullptr;
    LLazyVStack* m_stack;
    QPointer<GroupedByDateTimelineView> m_list;
    QPointer<QWidget> m_divider; // before the list's own column, in double-pane mode
    bool m_doublePane = false;
};

} // namespace kairu
