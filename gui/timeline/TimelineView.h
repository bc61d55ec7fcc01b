#pragma once

#include "app/analytics/types/SessionStatisticSummary.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace kairu {

class GroupedByDateTimelineView;
class MainWindowObserver;
class ViewContext;

// The timeline screen of one analytics period: a scrolling column of the summary block (always comparing
// with the previous period), the category distribution, the focus by intention and, while the main window
// shows one pane, the period's sessions by day. In double-pane mode the analytics screen shows that list
// beside this one, so it leaves here and comes back when the window narrows again.
class TimelineView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int spacing = 12;
    static constexpr int horizontalPadding = 8;
    static constexpr int verticalPadding = 8;
    static constexpr int listBottomPadding = 40;
    static constexpr qreal maskStrength = 40;

    TimelineView(const ViewContext& context, MainWindowObserver& mainWindowObserver,
                 SessionStatisticSummary sessionStatistic, QDateTime firstDate, QDateTime lastDate,
                 QWidget* parent = nullptr);

    QScrollArea* scrollArea() const { return m_scrollArea; }
    // The date-grouped list, none in double-pane mode.
    GroupedByDateTimelineView* list() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* render();
    void showList(bool show);

    const ViewContext& m_context;
    SessionStatisticSummary m_sessionStatistic;
    QDateTime m_firstDate;
    QDateTime m_lastDate;
    QScrollArea* m_scrollArea;
    QVBoxLayout* m_column = nullptr;
    QPointer<QWidget> m_list; // the list with its bottom padding
};

} // namespace kairu
