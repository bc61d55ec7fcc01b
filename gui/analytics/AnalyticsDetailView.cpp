/*
 * Shows a period's timeline and, while the window is in double-pane mode, a divider and a session
 * list beside it. The timeline is made once and stays; placeList() builds or removes the other two
 * each time the mode changes. The summary and dates are kept as members because every new list is
 * built from them.
 */
#include "gui/analytics/AnalyticsDetailView.h"

#include "app/design/Palette.h"
#include "app/design/types/ToastQueue.h"
#include "app/main/MainWindowObserver.h"
#include "app/store/ProjectService.h"
#include "gui/design/Divider.h"
#include "gui/shell/ViewContext.h"
#include "gui/shell/ViewServices.h"
#include "gui/timeline/GroupedByDateTimelineView.h"
#include "gui/timeline/TimelineRowServices.h"
#include "gui/timeline/TimelineView.h"
#include "platform/time/Clock.h"
#include "platform/ui/Theme.h"

#include <QHBoxLayout>
#include <QPainter>

namespace kairu {

// The summary and the dates are declared before m_timeline, so the timeline is built from the
// filled members and not from the emptied parameters.
AnalyticsDetailView::AnalyticsDetailView(const ViewContext& context, MainWindowObserver& mainWindowObserver,
                                         SessionStatisticSummary sessionStatistic, QDateTime firstDate,
                                         QDateTime lastDate, QWidget* parent)
    : QWidget(parent), m_context(context), m_sessionStatistic(std::move(sessionStatistic)),
      m_firstDate(std::move(firstDate)), m_lastDate(std::move(lastDate)), m_row(new QHBoxLayout(this)),
      m_timeline(new TimelineView(context, mainWindowObserver, m_sessionStatistic, m_firstDate, m_lastDate))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    m_row->addWidget(m_timeline, 1, Qt::Alignment());
    m_doublePane = mainWindowObserver.isDoublePaneMode();
    placeList(m_doublePane);
    // The observer announces every width report; only a change of mode moves the list. The timeline screen
    // follows the same announcements and takes the list back or gives it up.
    connect(&mainWindowObserver, &MainWindowObserver::isDoublePaneModeChanged, this, [this](bool doublePane) {
        // placeList() rebuilds the list from scratch, so running it on a repeated announcement
        // would throw away a list in use.
        if (doublePane != m_doublePane)
            placeList(doublePane);
    });
}

void AnalyticsDetailView::placeList(bool doublePane)
{
    m_doublePane = doublePane;
    // Deleting a child widget also takes it out of the row and clears its QPointer. On the first
    // call both pointers are null and the deletes do nothing; in single-pane mode they stay null
    // afterwards.
    delete m_divider;
    delete m_list;
    if (!doublePane)
        return;
    const ViewServices& services = m_context.services();
    m_divider = new Divider(DSLineSeparator(), Qt::Vertical);
    m_row->addWidget(m_divider);
    // The clock is read at this moment, so a list placed later starts from a later time than the
    // one before it.
    auto* list = new GroupedByDateTimelineView(
        m_sessionStatistic.filteredSt, m_firstDate, m_lastDate, true, true, services.appState,
        TimelineRowServices{services.projectService, services.toastQueue}, m_context.clock().now());
    list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_row->addWidget(list, 1);
    m_list = list;
}

void AnalyticsDetailView::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), ui::color(DSBackground(), this));
}

} // namespace kairu
