/*
 * Answers how long the user focused in a chosen period. perform() turns the period into a date
 * range by the clock, asks the repository on the background context for the sum, and builds a
 * spoken text and a number from the answer.
 */
#include "app/automation/TotalFocusTimeAppIntent.h"

#include "app/automation/SessionIntentSteps.h"
#include "app/automation/WholeSeconds.h"
#include "app/model/date/DurationText.h"
#include "app/store/BackgroundSessionTaskCoreDataRepository.h"
#include "app/store/DataController.h"
#include "platform/time/WhenFinished.h"

namespace kairu {

TotalFocusTimeAppIntent::TotalFocusTimeAppIntent(DatePeriodEnum period, AppIntentServicesProvider services,
                                                 QObject* context)
    : m_period(period), m_services(std::move(services)), m_context(context)
{
}

QFuture<IntentOutcome> TotalFocusTimeAppIntent::perform()
{
    // The pointer turns null once its object is destroyed. It is tested before the services are
    // asked for, so a late call ends as cancelled.
    if (!m_context)
        return SessionIntentSteps::cancelled();
    // Asked for at each run and not at construction, so the intent uses the services as they are
    // now.
    AppIntentServices services = m_services();
    const StartAndEndDate range = StartAndEndDate::period(storePeriod(m_period), services.clock);
    BackgroundSessionTaskCoreDataRepository repository(services.dataController.backgroundContext(),
                                                       services.clock);
    // The answer is tied to the context object and captures only the period, so it does not rely
    // on this intent still existing.
    return whenAnswered(repository.getTotalFocusSecondTimeBetween(range.startDate, range.endDate),
                        m_context.get(), [period = m_period](double total) -> IntentOutcome {
                            // Converted once, so the text and the returned number rest on the same
                            // whole seconds.
                            const qint64 seconds = wholeSeconds(total);
                            return IntentResult{LocalizedKey{QStringLiteral("$total_focus_time_for %1 %2"),
                                                             {LocalizedKey{displayKey(period), {}}.text(),
                                                              readableString(seconds)}},
                                                seconds};
                        });
}

} // namespace kairu
