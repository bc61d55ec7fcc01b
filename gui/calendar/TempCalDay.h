#pragma once

#include "app/calendar/TempCalDayRules.h"

#include <QCalendarWidget>
#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <memory>

namespace kairu {

namespace ui {
class TransitionSlot;
}

class ActivityMenu;
class AnalyticsButton;
class AnalyticsIconButton;
class DayWeekSelector;
class FloatingBottomBar;
class FloatingAddButton;
class ModalFlagPresenter;
class NewCalendarViewContainer;
class PagedView;
class SmallButton;
class SelectedPeriodPage;
class TimeSlideShowGenerator;
class TotalFocusHour;
class ViewContext;
class iOSMenuSelector;

// The calendar day screen: one day of the day calendar at a time under a navigator that pages from day to day
// (chevrons, the arrow keys, the week strip, a date picker), with the day's totals beneath it, a button back
// to today, the floating add button and the compact menu selector. The day shown, the pages and the position
// all belong to the day generator (the analytics menu's by default), so the daily report and this screen
// always show the same day; the screen keeps only whether its date picker is open.
class TempCalDay : public QWidget
{
    Q_OBJECT

public:
    struct Params
    {
        bool datePickerShown = false;
        TempCalDayFlags flags{};
        // None: the analytics menu's day generator.
        TimeSlideShowGenerator* daySlideShow = nullptr;
    };

    static constexpr qreal headerSpacing = 8;
    static constexpr qreal headerPadding = 8;
    static constexpr qreal chevronSpacing = 4;
    static constexpr qreal totalsPadding = 6;
    static constexpr qreal pickerMaxWidth = 380;
    static constexpr qreal pickerPadding = 24;
    static constexpr qreal pickerArrowSide = 12;

    // The context and the selection outlive the screen.
    TempCalDay(const ViewContext& context, ActivityMenu& activityMenu, Params params,
               QWidget* parent = nullptr);
    ~TempCalDay() override;

    const TempCalDayFlags& flags() const { return m_flags; }
    TimeSlideShowGenerator& daySlideShow() const { return m_daySlideShow; }
    // Screens that differ only in what they observe or in an open picker are the same screen to their hosts.
    friend bool operator==(const TempCalDay& a, const TempCalDay& b) { return a.m_flags == b.m_flags; }

    bool datePickerShown() const { return m_datePickerShown; }
    void setDatePickerShown(bool shown);
    // Back to today, as the button and Ctrl+Alt+0 do.
    void today();

    AnalyticsIconButton* previousButton() const { return m_previous; }
    AnalyticsIconButton* nextButton() const { return m_next; }
    AnalyticsButton* dateButton() const { return m_dateButton; }
    DayWeekSelector* weekSelector() const { return m_weekSelector; }
    TotalFocusHour* totalFocusHour() const { return m_totalFocusHour; }
    PagedView* pager() const { return m_pager; }
    // The "today" button while it is shown (it fades out on today).
    SmallButton* todayButton() const;
    FloatingAddButton* addButton() const { return m_addButton; }
    iOSMenuSelector* menuSelector() const { return m_menuSelector; }
    // The picker while its modal is up.
    QCalendarWidget* datePicker() const { return m_datePicker; }
    // The calendar of the selected day, once its page exists.
    NewCalendarViewContainer* calendar() const;
    QList<SelectedPeriodPage*> pages() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* CalendarNavigator();
    QWidget* buildBottomLayer();
    void buildShortcuts();
    QWidget* buildCalendar(const QDateTime& date, QWidget* parent);
    std::unique_ptr<QWidget> buildDatePicker();
    void pick(const QDate& date);

    void selectedDateChanged();
    void pagesChanged();
    void syncTodayButton(bool isToday);
    void syncMenuVariant();
    void syncFocus();

    const ViewContext& m_context;
    ActivityMenu& m_activityMenu;
    TimeSlideShowGenerator& m_daySlideShow;
    TempCalDayFlags m_flags;
    bool m_datePickerShown;

    AnalyticsIconButton* m_previous = nullptr;
    AnalyticsIconButton* m_next = nullptr;
    AnalyticsButton* m_dateButton = nullptr;
    DayWeekSelector* m_weekSelector = nullptr;
    TotalFocusHour* m_totalFocusHour = nullptr;
    PagedView* m_pager = nullptr;
    QWidget* m_bottom = nullptr;
    std::unique_ptr<FloatingBottomBar> m_floatingBottom;
    ui::TransitionSlot* m_todaySlot = nullptr;
    FloatingAddButton* m_addButton = nullptr;
    iOSMenuSelector* m_menuSelector = nullptr;
    ModalFlagPresenter* m_picker = nullptr;
    QPointer<QCalendarWidget> m_datePicker;
};

} // namespace kairu
