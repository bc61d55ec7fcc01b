/*
 * Answers the older kind of request for the focus time of a period. resolvePeriod() accepts the
 * period as it comes, and handle() checks it, turns it into a date range and fills the response
 * once the sum arrives. A bad period is answered with an error text in a finished future, before
 * any sum is asked for.
 */
#include "app/automation/TotalFocusTimeIntentHandler.h"

#include "app/model/date/DurationText.h"
#include "app/model/date/StartAndEndDate.h"

namespace kairu {

namespace {

// No period chosen counts as today.
StartAndEndDate::Period storePeriod(DatePeriod period)
{
    // There is no default case, so a compiler can warn when a new period is not handled. The end
    // must not be reached: a value outside the enum would be undefined behaviour, which is why
    // handle() checks the raw number first.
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
    // An enum can hold a number that none of its names has. A raw 7, for one, gives no period here
    // and ends in the error below.
    const auto period = datePeriodFromRaw(qint64(intent.period));
    if (!period)
        return QtFuture::makeReadyFuture(Answer(
            tl::unexpected(QStringLiteral("\"period\" must be 0 to 3, not %1").arg(int(intent.period)))));
    const StartAndEndDate range = StartAndEndDate::period(storePeriod(*period), m_services.clock);
    // The continuation runs on whichever thread finishes the sum, or at once if it is already
    // there, so it captures the period and touches no member.
    return m_services.focusTotal.totalFocusSecondBetween(range.startDate, range.endDate, m_services.clock)
        .then(QtFuture::Launch::Sync, [period = *period](double seconds) -> Answer {
            // The response keeps the period as asked: `unknown` stays `unknown`, although its sum
            // is that of today.
            auto response = TotalFocusTimeIntentResponse::success(period, readableString(seconds));
            // Divided in floating point, so 90 seconds give 1.5.
            response.durationMinute = seconds / 60;
            return response;
        });
}

} // namespace kairu
