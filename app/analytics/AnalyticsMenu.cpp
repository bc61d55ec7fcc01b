/*
 * Holds the selected period kind and pane, the four pagers and the filters, and derives titles and
 * navigation steps from them. A setter assigns, emits its own signal and then changed; pager
 * changes are forwarded to changed too, so a listener to that one signal hears of everything.
 * setAnalyticsDateRange goes to the current period of a kind and mutateDateSelector to a preset.
 * Both assign the kind and move a pager separately, so one step can announce more than once, with
 * the kind new and the date still old in between.
 */
#include "app/analytics/AnalyticsMenu.h"

#include "app/analytics/types/WeeklyDisplayedString.h"
#include "app/model/date/DateFormatter.h"
#include "app/model/date/DateHelpers.h"
#include "app/settings/PrefKey.h"
#include "app/settings/PreferenceReader.h"
#include "app/settings/SessionNotification.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/time/Clock.h"

#include <QPointer>

namespace kairu {

namespace {

// A QPointer turns null by itself when the menu is destroyed, so shared() cannot return a menu
// that is gone.
QPointer<AnalyticsMenu>& sharedMenu()
{
    static QPointer<AnalyticsMenu> menu;
    return menu;
}

AnalyticsDateRange storedDateRange(const UserDefaults& defaults)
{
    return AnalyticsDateRange::fromRawValue(
        defaults.stringForKey(PrefKey::analyticsSummaryView).value_or(QString()));
}

// The custom pager pages by the stored count of days, which its title spans; 28 days when none is stored.
AnalyticsDateRange customRangeOf(const AnalyticsDateRange& stored)
{
    return stored.kind() == AnalyticsDateRange::Kind::custom ? stored : AnalyticsDateRange::custom(28);
}

// Months between two month starts: the month pager holds nothing else.
qint64 monthsBetween(QDate from, QDate to)
{
    // From December to the next January this is 12 + (1 - 12) = 1. The result is negative when
    // `to` is the earlier month.
    return (qint64(to.year()) - from.year()) * 12 + (to.month() - from.month());
}

} // namespace

// The pointer is moved into m_defaults, and the later initialisers read it from there. Members are
// initialised in the order the class declares them, so m_defaults must stay declared ahead of the
// pagers and the two selections.
AnalyticsMenu::AnalyticsMenu(std::shared_ptr<UserDefaults> defaults, const Clock& clock,
                             SessionNotification& notifications, QObject* parent)
    : QObject(parent), m_defaults(std::move(defaults)), m_clock(clock),
      m_daySlideShow(AnalyticsDateRange::daily(), clock),
      m_weekSlideShow(AnalyticsDateRange::weekly(), clock),
      m_monthSlideShow(AnalyticsDateRange::monthly(), clock),
      m_customSlideShow(customRangeOf(storedDateRange(*m_defaults)), clock),
      m_selectedAnalyticsView(PreferenceReader(m_defaults, clock).analyticsSelectedIndex()),
      m_selectedAnalyticsDateRange(storedDateRange(*m_defaults))
{
    for (TimeSlideShowGenerator* generator :
         {&m_daySlideShow, &m_weekSlideShow, &m_monthSlideShow, &m_customSlideShow})
        connect(generator, &TimeSlideShowGenerator::changed, this, &AnalyticsMenu::changed);
    // A post from another thread is queued to this menu's thread, the GUI thread.
    connect(&notifications, &SessionNotification::onDayChange, this,
            [this] { m_daySlideShow.setDate(m_clock.now(), false); });
}

AnalyticsMenu::~AnalyticsMenu() = default;

AnalyticsMenu& AnalyticsMenu::shared()
{
    AnalyticsMenu* menu = sharedMenu();
    // qFatal ends the process, so the dereference below is not reached with a null menu.
    if (!menu)
        qFatal("The analytics menu was asked for before the app made it");
    return *menu;
}

void AnalyticsMenu::setShared(AnalyticsMenu* menu)
{
    sharedMenu() = menu;
}

void AnalyticsMenu::setProjectIdsToHide(const QSet<QString>& value)
{
    // Assigned before the signals, so a slot that reads the menu finds the new set. There is no
    // test for equality: the same set again is announced again. The other two filter setters work
    // alike.
    m_filter.projectIdsToHide = value;
    Q_EMIT projectIdsToHideChanged(m_filter.projectIdsToHide);
    Q_EMIT changed();
}

void AnalyticsMenu::setNotesOnly(bool value)
{
    m_filter.notesOnly = value;
    Q_EMIT notesOnlyChanged(value);
    Q_EMIT changed();
}

void AnalyticsMenu::setSessionTaskTypeToHide(const QSet<SessionTaskType>& value)
{
    m_filter.sessionTaskTypeToHide = value;
    Q_EMIT sessionTaskTypeToHideChanged(m_filter.sessionTaskTypeToHide);
    Q_EMIT changed();
}

void AnalyticsMenu::handleSetFilter(const QString& id)
{
    // Changes a copy and hands it to the setter, which does the announcing. remove() returns false
    // when the id was absent, and then it is inserted: with a hidden, toggling a leaves nothing
    // hidden, and toggling b hides both.
    QSet<QString> ids = m_filter.projectIdsToHide;
    if (!ids.remove(id))
        ids.insert(id);
    setProjectIdsToHide(ids);
}

void AnalyticsMenu::resetFilter()
{
    // Listeners run between these calls and see a filter that is only partly reset until the last
    // one.
    setProjectIdsToHide({});
    setNotesOnly(false);
    setSessionTaskTypeToHide({});
}

TimeSlideShowGenerator& AnalyticsMenu::selectedSlideShow()
{
    // The const overload holds the only switch. Casting its result is allowed because this object
    // is not const here.
    return const_cast<TimeSlideShowGenerator&>(std::as_const(*this).selectedSlideShow());
}

const TimeSlideShowGenerator& AnalyticsMenu::selectedSlideShow() const
{
    switch (m_selectedAnalyticsDateRange.kind()) {
    case AnalyticsDateRange::Kind::daily:
        return m_daySlideShow;
    case AnalyticsDateRange::Kind::weekly:
        return m_weekSlideShow;
    case AnalyticsDateRange::Kind::monthly:
        return m_monthSlideShow;
    case AnalyticsDateRange::Kind::custom:
        break;
    }
    return m_customSlideShow;
}

bool AnalyticsMenu::isOverviewDetail() const
{
    return m_selectedAnalyticsDateRange.kind() != AnalyticsDateRange::Kind::daily;
}

std::optional<AnalyticsMenu::LabelAndAction> AnalyticsMenu::optionalLabelAndNavigateToCurrentPeriod()
{
    AnalyticsPresetDate current = AnalyticsPresetDate::Today;
    switch (m_selectedAnalyticsDateRange.kind()) {
    case AnalyticsDateRange::Kind::custom:
        return std::nullopt;
    case AnalyticsDateRange::Kind::daily:
        current = AnalyticsPresetDate::Today;
        break;
    case AnalyticsDateRange::Kind::weekly:
        current = AnalyticsPresetDate::ThisWeek;
        break;
    case AnalyticsDateRange::Kind::monthly:
        current = AnalyticsPresetDate::ThisMonth;
        break;
    }
    const QString currentLabel = label(current);
    // displayedDateString returns this very label when the pager stands on the current period, so
    // equal texts mean there is nowhere to go. With yesterday selected the texts differ, and the
    // step to today is offered.
    if (displayedDateString() == currentLabel)
        return std::nullopt;
    // The caller may keep the action longer than the menu lives; the QPointer then makes it do
    // nothing.
    return LabelAndAction{currentLabel, [menu = QPointer<AnalyticsMenu>(this), current] {
                              if (menu)
                                  menu->mutateDateSelector(current);
                          }};
}

QString AnalyticsMenu::dailyDateString() const
{
    const QDateTime selected = m_daySlideShow.selectedDate();
    // Both moments are reduced to local calendar days, so the time of day plays no part in the
    // comparison.
    const QDate day = selected.toLocalTime().date();
    const QDate today = m_clock.now().toLocalTime().date();
    if (day == today)
        return label(AnalyticsPresetDate::Today);
    if (day == today.addDays(-1))
        return label(AnalyticsPresetDate::Yesterday);
    return DateFormatter::toEEEdMMM().string(selected);
}

QString AnalyticsMenu::displayedDateString() const
{
    const AnalyticsDateRange daily = AnalyticsDateRange::daily();
    switch (m_selectedAnalyticsDateRange.kind()) {
    case AnalyticsDateRange::Kind::daily:
        return dailyDateString();
    case AnalyticsDateRange::Kind::weekly: {
        const QDateTime start = m_weekSlideShow.selectedDate();
        // Counted in days, not weeks, and negative for the past: the start of last week gives -7.
        // Calendar days are compared, so a clock change during the week does not alter the count.
        const qint64 weeksBack = getCurrentFirstDateOfWeek(m_clock).date().daysTo(start.toLocalTime().date());
        if (weeksBack == -7)
            return label(AnalyticsPresetDate::LastWeek);
        if (weeksBack == 0)
            return label(AnalyticsPresetDate::ThisWeek);
        // Six days after the start is the seventh and last day of the week.
        return toWeeklyDisplayedString(start, daily.iterator(start, 6, m_clock));
    }
    case AnalyticsDateRange::Kind::monthly: {
        const QDateTime start = m_monthSlideShow.selectedDate();
        const qint64 months = monthsBetween(startOfMonth(m_clock.now()).date(), start.toLocalTime().date());
        if (months == -1)
            return label(AnalyticsPresetDate::LastMonth);
        if (months == 0)
            return label(AnalyticsPresetDate::ThisMonth);
        return DateFormatter::toMMMMyyyy().string(start);
    }
    case AnalyticsDateRange::Kind::custom:
        break;
    }
    // The days the pagers' arithmetic gives the kind, so a stored count of none or millions still ends.
    const QDateTime start = m_customSlideShow.selectedDate();
    // The first day counts, so a period of 28 days ends 27 days after its start.
    return toWeeklyDisplayedString(
        start, daily.iterator(start, m_selectedAnalyticsDateRange.periodDays() - 1, m_clock));
}

void AnalyticsMenu::setSelectedAnalyticsView(const QString& value)
{
    m_selectedAnalyticsView = value;
    Q_EMIT selectedAnalyticsViewChanged(m_selectedAnalyticsView);
    Q_EMIT changed();
    // Stored after the signals, so a slot that reads the defaults still finds the old value. The
    // member is written, not `value`: if a slot assigned another pane meanwhile, that newer one is
    // kept.
    m_defaults->setString(PrefKey::analyticsSelectedIndex, m_selectedAnalyticsView);
}

void AnalyticsMenu::setSelectedAnalyticsDateRange(const AnalyticsDateRange& value)
{
    m_selectedAnalyticsDateRange = value;
    Q_EMIT selectedAnalyticsDateRangeChanged(m_selectedAnalyticsDateRange);
    Q_EMIT changed();
    // The same order as for the pane. storedDateRange parses this raw text when the next menu is
    // made.
    m_defaults->setString(PrefKey::analyticsSummaryView, m_selectedAnalyticsDateRange.rawValue());
}

void AnalyticsMenu::setAnalyticsDateRange(const AnalyticsDateRange& range)
{
    // The kind comes first because selectedSlideShow() below picks its pager by it.
    setSelectedAnalyticsDateRange(range);
    // The custom pager is placed by the first day of its period, so it cannot simply be given the
    // present moment like the others.
    if (range.kind() == AnalyticsDateRange::Kind::custom)
        selectCustomEndingToday(range);
    else
        selectedSlideShow().setDate(m_clock.now(), false);
}

void AnalyticsMenu::mutateDateSelector(AnalyticsPresetDate preset)
{
    using P = AnalyticsPresetDate;
    const QDateTime now = m_clock.now();
    switch (preset) {
    case P::Today:
        setSelectedAnalyticsDateRange(AnalyticsDateRange::daily());
        m_daySlideShow.setDate(now, false);
        return;
    case P::Yesterday: {
        const QDateTime yesterday = AnalyticsDateRange::daily().iterator(now, -1, m_clock);
        setSelectedAnalyticsDateRange(AnalyticsDateRange::daily());
        m_daySlideShow.setDate(yesterday, false);
        return;
    }
    case P::ThisWeek:
        setSelectedAnalyticsDateRange(AnalyticsDateRange::weekly());
        m_weekSlideShow.setDate(now, false);
        return;
    case P::LastWeek: {
        const QDateTime lastWeek = AnalyticsDateRange::weekly().iterator(now, -1, m_clock);
        setSelectedAnalyticsDateRange(AnalyticsDateRange::weekly());
        m_weekSlideShow.setDate(lastWeek, false);
        return;
    }
    case P::ThisMonth:
        setSelectedAnalyticsDateRange(AnalyticsDateRange::monthly());
        m_monthSlideShow.setDate(now, false);
        return;
    case P::LastMonth: {
        const QDateTime lastMonth = AnalyticsDateRange::monthly().iterator(now, -1, m_clock);
        setSelectedAnalyticsDateRange(AnalyticsDateRange::monthly());
        m_monthSlideShow.setDate(lastMonth, false);
        return;
    }
    case P::Last7Days:
    case P::Last14Days:
    case P::Last28Days:
        break;
    }
    // Only the three presets of a fixed number of days get here; the other cases have returned.
    const qint64 days = preset == P::Last7Days ? 7 : preset == P::Last14Days ? 14 : 28;
    const AnalyticsDateRange range = AnalyticsDateRange::custom(days);
    // The pager gets its new length before the kind is announced, so listeners to that
    // announcement do not meet the old length.
    m_customSlideShow.setVariant(range);
    setSelectedAnalyticsDateRange(range);
    // Today is one of the days, so seven days start at 1 - 7 = -6, six days back.
    m_customSlideShow.setDate(AnalyticsDateRange::daily().iterator(now, 1 - days, m_clock), false);
}

// setAnalyticsDateRange has already stored and announced the kind when this runs. A range of 14
// days starts 13 days before today.
void AnalyticsMenu::selectCustomEndingToday(const AnalyticsDateRange& range)
{
    m_customSlideShow.setVariant(range);
    // Today is the period's last day; the count the pagers use, so a stored extreme one still has a start.
    m_customSlideShow.setDate(
        AnalyticsDateRange::daily().iterator(m_clock.now(), 1 - range.periodDays(), m_clock), false);
}

} // namespace kairu
