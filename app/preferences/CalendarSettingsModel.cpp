/*
 * Carries out a calendar settings page's choices: plain ones go straight into the app state, and
 * calendar work goes to the manager. Switching on either calendar switch may have to wait for
 * access, so each change takes a number from that switch's own counter, and a late answer carrying
 * an older number stops before it writes. Continuations use the model as their context, so they
 * are dropped if it is destroyed first. The session switch has a second wait, for the stored
 * sessions, and checks its number again there.
 */
#include "app/preferences/CalendarSettingsModel.h"

#include "app/calendar/types/CalendarManager.h"
#include "app/design/types/AlertType.h"
#include "app/growth/types/Instrumentable.h"
#include "app/model/session/SessionTaskStruct.h"
#include "app/settings/appstate/AppState.h"
#include "app/store/SessionTaskRepositable.h"

#include <algorithm>

namespace kairu {

namespace {

// Step and count together set the longest choice: 12 × 5 = 60 minutes.
constexpr int durationStep = 5;
constexpr int durationCount = 12;

// Plain code points, not UTF-16 units: characters past U+FFFF sort after U+E000–U+FFFF.
bool codePointGreater(const QString& a, const QString& b)
{
    const QList<uint> left = a.toUcs4();
    const QList<uint> right = b.toUcs4();
    // The swapped arguments turn "less" into "greater": for "b" (0x62) against "B" (0x42) it asks
    // whether 0x42 is below 0x62, so "b" goes first. Of two titles where one begins the other, the
    // longer goes first. Equal titles give false, as the sort requires.
    return std::lexicographical_compare(right.cbegin(), right.cend(), left.cbegin(), left.cend());
}

QVariantMap enabledProperty(bool enabled)
{
    return {{QStringLiteral("enabled"), enabled}};
}

} // namespace

// The struct is copied but its members are references, so every service must outlive the model.
CalendarSettingsModel::CalendarSettingsModel(Services services, QObject* parent)
    : QObject(parent), m_services(services)
{
}

CalendarSettingsModel::~CalendarSettingsModel() = default;

QList<int> CalendarSettingsModel::durationChoices()
{
    QList<int> choices;
    for (int i = 1; i <= durationCount; ++i)
        choices.append(i * durationStep);
    return choices;
}

QList<CalendarSourceGroup>
CalendarSettingsModel::sourceGroupsDescending(const QMap<QString, QList<UserCalendar>>& bySource)
{
    QList<CalendarSourceGroup> groups;
    groups.reserve(bySource.size());
    for (auto it = bySource.cbegin(); it != bySource.cend(); ++it)
        groups.append({it.key(), it.value()});
    // The map hands its keys over in ascending UTF-16 order, so walking it backwards would
    // misplace titles with characters past U+FFFF.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const CalendarSourceGroup& a, const CalendarSourceGroup& b) {
                         return codePointGreater(a.title, b.title);
                     });
    return groups;
}

void CalendarSettingsModel::refreshStatus()
{
    m_services.calendarManager.invalidateCalendarAuthorizationStatus();
}

bool CalendarSettingsModel::hasFullCalendarAccess() const
{
    return m_services.calendarManager.hasFullCalendarAccess();
}

QFuture<bool> CalendarSettingsModel::askForFullAccess()
{
    CalendarManager& manager = m_services.calendarManager;
    // Refreshed before it is read, because the status alone decides between asking and sending the
    // user to choose again.
    manager.invalidateCalendarAuthorizationStatus();
    const CalendarAuthorizationStatus status = manager.authorizationStatus();
    if (status != CalendarAuthorizationStatus::notDetermined &&
        status != CalendarAuthorizationStatus::fullAccess) {
        // A folder that cannot be read is never asked about again: the user chooses another, and the page
        // follows the status once they have.
        manager.openOSSettingCalendarPage();
        return QtFuture::makeReadyFuture(false);
    }
    AppState& appState = m_services.appState;
    // A cancelled or failed request skips this step and the callers' steps chained to it, so
    // neither the alert nor their writes happen.
    return manager.requestAccess().then(this, [&appState](bool granted) {
        if (!granted)
            appState.displayAlert(AlertType::giveFullAccessToCalendar());
        return granted;
    });
}

void CalendarSettingsModel::setSyncSessionEventOnUserCalendar(bool enabled)
{
    AppState& appState = m_services.appState;
    // Off while the rest runs; it stays off unless everything below succeeds.
    appState.setSyncSessionEventOnUserCalendar(false);
    // Taken before the on/off test, so switching off also ends a pending switch-on. If on took run
    // 1 and off then takes run 2, the answer for run 1 finds 2 and returns instead of turning the
    // switch back on.
    const quint64 run = supersedeSessionTask();
    if (!enabled) {
        // The app's calendar and its events stay: the alert tells the user how to remove them.
        appState.displayAlert(AlertType::appleCalendarPromptToDelete());
        appState.setSyncSessionEventOnUserCalendar(false);
        m_services.instr.track(UsageInstrumentation::EventName::SetShowSessionOnUserCalendar,
                               enabledProperty(false));
        return;
    }
    askForFullAccess().then(this, [this, run](bool granted) {
        if (run != m_sessionRun)
            return;
        // No alert here: askForFullAccess() has already shown one or opened the chooser.
        if (!granted) {
            m_services.appState.setSyncSessionEventOnUserCalendar(false);
            return;
        }
        // Tested before the sessions are fetched, so a missing account costs no read of the store.
        if (!m_services.calendarManager.hasAtLeastOneiCloud()) {
            m_services.appState.displayAlert(AlertType::appleCalendarNeedAtLeastOneICloud());
            m_services.appState.setSyncSessionEventOnUserCalendar(false);
            return;
        }
        writeEverySession(run);
    });
}

void CalendarSettingsModel::writeEverySession(quint64 run)
{
    m_services.sessions.getAll().then(this, [this, run](const QList<SessionTaskStruct>& tasks) {
        // The switch may have changed again while the sessions were loading, so the number is
        // checked once more before the calendar is touched.
        if (run != m_sessionRun)
            return;
        m_services.calendarManager.initSessionEventsCalendar(
            toSessionTaskViewStructs(toFocusSessionOnly(tasks), m_services.projects));
        // Set only after the hand-over, also when there were no sessions. This is the one place
        // that turns the switch on, and a refused attempt is not tracked.
        m_services.appState.setSyncSessionEventOnUserCalendar(true);
        m_services.instr.track(UsageInstrumentation::EventName::SetShowSessionOnUserCalendar,
                               enabledProperty(true));
    });
}

void CalendarSettingsModel::setShowUserCalendar(bool enabled)
{
    // Counted even when the change is applied at once, so switching off while access is being
    // asked for makes the later grant stale. The counter is separate, so the session switch is not
    // disturbed.
    const quint64 run = ++m_displayRun;
    const auto apply = [this](bool shown) {
        m_services.appState.setShowUserCalendar(shown);
        m_services.instr.track(UsageInstrumentation::EventName::SetShowCalendarOnSession,
                               enabledProperty(shown));
    };
    if (!enabled || hasFullCalendarAccess()) {
        apply(enabled);
        return;
    }
    askForFullAccess().then(this, [this, run, apply](bool granted) {
        if (run != m_displayRun)
            return;
        // A refusal writes the switch off but, unlike a completed change, is not tracked.
        if (granted)
            apply(true);
        else
            m_services.appState.setShowUserCalendar(false);
    });
}

bool CalendarSettingsModel::isCalendarShown(const QString& calendarIdentifier) const
{
    return m_services.appState.shownCalendarIdentifiers().value(calendarIdentifier, true);
}

void CalendarSettingsModel::setCalendarShown(const QString& calendarIdentifier, bool shown)
{
    // The preference is stored whole, so one flag is changed in a copy that keeps the other
    // entries.
    TutorialState map = m_services.appState.shownCalendarIdentifiers();
    map.insert(calendarIdentifier, shown);
    m_services.appState.setShownCalendarIdentifiers(map);
}

void CalendarSettingsModel::hideAll()
{
    // The keys are taken once up front because each pass replaces the stored map. A calendar
    // without an entry is not reached and still counts as shown.
    const QStringList identifiers = m_services.appState.shownCalendarIdentifiers().keys();
    for (const QString& identifier : identifiers)
        setCalendarShown(identifier, false);
}

QList<CalendarSourceGroup> CalendarSettingsModel::sourceGroups() const
{
    return sourceGroupsDescending(m_services.calendarManager.getAllCalendarsGroupedBySource(false));
}

std::optional<UserCalendar> CalendarSettingsModel::defaultCalendar() const
{
    return m_services.calendarManager.getDefaultCalendar();
}

QString CalendarSettingsModel::defaultCalendarTitle() const
{
    const std::optional<UserCalendar> calendar = defaultCalendar();
    return calendar ? calendar->title : noDefaultCalendarTitle();
}

void CalendarSettingsModel::chooseDefaultCalendar(const UserCalendar& calendar)
{
    // Only the identifier is kept; the title is asked of the manager each time it is needed.
    m_services.appState.setDefaultCalendarIdentifier(calendar.calendarIdentifier);
}

std::unique_ptr<QObject> CalendarSettingsModel::followStore()
{
    // A bare object serving only as the connection's context: destroying it disconnects. The model
    // is not captured, so the subscription may outlive it.
    auto subscription = std::make_unique<QObject>();
    CalendarManager& manager = m_services.calendarManager;
    // Done before connecting, so a status change announced during this first pass does not start a
    // second one.
    manager.invalidateShownCalendars();
    // Held weakly: once the gateway is gone nothing follows.
    connect(&manager, &CalendarManager::authorizationStatusChanged, subscription.get(),
            [manager = QPointer<CalendarManager>(&manager)] {
                if (manager)
                    manager->invalidateShownCalendars();
            });
    return subscription;
}

} // namespace kairu
