#include "gui/timeline/TimelineSection.h"

#include "app/calendar/types/SessionContextMenuModel.h"
#include "app/design/Palette.h"
#include "app/settings/appstate/AppState.h"
#include "gui/design/CardStyle.h"
#include "gui/timeline/RenderTimelineItem.h"
#include "gui/timeline/TimelineItemGroup.h"
#include "platform/ui/Theme.h"

#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

namespace kairu {

namespace {

// A card of the design system around a group, over the card's guide line: 1 point wide, as high as the
// card, 34 in from the leading edge. It paints the card itself: a day's card can be thousands of points
// tall, and a clipping layer around it would be drawn whole on every repaint.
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
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF card(rect());
        paintCardBackground(painter, card, this);
        painter.fillRect(QRectF(TimelineSection::guideLineX, 0, 1, height()),
                         ui::color(DSExtraLightGray(), this));
        paintCardBorder(painter, card, this);
    }
};

} // namespace

TimelineSection::TimelineSection(const QList<SessionTaskStruct>& st, qreal width, const QDateTime& startDate,
                                 AppState& appState, const TimelineRowServices& services, QWidget* parent)
    : QWidget(parent), m_appState(appState), m_services(services), m_width(width)
{
    const QHash<DayOfTime, QList<SessionTaskStruct>> grouped = groupTaskByDayOfTime(st, startDate);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, bottomPadding);
    column->setSpacing(cardSpacing);
    for (const DayOfTime part : DayOfTimes::validCases()) {
        auto* group = new TimelineItemGroup(part, {});
        m_groups.append(group);
        for (const SessionTaskStruct& task : grouped.value(part))
            m_pending.append({group, task});
        column->addWidget(new GuidedGroup(group));
    }
    column->addStretch();
    buildRows();
}

void TimelineSection::buildRows()
{
    const qsizetype end = std::min(m_next + rowsPerTurn, m_pending.size());
    for (; m_next < end; ++m_next) {
        const PendingRow& pending = m_pending[m_next];
        auto* row = new RenderTimelineItem(pending.task, m_width, false, m_services);
        row->setTapAction([this, task = pending.task] {
            m_appState.setSessionContextModel(SessionContextMenuModel{
                ComponentPosition::AnalyticsPage, task, UsageInstrumentation::Source::TimelineItem});
        });
        pending.group->addRow(row);
        m_rows.append(row);
    }
    if (m_next < m_pending.size()) {
        QMetaObject::invokeMethod(this, &TimelineSection::buildRows, Qt::QueuedConnection);
        return;
    }
    m_pending.clear();
    m_next = 0;
    Q_EMIT rowsBuilt();
}

} // namespace kairu
