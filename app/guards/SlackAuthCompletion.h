#pragma once

#include "app/automation/SlackCallbackCompletable.h"
#include "app/guards/SlackRegistration.h"

namespace kairu {

class Clock;
class KairuSlackServicable;
class StreamAndYieldable;

// Finishes a Slack registration the user began on the Slack page: the page opens the registration window as
// it sends the user to the browser; the callback may take it once, hands its query to the server and tells an
// open Slack page to load the teams again.
class SlackAuthCompletion final : public SlackCallbackCompletable
{
public:
    SlackAuthCompletion(KairuSlackServicable& slackService, StreamAndYieldable& loadListener,
                        const Clock& clock)
        : m_slackService(slackService), m_loadListener(loadListener), m_registration(clock)
    {
    }

    // The Slack page has sent the user to the registration address.
    void registrationOpened() { m_registration.open(); }

    bool takeOpenRegistration() override { return m_registration.take(); }
    QFuture<tl::expected<void, QString>> registerSlackToken(const QString& query) override;
    void teamsChanged() override;

private:
    KairuSlackServicable& m_slackService;
    StreamAndYieldable& m_loadListener;
    SlackRegistration m_registration;
};

} // namespace kairu
