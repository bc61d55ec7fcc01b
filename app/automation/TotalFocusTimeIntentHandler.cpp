#include "app/automation/TotalFocusTimeIntentHandler.h"

#include "app/model/date/DurationText.h"
#include "app/model/date/StartAndEndDate.h"
#include "app/store/AppGroupProjectService.h"
#include "app/store/DataController.h"
#include "app/store/LegacySessionTaskRepository.h"

namespace kairu {

namespace {

// No period chosen counts as today.
StartAndEndDate::Period storePeriod(DatePeriod period)
{
    switch (period) {
    case DatePeriod::unknown:
    case DatePeriod::today:
        return StartAndEndDate::Period::today;
    case DatePeriod::thisWeek:
        return StartAndEndDate::Period::thisWeek;
    case DatePeriod::thisMonth:
        return StartAndEndDate::Period::thisMonth;
    }
    Q_UNREACHABLE();
}

} // namespace

TotalFocusTimeIntentHandler::TotalFocusTimeIntentHandler(LegacyIntentServices services)
    : m_services(std::move(services))
{
}

DatePeriodResolutionResult TotalFocusTimeIntentHandler::resolvePeriod(const TotalFocusTimeIntent& intent)
{
    return DatePeriodResolutionResult::success(intent.period);
}

QFuture<LegacyIntentAnswer<TotalFocusTimeIntentResponse>>
TotalFocusTimeIntentHandler::handle(const TotalFocusTimeIntent& intent)
{
    using Answer = LegacyIntentAnswer<TotalFocusTimeIntentResponse>;
    const auto period = datePeriodFromRaw(qint64(intent.period));
    if (!period)
        return QtFuture::makeReadyFuture(Answer(
            tl::unexpected(QStringLiteral("\"period\" must be 0 to 3, not %1").arg(int(intent.period)))));
    const StartAndEndDate range = StartAndEndDate::period(storePeriod(*period), m_services.clock);
    auto projects = std::make_shared<AppGroupProjectService>(m_services.projectsRepository);
    DataController& dataController = m_services.dataController;
    const Clock& clock = m_services.clock;
    return dataController.worker().run([&dataController, &clock, projects, range,
                                        period = *period]() -> Answer {
        const LegacySessionTaskRepository repository(dataController, projects, clock);
        const double seconds = repository.getTotalFocusSecondTimeBetween(range.startDate, range.endDate,
                                                                         &dataController.backgroundContext());
        auto response = TotalFocusTimeIntentResponse::success(period, readableString(seconds));
        response.durationMinute = seconds / 60;
        return response;
    });
}

} // namespace kairu
