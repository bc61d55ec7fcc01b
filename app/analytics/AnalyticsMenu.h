#pragma once

#include "app/analytics/TimeSlideShowGenerator.h"
#include "app/analytics/types/AnalyticsDateRange.h"
#include "app/analytics/types/AnalyticsDateSelectable.h"
#include "app/analytics/types/AnalyticsFilter.h"
#include "app/model/session/SessionTaskType.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace kairu {

class Clock;
class SessionNotification;
class UserDefaults;

// The one state of everything that shows statistics: the selected period kind and pane, where each kind of
// period stands (one pager per kind), the filters, and the titles of the selected period. The pane and the
// kind are kept in the standard defaults, read once when the menu is made and written after every
// assignment; the filters last as long as the process. GUI thread only: work elsewhere takes `filter()`.
class AnalyticsMenu final : public QObject, public AnalyticsDateSelectable
{
    Q_OBJECT
    Q_PROPERTY(QSet<QString> projectIdsToHide READ projectIdsToHide WRITE setProjectIdsToHide NOTIFY
                   projectIdsToHideChanged)
    Q_PROPERTY(bool notesOnly READ notesOnly WRITE setNotesOnly NOTIFY notesOnlyChanged)
    Q_PROPERTY(QSet<kairu::SessionTaskType> sessionTaskTypeToHide READ sessionTaskTypeToHide WRITE
                   setSessionTaskTypeToHide NOTIFY sessionTaskTypeToHideChanged)
    Q_PROPERTY(QString selectedAnalyticsView READ selectedAnalyticsView WRITE setSelectedAnalyticsView NOTIFY
                   selectedAnalyticsViewChanged)

public:
    using PresetDate = AnalyticsPresetDate;

    // A title to show beside the period and the step that returns the view to the current period.
    struct LabelAndAction
    {
        QString label;
        std::function<void()> action;
    };

    // The pagers start at the periods that hold now; a day change on `notifications` returns the day pager
    // to today. Reads the stored pane and kind and writes nothing.
    AnalyticsMenu(std::shared_ptr<UserDefaults> defaults, const Clock& clock,
                  SessionNotification& notifications, QObject* parent = nullptr);
    ~AnalyticsMenu() override;

    // The composition root's menu, for the places that cannot be given it; there is none before the app
    // made it.
    static AnalyticsMenu& shared();
    static void setShared(AnalyticsMenu* menu);

    TimeSlideShowGenerator& DaySlideShow() { return m_daySlideShow; }
    TimeSlideShowGenerator& WeekSlideShow() { return m_weekSlideShow; }
    TimeSlideShowGenerator& MonthSlideShow() { return m_monthSlideShow; }
    TimeSlideShowGenerator& CustomSlideShow() { return m_customSlideShow; }
    const TimeSlideShowGenerator& DaySlideShow() const { return m_daySlideShow; }
    const TimeSlideShowGenerator& WeekSlideShow() const { return m_weekSlideShow; }
    const TimeSlideShowGenerator& MonthSlideShow() const { return m_monthSlideShow; }
    const TimeSlideShowGenerator& CustomSlideShow() const { return m_customSlideShow; }

    const QSet<QString>& projectIdsToHide() const { return m_filter.projectIdsToHide; }
    void setProjectIdsToHide(const QSet<QString>& value);
    bool notesOnly() const { return m_filter.notesOnly; }
    void setNotesOnly(bool value);
    const QSet<SessionTaskType>& sessionTaskTypeToHide() const { return m_filter.sessionTaskTypeToHide; }
    void setSessionTaskTypeToHide(const QSet<SessionTaskType>& value);

    bool hasBreak() const { return m_filter.hasBreak(); }
    bool hasProjectToFilter() const { return m_filter.hasProjectToFilter(); }
    bool hasTaskTypeToFilter() const { return m_filter.hasTaskTypeToFilter(); }
    bool hasNoFilter() const { return m_filter.hasNoFilter(); }
    // Hides the category when it shows, shows it when hidden.
    void handleSetFilter(const QString& id);
    // Shows everything again: three assignments, each announced.
    void resetFilter();
    // The three filters as they stand now; the copy does not follow later changes.
    AnalyticsFilter filter() const { return m_filter; }

    // The pager of the selected kind; every custom kind shares one.
    TimeSlideShowGenerator& selectedSlideShow();
    const TimeSlideShowGenerator& selectedSlideShow() const;
    // Every kind but the day shows the overview's detail.
    bool isOverviewDetail() const;
    // The label of the current period and the step to it, unless the view shows it already or the kind is
    // custom.
    std::optional<LabelAndAction> optionalLabelAndNavigateToCurrentPeriod();
    // Localisation keys; a formatted date is its own key, so it shows as is without a translation.
    QString dailyDateString() const;
    QString displayedDateString() const;

    const QString& selectedAnalyticsView() const { return m_selectedAnalyticsView; }
    // Stored as given, the same value again included.
    void setSelectedAnalyticsView(const QString& value);
    AnalyticsDateRange selectedAnalyticsDateRange() const override { return m_selectedAnalyticsDateRange; }
    // Stored as its raw text, the same value again included; moves no pager.
    void setSelectedAnalyticsDateRange(const AnalyticsDateRange& value);

    void setAnalyticsDateRange(const AnalyticsDateRange& range) override;
    void mutateDateSelector(AnalyticsPresetDate preset) override;

Q_SIGNALS:
    // Every announcement: an assignment of a property or a change of one of the pagers.
    void changed();
    void projectIdsToHideChanged(const QSet<QString>& value);
    void notesOnlyChanged(bool value);
    void sessionTaskTypeToHideChanged(const QSet<kairu::SessionTaskType>& value);
    void selectedAnalyticsViewChanged(const QString& value);
    void selectedAnalyticsDateRangeChanged(const kairu::AnalyticsDateRange& value);

private:
    // The custom pager on the period of the range's days that ends today.
    void selectCustomEndingToday(const AnalyticsDateRange& range);

    std::shared_ptr<UserDefaults> m_defaults;
    const Clock& m_clock;
    TimeSlideShowGenerator m_daySlideShow;
    TimeSlideShowGenerator m_weekSlideShow;
    TimeSlideShowGenerator m_monthSlideShow;
    TimeSlideShowGenerator m_customSlideShow;
    AnalyticsFilter m_filter;
    QString m_selectedAnalyticsView;
    AnalyticsDateRange m_selectedAnalyticsDateRange;
};

} // namespace kairu
