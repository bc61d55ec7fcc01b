#pragma once

#include "app/analytics/types/AnalyticsDateRange.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <memory>

class QVBoxLayout;

namespace kairu {

namespace ui {
class TransitionSlot;
}

class AnalyticsButton;
class AnalyticsIconButton;
class AnalyticsMenu;
class AnalyticsPeriodContainer;
class CloudButton;
class DayWeekSelector;
class FloatingBottomBar;
class FloatingAddButton;
class MainWindowObserver;
class PagedView;
class PeriodStrip;
class SelectedPeriodPage;
class SmallButton;
class TimeSlideShowGenerator;
class ToggleCloudButton;
class ViewContext;

// The analytics page of the main window: the header that steps, names, picks and exports the selected period,
// the strip of neighbouring days or periods, the filter bar, the pager whose selected page holds the period's
// figures, and floating over the bottom the way back to the current period and the add button. It holds no
// state: everything it shows is the analytics menu's and its pagers', and it follows them (and the window's
// width) once per event-loop turn. The event log, the theme, the categories and the calendar's state reach
// the period's figures through its container, so nothing here is built again for them.
class AnalyticsView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int headerPadding = 8;
    static constexpr int headerSpacing = 8;
    static constexpr int chevronSpacing = 4;
    static constexpr int filterPadding = 4;
    static constexpr int sidePadding = 24;
    static constexpr int compactSidePadding = 12;

    // The context and the observer outlive the view.
    AnalyticsView(const ViewContext& context, MainWindowObserver& mainWindowObserver,
                  QWidget* parent = nullptr);
    ~AnalyticsView() override;

    bool isCompact() const;
    const AnalyticsDateRange& kind() const { return m_kind; }

    AnalyticsIconButton* previousButton() const { return m_previous; }
    AnalyticsIconButton* nextButton() const { return m_next; }
    AnalyticsButton* periodButton() const { return m_periodButton; }
    AnalyticsIconButton* shareButton() const { return m_share; }
    QWidget* header() const { return m_header; }
    // The strip of the daily kind or of the other kinds; the other is null.
    DayWeekSelector* dayStrip() const;
    PeriodStrip* periodStrip() const;
    ToggleCloudButton* notesOnlyPill() const { return m_notesOnly; }
    CloudButton* filterPill() const { return m_filter; }
    // Null while no filter is on.
    CloudButton* clearFilterPill() const;
    PagedView* pager() const { return m_pager; }
    QList<SelectedPeriodPage*> pages() const;
    // The selected period's container; null while its page is not built.
    AnalyticsPeriodContainer* body() const;
    // Null while the current period is on show or the kind has none.
    SmallButton* currentPeriodButton() const;
    FloatingAddButton* addButton() const { return m_addButton; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* renderHeader();
    QWidget* renderFilterBar();
    QWidget* renderBottomBar();
    void renderShortcuts();
    QWidget* renderBody(const QDateTime& date, QWidget* parent) const;

    TimeSlideShowGenerator& selectedSlideShow() const;
    // Follows the menu: the kind's strip and pager, the labels, the pills, the way back.
    void sync();
    void kindChanged();
    void resetBody();
    void pagesChanged();
    void selectionChanged();
    void syncFilterBar();
    void syncCurrentPeriod();
    void syncPadding();

    const ViewContext& m_context;
    AnalyticsMenu& m_menu;
    MainWindowObserver& m_observer;
    AnalyticsDateRange m_kind;
    TimeSlideShowGenerator* m_slideShow = nullptr;
    QMetaObject::Connection m_itemsConnection;
    QMetaObject::Connection m_selectionConnection;

    QWidget* m_header = nullptr;
    QVBoxLayout* m_headerColumn = nullptr;
    AnalyticsIconButton* m_previous = nullptr;
    AnalyticsButton* m_periodButton = nullptr;
    AnalyticsIconButton* m_next = nullptr;
    AnalyticsIconButton* m_share = nullptr;
    QWidget* m_strip = nullptr;
    QWidget* m_filterBar = nullptr;
    ToggleCloudButton* m_notesOnly = nullptr;
    CloudButton* m_filter = nullptr;
    QPointer<CloudButton> m_clearFilter;
    QVBoxLayout* m_pagerHost = nullptr;
    PagedView* m_pager = nullptr;
    QWidget* m_bottom = nullptr;
    std::unique_ptr<FloatingBottomBar> m_floatingBottom;
    ui::TransitionSlot* m_currentPeriodSlot = nullptr;
    FloatingAddButton* m_addButton = nullptr;
    QPointer<QWidget> m_currentPeriodKey;
};

} // namespace kairu
