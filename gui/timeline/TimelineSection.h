#pragma once

#include "app/analytics/types/DayOfTime.h"
#include "app/model/session/SessionTaskStruct.h"
#include "gui/timeline/TimelineRowServices.h"

#include <QDateTime>
#include <QList>
#include <QWidget>

namespace kairu {

class AppState;
class RenderTimelineItem;
class TimelineItemGroup;

// A day's sessions in four cards, midnight, morning, noon and evening, each with its pill, a guide line and
// the rows of the sessions that started then (any other day's under midnight). The cards are there even
// without sessions. A click on a row opens its context menu through the app state. A long day's rows are
// built a batch per turn of the event loop, so building never holds the GUI thread for long.
class TimelineSection : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal guideLineX = 34;
    static constexpr int groupPadding = 16; // above and below each group inside its card
    static constexpr int cardSpacing = 12;
    static constexpr int bottomPadding = 60;
    // Rows built in one turn of the event loop.
    static constexpr int rowsPerTurn = 40;

    TimelineSection(const QList<SessionTaskStruct>& st, qreal width, const QDateTime& startDate,
                    AppState& appState, const TimelineRowServices& services, QWidget* parent = nullptr);

    // The four groups in order, and every row.
    const QList<TimelineItemGroup*>& groups() const { return m_groups; }
    const QList<RenderTimelineItem*>& rows() const { return m_rows; }
    // Whether every session has its row.
    bool isComplete() const { return m_pending.isEmpty(); }

Q_SIGNALS:
    void rowsBuilt();

private:
    struct PendingRow
    {
        TimelineItemGroup* group;
        SessionTaskStruct task;
    };
    void buildRows();

    AppState& m_appState;
    TimelineRowServices m_services;
    qreal m_width;
    QList<TimelineItemGroup*> m_groups;
    QList<RenderTimelineItem*> m_rows;
    QList<PendingRow> m_pending;
    qsizetype m_next = 0;
};

} // namespace kairu
