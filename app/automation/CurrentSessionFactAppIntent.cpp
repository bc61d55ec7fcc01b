/*
 * Answers one question about the current session in two forms: a dialog for people and a raw value
 * for callers that compute with it. The fact chosen at construction selects both the title and the
 * reading. `read` fetches the services anew and asks the live engine, except for the category,
 * which comes from the active project, and `perform` wraps that result in a future that is already
 * finished.
 */
#include "app/automation/CurrentSessionFactAppIntent.h"

#include "app/automation/WholeSeconds.h"
#include "app/engine/CountdownTimer.h"
#include "app/engine/machine/SessionMachineService.h"
#include "app/model/date/DateFormatter.h"
#include "app/model/date/DurationText.h"
#include "app/store/ProjectService.h"
#include "platform/codable/Json.h"

namespace kairu {

namespace {

// A text shown as it is, never looked up as a key.
LocalizedKey verbatim(const QString& text)
{
    return {QStringLiteral("%1"), {text}};
}

// The state's own name is resolved first and then put into the sentence, which is itself a key.
LocalizedKey statusSentence(SessionState state)
{
    return {QStringLiteral("$current_status %1"), {localizedStringResource(state).text()}};
}

} // namespace

CurrentSessionFactAppIntent::CurrentSessionFactAppIntent(Fact fact, AppIntentServicesProvider services)
    : m_fact(fact), m_services(std::move(services))
{
}

QString CurrentSessionFactAppIntent::title() const
{
    switch (m_fact) {
    case Fact::title:
        return QStringLiteral("$current_session_title");
    case Fact::categoryTitle:
        return QStringLiteral("$current_session_category_title");
    case Fact::state:
        return QStringLiteral("$current_session_state");
    case Fact::startDate:
        return QStringLiteral("$current_session_start_date");
    case Fact::notes:
        return QStringLiteral("$current_session_notes");
    case Fact::totalSecond:
        return QStringLiteral("$current_session_total_duration_second");
    case Fact::secondRemaining:
        return QStringLiteral("$current_session_second_remaining");
    case Fact::inJSON:
        return QStringLiteral("$current_session_in_JSON");
    }
    // Reached only by a value outside the enumeration. The switch has no `default`, so a compiler
    // can warn when a new fact is not handled.
    return {};
}

IntentResult CurrentSessionFactAppIntent::read() const
{
    AppIntentServices services = m_services();
    SessionMachineService& machine = services.sessionMachine;
    const CountdownTimer& countdown = machine.countdownTimer();
    switch (m_fact) {
    case Fact::title:
        return {verbatim(machine.mainTask()), machine.mainTask()};
    case Fact::categoryTitle: {
        const QString category = services.projectService.activeProject().title;
        return {verbatim(category), category};
    }
    case Fact::state:
        return {statusSentence(machine.state()), toString(machine.state())};
    case Fact::startDate: {
        // The dialog takes the formatter's full form, the value an ISO 8601 text in UTC: 10:30 in
        // a zone one hour ahead ends in `T09:30:00Z`.
        const QDateTime start = countdown.startDate();
        return {verbatim(DateFormatter::localizedFullDate().string(start)),
                start.toUTC().toString(Qt::ISODate)};
    }
    case Fact::notes:
        return {verbatim(machine.formReflectNotes()), machine.formReflectNotes()};
    case Fact::totalSecond: {
        // Converted once, so the dialog and the value cannot disagree over a fraction of a second.
        const qint64 seconds = wholeSeconds(countdown.totalSecond());
        return {verbatim(readableString(seconds)), seconds};
    }
    case Fact::secondRemaining: {
        const qint64 seconds = wholeSeconds(countdown.secondRemaining());
        return {verbatim(secondRemainingString(seconds)), seconds};
    }
    case Fact::inJSON:
        // The dialog gives only the state, while the whole payload goes into the value.
        return {statusSentence(machine.state()),
                toJSON(machine.currentStateToPayload(CurrentStateToPayloadVariant::base, false))};
    }
    return {};
}

QFuture<IntentOutcome> CurrentSessionFactAppIntent::perform()
{
    return QtFuture::makeReadyFuture(IntentOutcome(read()));
}

} // namespace kairu
