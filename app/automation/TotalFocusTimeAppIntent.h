#pragma once

#include "app/automation/AppIntent.h"
#include "app/automation/AppIntentServices.h"
#include "app/automation/DatePeriodEnum.h"

#include <QPointer>

namespace kairu {

// The focus seconds stored for today, this week or this month, summed on the store's worker so the window
// never waits; answered with a dialog that names the period.
class TotalFocusTimeAppIntent final : public AppIntent
{
public:
    TotalFocusTimeAppIntent(DatePeriodEnum period, AppIntentServicesProvider services, QObject* context);

    QString title() const override { return QStringLiteral("$total_focus_time"); }
    static QString description() { return QStringLiteral("$total_duration_second"); }
    QFuture<IntentOutcome> perform() override;

private:
    DatePeriodEnum m_period;
    AppIntentServicesProvider m_services;
    QPointer<QObject> m_context;
};

} // namespace kairu
