#pragma once

#include "app/calendar/types/GroupedCalendarItemModel.h"
#include "platform/time/Scheduler.h"

#include <QPointer>
#include <QWidget>
#include <chrono>
#include <memory>

namespace kairu {

class AllDayCalendars;
class AppState;
class AppStateAnimationSettings;
class CalendarManager;
class CalendarMinimapView;
class CalendarStateManager;
class ClockTimeIndicator;
class Clock;
class Instrumentable;
class NewCalendarBlocksArea;
class NewCalendarContentView;
class NewCalendarEditingShell;
class NewCalendarInteractions;
class NewCalendarViewContainerViewModel;
class ProjectService;
class ScrollOffsetCalendarViewModel;
class ScrollViewOffset;
class ViewContext;

namespace ui {
class Animator;
}

// The day calendar: a header with the minimap and (with the user's calendar shown) the all-day row, over a
// scrolling grid of 25 hour rows with their labels, the day's blocks (events left, sessions right, projected
// blocks over the sessions), a red line at now on today and, while a block is edited, a pale layer with the
// editing shell over its column. It scrolls to the hour that matters 0.2 s after it comes on screen and
// writes every scroll position to the shared scroll model. Everything sized by the hour height follows a zoom
// at once. What the user does on it is handed to the shared calendar services (NewCalendarInteractions).
class NewCalendarView : public QWidget
{
    Q_OBJECT

public:
    // The shared services; all outlive the view.
    struct Services
    {
        AppState& appState;
        CalendarStateManager& calendarStateManager;
        CalendarManager& calendarManager;
        ProjectService& projectService;
        Instrumentable& instr;
        ScrollOffsetCalendarViewModel& scrollOffsetModel;
        const Clock& clock;
        Scheduler& scheduler;
        // The app's view context: the animator of the blocks and the projected blocks, which need the whole
        // app. Without one the blocks animate on an animator of the calendar's own and no projected block is
        // drawn.
        const ViewContext* context = nullptr;
    };

    static constexpr qreal headerSpacing = 8;
    static constexpr qreal headerTop = 8;
    static constexpr std::chrono::milliseconds autoScrollDelay{200};
    static constexpr double dimmedBlocksOpacity = 0.6;
    // Points shown above the starting hour's line when the view scrolls to it.
    static constexpr qreal autoScrollRoomAbove = 24;
    static constexpr double editingLayerOpacity = 0.4;
    static constexpr qreal editingSpacing = 4;

    NewCalendarView(std::unique_ptr<NewCalendarViewContainerViewModel> viewModel, Services services,
                    bool showProjectedSession, bool renderUserCalendar, QWidget* parent = nullptr);
    ~NewCalendarView() override;

    NewCalendarViewContainerViewModel& viewModel() const { return *m_viewModel; }
    bool showProjectedSession() const { return m_showProjectedSession; }
    bool renderUserCalendar() const { return m_renderUserCalendar; }
    // Shows or hides the all-day row and the events of the minimap.
    void setRenderUserCalendar(bool renderUserCalendar);
    double CALENDAR_HEIGHT() const;
    // Whether the day shown is the clock's day.
    bool isToday() const;
    // The day's sessions and timed events cut to the day and grouped by overlap.
    QList<GroupedCalendarItemModel> groupedSessionCalendarModels() const;
    QList<GroupedCalendarItemModel> groupedUserCalendarModels() const;
    // The row the view scrolls to when it comes on screen: now's hour on today, else the hour of the day's
    // first session piece, else 0.
    int autoScrollHour() const;
    // Opacity of the blocks: dimmed while pinching or editing.
    double blocksOpacity() const;

    CalendarMinimapView* minimap() const { return m_minimap; }
    ScrollViewOffset* scrollView() const { return m_scroll; }
    NewCalendarContentView* content() const { return m_content; }
    // Where the day's blocks go, between the grid's margins; its coordinates are the calendar area's less the
    // leading margin.
    QWidget* blocksArea() const;
    NewCalendarBlocksArea* blocks() const { return m_blocksArea; }
    // Where the all-day row goes; hidden while the user's calendar is not shown.
    QWidget* allDaySlot() const { return m_allDaySlot; }
    AllDayCalendars* allDayCalendars() const { return m_allDay; }
    // The pale layer over the content while editing, and the column the editing shell goes into.
    QWidget* editingLayer() const { return m_editingLayer; }
    QWidget* editingShellSlot() const { return m_editingShellSlot; }
    NewCalendarEditingShell* editingShell() const { return m_editingShell; }
    NewCalendarInteractions& interactions() const { return *m_interactions; }
    // The current-time line; none on other days.
    ClockTimeIndicator* clockTimeIndicator() const;
    // Held around one step of a pointer's edit, which changes the edit's positions and state several times:
    // the shell follows the last change once, on release, and the day's blocks are not laid out again (the
    // step changes neither the day's items nor the hour height; the view model announces it all the same).
    void holdForEditStep(bool held);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void zoomed();
    void applyState();
    void placeChildren();
    // Leaves out the hour labels the current time's label meets.
    void coverHourLabel();
    void scrollToStart();
    void updateEditingShell();
    ui::Animator& animator() const;

    std::unique_ptr<NewCalendarViewContainerViewModel> m_viewModel;
    Services m_services;
    bool m_showProjectedSession;
    bool m_renderUserCalendar;
    CalendarMinimapView* m_minimap = nullptr;
    QWidget* m_allDaySlot = nullptr;
    ScrollViewOffset* m_scroll = nullptr;
    NewCalendarContentView* m_content = nullptr;
    // Used when no view context is given.
    std::unique_ptr<AppStateAnimationSettings> m_animationSettings;
    std::unique_ptr<ui::Animator> m_ownAnimator;
    AllDayCalendars* m_allDay = nullptr;
    NewCalendarBlocksArea* m_blocksArea = nullptr;
    QWidget* m_editingLayer = nullptr;
    QWidget* m_editingShellSlot = nullptr;
    NewCalendarEditingShell* m_editingShell = nullptr;
    // Delete and Return, on only while editing.
    QWidget* m_editingKeys = nullptr;
    NewCalendarInteractions* m_interactions = nullptr;
    QPointer<ClockTimeIndicator> m_indicator;
    Cancellable m_autoScroll;
    // The hour height the day was last laid out at.
    double m_laidOutHourHeight = 0;
    int m_shellHolds = 0;
    bool m_shellBehind = false;
};

} // namespace kairu
