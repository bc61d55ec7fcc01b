#include "app/automation/TotalFocusTimeAppIntent.h"

#include "app/automation/WholeSeconds.h"
#include "app/model/date/DurationText.h"
#include "app/store/BackgroundSessionTaskCoreDataRepository.h"
#include "app/store/DataController.h"

namespace kairu {

TotalFocusTimeAppIntent::TotalFocusTimeAppIntent(DatePeriodEnum period, AppIntentServicesProvider services,
                                                 QObject* context)
    : m_period(period), m_services(std::move(services)), m_context(context)
{
}

QFuture<IntentOutcome> TotalFocusTimeAppIntent::perform()
{
    AppIntentServices services = m_services();
    const StartAndEndDate range = StartAndEndDate::period(storePeriod(m_period), services.clock);
    BackgroundSessionTaskCoreDataRepository repository(services.dataController.backgroundContext(),
                                                       services.clock);
    return repository.getTotalFocusSecondTimeBetween(range.startDate, range.endDate)
        .then(m_context.get(), [period = m_period](double total) -> IntentOutcome {
            const qint64 seconds = wholeSeconds(total);
            return IntentResult{
                LocalizedKey{QStringLiteral("$total_focus_time_for %1 %2"),
                             {LocalizedKey{displayKey(period), {}}.text(), readableString(seconds)}},
                seconds};
        });
}

} // namespace kairu
