#pragma once

#include "app/timeline/GroupedTimelinePlan.h"
#include "gui/timeline/TimelineRowServices.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QWidget>
#include <optional>

class QScrollArea;

namespace kairu {

class AppState;
class LLazyVStack;

// A period's sessions as one card per day, newest first, with dotted connectors over the days without
// sessions. With its own scroll view the rows take its width less 16 on each side; without, the rows are
// unbounded and the enclosing scroll area drives the lazy stack. A click on a row opens its context menu
// from the analytics page.
class GroupedByDateTimelineView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int horizontalPadding = 16;
    static constexpr int stackPadding = 16;

    GroupedByDateTimelineView(const SessionTaskSelection& sessionTask, std::optional<QDateTime> firstDate,
                              std::optional<QDateTime> lastDate, bool renderHeader, bool withScrollView,
                              AppState& appState, const TimelineRowServices& services, const QDateTime& now,
                              QWidget* parent = nullptr);
    // Sessions already grouped by day, as `data()` gives them: a list moved to another place keeps its
    // grouping.
    GroupedByDateTimelineView(QHash<QString, QList<SessionTaskStruct>> grouped,
                              std::optional<QDateTime> firstDate, std::optional<QDateTime> lastDate,
                              bool renderHeader, bool withScrollView, AppState& appState,
                              const TimelineRowServices& services, const QDateTime& now,
                              QWidget* parent = nullptr);

    const QHash<QString, QList<SessionTaskStruct>>& data() const { return m_data; }
    const GroupedTimelinePlan& plan() const { return m_plan; }
    LLazyVStack* stack() const { return m_stack; }
    QScrollArea* scrollArea() const { return m_scrollArea; }

    // The height a day's card is given before it is built: its rows, pause rows, rails and note lines.
    static qreal estimateDayHeight(const TimelineDayPlan& day, const QList<SessionTaskStruct>& sessions,
                                   bool renderHeader);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* dayBody(const TimelineDayPlan& day) const;
    QWidget* dayHeader(const TimelineDayPlan& day) const;
    qreal rowWidth() const;
    void fillStack();

    QHash<QString, QList<SessionTaskStruct>> m_data;
    GroupedTimelinePlan m_plan;
    bool m_renderHeader;
    AppState& m_appState;
    TimelineRowServices m_services;
    QScrollArea* m_scrollArea = nullptr;
    LLazyVStack* m_stack;
    qreal m_builtWidth = -1;
};

} // namespace kairu
