#include "gui/timeline/TimelineSection.h"

#include "app/calendar/types/SessionContextMenuModel.h"
#include "app/design/Palette.h"
#include "app/settings/appstate/AppState.h"
#include "gui/design/PillShell.h"
#include "gui/timeline/RenderTimelineItem.h"
#include "gui/timeline/TimelineItemGroup.h"
#include "platform/ui/Theme.h"

#include <QPainter>
#include <QVBoxLayout>

namespace kairu {

namespace {

// A group over the card's guide line: 1 point wide, as high as the card, 34 in from the leading edge.
class GuidedGroup : public QWidget
{
public:
    explicit GuidedGroup(TimelineItemGroup* group)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, TimelineSection::groupPadding, 0, TimelineSection::groupPadding);
        layout->setSpacing(0);
        layout->addWidget(group);
        // The group's pill row takes the card's whole width, so the line stands 34 in from the card's edge.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(QRectF(TimelineSection::guideLineX, 0, 1, height()),
                                ui::color(DSExtraLightGray(), this));
    }
};

} // namespace

TimelineSection::TimelineSection(const QList<SessionTaskStruct>& st, qreal width, const QDateTime& startDate,
                                 AppState& appState, const TimelineRowServices& services, QWidget* parent)
    : QWidget(parent)
{
    const QHash<DayOfTime, QList<SessionTaskStruct>> grouped = groupTaskByDayOfTime(st, startDate);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, bottomPadding);
    column->setSpacing(cardSpacing);
    for (const DayOfTime part : DayOfTimes::validCases()) {
        QList<QWidget*> rows;
        for (const SessionTaskStruct& task : grouped.value(part)) {
            auto* row = new RenderTimelineItem(task, width, false, services);
            row->setTapAction([&appState, task] {
                appState.setSessionContextModel(SessionContextMenuModel{
                    ComponentPosition::AnalyticsPage, task, UsageInstrumentation::Source::TimelineItem});
            });
            m_rows.append(row);
            rows.append(row);
        }
        auto* group = new TimelineItemGroup(part, rows);
        m_groups.append(group);
        column->addWidget(new PillShell({new GuidedGroup(group)}));
    }
    column->addStretch();
}

} // namespace kairu
