/*
 * Builds the widget tree of one calendar day and keeps it in step with the day's view model and
 * the shared calendar state. Changed items go through refresh(), which converts them to grouped
 * blocks and hands them to the blocks area, the minimap and the all-day row. A new hour height
 * goes through zoomed(), and a new edit state through applyState(). These share placeChildren()
 * for geometry that depends on the content's width, the hour height and the edited kind, and
 * updateEditingShell() for the block being edited. m_laidOutHourHeight tells a zoom from an
 * ordinary change, and m_shellHolds delays shell updates during an edit step.
 */
#include "gui/calendar/NewCalendarView.h"

#include "app/calendar/CalendarStateManager.h"
#include "app/calendar/ConvertToGrouped.h"
#include "app/calendar/NewCalendarViewContainerViewModel.h"
#include "app/calendar/ScrollOffsetCalendarViewModel.h"
#include "app/design/Palette.h"
#include "app/model/breakdown/BreakdownDayWrapper.h"
#include "app/model/date/LocalTimeOfDay.h"
#include "app/store/ProjectService.h"
#include "gui/calendar/AllDayCalendars.h"
#include "gui/calendar/CalendarMinimapView.h"
#include "gui/calendar/ClockTimeIndicator.h"
#include "gui/calendar/NewCalendarBlocksArea.h"
#include "gui/calendar/NewCalendarContentView.h"
#include "gui/calendar/NewCalendarEditingShell.h"
#include "gui/calendar/NewCalendarGridGeometry.h"
#include "gui/calendar/NewCalendarInteractions.h"
#include "gui/design/AppStateAnimationSettings.h"
#include "gui/design/KeyboardShortcuts.h"
#include "gui/design/MaskScrollView.h"
#include "gui/design/ScrollViewOffset.h"
#include "gui/shell/ViewContext.h"
#include "platform/time/Clock.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Theme.h"

#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

namespace kairu {

namespace {

// The pale layer over the content while a block is created or edited.
class EditingLayer final : public QWidget
{
public:
    explicit EditingLayer(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QColor white = ui::color(DSWhite(), this);
        // Scales the theme colour's own alpha instead of replacing it: an opaque colour ends at
        // 1.0 * 0.4 = 0.4, one at 0.5 ends at 0.2.
        white.setAlphaF(float(white.alphaF() * NewCalendarView::editingLayerOpacity));
        QPainter painter(this);
        ui::fillRectOnThisThread(painter, rect(), white);
    }
};

} // namespace

// Children are made first, then the interactions that watch them, then the signal connections;
// refresh() and applyState() come last because they use nearly everything made before them.
NewCalendarView::NewCalendarView(std::unique_ptr<NewCalendarViewContainerViewModel> viewModel,
                                 Services services, bool showProjectedSession, bool renderUserCalendar,
                                 QWidget* parent)
    : QWidget(parent), m_viewModel(std::move(viewModel)), m_services(services),
      m_showProjectedSession(showProjectedSession), m_renderUserCalendar(renderUserCalendar)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget(this);
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(int(NewCalendarGridGeometry::paddingLeading), int(headerTop),
                                     int(NewCalendarGridGeometry::paddingTrailing), 0);
    headerColumn->setSpacing(int(headerSpacing));
    m_minimap = new CalendarMinimapView(m_services.calendarStateManager, {}, m_services.scrollOffsetModel,
                                        m_services.clock, header);
    headerColumn->addWidget(m_minimap);
    m_allDaySlot = new QWidget(header);
    m_allDaySlot->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_allDaySlot->setVisible(m_renderUserCalendar);
    auto* allDayColumn = new QVBoxLayout(m_allDaySlot);
    allDayColumn->setContentsMargins(0, 0, 0, 0);
    m_allDay = new AllDayCalendars(m_allDaySlot);
    allDayColumn->addWidget(m_allDay);
    headerColumn->addWidget(m_allDaySlot);
    column->addWidget(header);

    // The scroll view takes ownership further down, so the raw pointer is kept now; `content` is
    // empty after that move.
    auto content = std::make_unique<NewCalendarContentView>(m_services.calendarStateManager);
    m_content = content.get();
    // This has to come before the blocks area and the shell: both are given animator(), which
    // dereferences m_ownAnimator when there is no context.
    if (!m_services.context) {
        m_animationSettings = std::make_unique<AppStateAnimationSettings>(m_services.appState);
        m_ownAnimator =
            std::make_unique<ui::Animator>(m_services.clock, m_services.scheduler, *m_animationSettings);
    }
    CursorStack& cursors = m_services.calendarStateManager.cursorStack();
    m_blocksArea = new NewCalendarBlocksArea(animator(), cursors, m_services.context, m_content);
    // Made after the blocks area, so it stacks above it as a later sibling. The shell's slot is a
    // child of the layer, so hiding the layer hides the shell with it.
    m_editingLayer = new EditingLayer(m_content);
    m_editingShellSlot = new QWidget(m_editingLayer);
    m_editingShell = new NewCalendarEditingShell(animator(), cursors, m_editingShellSlot);
    m_editingLayer->hide();
    ScrollOffsetCalendarViewModel& scrollOffsetModel = m_services.scrollOffsetModel;
    m_scroll = new ScrollViewOffset(
        [&scrollOffsetModel](qreal offset) { scrollOffsetModel.setScrollOffset(offset); }, std::move(content),
        this);
    // Blocks fade out at the top and bottom edges of the window onto the day.
    maskScrollView(m_scroll);
    column->addWidget(m_scroll, 1);

    // The keys of an edit: invisible, and on only while the keys' holder is shown.
    m_editingKeys = new QWidget(this);
    m_editingKeys->setFixedSize(1, 1);
    CalendarStateManager& manager = m_services.calendarStateManager;
    // The member pointer is captured by value because `action` is gone once bindKey returns; the
    // manager may be captured by reference because it outlives the view.
    const auto bindKey = [&](KSModifier modifier, const QString& name,
                             void (CalendarStateManager::*action)()) {
        auto* key = new QWidget(m_editingKeys);
        key->setObjectName(name);
        key->setAccessibleName(name);
        key->setFixedSize(1, 1);
        applyKS(modifier, key, m_services.appState, std::nullopt,
                [&manager, action] { (manager.*action)(); });
    };
    bindKey(KSModifier::KSDelete, QStringLiteral("$delete"), &CalendarStateManager::handleDelete);
    bindKey(KSModifier::KSEnter, QStringLiteral("$save"), &CalendarStateManager::handleSubmitEdit);
    m_editingKeys->hide();

    // Takes the view itself, so the widgets that the accessors return must exist by now.
    m_interactions = new NewCalendarInteractions(*this, m_services);
    m_interactions->watchBlocksArea(m_blocksArea);
    m_interactions->watchEditingLayer(m_editingLayer);
    m_interactions->watchShellHandles(m_editingShell->startHandle(), m_editingShell->endHandle());
    m_interactions->watchDropTarget(m_content);
    m_interactions->watchZoom(this);
    m_interactions->watchZoom(m_scroll->viewport());
    // Blocks and all-day rows come and go with the data, so they are watched as they are
    // announced. Connecting before the first refresh() below lets the interactions hear of the
    // first ones too.
    connect(m_blocksArea, &NewCalendarBlocksArea::blockViewAdded, m_interactions,
            &NewCalendarInteractions::watchBlock);
    connect(m_allDay, &AllDayCalendars::rowAdded, m_interactions, &NewCalendarInteractions::watchAllDayRow);

    // The content's width follows the scroll view rather than this widget, so its own signal
    // triggers the placing.
    connect(m_content, &NewCalendarContentView::resized, this, &NewCalendarView::placeChildren);
    connect(m_viewModel.get(), &NewCalendarViewContainerViewModel::changed, this, [this] {
        // A change that arrives during a held edit step is dropped, not remembered; on release
        // only the shell catches up.
        if (m_shellHolds > 0)
            return;
        // A zoom is announced here as well as by the magnification's own signal: whichever comes first lays
        // the day out at the new hour height, and only once.
        if (CALENDAR_HEIGHT() != m_laidOutHourHeight)
            zoomed();
        else
            refresh();
    });
    connect(&m_services.calendarStateManager, &CalendarStateManager::calendarMagnificationChanged, this,
            &NewCalendarView::zoomed);
    connect(&manager, &CalendarStateManager::stateChanged, this, &NewCalendarView::applyState);
    // The shell follows every step of the edit.
    for (auto changed :
         {&CalendarStateManager::startYLocationChanged, &CalendarStateManager::endYLocationChanged,
          &CalendarStateManager::offsetYLocationChanged})
        connect(&manager, changed, this, &NewCalendarView::updateEditingShell);
    // Recorded before the first layout, so that a later change at the same hour height takes the
    // refresh() path and not zoomed().
    m_laidOutHourHeight = CALENDAR_HEIGHT();
    refresh();
    applyState();
}

NewCalendarView::~NewCalendarView()
{
    // What the interactions still hold (a wheel's pinch, a hovered handle) ends while the calendar is whole.
    delete m_interactions;
    // The blocks go before the animator they animate on.
    delete m_scroll;
}

QWidget* NewCalendarView::blocksArea() const
{
    return m_blocksArea;
}

ui::Animator& NewCalendarView::animator() const
{
    return m_services.context ? m_services.context->animator() : *m_ownAnimator;
}

void NewCalendarView::setRenderUserCalendar(bool renderUserCalendar)
{
    if (renderUserCalendar == m_renderUserCalendar)
        return;
    m_renderUserCalendar = renderUserCalendar;
    m_allDaySlot->setVisible(renderUserCalendar);
    refresh();
}

ClockTimeIndicator* NewCalendarView::clockTimeIndicator() const
{
    return m_indicator;
}

double NewCalendarView::CALENDAR_HEIGHT() const
{
    return m_services.calendarStateManager.CALENDAR_HEIGHT();
}

bool NewCalendarView::isToday() const
{
    // The clock is read on each call, so the answer for the same day flips at midnight; the view
    // picks that up at its next refresh().
    return m_viewModel->today().date() == m_services.clock.now().toLocalTime().date();
}

QList<GroupedCalendarItemModel> NewCalendarView::groupedSessionCalendarModels() const
{
    // The hour height is an input of the conversion, so the result holds for one zoom level only
    // and is computed anew on each call.
    return convertSessionTaskToGrouped(
        toBreakdownDayWrapper(m_viewModel->values(), m_viewModel->today(), m_viewModel->tomorrow(), true),
        CALENDAR_HEIGHT(), m_services.projectService);
}

QList<GroupedCalendarItemModel> NewCalendarView::groupedUserCalendarModels() const
{
    return convertCalendarToGrouped(toBreakdownDayWrapper(m_viewModel->nonAllDayUserCalendarModel(),
                                                          m_viewModel->today(), m_viewModel->tomorrow(),
                                                          true),
                                    CALENDAR_HEIGHT(), m_services.projectService);
}

int NewCalendarView::autoScrollHour() const
{
    // At 14:35 on today this gives 14. On another day whose first group begins with a piece
    // starting at 09:30 it gives 9.
    if (isToday())
        return m_services.clock.now().toLocalTime().time().hour();
    const QList<GroupedCalendarItemModel> groups = groupedSessionCalendarModels();
    if (!groups.isEmpty() && !groups.first().items.isEmpty())
        return localTimeOfDay(groups.first().items.first().startDate).hour();
    return 0;
}

double NewCalendarView::blocksOpacity() const
{
    // Anything but idle dims, so the blocks are drawn at 0.6 from the moment the state leaves idle
    // until it returns.
    return m_services.calendarStateManager.state().isIdle() ? 1.0 : dimmedBlocksOpacity;
}

void NewCalendarView::refresh()
{
    CalendarMinimapView::Model model;
    model.groupedSessionCalendarModels = groupedSessionCalendarModels();
    model.groupedUserCalendarModels = groupedUserCalendarModels();
    // The minimap is given the height of the whole view, which is why resizeEvent() has to
    // refresh.
    model.totalHeight = height();
    model.isToday = isToday();
    model.renderUserCalendar = m_renderUserCalendar;
    // Reads the lists out of `model`, so it must stay ahead of the std::move below.
    m_blocksArea->setGroups(model.groupedSessionCalendarModels, model.groupedUserCalendarModels,
                            m_showProjectedSession);
    m_minimap->setModel(std::move(model));
    // An empty list clears the row's events when the user's calendar is turned off, rather than
    // leaving old ones in the hidden slot.
    m_allDay->setItems(m_renderUserCalendar ? m_viewModel->allDayUserCalendarEvents()
                                            : QList<NewCalendarItemModel>{});

    // The line belongs to today alone, and to one hour height: a zoom makes a new one.
    const bool wanted = isToday();
    // m_indicator is a QPointer and turns null when its widget is deleted, so after a zoom on
    // today the next condition holds and a new line is made in the same pass. The label area is
    // reset because no line covers an hour label in between.
    if (m_indicator && (!wanted || m_indicator->calendarHeight() != CALENDAR_HEIGHT())) {
        delete m_indicator.data();
        m_content->setCurrentTimeLabel({});
    }
    if (wanted && !m_indicator) {
        m_indicator = new ClockTimeIndicator(m_services.clock, m_services.scheduler, CALENDAR_HEIGHT(), 0, {},
                                             m_content);
        connect(m_indicator, &ClockTimeIndicator::updated, this, &NewCalendarView::coverHourLabel);
        // Gives the new line its geometry before it is shown, and through coverHourLabel() sets
        // the hour labels to match.
        placeChildren();
        m_indicator->show();
        // The order of the two raises matters: the line goes above the blocks, then the editing
        // layer above the line.
        m_indicator->raise();
        m_editingLayer->raise();
    }
}

void NewCalendarView::coverHourLabel()
{
    // labelArea() is in the line's own coordinates; adding its position turns it into the
    // content's, as both share that parent.
    if (m_indicator)
        m_content->setCurrentTimeLabel(m_indicator->labelArea().translated(m_indicator->pos()));
}

void NewCalendarView::zoomed()
{
    // A zoom can be announced by two signals. The first to arrive updates m_laidOutHourHeight, so
    // the second ends here.
    if (CALENDAR_HEIGHT() == m_laidOutHourHeight)
        return;
    m_laidOutHourHeight = CALENDAR_HEIGHT();
    // The size hints depend on the hour height, so the layouts are told to ask for them again.
    m_content->updateGeometry();
    m_scroll->widget()->updateGeometry();
    // The blocks area is resized and given the day at the new height: laid out once, with both.
    m_blocksArea->holdLayout(true);
    placeChildren();
    // The current-time line still has the old hour height here, so this replaces it and places the
    // children once more.
    refresh();
    m_blocksArea->holdLayout(false);
    updateEditingShell();
    m_content->update();
}

void NewCalendarView::applyState()
{
    const CalendarState state = m_services.calendarStateManager.state();
    ui::layer(m_blocksArea)->setOpacity(blocksOpacity());
    m_editingLayer->setVisible(state.isEditing());
    m_editingKeys->setVisible(state.isEditing());
    // The state decides which column the shell's slot lies over, so the slot is placed before the
    // shell gets its model.
    placeChildren();
    updateEditingShell();
}

void NewCalendarView::holdForEditStep(bool held)
{
    // Holds nest and must be paired. With two holds, the first release brings the count from 2 to
    // 1 and does nothing; the second reaches 0 and updates the shell once, if an update was asked
    // for meanwhile.
    if (held) {
        ++m_shellHolds;
        return;
    }
    if (--m_shellHolds > 0 || !m_shellBehind)
        return;
    // Cleared first, so that a later hold starts with nothing pending.
    m_shellBehind = false;
    updateEditingShell();
}

void NewCalendarView::updateEditingShell()
{
    if (m_shellHolds > 0) {
        m_shellBehind = true;
        return;
    }
    // Outside an edit the shell keeps its last model; it is out of sight then, since applyState()
    // hides the layer it sits in.
    if (!m_services.calendarStateManager.state().isEditing())
        return;
    m_editingShell->setModel(
        m_services.calendarStateManager.calendarStateToCalendarItemModel(m_viewModel->today()),
        m_viewModel->today());
}

void NewCalendarView::placeChildren()
{
    const NewCalendarGridGeometry g = newCalendarGridGeometry(m_content->width(), CALENDAR_HEIGHT());
    m_blocksArea->setGeometry(g.blocksArea.toAlignedRect());
    if (m_indicator) {
        // From the top of what the scroll view can show (the content is drawn a little higher than its
        // place): the time's text rises above its line into the space above the grid, and where too little
        // is left just after midnight it hangs below the line, whole either way.
        const qreal visibleTop = g.content.top() - ScrollViewOffset::contentShift;
        // The line's widget is stretched upwards from the grid's top to visibleTop and keeps its
        // other edges. The room given here is that same extra height, so the widget can still find
        // the grid's top inside itself.
        m_indicator->setRoomAbove(g.grid.top() - visibleTop);
        m_indicator->setGeometry(g.grid.adjusted(0, visibleTop - g.grid.top(), 0, 0).toAlignedRect());
        coverHourLabel();
    }
    m_editingLayer->setGeometry(g.grid.toAlignedRect());
    // The shell lies over its kind's column: the right half for sessions, the left half for events.
    const CalendarState state = m_services.calendarStateManager.state();
    // A blocks area 304 wide gives two columns of (304 - 4) / 2 = 150, the right one starting 154
    // after the left. Below a width of 4 the result would be negative, so it is held at 0.
    const qreal half = std::max<qreal>(0, (g.blocksArea.width() - editingSpacing) / 2);
    const qreal left = state.isAnySessionTask()
                           ? NewCalendarGridGeometry::paddingLeading + half + editingSpacing
                           : NewCalendarGridGeometry::paddingLeading;
    // The slot is a child of the editing layer, which covers the grid, so y = 0 is the grid's top
    // and not the content's.
    m_editingShellSlot->setGeometry(QRectF(left, 0, half, g.grid.height()).toAlignedRect());
    m_editingShell->setGeometry(m_editingShellSlot->rect());
}

void NewCalendarView::scrollToStart()
{
    // The hour and the geometry are worked out when the delay has passed, not when it was started,
    // so a resize or zoom in between is taken into account.
    const NewCalendarGridGeometry g = newCalendarGridGeometry(m_content->width(), CALENDAR_HEIGHT());
    // The content sits a little above its place in the scroll view; the bar stops at the end by itself. Room
    // is left above the hour, so the current time's label, which rises above its line, is never cut.
    const qreal top = g.rowTop(autoScrollHour()) - autoScrollRoomAbove + ScrollViewOffset::contentShift;
    // The 24 points of room can push the target below the bar's minimum for the first hours;
    // QScrollBar limits the value to its range.
    m_scroll->verticalScrollBar()->setValue(int(std::round(top)));
}

void NewCalendarView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Runs on each show event, so a calendar that was hidden and comes back scrolls to its
    // starting hour again.
    m_autoScroll = m_services.scheduler.after(autoScrollDelay, [this] { scrollToStart(); });
}

void NewCalendarView::hideEvent(QHideEvent* event)
{
    // Hiding within the 200 ms delay drops the pending scroll, so it does not move a calendar that
    // is off screen.
    m_autoScroll.cancel();
    QWidget::hideEvent(event);
}

void NewCalendarView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Passes the new height to the minimap; the grid's children are placed by the content's own
    // resized signal.
    refresh();
}

} // namespace kairu
