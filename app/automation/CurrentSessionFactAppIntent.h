#pragma once

#include "app/automation/AppIntent.h"
#include "app/automation/AppIntentServices.h"

namespace kairu {

// Reads one fact of the current session from the live engine on the GUI thread and answers it with a
// dialog; changes nothing and never checks the state first (idle is reported, not refused).
class CurrentSessionFactAppIntent final : public AppIntent
{
public:
    enum class Fact { title, categoryTitle, state, startDate, notes, totalSecond, secondRemaining, inJSON };

    CurrentSessionFactAppIntent(Fact fact, AppIntentServicesProvider services);

    QString title() const override;
    QFuture<IntentOutcome> perform() override;
    // What `perform` answers, at once.
    IntentResult read() const;

private:
    Fact m_fact;
    AppIntentServicesProvider m_services;
};

} // namespace kairu
