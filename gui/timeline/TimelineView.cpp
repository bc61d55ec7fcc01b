/*
 * Shows the statistics of a period in a scrolling column and keeps a date-grouped list in it only
 * while the main window is not in double-pane mode. The constructor fills the column through
 * render(), then calls showList() once directly and again on each mode change. showList() inserts
 * into the column that render() creates, so render() has to run first. The context is held by
 * reference and read again whenever the list is built, so it must outlive the view.
 */
#include "gui/timeline/TimelineView.h"

#include "app/design/Palette.h"
#include "app/design/types/ToastQueue.h"
#include "app/main/MainWindowObserver.h"
#include "app/store/ProjectService.h"
#include "gui/design/MaskScrollView.h"
#include "gui/shell/ViewBuilders.h"
#include "gui/shell/ViewContext.h"
#include "gui/shell/ViewServices.h"
#include "gui/timeline/GroupedByDateTimelineView.h"
#include "gui/timeline/TimelineRowServices.h"
#include "gui/timeline/TimelineViewInner.h"
#include "platform/time/Clock.h"
#include "platform/ui/Theme.h"

#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kairu {

TimelineView::TimelineView(const ViewContext& context, MainWindowObserver& mainWindowObserver,
                           SessionStatisticSummary sessionStatistic, QDateTime firstDate, QDateTime lastDate,
                           QWidget* parent)
    : QWidget(parent), m_context(context), m_sessionStatistic(std::move(sessionStatistic)),
      m_firstDate(std::move(firstDate)), m_lastDate(std::move(lastDate)), m_scrollArea(new QScrollArea)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, verticalPadding, 0, verticalPadding);
    outer->setSpacing(0);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollArea->viewport()->setAutoFillBackground(false);
    // render() returns a widget without a parent; setWidget() hands it to the scroll area, which
    // then owns it.
    m_scrollArea->setWidget(render());
    maskScrollView(m_scrollArea, maskStrength);
    outer->addWidget(m_scrollArea);

    showList(!mainWindowObserver.isDoublePaneMode());
    // With this as the context object, Qt drops the connection when the view is destroyed, so the
    // lambda cannot run on a dead view.
    connect(&mainWindowObserver, &MainWindowObserver::isDoublePaneModeChanged, this,
            [this](bool doublePane) { showList(!doublePane); });
}

QWidget* TimelineView::render()
{
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(horizontalPadding, 0, horizontalPadding, 0);
    m_column->setSpacing(spacing);
    const ViewBuilders& builders = m_context.builders();
    // Here the comparison with the previous period always shows, also for the current period.
    m_column->addWidget(
        new TimelineViewInner(m_context, m_sessionStatistic.analyticsSummary, false, content));
    m_column->addWidget(
        builders.progressChartDistribution.build(m_context, content, m_sessionStatistic.progressChart));
    m_column->addWidget(builders.intentionChart.build(m_context, content, m_sessionStatistic.byIntention));
    // The stretch must stay last: showList() inserts at count() - 1, which is 3 after these three
    // blocks and the stretch.
    m_column->addStretch(1);
    return content;
}

void TimelineView::showList(bool show)
{
    // Returns when the list already is as asked, for example on opening in double-pane mode, where
    // show is false and m_list is still null.
    if (show == !m_list.isNull())
        return;
    if (!show) {
        // Deleting the wrapper takes it out of the layout and nulls the QPointer, which the check
        // above reads next time.
        delete m_list;
        return;
    }
    const ViewServices& services = m_context.services();
    auto* padded = new QWidget;
    auto* box = new QVBoxLayout(padded);
    box->setContentsMargins(0, 0, 0, listBottomPadding);
    box->setSpacing(0);
    // The list is built anew each time it returns, so it gets the clock's time of that moment.
    box->addWidget(new GroupedByDateTimelineView(
        m_sessionStatistic.filteredSt, m_firstDate, m_lastDate, false, false, services.appState,
        TimelineRowServices{services.projectService, services.toastQueue}, m_context.clock().now(), padded));
    // Below the two charts, above the closing stretch.
    m_column->insertWidget(m_column->count() - 1, padded);
    m_list = padded;
}

GroupedByDateTimelineView* TimelineView::list() const
{
    // m_list is the padded wrapper; the list itself is its direct child.
    return m_list ? m_list->findChild<GroupedByDateTimelineView*>(QString(), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

void TimelineView::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), ui::color(DSBackground(), this));
}

} // namespace kairu
