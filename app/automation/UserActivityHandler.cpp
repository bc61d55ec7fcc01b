/*
 * Carries out an activity in one of two ways, picked by its type string: a page is looked up by
 * the paginator and shown in the main window, and anything else is taken to hold an intent, whose
 * dynamic type picks the timer command. Both ways answer with a bool and give no reason for a
 * failure. Usage is tracked for commands only, after the timer has accepted them, and the session
 * state is read just to describe a pause toggle.
 */
#include "app/automation/UserActivityHandler.h"

#include "app/automation/types/LegacyIntent.h"
#include "app/automation/types/URLSchemeParams.h"
#include "app/automation/types/UserActivityPaginator.h"
#include "app/engine/SessionStateProvidable.h"
#include "app/engine/SessionTimerServicable.h"
#include "app/growth/types/Instrumentable.h"
#include "app/main/types/NavigationManagable.h"

#include <cmath>

namespace kairu {

namespace {

using EventName = UsageInstrumentation::EventName;

QVariantMap fromAppShortcut(QVariantMap properties = {})
{
    // Replaces a source that the given properties already hold.
    properties.insert(QStringLiteral("source"), toString(UsageInstrumentation::Source::AppShortcut));
    return properties;
}

// Whole minutes (the fraction dropped) in seconds; none for a length no session may have, by the same check
// as every other outside caller's.
std::optional<qint64> durationSecond(double minutes)
{
    // Must come before the cast below, as converting a double that does not fit qint64 is
    // undefined. NaN needs isfinite, because its comparison with the bound is false; 1e15 itself
    // fits with room to spare.
    if (!std::isfinite(minutes) || std::abs(minutes) > 1e15)
        return std::nullopt;
    // For example, 25.9 is cut to 25 minutes and, if the check accepts it, comes back as 1500
    // seconds.
    const auto checked =
        checkedMinutesInSeconds(qint64(std::trunc(minutes)), QStringLiteral("durationMinute"));
    return checked ? std::optional<qint64>(*checked) : std::nullopt;
}

} // namespace

// Only references are kept, so all five objects must outlive this handler.
UserActivityHandler::UserActivityHandler(NavigationManagable& mainMenuNavigatable,
                                         UserActivityPaginator& userActivityPaginator,
                                         SessionTimerServicable& sessionTimerService, Instrumentable& instr,
                                         SessionStateProvidable& store)
    : m_mainMenuNavigatable(mainMenuNavigatable), m_userActivityPaginator(userActivityPaginator),
      m_sessionTimerService(sessionTimerService), m_instr(instr), m_store(store)
{
}

bool UserActivityHandler::handleUserActivityInteraction(const UserActivity& userActivity)
{
    if (userActivity.activityType == toString(UserActivityType::Pagination))
        return handleUserActivityPagination(userActivity);
    return handleUserActivityIntent(userActivity);
}

bool UserActivityHandler::handleUserActivityPagination(const UserActivity& userActivity)
{
    // An activity that names no page returns before the paginator or the window is touched.
    const auto destination = m_userActivityPaginator.getMainMenuFromUserActivity(userActivity);
    if (!destination)
        return false;
    m_userActivityPaginator.setPagination(*destination);
    m_mainMenuNavigatable.navigateToActiveMenu(*destination);
    return true;
}

bool UserActivityHandler::handleUserActivityIntent(const UserActivity& userActivity)
{
    // Borrowed from the activity, which keeps the intent alive during this call.
    const LegacyIntent* intent = userActivity.interactionIntent.get();
    if (!intent)
        return false;
    SessionCommandResult result;
    // Stands for the start branch, which sets no event of its own; the other commands overwrite
    // it.
    EventName event = EventName::StartSession;
    QVariantMap properties;
    // The casts are tried in order, so an intent class derived from one tested earlier would be
    // taken by that earlier branch.
    if (const auto* start = dynamic_cast<const StartSessionIntent*>(intent)) {
        StartSessionParams params;
        params.variant = StartSessionParams::Variant::free;
        params.title = start->intention;
        params.projectName = start->categoryName;
        // Without a length the duration stays unset, which is different from a length that fails
        // the check and ends the call.
        if (start->durationMinute) {
            params.durationSecond = durationSecond(*start->durationMinute);
            // A length out of bounds starts nothing rather than a session of another length.
            if (!params.durationSecond)
                return false;
        }
        params.skipBreathe = false;
        result = m_sessionTimerService.startSession(params);
    } else if (dynamic_cast<const AbandonSessionOrStopBreakIntent*>(intent)) {
        result = m_sessionTimerService.abandonSession();
        event = EventName::AbandonSession;
    } else if (dynamic_cast<const FinishSessionIntent*>(intent)) {
        result = m_sessionTimerService.stopWorking(StopWorkingParams{false});
        event = EventName::StopWorking;
    } else if (dynamic_cast<const ToggleSessionPauseIntent*>(intent)) {
        result = m_sessionTimerService.togglePause();
        event = EventName::PauseSession;
        // Unlike the URL route, true here means the toggle paused; kept as recorded so far.
        if (result)
            properties.insert(QStringLiteral("enabled"), m_store.state() == SessionState::session_paused);
    } else if (dynamic_cast<const BreakSessionIntent*>(intent)) {
        result = m_sessionTimerService.startBreak(TakeRestParams{std::nullopt, std::nullopt, false});
        event = EventName::TakeABreak;
    } else {
        // An intent of an unknown type has run no command, so there is nothing to undo or track.
        return false;
    }
    if (!result)
        return false;
    m_instr.track(event, fromAppShortcut(properties));
    return true;
}

} // namespace kairu
